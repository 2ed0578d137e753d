// Tabs with item data and the owner's refusal, accelerated spins,
// per-control tool tips, buttons with pictures, the combo box's drop-down
// notices, the edit's update notice and read-only look; image lists and
// the desktop's types.
#include <gtest/gtest.h>
#include <kelnui/buttonctrl.h>
#include <kelnui/editctrl.h>
#include <kelnui/filetypes.h>
#include <kelnui/imagelist.h>
#include <kelnui/tabctrl.h>
#include <kelnui/tooltipctrl.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include "controlsdialog.h"
#include "sampledialog.h"

namespace {

using namespace controls;

// A bar refilled while its dialog is hidden takes its height back when
// the dialog shows again.
TEST_F(ControlsTest, TabsRefilledWhileHiddenShowTheirBar) {
  ui::TabCtrl tabs = dlg.Tab(kTabs);
  auto* bar = tabs.widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  tabs.DeleteAllItems();
  QApplication::processEvents();
  dlg.ShowWindow(false);
  tabs.InsertItem(0, "ISO", 1);
  dlg.ShowWindow(true);
  QApplication::processEvents();
  EXPECT_EQ(bar->height(), bar->sizeHint().height());
  EXPECT_GT(bar->height(), 0);
}

TEST_F(ControlsTest, TabChangeIsAskedFirstAndCanBeRefused) {
  ui::TabCtrl tabs = dlg.Tab(kTabs);
  tabs.InsertItem(0, "ISO", 11);
  tabs.InsertItem(1, "UDF", 22);
  tabs.InsertItem(2, "Audio", 33);
  EXPECT_EQ(tabs.GetItemData(1), 22);
  EXPECT_EQ(tabs.GetItemData(7), 0);
  EXPECT_TRUE(tabs.SetItemData(1, 23));
  EXPECT_EQ(tabs.GetCurSel(), 0);
  EXPECT_EQ(tabs.SetCurSel(2), 0);
  EXPECT_TRUE(dlg.seen.empty()) << "the program's own change tells nothing";
  tabs.SetCurSel(0);

  auto* bar = tabs.widget()->findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  dlg.answer[ui::TCN_SELCHANGING] = [](ui::NotifyInfo& n) { n.result = 1; };
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  bar->setFocus();
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(tabs.GetCurSel(), 0) << "the page refused to be left";
  const auto asked = dlg.Seen(ui::TCN_SELCHANGING, kTabs);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].item, 0);
  EXPECT_EQ(asked[0].lParam, 11);
  EXPECT_TRUE(dlg.Seen(ui::TCN_SELCHANGE, kTabs).empty());

  dlg.answer.erase(ui::TCN_SELCHANGING);
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
  EXPECT_EQ(tabs.GetCurSel(), 1);
  const auto changed = dlg.Seen(ui::TCN_SELCHANGE, kTabs);
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].item, 1);
  EXPECT_EQ(changed[0].lParam, 23);
  EXPECT_TRUE(tabs.DeleteItem(0));
  EXPECT_EQ(tabs.GetItemText(0), "UDF");
}

