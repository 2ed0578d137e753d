// Wiring of dialogs built from templates: ids, notification rules, keys,
// modal runs through the runner service.
#include <gtest/gtest.h>
#include <kelnui/messagefit.h>
#include <kelnui/testing/scriptedui.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "sampledialog.h"

namespace {

using namespace sample;

class DialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dlg.Create());
    dlg.ShowWindow(true);
    // The log of notices is emptied after creating and showing the dialog, so each test's counts
    // start from zero and hold only what the test itself caused.
    dlg.seen.clear();
  }
  // Members are built in declaration order and destroyed in reverse, so the scripted services
  // exist before the dialog is created and outlive it.
  ui::testing::ScopedServices services;
  SampleDlg dlg;
};

TEST_F(DialogTest, EveryControlCarriesItsIdAndTemplateGeometry) {
  // Walks every control of the template, so a control added to the template is checked here
  // without changing the test.
  for (const auto& c : SampleTemplate().controls) {
    QWidget* w = dlg.GetDlgItem(c.id);
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(ui::ControlIdOf(w), c.id);
  }
  QRect r = dlg.GetDlgItemRect(kText);
  // The template's numbers are an origin and a size in dialog units, each converted on its own
  // axis: kText at 7,7 with size 80 by 12 units becomes DluX(7), DluY(7), DluX(80) and DluY(12)
  // pixels.
  EXPECT_EQ(r, QRect(dlg.DluX(7), dlg.DluY(7), dlg.DluX(80), dlg.DluY(12)));
  // The client area must match the template's 200 by 180 units, converted the same way.
  EXPECT_EQ(dlg.GetClientRect().size(), QSize(dlg.DluX(200), dlg.DluY(180)));
}

// An edit's change notice fires for the program's own changes too.
TEST_F(DialogTest, EditChangeFiresForProgramAndUser) {
  dlg.SetDlgItemText(kText, "set by program");
  // One notice for the program's own SetDlgItemText.
  EXPECT_EQ(dlg.Count(ui::EN_CHANGE, kText), 1);
  QTest::keyClicks(dlg.GetDlgItem(kText), "x");
  // The typed "x" adds a second notice to the one above, so the total is 2.
  EXPECT_EQ(dlg.Count(ui::EN_CHANGE, kText), 2);
}

// A combo box and a list box tell only the user's choices.
TEST_F(DialogTest, SelectionNoticesFireOnlyForTheUser) {
  dlg.Combo(kCombo).SetCurSel(1);
  dlg.List(kList).SetCurSel(2);
  // Both selections above were made by the program, so neither control has reported anything yet.
  EXPECT_EQ(dlg.Count(ui::CBN_SELCHANGE, kCombo), 0);
  EXPECT_EQ(dlg.Count(ui::LBN_SELCHANGE, kList), 0);

  auto* combo = static_cast<QComboBox*>(dlg.GetDlgItem(kCombo));
  combo->setFocus();
  // The program left index 1 selected at the start of this test, so one Down arrow moves the
  // selection to 2, as the next two checks expect.
  QTest::keyClick(combo, Qt::Key_Down);
  EXPECT_EQ(dlg.Count(ui::CBN_SELCHANGE, kCombo), 1);
  EXPECT_EQ(dlg.Combo(kCombo).GetCurSel(), 2);

  auto* list = static_cast<QListWidget*>(dlg.GetDlgItem(kList));
  // visualItemRect gives the row's rectangle in viewport coordinates, so the click is sent to the
  // viewport at the centre of row 0.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());
  EXPECT_EQ(dlg.Count(ui::LBN_SELCHANGE, kList), 1);
  EXPECT_EQ(dlg.List(kList).GetCurSel(), 0);
}

