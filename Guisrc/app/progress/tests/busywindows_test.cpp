// The busy and progress windows offscreen, through their control ids, with
// the English texts and the clips drawn at build time.
#include <gtest/gtest.h>
#include <kelnui/mainwnd.h>
#include <kelnui/messages.h>
#include <kelnui/testing/mainwindow.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/windowtext.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <app/callbacks/enginecallbacks.h>
#include <app/callbacks/kelnstatusbar.h>
#include <app/progress/busydlg.h>
#include <app/progress/newbusydlg.h>
#include <app/progress/operationscope.h>
#include <app/progress/progressids.h>
#include <app/progress/progresskinds.h>
#include <app/progress/writecddlg.h>
#include <app/testing/englishtexts.h>

namespace {

using namespace app;

// Members are built in declaration order and destroyed in reverse. The services and texts
// therefore exist before the callbacks and the main window are made, and they outlive both.
class BusyWindowsTest : public testing::Test {
 protected:
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  EngineCallbacks cb;
  // f is the same callback table that the engine receives; the tests call its functions directly
  // to play the engine's part.
  SUserFunc f = EngineCallbacks::UserFunc();
  ui::testing::ScopedMainWindow main;
  // Returns the main window's widget, used to check that the widget is disabled while a scope is
  // alive.
  QWidget* mainWidget() { return main.GetSafeHwnd(); }
};

// Covers all four combinations of progress bar and Cancel. The pump is on in each case and off
// again once the window is destroyed, while the object itself is still alive.
TEST_F(BusyWindowsTest, BusyWindowShowsWhatItWasMadeWithAndAlwaysPumps) {
  for (bool progress : {false, true}) {
    for (bool cancel : {false, true}) {
      CBusyDlg dlg("filecopy.avi", "Copy files", "Copying /home/user/a.wav", progress, cancel);
      ASSERT_TRUE(dlg.Create());
      EXPECT_TRUE(cb.Pump().IsEnabled()) << "with or without Cancel and progress bar";
      EXPECT_EQ(dlg.GetWindowText(), "Copy files");
      EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE1)), "Copying /home/user/a.wav");
      EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE2)), "");
      EXPECT_EQ(dlg.IsDlgItemVisible(IDC_BUSY_PROGRESS), progress);
      EXPECT_EQ(dlg.IsDlgItemEnabled(ui::IDCANCEL), cancel);
      // "filecopy.avi" finds the clip "Filecopy.avi" of the program folder.
      EXPECT_GT(dlg.Animation(IDC_BUSY_ANIMATE).FrameCount(), 0);
      EXPECT_TRUE(dlg.Animation(IDC_BUSY_ANIMATE).IsPlaying());
      EXPECT_TRUE(dlg.window()->isVisible());
      dlg.DestroyWindow();
      EXPECT_FALSE(cb.Pump().IsEnabled());
    }
  }
}

