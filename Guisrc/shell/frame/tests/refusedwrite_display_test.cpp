// A write the engine refuses as it starts, as a user meets it on a display:
// the project window goes as the write starts and comes back with the
// engine's reason in a message.
#include <devices/devicejobthreads.h>
#include <devices/devicemanager.h>
#include <devices/progresslistctrl.h>
#include <gtest/gtest.h>
#include <kelnui/doctemplate.h>
#include <kelnui/mdichildwnd.h>
#include <kelnui/testing/scriptedui.h>
#include <project/model/kelndoc.h>
#include <project/views/datachildframe.h>
#include <project/views/viewimagefilelist.h>
#include <resource/commands.h>
#include <testsupport/hermetic.h>
#include <testsupport/scopedenv.h>

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <shell/frame/tests/jukebox_fixture.h>
#include <shell/frame/tests/mainframe_fixture.h>
#include <shell/frame/welcomedlg.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

class RefusedWriteDisplayTest : public test::MainFrameTest {
 protected:
  static project::CDataChildFrame* projectWindow(CKelnGuiApp& keln) {
    ui::MultiDocTemplate* t = keln.DocTemplate();
    if (!t->GetFirstDocument())
      return nullptr;
    return dynamic_cast<project::CDataChildFrame*>(t->FramesOf(t->GetFirstDocument()).at(0));
  }
};

// The drive of a jukebox is not checked before a write (the changer brings
// its discs), so a closed disc there is refused by the engine once the
// project has closed for the write. The project stayed closed, with only
// "Recording failed" in the device row: its window opens again, holding
// what it held, and a message gives the engine's reason.
TEST_F(RefusedWriteDisplayTest, AWriteTheJukeboxRefusesOpensTheProjectWindowAgainAndSaysWhy) {
  const fs::path world = test::JukeboxWorld(
      "refusedworld",
      "medium = dvd\ntype = r\nstate = closed\ncontent = data\ncapacity = 2295104\n"
      "used = 3000\n");
  const test::WorldUnderTest engine(world);
  shipSettings("[Generic]\nShowMaximized=FALSE\nShowLogWindow=TRUE\nShowWelcomeDlg=FALSE\n");
  CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CMainFrame* frame = keln.MainFrame();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->MainWindow()));
  if (CWelcomeDlg* welcome = keln.WelcomeDialog()) {
    welcome->ClickDlgButton(ui::IDCANCEL);
    ui::testing::RunEventLoopOnce();
  }
  devices::CDeviceManager* table = frame->DeviceTable();
  devices::CProgressListCtrl* list = frame->DeviceBar().GetDeviceList();
  const int writerRow = test::RowOfProduct(*table, "DVD Writer");
  ASSERT_GE(writerRow, 0);
  // The jukebox opens with its writer, and the closed disc goes from slot 1
  // into its drive.
  test::OpenJukeboxWithSlotOneInItsDrive(*frame, ui);
  if (HasFatalFailure())
    return;

  // A data DVD project with one file, in its window.
  ASSERT_TRUE(test::NewProject(keln, 3, "Ledger"));
  project::CDataChildFrame* child = projectWindow(keln);
  ASSERT_NE(child, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(child->SubWindow()));
  const std::string title = child->GetWindowText();
  project::CKelnDoc* doc = child->FileList()->GetKelnDoc();
  const fs::path file = keln::test::freshFolder("ledgerfiles") / "ledger.txt";
  std::ofstream(file) << "kept\n";
  ASSERT_TRUE(doc->CopyFileToImage(file.string()));

  test::SelectRow(*frame, writerRow);
  ASSERT_TRUE(frame->Router().Query(res::ID_RECORDER_WRITE_PROJECT).enabled);
  // Yes to the question before a real write; no disc check follows.
  ui.boxes.shown.clear();
  ui.boxes.answers = {ui::IDYES};
  ASSERT_TRUE(frame->Router().Dispatch(res::ID_RECORDER_WRITE_PROJECT));
  EXPECT_FALSE(keln.IsProjectOpen()) << "the project closes as its write starts";
  ASSERT_EQ(ui.boxes.shown.size(), 1u) << ui.boxes.shown.back().text;
  EXPECT_EQ(ui.boxes.shown[0].text, "You are about to write a disc. Do you want to continue?");
  ui.boxes.shown.clear();
  while (table->Row(writerRow).locked) {
    table->UpdateDeviceRows();
    std::this_thread::yield();
  }
  table->UpdateDeviceRows();
  ui::testing::RunEventLoopOnce();
  EXPECT_EQ(list->GetItemText(writerRow, 6).rfind("Recording failed", 0), 0u);

  ASSERT_TRUE(keln.IsProjectOpen()) << "the project stayed closed";
  child = projectWindow(keln);
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(QTest::qWaitForWindowExposed(child->SubWindow()));
  EXPECT_EQ(child->GetWindowText(), title);
  doc = child->FileList()->GetKelnDoc();
  FileInfo_t entry{};
  ASSERT_TRUE(doc->GetFirstFile(entry));
  EXPECT_NE(std::string(entry.FileName).find("ledger.txt"), std::string::npos) << entry.FileName;

  ASSERT_EQ(ui.boxes.shown.size(), 1u);
  const std::string& text = ui.boxes.shown[0].text;
  const std::string refused =
      std::string("The write on ") + table->Row(writerRow).displayName + " was refused: ";
  EXPECT_EQ(text.rfind(refused, 0), 0u) << text;
  const std::string reopened = "\nThe project is open again.";
  ASSERT_GT(text.size(), refused.size() + reopened.size()) << "the engine's reason: " << text;
  EXPECT_EQ(text.substr(text.size() - reopened.size()), reopened) << text;
  EXPECT_FALSE(table->Row(writerRow).locked);
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
