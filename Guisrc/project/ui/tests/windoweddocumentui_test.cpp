// The project document's UI in the program, offscreen: what each request
// becomes in the layer's services and windows, that the busy and progress
// windows give the main window and the cursor back and register the engine
// status they follow, and that outside programs get their arguments intact.
#include <app/progress/progressids.h>
#include <gtest/gtest.h>
#include <kelnui/mainwnd.h>
#include <kelnui/messages.h>
#include <kelnui/testing/mainwindow.h>
#include <kelnui/testing/scriptedui.h>
#include <kelnui/windowtext.h>
#include <testsupport/hermetic.h>

#include <QApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>

#include <app/callbacks/enginecallbacks.h>
#include <app/common/filedialogflags.h>
#include <app/progress/progressids.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <app/testing/englishtexts.h>
#include <project/ui/windoweddocumentui.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

// A window of the caller's that counts the end notices of outside programs.
class View : public ui::Wnd {
 public:
  // Attaching a fresh QWidget gives the view a window handle, so it can stand as an owner for
  // message boxes and programs; every WM_EXTPROG_ENDED message that reaches it adds one to ended
  // and is answered with 0.
  View() {
    AttachWidget(new QWidget);
    OnMessage(ui::WM_EXTPROG_ENDED, [this](ui::WPARAM, ui::LPARAM) {
      ++ended;
      return ui::LRESULT(0);
    });
  }
  // One RunProgram call that names this view as owner must raise this by exactly one.
  int ended = 0;
};

// Message boxes that remember whose window they were shown over.
struct OwnerBoxes : ui::MessageBoxService {
  // Records the owner and the request of each box and always answers IDNO, so the first
  // ShowMessage call must hand IDNO back unchanged.
  int Show(QWidget* owner, const ui::MessageBoxRequest& request) override {
    owners.push_back(owner);
    shown.push_back(request);
    return ui::IDNO;
  }
  std::vector<QWidget*> owners;
  std::vector<ui::MessageBoxRequest> shown;
};

// A visible control of the windows up now, by its id.
QWidget* control(int id) {
  // Only controls whose window is visible count, so a control of a window that has closed gives
  // nullptr; the busy and progress tests rely on this to see their windows go.
  for (QWidget* w : QApplication::allWidgets())
    if (ui::ControlIdOf(w) == id && w->window()->isVisible())
      return w;
  return nullptr;
}

// Members are built in declaration order and destroyed in reverse, so docUi is built after the
// services, texts, callbacks, main window and view it uses, and is destroyed before them.
class WindowedUITest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texts.ok()); }
  // The busy and progress windows disable the main window while they are up; this reads that state
  // from the main window's widget.
  bool MainEnabled() const { return main.GetSafeHwnd()->isEnabled(); }

  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  app::EngineCallbacks callbacks;
  ui::testing::ScopedMainWindow main;
  View view;
  WindowedDocumentUI docUi;
};

TEST_F(WindowedUITest, MessagesGoOverTheirOwnerCaptionedWithTheProgramByDefault) {
  OwnerBoxes boxes;
  // The scripted service is kept and put back before the first ASSERT, which would return early
  // from the test.
  ui::MessageBoxService* scripted = ui::Services().messageBoxes;
  ui::Services().messageBoxes = &boxes;
  const std::string appName = ui::AppName();
  ui::SetAppName("Keln Test");
  // With an empty caption the box is captioned with the program name, and with no owner given it
  // has none (nullptr).
  EXPECT_EQ(docUi.ShowMessage({"one", "", ui::MB_YESNO}), ui::IDNO);
  docUi.ShowMessage({"two", "Own", ui::MB_OK, {Owner::MainWindow}});
  docUi.ShowMessage({"three", "Own", ui::MB_OK, Owner::Of(&view)});
  ui::Services().messageBoxes = scripted;
  // No owner gives nullptr, Owner::MainWindow the main window's widget, and Owner::Of(&view) the
  // view's widget.
  EXPECT_EQ(boxes.owners, (std::vector<QWidget*>{nullptr, main.GetSafeHwnd(), view.GetSafeHwnd()}));
  ASSERT_EQ(boxes.shown.size(), 3u);
  EXPECT_EQ(boxes.shown[0].caption, "Keln Test");
  EXPECT_EQ(boxes.shown[0].type, ui::MB_YESNO);
  EXPECT_EQ(boxes.shown[1].caption, "Own");
  EXPECT_EQ(docUi.AppName(), "Keln Test");
  ui::SetAppName(appName);
}