TEST_F(DialogTest, CheckBoxNoticeOnlyForClicksAndTabOnlyForUser) {
  dlg.CheckDlgButton(kCheck, ui::BST_CHECKED);
  // Setting the check state from the program raises no click notice.
  EXPECT_EQ(dlg.Count(ui::BN_CLICKED, kCheck), 0);
  dlg.ClickDlgButton(kCheck);
  EXPECT_EQ(dlg.Count(ui::BN_CLICKED, kCheck), 1);
  // The box was checked above, so one click toggles it back to unchecked.
  EXPECT_EQ(dlg.IsDlgButtonChecked(kCheck), ui::BST_UNCHECKED);

  dlg.Tab(kTab).InsertItem(0, "One");
  dlg.Tab(kTab).InsertItem(1, "Two");
  dlg.Tab(kTab).SetCurSel(1);
  // Inserting two tabs and selecting the second from the program raise no selection notice.
  EXPECT_EQ(dlg.Count(ui::TCN_SELCHANGE, kTab), 0);
  // The click must land on the tab bar inside the control, found as its child, at the centre of
  // tab 0.
  auto* bar = dlg.GetDlgItem(kTab)->findChild<QTabBar*>();
  QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
  ASSERT_EQ(dlg.Count(ui::TCN_SELCHANGE, kTab), 1);
  // The last record in the log carries the index of the tab the user chose.
  EXPECT_EQ(dlg.seen.back().item, 0);
}

