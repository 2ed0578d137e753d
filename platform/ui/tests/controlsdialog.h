#pragma once
// A dialog with the layer's item controls, recording every notification it
// receives and answering the ones a test scripts.
#include <kelnui/dialog.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QTest>

#include <functional>
#include <map>
#include <vector>

namespace controls {

enum : int {
  kSingle = 100,     // report list, single selection
  kMulti = 101,      // report list, several, label editing
  kOwnerData = 102,  // report list of owner data, several
  kTree = 200,
  kTabs = 300,
};

inline const ui::DialogTemplate& ControlsTemplate() {
  using namespace ui;
  static const DialogTemplate t{
      9101,
      "Controls",
      300,
      280,
      0,
      8,
      {
          {Ctl::ListView, kSingle, "", 5, 5, 140, 80, LVS_SINGLESEL | LVS_SHOWSELALWAYS},
          {Ctl::ListView, kMulti, "", 150, 5, 140, 80, LVS_EDITLABELS},
          {Ctl::TreeView, kTree, "", 5, 90, 140, 100,
           TVS_HASBUTTONS | TVS_LINESATROOT | TVS_EDITLABELS},
          {Ctl::Tab, kTabs, "", 150, 90, 140, 60, 0},
          {Ctl::ListView, kOwnerData, "", 5, 195, 290, 80, LVS_OWNERDATA},
      }};
  return t;
}

class ControlsDlg : public ui::Dialog {
 public:
  ControlsDlg() : ui::Dialog(ControlsTemplate()) {
    for (int id : {kSingle, kMulti, kOwnerData, kTree, kTabs}) {
      for (int code : {ui::LVN_ITEMCHANGED,  ui::LVN_BEGINLABELEDIT, ui::LVN_ENDLABELEDIT,
                       ui::LVN_BEGINDRAG,    ui::LVN_COLUMNCLICK,    ui::LVN_GETINFOTIP,
                       ui::LVN_ITEMACTIVATE, ui::LVN_GETDISPINFO,    ui::LVN_ODCACHEHINT,
                       ui::NM_CLICK,         ui::NM_DBLCLK,          ui::NM_RCLICK,
                       ui::TVN_SELCHANGING,  ui::TVN_SELCHANGED,     ui::TVN_ITEMEXPANDING,
                       ui::TVN_ITEMEXPANDED, ui::TVN_GETDISPINFO,    ui::TVN_BEGINLABELEDIT,
                       ui::TVN_ENDLABELEDIT, ui::TCN_SELCHANGING,    ui::TCN_SELCHANGE}) {
        OnNotify(code, id, [this](ui::NotifyInfo& n) {
          auto it = answer.find(n.code);
          if (it != answer.end())
            it->second(n);
          seen.push_back(n);
        });
      }
    }
  }
  void OnContextMenu(int ctrlId, QPoint screenPos) override {
    menus.push_back({ctrlId, screenPos});
  }

  std::vector<ui::NotifyInfo> Seen(int code, int id) const {
    std::vector<ui::NotifyInfo> out;
    for (const auto& n : seen)
      if (n.code == code && n.id == id)
        out.push_back(n);
    return out;
  }

  // Scripted answers by code; they see (and may change) the notification.
  std::map<int, std::function<void(ui::NotifyInfo&)>> answer;
  std::vector<ui::NotifyInfo> seen;
  std::vector<std::pair<int, QPoint>> menus;
};

// A shown dialog with the controls.
class ControlsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    QApplication::processEvents();
  }
  ui::testing::ScopedServices services;
  ControlsDlg dlg;
};

// Fills a list with one column and the rows' texts.
inline void Fill(ui::ListCtrl list, std::initializer_list<const char*> rows) {
  if (list.GetColumnCount() == 0) {
    list.InsertColumn(0, "Name", ui::LVCFMT_LEFT, 120);
    list.InsertColumn(1, "Size", ui::LVCFMT_RIGHT, 60);
  }
  for (const char* r : rows)
    list.InsertItem(list.GetItemCount(), r);
}

}  // namespace controls