// Entry k of an acceleration table applies once the delays of entries
// 1..k have passed together.
TEST(UpDown, AccelerationStepByTheTimeAnArrowIsHeld) {
  const std::vector<ui::UDACCEL> fourSteps = {{0, 10}, {3, 20}, {3, 40}, {3, 160}};
  struct Case {
    std::vector<ui::UDACCEL> accel;
    int heldMs;
    int step;
  } cases[] = {
      {{}, 5000, 1},          {fourSteps, 0, 10},      {fourSteps, 2999, 10},
      {fourSteps, 3000, 20},  {fourSteps, 5999, 20},   {fourSteps, 6000, 40},
      {fourSteps, 9000, 160}, {fourSteps, 90000, 160}, {{{0, 0}}, 0, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ui::AccelerationStep(c.accel, c.heldMs), c.step) << c.heldMs;

  ui::testing::ScopedServices services;
  sample::SampleDlg dlg;
  ASSERT_TRUE(dlg.Create());
  ui::UpDownCtrl spin = dlg.Spin(sample::kSpin);
  spin.SetRange(0, 1000);
  spin.SetPos(100);
  EXPECT_TRUE(spin.SetAccel({{0, 1}, {2, 5}}));
  EXPECT_EQ(spin.GetAccel().size(), 2u);
  spin.Step(+1);
  EXPECT_EQ(spin.GetPos(), 101);
  spin.Step(+1, 2500);
  EXPECT_EQ(spin.GetPos(), 106);
  EXPECT_EQ(dlg.scrolls.back(), std::make_pair(int(sample::kSpin), 106));
}

// Tips of controls by id, all switched off and on together.
TEST(ToolTips, PerControlTipsAndActivation) {
  ui::testing::ScopedServices services;
  sample::SampleDlg dlg;
  ASSERT_TRUE(dlg.Create());
  ui::ToolTipCtrl tips;
  ASSERT_TRUE(tips.Create(dlg));
  EXPECT_TRUE(tips.AddTool(sample::kText, "The name"));
  EXPECT_FALSE(tips.AddTool(4242, "none")) << "no such control";
  EXPECT_EQ(dlg.GetDlgItem(sample::kText)->toolTip(), "The name");
  tips.UpdateTipText("The new name", sample::kText);
  EXPECT_EQ(tips.GetText(sample::kText), "The new name");
  tips.Activate(false);
  EXPECT_TRUE(dlg.GetDlgItem(sample::kText)->toolTip().isEmpty());
  tips.Activate(true);
  EXPECT_EQ(dlg.GetDlgItem(sample::kText)->toolTip(), "The new name");
  tips.DelTool(sample::kText);
  EXPECT_EQ(tips.GetToolCount(), 0);
}

// An owner-drawn button shows its picture above the caption and can stay
// pushed in; the combo box tells its list dropping and closing; an edit's
// update notice comes before its change notice.
TEST(Buttons, PicturesSwitchesAndNotices) {
  ui::testing::ScopedServices services;
  static const ui::DialogTemplate t{
      9401,
      "Buttons",
      150,
      80,
      0,
      8,
      {{ui::Ctl::Button, 4435, "Eject", 5, 5, 40, 30, ui::BS_OWNERDRAW},
       {ui::Ctl::ComboBox, 4436, "", 5, 40, 60, 50, 0},
       {ui::Ctl::Edit, 4437, "", 70, 40, 60, 12, 0}}};
  struct Dlg : ui::Dialog {
    Dlg() : ui::Dialog(t) {
      for (int code :
           {ui::BN_CLICKED, ui::CBN_DROPDOWN, ui::CBN_CLOSEUP, ui::EN_UPDATE, ui::EN_CHANGE})
        for (int id : {4435, 4436, 4437})
          OnNotify(code, id, [this](ui::NotifyInfo& n) { codes.push_back(n.code); });
    }
    std::vector<int> codes;
  } dlg;
  ASSERT_TRUE(dlg.Create());
  dlg.ShowWindow(true);
  ui::ButtonCtrl eject(dlg, 4435);
  QPixmap pic(16, 16);
  pic.fill(Qt::blue);
  eject.SetIcon(QIcon(pic));
  auto* tool = qobject_cast<QToolButton*>(eject.widget());
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(tool->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
  EXPECT_FALSE(tool->icon().isNull());
  eject.SetCheck(1);
  dlg.ClickDlgButton(4435);
  EXPECT_EQ(eject.GetCheck(), 0) << "a click toggles a switch";
  EXPECT_EQ(dlg.codes, std::vector<int>{ui::BN_CLICKED});

  dlg.codes.clear();
  auto* combo = static_cast<QComboBox*>(dlg.GetDlgItem(4436));
  dlg.Combo(4436).AddString("one");
  combo->showPopup();
  combo->hidePopup();
  QApplication::processEvents();
  EXPECT_EQ(dlg.codes, (std::vector<int>{ui::CBN_DROPDOWN, ui::CBN_CLOSEUP}));

  dlg.codes.clear();
  dlg.SetDlgItemText(4437, "x");
  EXPECT_EQ(dlg.codes, (std::vector<int>{ui::EN_UPDATE, ui::EN_CHANGE}));
}

// A read-only edit looks read-only, with the dialog's face behind its
// text, so that no one types into a field that ignores typing; making it
// editable again gives back the white of a field that takes typing.
TEST(Edits, AReadOnlyEditLooksReadOnly) {
  ui::testing::ScopedServices services;
  static const ui::DialogTemplate t{
      9402,
      "Edits",
      150,
      60,
      0,
      8,
      {{ui::Ctl::Edit, 4440, "", 5, 5, 100, 12, ui::ES_READONLY},
       {ui::Ctl::Edit, 4441, "", 5, 20, 100, 12, 0},
       {ui::Ctl::Edit, 4442, "", 5, 35, 100, 20, ui::ES_MULTILINE | ui::ES_READONLY}}};
  ui::Dialog dlg(t);
  ASSERT_TRUE(dlg.Create());
  auto base = [&](int id) { return dlg.GetDlgItem(id)->palette().color(QPalette::Base); };
  const QColor face = dlg.window()->palette().color(QPalette::Window);
  const QColor field = dlg.window()->palette().color(QPalette::Base);
  ASSERT_NE(face, field);
  EXPECT_EQ(base(4440), face);
  EXPECT_EQ(base(4441), field);
  EXPECT_EQ(base(4442), face);
  auto* readOnly = qobject_cast<QLineEdit*>(dlg.GetDlgItem(4440));
  QTest::keyClicks(readOnly, "typed");
  EXPECT_EQ(readOnly->text(), "");

  ui::EditCtrl(dlg, 4440).SetReadOnly(false);
  EXPECT_EQ(base(4440), field);
  QTest::keyClicks(readOnly, "typed");
  EXPECT_EQ(readOnly->text(), "typed");
  ui::EditCtrl(dlg, 4441).SetReadOnly(true);
  EXPECT_EQ(base(4441), face);
}

// A strip's mask colour is transparent; a part image at its end is
// dropped; copies share one list.
TEST(ImageLists, StripWithMaskColourAndSharedCopies) {
  QImage strip(40, 15, QImage::Format_RGB32);
  strip.fill(QColor(255, 0, 0));
  QPainter p(&strip);
  p.fillRect(2, 2, 4, 4, QColor(0, 0, 255));
  p.fillRect(18, 2, 4, 4, QColor(0, 128, 0));
  p.end();
  ui::ImageList list;
  ASSERT_TRUE(list.Create(strip, 16, 1, ui::RGB(255, 0, 0)));
  EXPECT_EQ(list.GetImageCount(), 2) << "two whole images of 16 in 40 pixels";
  EXPECT_EQ(list.GetImageSize(), QSize(16, 15));
  const QImage first = list.GetPixmap(0).toImage();
  EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0) << "the mask colour is transparent";
  EXPECT_EQ(first.pixelColor(3, 3), QColor(0, 0, 255));
  EXPECT_EQ(list.GetPixmap(1).toImage().pixelColor(3, 3), QColor(0, 128, 0));
  EXPECT_TRUE(list.GetIcon(2).isNull());

  ui::ImageList copy = list;
  QPixmap drawn(8, 8);
  drawn.fill(Qt::yellow);
  EXPECT_EQ(copy.Add(drawn), 2);
  EXPECT_EQ(list.GetImageCount(), 3) << "a copy is the same list";
  EXPECT_EQ(list.GetImageSize(), list.GetPixmap(2).size()) << "scaled to the list's size";
}

// The drag image follows the mouse, its hotspot under the point.
TEST(ImageLists, DragImageFollowsTheMouse) {
  ui::ImageList list;
  EXPECT_TRUE(list.Create(16, 16));
  QPixmap a(16, 16);
  a.fill(Qt::black);
  list.Add(a);
  list.Add(a);
  EXPECT_FALSE(ui::ImageList::DragMove(QPoint(1, 1))) << "no drag yet";
  ASSERT_TRUE(list.BeginDrag(0, QPoint(8, 8)));
  EXPECT_TRUE(ui::ImageList::DragEnter(QPoint(100, 100)));
  EXPECT_EQ(ui::ImageList::DragImagePosition(), QPoint(92, 92));
  EXPECT_TRUE(ui::ImageList::DragMove(QPoint(150, 120)));
  EXPECT_EQ(ui::ImageList::DragImagePosition(), QPoint(142, 112));
  EXPECT_TRUE(list.SetDragCursorImage(1, QPoint(-5, -16)));
  EXPECT_EQ(ui::ImageList::DragImagePosition(), QPoint(155, 136));
  ui::ImageList::EndDrag();
  EXPECT_FALSE(ui::ImageList::IsDragging());
}

// Names of one type share an icon; folders have their own; the type names
// are the MIME database's, found by the name alone.
TEST(FileTypes, IconsAndNamesByTheNameAlone) {
  const int text = ui::GetFileIconIndex("notes.txt", ui::FILE_ATTRIBUTE_NORMAL, true);
  EXPECT_EQ(ui::GetFileIconIndex("/nowhere/other.TXT", ui::FILE_ATTRIBUTE_NORMAL, true), text);
  const int folder = ui::GetFileIconIndex("VIDEO_TS", ui::FILE_ATTRIBUTE_DIRECTORY, true);
  EXPECT_NE(folder, text);
  EXPECT_EQ(ui::GetFileIconIndex("AUDIO_TS", ui::FILE_ATTRIBUTE_DIRECTORY, true), folder);
  EXPECT_NE(ui::GetFileIconIndex("AUDIO_TS", ui::FILE_ATTRIBUTE_DIRECTORY, true, true), folder)
      << "an open folder has its own picture";
  EXPECT_LT(text, ui::SystemImageList(true).GetImageCount());
  EXPECT_EQ(ui::SystemImageList(false).GetImageSize(), QSize(32, 32));
  const std::string folderName = ui::GetFileTypeName("VIDEO_TS", ui::FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_FALSE(folderName.empty());
  EXPECT_NE(ui::GetFileTypeName("a.txt", 0), folderName);
  EXPECT_EQ(ui::GetFileTypeName("a.txt", 0), ui::GetFileTypeName("B.TXT", 0));
}

}  // namespace