// Clicking Cancel sets the interrupt flag, marks the window cancelled and disables the button, so
// the user-interrupt callback then reports 1. Leaving the scope clears the flag, enables the main
// window again, turns the pump off and removes the override cursor.
TEST_F(BusyWindowsTest, CancelWorksWhileTheMainWindowIsDisabledAndActsOnce) {
  {
    BusyWindowScope scope("Filedel.avi", "Delete project files", "Deleting project files...", false,
                          true);
    CBusyDlg& dlg = scope.Window();
    EXPECT_FALSE(mainWidget()->isEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    auto* cancel = qobject_cast<QPushButton*>(dlg.GetDlgItem(ui::IDCANCEL));
    ASSERT_TRUE(cancel && cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_TRUE(cb.IsInterruptRequested());
    EXPECT_TRUE(dlg.IsCancelled());
    EXPECT_FALSE(cancel->isEnabled()) << "a second press cannot happen";
    EXPECT_EQ(f.GetUserInterrupt(nullptr), 1);
    EXPECT_TRUE(cb.IsInterruptRequested()) << "stays set until the window goes";
  }
  EXPECT_FALSE(cb.IsInterruptRequested());
  EXPECT_TRUE(mainWidget()->isEnabled());
  EXPECT_FALSE(cb.Pump().IsEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While Cancel is disabled, neither Escape nor Enter hides the window or sets the flag. Once
// EnableCancel(true) has run, Escape acts as Cancel.
TEST_F(BusyWindowsTest, EscapeDoesNothingWhileCancelIsDisabled) {
  CBusyDlg dlg("Initdevices.avi", "Initialization", "Initializing devices, please wait...", false,
               false);
  ASSERT_TRUE(dlg.Create());
  QTest::keyClick(dlg.window(), Qt::Key_Escape);
  QTest::keyClick(dlg.window(), Qt::Key_Return);
  EXPECT_TRUE(dlg.window()->isVisible());
  EXPECT_FALSE(cb.IsInterruptRequested());
  dlg.EnableCancel(true);
  QTest::keyClick(dlg.window(), Qt::Key_Escape);
  EXPECT_TRUE(cb.IsInterruptRequested());
}

// SetText writes only the control, and Refresh writes the stored members back over it. Line
// numbers 3 and -1 change nothing, and a missing clip leaves an animation with 0 frames.
TEST_F(BusyWindowsTest, SetTextRefreshAndAMissingClip) {
  CBusyDlg dlg("nonexistent.avi", "Open", "first", true, true);
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ(dlg.Animation(IDC_BUSY_ANIMATE).FrameCount(), 0) << "the window works without it";
  dlg.SetText("second", 1);
  dlg.SetText("nowhere", 3);
  dlg.SetText("nowhere", -1);
  EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE2)), "second");
  EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE3)), "");
  dlg.Refresh();
  EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE2)), "") << "the stored text is back";
  // The stored text appears unchanged: the & is not taken as a mnemonic, and <b> stays literal.
  dlg.m_thirdLine = "Tom & Jerry <b>.wav";
  dlg.Refresh();
  EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE3)), "Tom & Jerry <b>.wav");
  // A path too long for its line loses its middle on screen, not in the text.
  std::string path = "/home/user/KELN Projects/" + std::string(300, 'x') + "/track01.wav";
  dlg.SetText(path, 0);
  auto* line = qobject_cast<QLabel*>(dlg.GetDlgItem(IDC_BUSY_LINE1));
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->text().startsWith("/home/user/"));
  EXPECT_TRUE(line->text().endsWith("track01.wav"));
  // The label shows the shortened text, while WindowTextOf still returns the full path.
  EXPECT_LT(line->text().size(), static_cast<qsizetype>(path.size()));
  EXPECT_EQ(ui::WindowTextOf(line), path);
  // ResetProgress brings the bar back from 40 to 0.
  dlg.Progress(IDC_BUSY_PROGRESS).SetPos(40);
  dlg.ResetProgress();
  EXPECT_EQ(dlg.Progress(IDC_BUSY_PROGRESS).GetPos(), 0);
}

// The inner window is made and destroyed while the outer one is still up; after the inner one
// ends, the pump must remain on for the outer window.
TEST_F(BusyWindowsTest, NestedBusyWindowKeepsThePumpOnForTheOuterOne) {
  CBusyDlg outer("Openvol.avi", "Open", "", false, false);
  ASSERT_TRUE(outer.Create());
  {
    CBusyDlg inner("Filecopy.avi", "Copy", "", false, false);
    ASSERT_TRUE(inner.Create());
  }
  EXPECT_TRUE(cb.Pump().IsEnabled());
}