TEST_F(WindowedUITest, FileChoicesBecomeTheLayersRequests) {
  FileChoice save;
  save.open = false;
  save.acceptLabel = "&Create";
  save.filter = "Texts|*.txt||";
  save.fileName = "a.txt";
  save.initialDir = "/tmp";
  save.filterIndex = 1;
  // Each dialog call takes one scripted answer, in order.
  services.files.fileAnswers = {{"/tmp/b.txt"}};
  const FileAnswer saved = docUi.ChooseFiles(save);
  EXPECT_EQ(saved.paths, std::vector<std::string>{"/tmp/b.txt"});

  FileChoice several;
  several.flags = app::OFN_ALLOWMULTISELECT;
  several.filterIndex = 1;
  services.files.fileAnswers = {{"/x/1.vol", "/x/2.vol"}};
  // The filter the user ends on, 2 here, comes back in the answer's filterIndex.
  services.files.filterChoices = {2};
  const FileAnswer chosen = docUi.ChooseFiles(several);
  EXPECT_EQ(chosen.paths, (std::vector<std::string>{"/x/1.vol", "/x/2.vol"}));
  EXPECT_EQ(chosen.filterIndex, 2);
  // No scripted answers are left for this third call, so it counts as cancelled; it is still
  // recorded, which makes three requests.
  EXPECT_TRUE(docUi.ChooseFiles(several).paths.empty()) << "cancelled";

  ASSERT_EQ(services.files.fileRequests.size(), 3u);
  const ui::FileRequest& first = services.files.fileRequests[0];
  EXPECT_FALSE(first.open);
  EXPECT_FALSE(first.multiple);
  EXPECT_EQ(first.acceptLabel, "&Create");
  EXPECT_EQ(first.filter, "Texts|*.txt||");
  EXPECT_EQ(first.fileName, "a.txt");
  EXPECT_EQ(first.initialDir, "/tmp");
  EXPECT_TRUE(services.files.fileRequests[1].multiple);
}

TEST_F(WindowedUITest, FolderChoiceRunsTheChooser) {
  const fs::path folder = keln::test::freshFolder("chosen");
  // The handler runs inside the modal folder dialog, picks the folder in its tree and presses OK.
  services.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Pick one");
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(folder.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_EQ(docUi.ChooseFolder({"Pick one", "Where?", {}}), folder.string());
  // With no handler the dialog ends without a choice and gives an empty path; both runs are
  // counted.
  services.modal.byTemplate.clear();
  EXPECT_EQ(docUi.ChooseFolder({"Pick one", "Where?", {}}), "") << "cancelled";
  EXPECT_EQ(services.modal.ran.size(), 2u);

  // A choice that may name a new folder shows the button and starts where
  // it is told.
  const fs::path start = keln::test::freshFolder("start");
  // OK is pressed without picking anything, so the returned path being start shows that the
  // chooser began at initialDir.
  services.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_TRUE(d.GetDlgItem(app::IDC_DIRSEL_NEW_FOLDER)->isVisibleTo(d.GetSafeHwnd()));
    d.ClickDlgButton(ui::IDOK);
  };
  FolderChoice withNew("Pick one", "Where?");
  withNew.newFolder = true;
  withNew.initialDir = start.string();
  EXPECT_EQ(docUi.ChooseFolder(withNew), start.string());
}