// A list view reports every selection change, the old row losing its
// selected state before the new row gains it.
TEST_F(DialogTest, ListViewItemChangedPairs) {
  ui::ListCtrl lv = dlg.ListView(kListView);
  lv.InsertColumn(0, "Name", 80);
  lv.InsertItem(0, "a");
  lv.InsertItem(1, "b");
  EXPECT_TRUE(lv.SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  // Row 0's first selection is dropped from the log, so only the two changes below are counted.
  dlg.seen.clear();
  EXPECT_TRUE(lv.SetItemState(0, 0, ui::LVIS_SELECTED));
  EXPECT_TRUE(lv.SetItemState(1, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  ASSERT_EQ(dlg.Count(ui::LVN_ITEMCHANGED, kListView), 2);
  // The records come in call order: row 0 losing its selected state first, then row 1 gaining it.
  EXPECT_EQ(dlg.seen[0].item, 0);
  EXPECT_EQ(dlg.seen[0].oldState, ui::LVIS_SELECTED);
  EXPECT_EQ(dlg.seen[1].item, 1);
  EXPECT_EQ(dlg.seen[1].newState, ui::LVIS_SELECTED);
  EXPECT_EQ(lv.GetNextSelected(), 1);
}

TEST_F(DialogTest, RadioButtonsOfOneGroupExcludeEachOther) {
  // The first two arguments bound the group; the third is the button to check, here the last one.
  dlg.CheckRadioButton(kRadioA, kRadioC, kRadioC);
  dlg.ClickDlgButton(kRadioA);
  // Clicking A moves the group's check from C to A.
  EXPECT_EQ(dlg.GetCheckedRadioButton(kRadioA, kRadioC), kRadioA);
  EXPECT_EQ(dlg.IsDlgButtonChecked(kRadioC), ui::BST_UNCHECKED);
}

// The arrows step within the range, show the position in the buddy and
// reach the dialog as a notice and a vertical scroll.
TEST_F(DialogTest, UpDownStepsClampsAndFeedsItsBuddy) {
  ui::UpDownCtrl spin = dlg.Spin(kSpin);
  spin.SetRange(0, 3);
  // Setting the position writes it into the buddy edit as text.
  spin.SetPos(2);
  EXPECT_EQ(dlg.GetDlgItemText(kNumber), "2");
  spin.Step(+1);
  // The first step goes from 2 to 3; the second would reach 4 but is held at the range's top of 3.
  spin.Step(+1);
  EXPECT_EQ(spin.GetPos(), 3);
  EXPECT_EQ(dlg.GetDlgItemText(kNumber), "3");
  // Both steps are reported, including the one held at the limit: two scroll records and two
  // UDN_DELTAPOS notices.
  ASSERT_EQ(dlg.scrolls.size(), 2u);
  // Each scroll record pairs the control id with the position, here kSpin at 3.
  EXPECT_EQ(dlg.scrolls.back(), std::make_pair(int(kSpin), 3));
  EXPECT_EQ(dlg.Count(ui::UDN_DELTAPOS, kSpin), 2);
  // The arrows sit at the buddy's right end; the buddy gave up the room.
  EXPECT_EQ(dlg.GetDlgItemRect(kSpin).left(), dlg.GetDlgItemRect(kNumber).right() + 1);
  // Down in the buddy steps the position down by one, from 3 to 2.
  QTest::keyClick(dlg.GetDlgItem(kNumber), Qt::Key_Down);
  EXPECT_EQ(spin.GetPos(), 2);
}

// A range set after the dialog filled the buddy leaves the buddy as it is,
// as the Windows control does: writing the spin's old position into it
// raised a change notice with that number (a wizard showed its stored
// pregap as 0 and saved 0).
TEST_F(DialogTest, UpDownRangeLeavesTheBuddyAlone) {
  dlg.SetDlgItemText(kNumber, "300");
  // The change count is taken after the buddy is filled, so the check below sees only what
  // SetRange itself raises.
  const int changes = dlg.Count(ui::EN_CHANGE, kNumber);
  ui::UpDownCtrl spin = dlg.Spin(kSpin);
  spin.SetRange(0, 750);
  EXPECT_EQ(dlg.GetDlgItemText(kNumber), "300");
  EXPECT_EQ(dlg.Count(ui::EN_CHANGE, kNumber), changes);
  // With no position of its own set, the spin reads its position from the buddy's text, here 300.
  EXPECT_EQ(spin.GetPos(), 300) << "the buddy is the position";
  // A position outside the new range is pulled into it when read.
  spin.SetRange(0, 100);
  // 300 lies above the new top of 100, so reading the position gives 100.
  EXPECT_EQ(spin.GetPos(), 100);
}

TEST_F(DialogTest, NumberEditRefusesNonDigitsAndLimitsBytes) {
  QTest::keyClicks(dlg.GetDlgItem(kNumber), "1a2");
  // The "a" is refused while the digits on either side of it are kept.
  EXPECT_EQ(dlg.GetDlgItemText(kNumber), "12");
  dlg.LimitText(kText, 4);
  // The edit is emptied so the four-byte limit applies to fresh text only.
  dlg.SetDlgItemText(kText, "");
  // "é" is two bytes: three of them do not fit four bytes.
  for (int i = 0; i < 3; ++i) {
    // The key code is Key_unknown and the character travels in the event's text. Each "é" is two
    // bytes in UTF-8, so two of them fill the four bytes and the third is refused.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(dlg.GetDlgItem(kText), &key);
  }
  EXPECT_EQ(dlg.GetDlgItemText(kText), "éé");
}

TEST_F(DialogTest, SliderScrollsOnlyForTheUser) {
  dlg.Slider(kSlider).SetRange(0, 10);
  dlg.Slider(kSlider).SetPos(5);
  // The range and position set by the program raise no scroll.
  EXPECT_TRUE(dlg.scrolls.empty());
  auto* s = static_cast<QSlider*>(dlg.GetDlgItem(kSlider));
  s->setFocus();
  // The slider gets focus first, and one Right arrow moves it from 5 to 6.
  QTest::keyClick(s, Qt::Key_Right);
  ASSERT_EQ(dlg.scrolls.size(), 1u);
  // One record, pairing kSlider with its new position of 6.
  EXPECT_EQ(dlg.scrolls[0], std::make_pair(int(kSlider), 6));
}

// Dialogs whose end decides what the caller does.
class EndingDlg : public ui::Dialog {
 public:
  EndingDlg() : ui::Dialog(SampleTemplate()) {}
  // Counts every call to OnCancel, whether or not it ends the dialog.
  int cancels = 0;
  bool refuseCancel = false;
  void OnCancel() override {
    ++cancels;
    // With refuseCancel set, the base OnCancel is skipped, so the dialog stays open; tests use
    // this to see the Escape key and the close box reach OnCancel without ending the dialog.
    if (!refuseCancel)
      ui::Dialog::OnCancel();
  }
};

TEST(DialogKeys, EscapeIsCancelAndEnterPressesTheFocusedOrDefaultButton) {
  ui::testing::ScopedServices services;
  EndingDlg d;
  d.refuseCancel = true;
  ASSERT_TRUE(d.Create());
  d.ShowWindow(true);
  QTest::keyClick(d.window(), Qt::Key_Escape);
  EXPECT_EQ(d.cancels, 1);
  // Cancel was refused, so the dialog has not ended.
  EXPECT_FALSE(d.IsEnded());
  // The close box takes the same path.
  d.window()->close();
  EXPECT_EQ(d.cancels, 2);
  // The close request went through the refused OnCancel, so the window stays shown.
  EXPECT_TRUE(d.window()->isVisible());

  d.GetDlgItem(kText)->setFocus();
  // The focused control is an edit rather than a button, so Enter ends the dialog with IDOK.
  QTest::keyClick(d.GetDlgItem(kText), Qt::Key_Return);
  EXPECT_TRUE(d.IsEnded());
  EXPECT_EQ(d.EndCode(), ui::IDOK);
}

TEST(DialogKeys, EnterOnAFocusedButtonPressesThatButton) {
  ui::testing::ScopedServices services;
  EndingDlg d;
  ASSERT_TRUE(d.Create());
  d.ShowWindow(true);
  d.GetDlgItem(ui::IDCANCEL)->setFocus();
  QTest::keyClick(d.GetDlgItem(ui::IDCANCEL), Qt::Key_Return);
  // Enter on the focused Cancel button goes through OnCancel. Here it is not refused, so the
  // dialog ends with IDCANCEL.
  EXPECT_EQ(d.cancels, 1);
  EXPECT_EQ(d.EndCode(), ui::IDCANCEL);
}

TEST(DialogModal, DoModalRunsTheScriptAndAnswersTheEndCode) {
  ui::testing::ScopedServices services;
  // Scripts are keyed by template id. DoModal runs the script for SampleDlg's template, 9001 as
  // the ran list below records, and takes its end code from what the script does.
  services.modal.byTemplate[9001] = [](ui::Dialog& d) {
    d.SetDlgItemText(kText, "typed");
    d.ClickDlgButton(ui::IDOK);
  };
  SampleDlg d;
  EXPECT_EQ(d.DoModal(), ui::IDOK);
  // After the run, the dialog's text member holds what the script typed into kText.
  EXPECT_EQ(d.text, "typed");
  EXPECT_EQ(d.GetSafeHwnd(), nullptr) << "the window goes when the modal run ends";
  // A script that does not end the dialog leaves it as if closed.
  services.modal.byTemplate[9001] = [](ui::Dialog&) {};
  // The second script leaves the dialog open, so DoModal answers IDCANCEL.
  EXPECT_EQ(d.DoModal(), ui::IDCANCEL);
  // One entry is recorded for each DoModal run, in order.
  EXPECT_EQ(services.modal.ran, (std::vector<int>{9001, 9001}));
}

// A dialog whose caption the code lengthens ("Erase disc" and the
// recorder's name) once showed it cut in the title bar: the window is as
// wide as its caption needs, its controls keep their places to each other,
// and a short caption leaves the template's width alone.
class CaptionDlg : public ui::Dialog {
 public:
  explicit CaptionDlg(std::string caption) : ui::Dialog(Template()), caption_(std::move(caption)) {}
  static const ui::DialogTemplate& Template() {
    // The template is a static local, so the reference Template returns stays valid after the
    // function returns. Its buttons span 26 to 134 of 160 units, which leaves margins of 26 units
    // on both sides.
    static const ui::DialogTemplate t{
        9002,
        "Erase disc",
        160,
        50,
        ui::DS_CENTER,
        8,
        {
            {ui::Ctl::Button, ui::IDOK, "OK", 26, 30, 50, 14, ui::BS_DEFPUSHBUTTON},
            {ui::Ctl::Button, ui::IDCANCEL, "Cancel", 84, 30, 50, 14, 0},
        }};
    return t;
  }
  bool OnInitDialog() override {
    // The base initialisation runs first. An empty caption then keeps the template's "Erase disc".
    ui::Dialog::OnInitDialog();
    if (!caption_.empty())
      SetWindowText(caption_);
    return true;
  }

 private:
  std::string caption_;
};

TEST(DialogCaption, TheWindowIsWideEnoughForItsCaption) {
  ui::testing::ScopedServices services;
  // The needed width is measured with the application font made bold.
  QFont title = QApplication::font();
  title.setBold(true);
  struct Case {
    const char* name;
    std::string caption;
    bool widens;
  };
  const Case cases[] = {
      {"the template's short caption", "", false},
      {"a device name added by the code",
       "Erase disc E: (CD/DVD Writer) KELN Simulated Writer 1.00", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CaptionDlg d(c.caption);
    ASSERT_TRUE(d.Create());
    QWidget* w = d.window();
    // The width, centre and button rectangles are taken after Create but before ShowWindow,
    // because the widening is checked across the show.
    const int before = w->width();
    const QPoint center = w->geometry().center();
    const QRect ok = d.GetDlgItem(ui::IDOK)->geometry();
    const QRect cancel = d.GetDlgItem(ui::IDCANCEL)->geometry();
    d.ShowWindow(true);
    const int needed = ui::CaptionFitWidth(w->windowTitle(), QFontMetrics(title));
    EXPECT_GE(w->width(), needed);
    if (!c.widens) {
      // A caption that already fits must leave the template's width unchanged.
      EXPECT_EQ(w->width(), before);
      continue;
    }
    EXPECT_GT(w->width(), before);
    // The window's horizontal centre may move by at most 4 pixels, so the extra width is added to
    // both sides.
    EXPECT_LE(std::abs(w->geometry().center().x() - center.x()), 4) << "grows on both sides";
    const QRect okNow = d.GetDlgItem(ui::IDOK)->geometry();
    const QRect cancelNow = d.GetDlgItem(ui::IDCANCEL)->geometry();
    // The offset from OK to Cancel is unchanged, so the buttons keep their places relative to each
    // other.
    EXPECT_EQ(cancelNow.topLeft() - okNow.topLeft(), cancel.topLeft() - ok.topLeft());
    // QRect::right() is left plus width minus 1, so width minus right minus 1 is the right margin.
    // The gap between the left and right margins may exceed the template's gap by at most 1 pixel.
    EXPECT_LE(std::abs(okNow.left() - (w->width() - cancelNow.right() - 1)),
              std::abs(ok.left() - (before - cancel.right() - 1)) + 1)
        << "the controls sit in the middle of the wider window";
  }
}

TEST(DialogModal, MessageBoxesAreScripted) {
  ui::testing::ScopedServices services;
  services.boxes.answers = {ui::IDNO};
  // The answer list holds one entry, and both calls are expected to answer IDNO.
  EXPECT_EQ(ui::AfxMessageBox("Go on?", ui::MB_YESNO | ui::MB_ICONQUESTION), ui::IDNO);
  EXPECT_EQ(ui::AfxMessageBox("Sure?", ui::MB_YESNO | ui::MB_DEFBUTTON2), ui::IDNO);
  ASSERT_EQ(services.boxes.shown.size(), 2u);
  // Each box shown is recorded in order; a box given no caption is expected to carry AppName().
  EXPECT_EQ(services.boxes.shown[0].caption, ui::AppName());
  EXPECT_EQ(services.boxes.shown[0].text, "Go on?");
}

TEST(TreeControl, SelectionNoticeFiresForEveryChange) {
  ui::testing::ScopedServices services;
  // The template is static because a local class cannot use the enclosing function's automatic
  // variables, while the TreeDlg constructor below refers to t.
  static const ui::DialogTemplate t{
      9003,
      "Tree",
      100,
      80,
      0,
      8,
      {{ui::Ctl::TreeView, 500, "", 5, 5, 90, 70, ui::TVS_LINESATROOT}}};
  struct TreeDlg : ui::Dialog {
    TreeDlg() : ui::Dialog(t) {
      // The handler is registered in the constructor, so it is in place before Create builds the
      // control.
      On(ui::TVN_SELCHANGED, 500, [this] { ++changes; });
    }
    int changes = 0;
  } d;
  ASSERT_TRUE(d.Create());
  ui::TreeCtrl tree = d.Tree(500);
  // InsertItem without a parent makes a top-level item.
  ui::HTREEITEM root = tree.InsertItem("Volume");
  ui::HTREEITEM child = tree.InsertItem("Track 1", root);
  EXPECT_TRUE(tree.SetItemData(child, 42));
  EXPECT_TRUE(tree.SelectItem(child));
  // Unlike the combo and list boxes, the tree reports a selection made by the program.
  EXPECT_EQ(d.changes, 1) << "the program's own selection is told too";
  EXPECT_EQ(tree.GetSelectedItem(), child);
  EXPECT_EQ(tree.GetItemData(child), 42);
  EXPECT_EQ(tree.GetItemText(child), "Track 1");
  // The count covers items at every level, here the root and its child.
  EXPECT_EQ(tree.GetCount(), 2);
}

TEST(Animation, MissingClipLeavesTheControlEmpty) {
  ui::testing::ScopedServices services;
  static const ui::DialogTemplate t{
      9002, "Busy", 100, 60, 0, 8, {{ui::Ctl::Animation, 4146, "", 5, 5, 80, 40, ui::ACS_CENTER}}};
  ui::Dialog d(t);
  ASSERT_TRUE(d.Create());
  ui::AnimateCtrl clip = d.Animation(4146);
  EXPECT_FALSE(clip.Open("/nonexistent/filecopy.avi"));
  EXPECT_FALSE(clip.Play());
  // A failed Open leaves no clip name behind.
  EXPECT_EQ(clip.Clip(), "");
  auto path = std::filesystem::temp_directory_path() / "clip.avi";
  // Writes only the four bytes "RIFF", a file too short to be a clip.
  std::ofstream(path) << "RIFF";
  EXPECT_FALSE(clip.Open(path.string())) << "a file that is no clip is refused";
  EXPECT_FALSE(clip.Play(0, -1, -1));
  EXPECT_EQ(clip.FrameCount(), 0);
}

TEST(FileFilters, PipeFiltersBecomeQtFilters) {
  // Input is label and pattern pairs split by "|" and ended by "||". The label's parenthesised
  // part is rebuilt from the pattern.
  EXPECT_EQ(ui::QtFilterFromPipes("Boot images (*.kbt)|*.kbt||"), "Boot images (*.kbt)");
  // Entries are joined with ";;", the patterns of one entry are joined with spaces, and "*.*"
  // becomes "*".
  EXPECT_EQ(ui::QtFilterFromPipes("WAV Files (*.wav)|*.wav|All (*.*)|*.*;*.x||"),
            "WAV Files (*.wav);;All (* *.x)");
  // The label's trailing space is trimmed, the empty pattern between ";;" is dropped, and a single
  // trailing "|" also ends the list.
  EXPECT_EQ(ui::QtFilterFromPipes("Audio Files |*.wav;*.mp3;;*.ogg|"),
            "Audio Files (*.wav *.mp3 *.ogg)");
  EXPECT_EQ(ui::QtFilterFromPipes("Project files (*.vol)|*.vol||"), "Project files (*.vol)");
  EXPECT_EQ(ui::QtFilterFromPipes(""), "");
}

TEST(FileFilters, RealChooserMatchesWithoutCaseAndLabelsItsButton) {
  ui::FileRequest r;
  r.filter = "Project files (*.vol)|*.vol|Images|*.iso||";
  // filterIndex counts from 1, so 2 selects the second entry. Its label "Images" has no
  // parentheses, so the pattern is added to it.
  r.filterIndex = 2;
  r.acceptLabel = "&Delete";
  std::unique_ptr<QFileDialog> dlg = ui::MakeFileDialog(nullptr, r);
  // The name filter matches without regard to case.
  EXPECT_FALSE(dlg->filter() & QDir::CaseSensitive);
  EXPECT_EQ(dlg->selectedNameFilter(), "Images (*.iso)");
  EXPECT_EQ(dlg->labelText(QFileDialog::Accept), "&Delete");
  EXPECT_TRUE(dlg->testOption(QFileDialog::DontUseNativeDialog));
}

}  // namespace