TEST_F(BusyWindowsTest, StatusGoesToTheBusyWindowAndBackToThePanes) {
  CKELNStatusBar bar;
  bar.SetUpMainPanes();
  cb.Targets().RegisterStatusPane(TGT_ACTION, &bar, 0);
  {
    BusyWindowScope scope("Openvol.avi", "Open project", "", true, true,
                          {{TGT_ACTION, IDC_BUSY_LINE2}, {TGT_PROGRESS_TOTAL, IDC_BUSY_PROGRESS}});
    f.DisplayStatus(nullptr, "Reading directory", nullptr, 4);
    f.DisplayPercentage(nullptr, 60, 2);
    CBusyDlg& dlg = scope.Window();
    EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_BUSY_LINE2)), "Reading directory");
    EXPECT_EQ(dlg.Progress(IDC_BUSY_PROGRESS).GetPos(), 60);
    EXPECT_EQ(bar.GetPaneText(0), " ");
  }
  f.DisplayStatus(nullptr, "Ready", nullptr, 4);
  EXPECT_EQ(bar.GetPaneText(0), "Ready");
}

// The main status bar has four panes. Pane 0 starts as one space and panes 1 to 3 as two spaces,
// and pane 2 is at least 130 wide. An empty text set later stays empty.
TEST_F(BusyWindowsTest, StatusBarStartsWithItsPanes) {
  CKELNStatusBar bar;
  bar.SetUpMainPanes();
  ASSERT_EQ(bar.PaneCount(), 4);
  EXPECT_GE(bar.minimumHeight(), 25);
  EXPECT_EQ(bar.GetPaneText(0), " ");
  for (int i = 1; i < 4; ++i)
    EXPECT_EQ(bar.GetPaneText(i), "  ") << "pane " << i;
  EXPECT_EQ(bar.Pane(2)->minimumWidth(), 130);
  bar.SetPaneText(3, "");
  EXPECT_EQ(bar.GetPaneText(3), "");
}

// ---- Progress window

TEST_F(BusyWindowsTest, EveryProgressKindShowsItsTextsRowsAndCancel) {
  // Expected look for one kind: caption, note, Cancel state at start, and the visibility of the
  // total, track, speed and buffer rows.
  struct Row {
    std::uint32_t kind;
    const char* caption;
    const char* info;
    bool cancel;
    bool total, track, speed, buffer;
  };
  const char* keepLow =
      "Please keep your system load as low as possible, during the writing process";
  const char* noExplorer =
      "Please do not try to access the device with the Explorer, during the process";
  const Row rows[] = {
      {0, "Closing Session", noExplorer, false, true, true, true, false},
      {1, "Full Erase", noExplorer, false, true, true, true, false},
      {2, "Quick Erase", noExplorer, false, true, true, true, false},
      {3, "Writing to CD", keepLow, false, true, true, true, true},
      {4, "Writing to CD (test run)", keepLow, true, true, true, true, true},
      {5, "Writing to DVD", keepLow, false, true, true, true, true},
      {6, "Writing to DVD (test run)", keepLow, true, true, true, true, true},
      {7, "Writing to DVD-RAM", keepLow, false, true, true, true, true},
      {8, "Writing to tape", keepLow, true, true, true, false, false},
      {9, "Creating directory with DDP image", keepLow, true, true, true, false, false},
      {10, "Converting CD/DVD disc to Tape", keepLow, true, true, true, false, false},
      {11, "Converting CD/DVD disc to DDP image", keepLow, true, true, true, false, false},
      {12, "Verify DDP Image", "Verifying checksum of DDP file...", true, true, false, false,
       false},
      {13, "Read Tape", "Restoring files from the tape...", true, false, false, false, false},
      {14, "Copy Disc", "Copying disc ...", true, true, true, true, true},
      {15, "Copy Disc", "Copying disc ...", true, true, true, true, true},
      {16, "DDP to Disc", "Copying DDP image to disc ...", true, true, true, true, true},
      {17, "Running KELN command", "", true, false, false, false, false},
      {18, "Running KELN command", "", true, true, true, false, false},
      {19, "Running KELN command", "", true, true, true, true, true},
      {20, "Running KELN batch file", "", true, true, true, true, true},
      {21, "Formatting Fixed Packets", "", false, true, true, true, false},
      {22, "Progress", "", true, true, true, true, true},  // the template's own
  };
  // Captions and notes come from UI text ids, so the English texts must have loaded before any
  // comparison means anything.
  ASSERT_TRUE(texts.ok());
  using D = CWriteCDDlg;
  for (const Row& r : rows) {
    // Each scope starts and ends within one pass, so its window and targets are gone before the
    // next kind. The pump is on inside every scope and off after the last one.
    ProgressWindowScope scope(r.kind);
    D& dlg = scope.Window();
    SCOPED_TRACE("kind " + std::to_string(r.kind));
    EXPECT_EQ(dlg.GetWindowText(), r.caption);
    EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_WRITECD_INFO)), r.info);
    EXPECT_EQ(dlg.IsDlgItemEnabled(IDC_WRITECD_CANCEL), r.cancel);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_TOTAL), r.total);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_TOTAL_LABEL), r.total);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_TRACK), r.track);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_SPEED), r.speed);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_BUFFER), r.buffer);
    EXPECT_EQ(dlg.IsDlgItemVisible(IDC_WRITECD_BUFFER_LABEL), r.buffer);
    EXPECT_EQ(dlg.GetDlgItemText(IDC_WRITECD_CANCEL), "Cancel");
    EXPECT_EQ(dlg.GetDlgItemText(IDC_WRITECD_TRACK_LABEL), "Track progress:");
    EXPECT_TRUE(cb.Pump().IsEnabled());
  }
  EXPECT_FALSE(cb.Pump().IsEnabled());
}