TEST_F(WindowedUITest, BusyWindowFollowsTheEngineAndGivesEverythingBack) {
  (void)callbacks.SetInterruptRequest(true);  // left set by an earlier Cancel
  {
    // kFollowTrackProgress and kFollowAction register the progress bar and the second line as the
    // engine's targets; no sub-action was asked for, so that slot stays empty.
    auto busy = docUi.ShowBusyWindow(
        {"Filecopy.avi", "Copy", "first", false, true, kFollowTrackProgress | kFollowAction});
    EXPECT_FALSE(callbacks.IsInterruptRequested()) << "a new window starts without a stop";
    EXPECT_FALSE(MainEnabled());
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    auto* bar = qobject_cast<QProgressBar*>(control(app::IDC_BUSY_PROGRESS));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(callbacks.Targets().Slot(app::TGT_PROGRESS_TRACK).window.data(), bar);
    EXPECT_EQ(callbacks.Targets().Slot(app::TGT_ACTION).window.data(),
              control(app::IDC_BUSY_LINE2));
    EXPECT_EQ(callbacks.Targets().Slot(app::TGT_SUBACTION).window.data(), nullptr);

    // Line index 2 lands in IDC_BUSY_LINE3, so the lines are counted from zero.
    busy->SetLine(2, "third");
    EXPECT_EQ(ui::WindowTextOf(control(app::IDC_BUSY_LINE3)), "third");
    busy->ShowProgressBar(true);
    busy->SetPercent(40);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 40);
    busy->ShowProgressBar(false);
    EXPECT_FALSE(bar->isVisible());

    EXPECT_FALSE(busy->CancelRequested());
    // Pressing Cancel sets only the window's own flag, which CancelRequested reports.
    QTest::mouseClick(qobject_cast<QPushButton*>(control(ui::IDCANCEL)), Qt::LeftButton);
    EXPECT_TRUE(busy->CancelRequested());
  }
  // Destroying the busy window at the end of the scope must enable the main window again, remove
  // the wait cursor, empty the target slot and close the window.
  EXPECT_TRUE(MainEnabled());
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(callbacks.Targets().Slot(app::TGT_PROGRESS_TRACK).window.data(), nullptr);
  EXPECT_EQ(control(app::IDC_BUSY_PROGRESS), nullptr);
}

TEST_F(WindowedUITest, ProgressWindowShowsItsActionUntilItGoes) {
  {
    auto progress = docUi.ShowProgressWindow(21, "Formatting the disc");
    EXPECT_FALSE(MainEnabled());
    EXPECT_EQ(ui::WindowTextOf(control(app::IDC_WRITECD_INFO)), "Formatting the disc");
  }
  EXPECT_TRUE(MainEnabled());
  // Once the progress window is destroyed its info control is no longer visible, so control()
  // finds nothing.
  EXPECT_EQ(control(app::IDC_WRITECD_INFO), nullptr);
}

TEST_F(WindowedUITest, WaitCursorForTheScope) {
  {
    auto wait = docUi.ShowWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The name reaches the program as it is: blanks, quotes and shell
// characters split or start nothing; the caller's window hears of the end.
TEST_F(WindowedUITest, ProgramsGetTheirArgumentsIntactAndTheOwnerHearsTheEnd) {
  const fs::path folder = keln::test::freshFolder("program");
  const fs::path tool = folder / "algoclic";
  // The script writes each argument it receives on a line of its own to args.txt, so any argument
  // split or joined on the way shows as a wrong line list.
  std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                      << (folder / "args.txt").string() << "'\n";
  fs::permissions(tool, fs::perms::owner_all);
  // Blanks, double and single quotes, a semicolon and $(touch x) would each split the name or run
  // touch if a shell read it; the checks for x look in the working folder and in the tool's
  // folder.
  const std::string file = (folder / "my \"best\" take; $(touch x) 'a'.wav").string();
  // The file is read and ended is checked straight after the call, so the test needs the program
  // to have finished and its end notice to have been delivered by the time RunProgram returns.
  EXPECT_TRUE(docUi.RunProgram(tool.string(), {file, file, "0", "1000"}, Owner::Of(&view)));
  std::vector<std::string> lines;
  std::ifstream in(folder / "args.txt");
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{file, file, "0", "1000"}));
  EXPECT_FALSE(fs::exists(fs::current_path() / "x"));
  EXPECT_FALSE(fs::exists(folder / "x"));
  EXPECT_EQ(view.ended, 1);

  // A program that does not exist makes RunProgram return false.
  EXPECT_FALSE(docUi.RunProgram((folder / "missing").string(), {}, {}));
}

TEST_F(WindowedUITest, EngineCallbacksOfTheRunningProgram) {
  // The count is compared with its value before the call, not with zero, so messages shown earlier
  // do not matter.
  const uint64_t before = docUi.EngineMessagesShown();
  docUi.EngineMessage("The file could not be made", 3, 2);
  EXPECT_EQ(docUi.EngineMessagesShown(), before + 1);
  (void)callbacks.SetInterruptRequest(true);  // as Cancel sets it
  docUi.ClearStopRequest();
  EXPECT_FALSE(callbacks.IsInterruptRequested());
}

}  // namespace
}  // namespace project::test
