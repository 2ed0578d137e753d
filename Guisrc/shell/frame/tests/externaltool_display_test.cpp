// The main window while an outside tool runs on a file of the project, on a
// real X display: a close from the window manager is the user's, and the
// wait for the tool drops it as it drops the user's other input.
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/viewimagefilelist.h>
#include <project/views/viewimagetree.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/tests/wmclose.h>

namespace shell {

namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

// While Declick's tool runs on a track's file, the window manager's close
// of the main window is dropped: it once closed the project under the
// tool, whose end then went to a file list that was gone. The window and
// the project stay, and the tool's end reaches the file list.
TEST_F(MainFrameTest, AWindowManagerCloseIsDroppedWhileAnOutsideToolRuns) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  QMainWindow* window = frame->MainWindow();
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  ASSERT_TRUE(test::NewProject(keln, 20, "Tool"));
  auto* child = dynamic_cast<project::CDataChildFrame*>(frame->MDIGetActive());
  ASSERT_NE(child, nullptr);
  const fs::path folder = keln::test::freshFolder("tool run");
  const fs::path song = folder / "song.wav";
  keln::controls::testing::WriteToneWave(song, {44100, 2, 16, 0.5, 440.0});
  project::CViewImageFileList* files = child->FileList();
  project::CKelnDoc* doc = files->GetKelnDoc();
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(doc->NewVirtualTrack(200, 1, false, 150, 0));
  ASSERT_TRUE(doc->CopyFileToImage(song.string()));
  doc->RefreshProject(true);
  ASSERT_TRUE(child->Tree()->SelectTrackNode(1));
  child->SetActiveView(files, false);
  ASSERT_EQ(files->GetListCtrl().GetItemCount(), 1);
  EXPECT_TRUE(files->GetListCtrl().SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));

  // The tool says it has started, then waits for the test's word.
  const fs::path started = folder / "started", go = folder / "go";
  const fs::path tool = program / "algoclic";
  std::ofstream(tool) << "#!/bin/sh\n: > '" << started.string() << "'\n"
                      << "i=0\nwhile [ ! -e '" << go.string() << "' ]; do\n"
                      << "  i=$((i+1)); [ $i -gt 6000 ] && exit 3; sleep 0.01\ndone\n";
  fs::permissions(tool, fs::perms::owner_all);

  test::CloseRequestWatch requests;
  bool arrived = false, openMeanwhile = false, shownMeanwhile = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // The program waits for the tool from here on.
    if (!fs::exists(started))
      return;
    poll.stop();
    EXPECT_TRUE(test::CloseAsTheWindowManager(window->winId()));
    arrived = QTest::qWaitFor([&] { return requests.Count() > 0; }, 20000);
    // A close that got through would be handled by now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    openMeanwhile = keln.IsProjectOpen();
    shownMeanwhile = window->isVisible();
    std::ofstream(go) << "go";
  });
  poll.start();
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_VIEW_DECLICK));
  poll.stop();

  ASSERT_TRUE(fs::exists(started)) << "the tool ran";
  EXPECT_TRUE(arrived) << "the window manager's close reached the program";
  EXPECT_TRUE(openMeanwhile);
  EXPECT_TRUE(shownMeanwhile);
  QCoreApplication::processEvents();
  EXPECT_TRUE(keln.IsProjectOpen());
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(files->GetListCtrl().GetItemCount(), 1) << "the file list took the tool's end";
  keln.ExitInstance();
}

}  // namespace

}  // namespace shell