TEST_F(BusyWindowsTest, ProgressWindowFollowsThePercentageCallback) {
  using D = CWriteCDDlg;
  {
    // Kind 3 is a CD write, which starts with all rows shown.
    ProgressWindowScope scope(3);
    D& dlg = scope.Window();
    ui::AnimateCtrl clip = dlg.Animation(IDC_WRITECD_ANIMATE);
    f.DisplayPercentage(nullptr, 0, 11);  // writing a track: code 10
    EXPECT_NE(clip.Clip().find("Writecd.avi"), std::string::npos);
    EXPECT_TRUE(clip.IsPlaying());
    // Percentage code 11 drives the track bar, code 1 the total bar and code 100 the buffer bar.
    // Status code 4 is the action text and code 20 the speed text.
    f.DisplayPercentage(nullptr, 45, 11);
    f.DisplayPercentage(nullptr, 20, 1);
    f.DisplayPercentage(nullptr, 80, 100);
    f.DisplayStatus(nullptr, "Writing track 1", nullptr, 4);
    f.DisplayStatus(nullptr, "8x", nullptr, 20);
    EXPECT_EQ(dlg.Progress(IDC_WRITECD_TRACK).GetPos(), 45);
    EXPECT_EQ(dlg.Progress(IDC_WRITECD_TOTAL).GetPos(), 20);
    EXPECT_EQ(dlg.Progress(IDC_WRITECD_BUFFER).GetPos(), 80);
    EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_WRITECD_ACTION)), "Writing track 1");
    EXPECT_EQ(ui::WindowTextOf(dlg.GetDlgItem(IDC_WRITECD_SPEED)), "8x");
    f.DisplayPercentage(nullptr, -1, 11);  // stop: the clip rests on its first frame
    EXPECT_FALSE(clip.IsPlaying());
    EXPECT_EQ(clip.CurrentFrame(), 0);
    f.DisplayPercentage(nullptr, 0, 7);  // erasing: another clip
    EXPECT_NE(clip.Clip().find("Erasecd.avi"), std::string::npos);
  }
  // Leaving the scope restored the empty targets held before it, so the window and speed targets
  // are null again.
  EXPECT_EQ(cb.Targets().GetStatusTarget(TGT_BUSYWND), nullptr);
  EXPECT_EQ(cb.Targets().GetStatusTarget(TGT_DIR2), nullptr);
  f.DisplayPercentage(nullptr, 0, 14);  // reaches no window
}

