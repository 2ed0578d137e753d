#pragma once
// A data project over the real engine with the file list shown for it,
// offscreen: the scripted document UI answers the list's questions, the
// layer's scripted services its dialogs and menus.
#include <kelnui/testing/scriptedui.h>
#include <resource/commands.h>

#include <QWidget>

#include <memory>

#include <project/model/tests/trackfixture.h>
#include <project/views/viewimagefilelist.h>

namespace project::test {

class FileListTest : public TrackDocTest {
 protected:
  void SetUp() override {
    TrackDocTest::SetUp();
    NewProject(Choices(12, work.string(), "Data"));
    doc->RefreshProject(false);
    ASSERT_TRUE(doc->OpenTrack(1));
  }
  void TearDown() override {
    list.reset();
    host_.reset();
    TrackDocTest::TearDown();
  }
  // The list, made and filled as the frame makes it.
  CViewImageFileList& List() {
    if (!list) {
      host_ = std::make_unique<QWidget>();
      host_->resize(800, 400);
      list = std::make_unique<CViewImageFileList>();
      ui::CreateContext context;
      context.document = doc.get();
      EXPECT_TRUE(list->Create(host_.get(), context));
      list->GetSafeHwnd()->resize(800, 400);
      host_->show();
      list->SendInitialUpdate();
    }
    return *list;
  }
  void RockRidge(bool on) {
    TrackParams_t p = Params(1);
    p.AddRockRidgeInfo = on ? 1 : 0;
    TKError_t err{};
    ASSERT_TRUE(doc->TrackImage()->mf_SetParams(p, &err)) << err.ErrorText;
    doc->RefreshTrackInfo();
  }
  // Column 0 of every row, as shown.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    const ui::ListCtrl l = List().GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row)
      names.push_back(l.GetItemText(row, 0));
    return names;
  }
  void Select(const std::vector<std::string>& names) {
    ui::ListCtrl l = List().GetListCtrl();
    for (int row = 0; row < l.GetItemCount(); ++row) {
      const std::string name = l.GetItemText(row, 0);
      const bool on = std::find(names.begin(), names.end(), name) != names.end();
      EXPECT_TRUE(l.SetItemState(row, on ? ui::LVIS_SELECTED : 0, ui::LVIS_SELECTED));
    }
  }
  bool Enabled(int id) { return FileListCommandEnabled(id, List().State()); }
  std::string Folder(const std::string& name) {
    const std::filesystem::path p = sources / name;
    std::filesystem::create_directories(p);
    return p.string();
  }

  ui::testing::ScopedServices services;
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<CViewImageFileList> list;
};

}  // namespace project::test