// Kind 3 starts with Cancel disabled, so Escape and Enter do nothing. Kind 4 starts with Cancel
// enabled, so Escape sets the flag and disables Cancel but leaves the window up.
TEST_F(BusyWindowsTest, ProgressWindowEscapeIsCancelOnlyWhileCancelIsEnabled) {
  ProgressWindowScope write(3);  // a real write: Cancel disabled
  QTest::keyClick(write.Window().window(), Qt::Key_Escape);
  QTest::keyClick(write.Window().window(), Qt::Key_Return);
  EXPECT_TRUE(write.Window().window()->isVisible());
  EXPECT_FALSE(cb.IsInterruptRequested());

  ProgressWindowScope test(4);  // a test run: Cancel enabled
  QTest::keyClick(test.Window().window(), Qt::Key_Escape);
  EXPECT_TRUE(cb.IsInterruptRequested());
  EXPECT_FALSE(test.Window().IsDlgItemEnabled(IDC_WRITECD_CANCEL));
  EXPECT_TRUE(test.Window().window()->isVisible()) << "the window stays until the operation ends";
}

// Codes 5 and 15 give no clip for kinds 11, 14 and 15, and codes 10 and 14 choose their clip by
// kind. The unlisted codes 4, 8 and 16 give none.
TEST(ProgressClips, CodesChooseClipsByKind) {
  EXPECT_EQ(ClipForAnimationCode(3, 5), "Readtrack.avi");
  EXPECT_EQ(ClipForAnimationCode(14, 5), std::nullopt);
  EXPECT_EQ(ClipForAnimationCode(11, 15), std::nullopt);
  EXPECT_EQ(ClipForAnimationCode(15, 15), std::nullopt);
  EXPECT_EQ(ClipForAnimationCode(8, 10), "Writetape.avi");
  EXPECT_EQ(ClipForAnimationCode(12, 10), "Writecd.avi");
  EXPECT_EQ(ClipForAnimationCode(10, 14), "Verifytape.avi");
  EXPECT_EQ(ClipForAnimationCode(9, 14), "Verifyrecording.avi");
  EXPECT_EQ(ClipForAnimationCode(3, 8), std::nullopt);
  EXPECT_EQ(ClipForAnimationCode(3, 16), std::nullopt);
  EXPECT_EQ(ClipForAnimationCode(3, 4), std::nullopt);
}

// The object is made with new because it deletes itself. Escape and the close box only mark it
// cancelled, without setting the interrupt flag or turning on the pump. WM_BUSY_CLOSE destroys the
// window on the first pass of the event loop, and the queued delete runs on the second.
TEST_F(BusyWindowsTest, SecondBusyWindowOnlyMarksCancelAndClosesByMessage) {
  auto* dlg = new CNewBusyDlg("Busy", "first line");
  ASSERT_TRUE(dlg->Create());
  // QPointer becomes null when the widget is deleted, which lets the test check that the window is
  // gone without touching freed memory.
  QPointer<QWidget> window = dlg->window();
  QTest::keyClick(window, Qt::Key_Escape);
  window->close();
  EXPECT_TRUE(dlg->IsCancelled());
  EXPECT_TRUE(window->isVisible());
  EXPECT_FALSE(cb.IsInterruptRequested());
  EXPECT_FALSE(cb.Pump().IsEnabled());
  EXPECT_TRUE(dlg->PostMessage(ui::WM_BUSY_CLOSE));
  ui::testing::RunEventLoopOnce();
  EXPECT_TRUE(window.isNull());
  ui::testing::RunEventLoopOnce();  // the object deletes itself
}

}  // namespace
