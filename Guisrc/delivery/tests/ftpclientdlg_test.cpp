// The DDP transfer window offscreen against a pyftpdlib server on
// 127.0.0.1: auto-send makes the set's folder and stores every file byte for
// byte, logging each step; a folder of the set's name stops auto-send;
// refused and dropped files are logged and end with the failure box; files
// the server cannot verify end with a warning; Cancel in the middle of a
// file leaves nothing under its name; a missing zip; a link in the set;
// Delete asks first; a new folder gets its proposed name; Rename asks for
// each chosen file's new name; the large-file path asks before it overwrites
// a file on the server and sends nothing over a listing the server broke
// off (a scripted peer). No step waits on the window's thread: a server that
// never answers or stops reading leaves the window free, Cancel ends the
// step at once and the profile's idle time-out ends it too, leaving the
// file's row without the progress it did not finish.
#include <delivery/ftpclientdlg.h>

#include <controls/ftp/testing/localftpserver.h>
#include <controls/ftp/testing/localsocksproxy.h>
#include <controls/ftp/testing/scriptedftppeer.h>
#include <kelnui/controls.h>
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <fstream>
#include <iterator>

#include <app/testing/englishtexts.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpgettextdlg.h>
#include <delivery/tests/deliverytestfiles.h>
#include <delivery/tests/pausingconnection.h>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;

class FtpClientDlgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running()) << server.Error();
    job.sendFolder = true;
    job.localFolder = set.string();
    job.folderSetName = job.setName = "DDP_Song_000";
    job.profile = ServerProfile(server);
  }

  void makeSet() {
    WriteFile(set / "IMAGE.DAT", std::string(1500000, 'a') + "end");
    WriteFile(set / "DDPMS", "ms");
    WriteFile(set / "SIDEALAYER0" / "PQDESCR", "pq");
  }

  // Fires the update timer until a box was shown after `boxes` boxes (a
  // send runs on its job beside the window).
  void pollUntilBox(ui::Dialog& d, size_t boxes) {
    while (services.boxes.shown.size() <= boxes) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
  }

  // Fires the update timer until no step runs (each runs on a job).
  void settle(ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    while (dlg.Working()) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
  }

  // Connects, waits for the listing and sends the queue.
  void connectThenSend(ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    d.ClickDlgButton(IDC_FTPCLIENT_SEND);
  }

  // A sparse file of `size` bytes in the set: nothing is written.
  void sparseFile(const std::string& name, uintmax_t size) {
    fs::create_directories(set);
    std::ofstream(set / name).close();
    fs::resize_file(set / name, size);
  }

  // Opens the window, which queues nothing, closes it and gives the text of
  // the one box it showed.
  std::string boxOfAnEmptyQueue() {
    services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
      EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemCount(), 0);
      EXPECT_FALSE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer))
          << "nothing to send automatically";
      settle(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
    CFTPClientDlg dlg(job);
    dlg.DoModal();
    EXPECT_EQ(services.boxes.shown.size(), 1u);
    return services.boxes.shown.empty() ? std::string() : services.boxes.shown[0].text;
  }

  static bool logHas(const CFTPClientDlg& d, const std::string& line) {
    return std::find(d.Log().begin(), d.Log().end(), line) != d.Log().end();
  }

  fs::path set = keln::test::freshFolder("clientlocal") / "DDP_Song_000";
  LocalFtpServer server{keln::test::freshFolder("clienthome")};
  FTPJob_t job;
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
};

TEST_F(FtpClientDlgTest, AutoSendMakesTheSetsFolderAndStoresEveryFile) {
  makeSet();
  job.autoSend = true;
  std::vector<bool> busy;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    EXPECT_EQ(d.GetWindowText(), "DDP File Transfer");
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemCount(), 3);
    ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer));
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text, "Finished sending files in queue");
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2), "Sent");
    EXPECT_EQ(dlg.Control().State(), CFtpControl::kDisconnected);
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CONNECT)->isEnabled());
    // The log tells each step, not only that a connection was being made.
    const std::string image = std::to_string(1500003);
    for (const std::string& line : {
             "Connecting to: 127.0.0.1 on port: " + std::to_string(server.Port()) +
                 ", please wait...",
             std::string("Logged in to 127.0.0.1 as deliver"),
             "Sent IMAGE.DAT.part: " + image + " bytes",
             "The server holds all " + image + " bytes of IMAGE.DAT.part",
             std::string("Renamed IMAGE.DAT.part to IMAGE.DAT"),
             std::string("Renamed SIDEALAYER0/PQDESCR.part to SIDEALAYER0/PQDESCR"),
             std::string("Done: 3 of 3 files sent"),
         })
      EXPECT_TRUE(logHas(dlg, line)) << line;
    EXPECT_EQ(dlg.Log().back(), "Done: 3 of 3 files sent");
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job, nullptr, [&](bool on) { busy.push_back(on); });
  dlg.DoModal();
  const fs::path sent = server.Home() / "DDP_Song_000";
  for (const char* name : {"IMAGE.DAT", "DDPMS", "SIDEALAYER0/PQDESCR"})
    EXPECT_EQ(ReadAll(sent / name), ReadAll(set / name)) << name;
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
}

// Files named as text (.TXT, .BAT, .INI, .CRC, .LOG, .CHK) go in binary type
// like the rest: a text transfer lets the server rewrite their line ends
// (this one stores CR LF as LF), and a DDP set whose files differ from its
// checksums fails the plant's verification.
TEST_F(FtpClientDlgTest, FilesNamedAsTextArriveByteForByte) {
  const std::string lines = "first line\r\nsecond\nthird\rlast\r\n";
  const std::vector<std::string> names = {"NOTES.TXT", "run.bat",   "SET.INI",
                                          "IMAGE.CRC", "plant.log", "DISC.Chk"};
  for (const std::string& name : names)
    WriteFile(set / name, name + ": " + lines);
  job.autoSend = true;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer));
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text, "Finished sending files in queue");
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  for (const std::string& name : names)
    EXPECT_EQ(ReadAll(server.Home() / "DDP_Song_000" / name), name + ": " + lines) << name;
}

TEST_F(FtpClientDlgTest, AutoSendStopsWhenTheServerHasTheSetsFolder) {
  makeSet();
  fs::create_directories(server.Home() / "ddp_song_000");
  job.autoSend = true;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer));
    pollUntilBox(d, 0);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(
        services.boxes.shown[0].text.rfind("This directory already exists:\nDDP_Song_000\n", 0),
        0u);
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_SEND)->isEnabled()) << "the user may send by hand";
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_TRUE(fs::is_empty(server.Home() / "ddp_song_000"));
}

TEST_F(FtpClientDlgTest, RefusedAndDroppedFilesAreLoggedAndTheSendFails) {
  WriteFile(set / "refused.bin", "r");
  WriteFile(set / "dropped.bin", "d");
  WriteFile(set / "sent.bin", "s");
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    ASSERT_EQ(dlg.Control().State(), CFtpControl::kIdle);
    d.ClickDlgButton(IDC_FTPCLIENT_SEND);
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text, "FTP transfer was not successful.");
    EXPECT_TRUE(logHas(dlg, "Upload error: refused.bin: 552 Storage refused."));
    EXPECT_TRUE(logHas(dlg, "Upload error: dropped.bin: FTP error, check connection"));
    EXPECT_TRUE(logHas(dlg, "Reconnecting..."));
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_EQ(ReadAll(server.Home() / "sent.bin"), "s");
}

// A server that cannot tell sizes: the files are sent, and the user is told
// they could not be verified, in the row, the log and the closing box,
// never with the plain "Finished".
TEST_F(FtpClientDlgTest, FilesTheServerCannotVerifyAreNotReportedAsPlainSuccess) {
  WriteFile(set / "IMAGE.DAT", std::string(3000, 'v'));
  job.profile.login = LocalFtpServer::kNoSizeUser;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    connectThenSend(d);
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text,
              "The files in the queue were sent, but the server could not confirm the size of 1 "
              "of them, so they may be incomplete on the server. The log names them.");
    EXPECT_EQ(services.boxes.shown[0].type & ui::MB_ICONMASK, ui::MB_ICONWARNING);
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2), "Sent, not verified");
    EXPECT_TRUE(logHas(dlg,
                       "The server could not tell the size of IMAGE.DAT.part, so the copy is not "
                       "verified. The server said: 502 Command not implemented."));
    EXPECT_TRUE(logHas(dlg, "Done: 1 of 1 files sent, 1 of them not verified"));
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_EQ(ReadAll(server.Home() / "IMAGE.DAT"), std::string(3000, 'v'));
}

TEST_F(FtpClientDlgTest, CancelInTheMiddleOfAFileEndsCanceled) {
  WriteFile(set / "IMAGE.DAT", std::string(3 * 1024 * 1024, 'c'));
  WriteFile(set / "PQDESCR", "pq");
  auto pause = std::make_shared<PausePoint>();
  std::future<void> reached = pause->reached.get_future();
  std::vector<bool> busy;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    // An earlier send of the queue left its statuses; this send never
    // reaches the second file.
    ui::ListCtrl queue = d.ListView(IDC_FTPCLIENT_QUEUE);
    ASSERT_EQ(queue.GetItemText(1, 0), "PQDESCR");
    EXPECT_TRUE(queue.SetItemText(1, 2, "Sent"));
    d.ClickDlgButton(IDC_FTPCLIENT_SEND);
    reached.wait();
    ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CANCEL)->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_FTPCLIENT_CLOSE)->isEnabled());
    d.ClickDlgButton(IDC_FTPCLIENT_CANCEL);
    pause->release.set_value();
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text, "Canceled");
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2), "Canceled");
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(1, 2), "")
        << "a file this send did not reach is not shown as sent";
    EXPECT_TRUE(logHas(dlg, "Action cancelled"));
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(
      job, nullptr, [&](bool on) { busy.push_back(on); },
      [p = pause]() mutable -> std::unique_ptr<keln::controls::FtpConnection> {
        return std::make_unique<PausingConnection>(std::exchange(p, nullptr));
      });
  dlg.DoModal();
  EXPECT_FALSE(fs::exists(server.Home() / "IMAGE.DAT")) << "nothing partial under the file's name";
  EXPECT_FALSE(busy.empty());
  EXPECT_FALSE(busy.back()) << "the application may close again";
}

TEST_F(FtpClientDlgTest, AMissingZipIsNamedAndNothingIsQueued) {
  job.sendFolder = false;
  job.localFolder = set.parent_path().string();
  EXPECT_EQ(boxOfAnEmptyQueue(),
            "ZIP file not found:\n" + (set.parent_path() / "DDP_Song_000.zip").string());
}

// A set that links to a private file is not sent at all: the window names
// the link and queues nothing, so Send has nothing to send. Automatic
// sending of nothing once connected all the same and made an empty folder
// of the set's name on the server.
TEST_F(FtpClientDlgTest, ALinkInTheSetIsNamedAndNothingIsQueued) {
  makeSet();
  const fs::path secret = keln::test::freshFolder("clientprivate") / "id_rsa";
  WriteFile(secret, "private");
  fs::create_symlink(secret, set / "CDTEXT.BIN");
  job.autoSend = true;
  const std::string box = boxOfAnEmptyQueue();
  EXPECT_EQ(box.find((set / "CDTEXT.BIN").string() + "\nis a link"), 0u) << box;
  EXPECT_TRUE(fs::is_empty(server.Home()));
}

TEST_F(FtpClientDlgTest, DeleteOnTheServerIsConfirmedFirst) {
  WriteFile(server.Home() / "keep.bin", "k");
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    ui::ListCtrl list = d.ListView(IDC_FTPCLIENT_SERVER_LIST);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_TRUE(list.SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    services.boxes.answers.push_back(ui::IDNO);
    d.ClickDlgButton(IDC_FTPCLIENT_DELETE);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text,
              "Do you want to delete from the host computer:\nkeep.bin");
    EXPECT_TRUE(fs::exists(server.Home() / "keep.bin"));
    EXPECT_TRUE(list.SetItemState(0, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    services.boxes.answers.push_back(ui::IDYES);
    d.ClickDlgButton(IDC_FTPCLIENT_DELETE);
    settle(d);
    EXPECT_FALSE(fs::exists(server.Home() / "keep.bin"));
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_SERVER_LIST).GetItemCount(), 0);
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
}

TEST_F(FtpClientDlgTest, ANewFolderIsProposedAndMade) {
  fs::create_directories(server.Home() / "DIR0");
  services.modal.byTemplate[CFTPGetTextDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "New Directory");
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPTEXT_PROMPT), "Enter the name for the new directory:");
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPTEXT_TEXT), "DIR1");
    d.ClickDlgButton(ui::IDOK);
  };
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    d.ClickDlgButton(IDC_FTPCLIENT_NEW_FOLDER);
    settle(d);
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_SERVER_LIST).GetItemCount(), 2);
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_TRUE(fs::is_directory(server.Home() / "DIR1"));
}

TEST_F(FtpClientDlgTest, RenameAsksEachChosenFilesNewName) {
  WriteFile(server.Home() / "a.bin", "a");
  WriteFile(server.Home() / "b.bin", "b");
  WriteFile(server.Home() / "c.bin", "c");
  // The answers for the chosen files in turn: a new name, the same name,
  // and Cancel leave only the first one renamed.
  struct Answer {
    const char* text;
    int button;
  };
  std::deque<Answer> answers = {
      {"renamed.bin", ui::IDOK}, {"b.bin", ui::IDOK}, {"other.bin", ui::IDCANCEL}};
  std::vector<std::string> proposed;
  services.modal.byTemplate[CFTPGetTextDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(d.GetWindowText(), "Rename");
    proposed.push_back(d.GetDlgItemText(IDC_FTPTEXT_TEXT));
    d.SetDlgItemText(IDC_FTPTEXT_TEXT, answers.front().text);
    d.ClickDlgButton(answers.front().button);
    answers.pop_front();
  };
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    ui::ListCtrl list = d.ListView(IDC_FTPCLIENT_SERVER_LIST);
    ASSERT_EQ(list.GetItemCount(), 3);
    for (int row = 0; row < 3; ++row)
      EXPECT_TRUE(list.SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
    d.ClickDlgButton(IDC_FTPCLIENT_RENAME);
    settle(d);
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_SERVER_LIST).GetItemCount(), 3);
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_TRUE(answers.empty());
  // Each question proposes the file's own name, in the list's order.
  std::vector<std::string> sorted = proposed;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<std::string>{"a.bin", "b.bin", "c.bin"}));
  EXPECT_EQ(ReadAll(server.Home() / "renamed.bin"), proposed[0].substr(0, 1));
  EXPECT_FALSE(fs::exists(server.Home() / proposed[0]));
  EXPECT_TRUE(fs::exists(server.Home() / proposed[1]));
  EXPECT_TRUE(fs::exists(server.Home() / proposed[2]));
  EXPECT_FALSE(fs::exists(server.Home() / "other.bin"));
  EXPECT_TRUE(services.boxes.shown.empty());
}

// The large-file path asks before it overwrites a file the server has, and
// No leaves that file out. Its rows say what the other path's say: a copy
// the server confirmed is "Sent", one from a server that cannot tell sizes
// "Sent, not verified", and that send ends with a warning.
TEST_F(FtpClientDlgTest, TheLargeFilePathLeavesOutAFileTheUserKeepsOnTheServer) {
  WriteFile(set / "DDPMS", "ms");
  sparseFile("IMAGE.DAT", uintmax_t{1} << 32);
  WriteFile(server.Home() / "IMAGE.DAT", "kept");
  struct Case {
    const char* login;
    const char* row;
    unsigned icon;
  } cases[] = {
      {LocalFtpServer::kUser, "Sent", ui::MB_ICONINFORMATION},
      {LocalFtpServer::kNoSizeUser, "Sent, not verified", ui::MB_ICONWARNING},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.login);
    fs::remove(server.Home() / "DDPMS");
    services.boxes.shown.clear();
    job.profile.login = c.login;
    services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
      auto& dlg = static_cast<CFTPClientDlg&>(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
      settle(d);
      services.boxes.answers.push_back(ui::IDNO);
      d.ClickDlgButton(IDC_FTPCLIENT_SEND);
      pollUntilBox(d, 0);
      ASSERT_EQ(services.boxes.shown.size(), 1u);
      EXPECT_NE(services.boxes.shown[0].text.find("IMAGE.DAT"), std::string::npos);
      EXPECT_EQ(services.boxes.shown[0].type & ui::MB_TYPEMASK, ui::MB_YESNO);
      pollUntilBox(d, 1);
      EXPECT_EQ(services.boxes.shown[1].type & ui::MB_ICONMASK, c.icon);
      for (size_t row = 0; row < dlg.Queue().size(); ++row) {
        if (dlg.Queue()[row].name == "DDPMS") {
          EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(static_cast<int>(row), 2), c.row);
        }
      }
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
    CFTPClientDlg dlg(job);
    dlg.DoModal();
    EXPECT_EQ(ReadAll(server.Home() / "IMAGE.DAT"), "kept");
    EXPECT_EQ(ReadAll(server.Home() / "DDPMS"), "ms");
  }
}

// A two-sided set on the large-file path (its 4 GiB file is one the user
// keeps on the server, so nothing that large is sent): its layer files
// arrive in their folders, made on the server first, directly and through
// the settings' proxy, which that path uses too.
TEST_F(FtpClientDlgTest, TheLargeFilePathSendsATwoSidedSetIntoItsLayerFolders) {
  using keln::controls::test::LocalSocksProxy;
  sparseFile("IMAGE.DAT", uintmax_t{1} << 32);
  WriteFile(set / "DDPMS", "ms");
  WriteFile(set / "SIDEALAYER0" / "PQDESCR", "pq0");
  WriteFile(set / "SIDEALAYER1" / "PQDESCR", "pq1");
  LocalSocksProxy proxy({5, "plant", "proxy-secret"});
  ASSERT_TRUE(proxy.Running());
  for (const bool proxied : {false, true}) {
    SCOPED_TRACE(proxied ? "through the proxy" : "directly");
    const fs::path home = server.Home() / (proxied ? "proxied" : "direct");
    WriteFile(home / "IMAGE.DAT", "kept");
    job.profile.initialPath = "/" + home.filename().string();
    if (proxied)
      job.settings = {1, "127.0.0.1", proxy.Port(), "plant", "proxy-secret", 1};
    services.boxes.shown.clear();
    services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
      d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
      settle(d);
      services.boxes.answers.push_back(ui::IDNO);
      d.ClickDlgButton(IDC_FTPCLIENT_SEND);
      pollUntilBox(d, 1);
      EXPECT_EQ(services.boxes.shown[1].text, "Finished sending files in queue");
      EXPECT_TRUE(
          logHas(static_cast<CFTPClientDlg&>(d), "Made the folder SIDEALAYER1 on the server"));
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
    CFTPClientDlg dlg(job);
    dlg.DoModal();
    EXPECT_EQ(ReadAll(home / "IMAGE.DAT"), "kept");
    EXPECT_EQ(ReadAll(home / "DDPMS"), "ms");
    EXPECT_EQ(ReadAll(home / "SIDEALAYER0" / "PQDESCR"), "pq0");
    EXPECT_EQ(ReadAll(home / "SIDEALAYER1" / "PQDESCR"), "pq1");
  }
  // Three logins went through the proxy: the control's, the large-file
  // session's, and the control's again to show the folder afterwards.
  const auto requests = proxy.Requests();
  EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                          [&](const auto& r) {
                            return r.target == "127.0.0.1:" + std::to_string(server.Port());
                          }),
            3);
}

// The settings' proxy on the window's two paths: a send through it logs
// how the window connects; a proxy that refuses is told in its own words,
// naming the proxy and never showing its password, also when it refuses
// only the large-file session.
TEST_F(FtpClientDlgTest, TheSettingsProxyCarriesTheSendAndItsRefusalsAreTold) {
  using keln::controls::test::LocalSocksProxy;
  makeSet();
  LocalSocksProxy proxy({5, "plant", "proxy-secret"});
  // Lets the control connect and list (two connections), then refuses.
  LocalSocksProxy stingy({4, "", "", 2});
  ASSERT_TRUE(proxy.Running() && stingy.Running());
  const std::string at = "127.0.0.1:" + std::to_string(proxy.Port());
  struct Case {
    const char* name;
    FTPSettings_t settings;
    bool large;
    std::string box;
  };
  const Case cases[] = {
      {"sent through the proxy",
       {1, "127.0.0.1", proxy.Port(), "plant", "proxy-secret", 1},
       false,
       "Finished sending files in queue"},
      {"a wrong proxy password",
       {1, "127.0.0.1", proxy.Port(), "plant", "guessed-secret", 1},
       false,
       "The proxy server " + at +
           " did not accept the proxy login and password of the FTP settings."},
      {"the large-file session refused",
       {1, "127.0.0.1", stingy.Port(), "", "", 0},
       true,
       "The proxy server 127.0.0.1:" + std::to_string(stingy.Port()) +
           " could not connect to "
           "the FTP server."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.large) {
      sparseFile("IMAGE.DAT", uintmax_t{1} << 32);
      // Should the session reach the server, the files it has are kept.
      services.boxes.answers.insert(services.boxes.answers.end(), {ui::IDNO, ui::IDNO});
    }
    job.settings = c.settings;
    services.boxes.shown.clear();
    services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
      auto& dlg = static_cast<CFTPClientDlg&>(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
      settle(d);
      if (dlg.Control().State() == CFtpControl::kIdle) {
        d.ClickDlgButton(IDC_FTPCLIENT_SEND);
        pollUntilBox(d, 0);
      }
      ASSERT_FALSE(services.boxes.shown.empty());
      EXPECT_EQ(services.boxes.shown.back().text, c.box);
      const std::string kind = c.settings.proxyKind == 1 ? "5" : "4";
      EXPECT_TRUE(logHas(dlg, "Connecting through the proxy server 127.0.0.1:" +
                                  std::to_string(c.settings.proxyPort) + " (SOCKS version " + kind +
                                  ")..."));
      for (const std::string& line : dlg.Log())
        EXPECT_EQ(line.find("secret"), std::string::npos) << line;
      settle(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
    CFTPClientDlg dlg(job);
    dlg.DoModal();
  }
  EXPECT_EQ(fs::file_size(server.Home() / "IMAGE.DAT"), 1500003u)
      << "the file sent through the proxy, and kept";
}

TEST_F(FtpClientDlgTest, ASetWithA4GiBFileTakesTheLargeFilePathAndCancelEndsCanceled) {
  WriteFile(set / "DDPMS", "ms");
  sparseFile("IMAGE.DAT", uintmax_t{1} << 32);
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    d.ClickDlgButton(IDC_FTPCLIENT_SEND);
    EXPECT_TRUE(logHas(dlg, "Opening large file capable connection..."));
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CANCEL)->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_FTPCLIENT_CLOSE)->isEnabled());
    d.ClickDlgButton(IDC_FTPCLIENT_CANCEL);
    pollUntilBox(d, 0);
    EXPECT_EQ(services.boxes.shown[0].text, "Canceled");
    EXPECT_EQ(services.boxes.shown[0].type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CONNECT)->isEnabled());
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  EXPECT_EQ(services.boxes.shown.size(), 1u) << "no error box";
  const fs::path sent = server.Home() / "IMAGE.DAT";
  EXPECT_LT(fs::exists(sent) ? fs::file_size(sent) : 0, uintmax_t{1} << 32);
}

// The large-file path asks before it overwrites a file the server lists. A
// listing the server broke off with a reset (and then called complete)
// misses files, which would be overwritten without a question: nothing is
// sent, and the user is told why.
TEST_F(FtpClientDlgTest, TheLargeFilePathSendsNothingOverABrokenListing) {
  using keln::controls::test::ScriptedFtpPeer;
  using Data = ScriptedFtpPeer::Data;
  WriteFile(set / "DDPMS", "ms");
  sparseFile("IMAGE.DAT", uintmax_t{1} << 32);
  auto answers = ScriptedFtpPeer::LoggedIn();
  answers.insert(
      answers.end(),
      {{"PWD", "257 \"/\"\r\n"},
       {"MLSD", "150 Here.\r\n", Data::Give, "type=file;size=9; IMAGE.DAT\r\n", "226 Done.\r\n"},
       {"CWD", "250 Okay.\r\n"},
       {"NLST", "150 Here.\r\n", Data::GiveThenReset, "DDPMS\r\n", "226 Done.\r\n"},
       {"STOR", "150 Go.\r\n", Data::Take, "", "226 Done.\r\n"}});
  ScriptedFtpPeer peer({"220 Hello.\r\n", false, answers});
  ASSERT_TRUE(peer.Running());
  job.profile.port = peer.Port();
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    connectThenSend(d);
    pollUntilBox(d, 0);
    ASSERT_EQ(services.boxes.shown.size(), 1u) << "no overwrite question over a broken listing";
    EXPECT_EQ(services.boxes.shown[0].text,
              "The files in the server's folder could not be listed, so the program cannot ask "
              "before it overwrites one of them; nothing was sent.\nThe FTP server broke off the "
              "listing of this folder; the part that came was not used.");
    EXPECT_TRUE(logHas(dlg, "Upload error."));
    settle(d);
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  {
    CFTPClientDlg dlg(job);
    dlg.DoModal();
  }
  for (const std::string& command : peer.Commands())
    EXPECT_NE(command.rfind("STOR", 0), 0u) << command;
}

// A server that never answers: Connect leaves the window free (Cancel
// offered, Close not), and Cancel ends the attempt at once, although the
// idle time-out is its default of 100 s.
TEST_F(FtpClientDlgTest, ConnectingToAServerThatNeverAnswersEndsAtCancel) {
  uint16_t port = 0;
  const int silent = keln::controls::test::BindLoopback(port, true);
  ASSERT_GE(silent, 0);
  job.profile.port = port;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    auto& dlg = static_cast<CFTPClientDlg&>(d);
    const auto started = std::chrono::steady_clock::now();
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    EXPECT_EQ(dlg.Control().State(), CFtpControl::kBusy);
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CANCEL)->isEnabled());
    EXPECT_FALSE(d.GetDlgItem(IDC_FTPCLIENT_CLOSE)->isEnabled());
    d.ClickDlgButton(IDC_FTPCLIENT_CANCEL);
    settle(d);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    EXPECT_EQ(dlg.Control().State(), CFtpControl::kDisconnected);
    EXPECT_TRUE(logHas(dlg, "Action cancelled"));
    EXPECT_TRUE(services.boxes.shown.empty()) << "a cancel is no error";
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPCLIENT_CONNECT)->isEnabled());
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  close(silent);
}

// A server that stops reading in the middle of a file, on either path:
// Cancel ends the send at once; the profile's idle time-out ends it with
// its reason; a window closed meanwhile goes at once.
TEST_F(FtpClientDlgTest, ASendTheServerStopsReadingEndsAtCancelOrAtTheIdleTime) {
  struct Case {
    const char* name;
    uintmax_t size;  // 4 GiB takes the large-file path
    enum { Cancel, IdleTime, CloseWindow } end;
  };
  const Case cases[] = {
      {"cancel", 64u << 20, Case::Cancel},
      {"cancel, large-file path", uintmax_t{1} << 32, Case::Cancel},
      {"the profile's idle time-out", 64u << 20, Case::IdleTime},
      {"the window closed", 64u << 20, Case::CloseWindow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(set);
    sparseFile("stall.img", c.size);
    job.profile.idleTimeoutMs = c.end == Case::IdleTime ? 300 : 0;
    const size_t boxes = services.boxes.shown.size();
    const auto started = std::chrono::steady_clock::now();
    services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
      auto& dlg = static_cast<CFTPClientDlg&>(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
      settle(d);
      d.ClickDlgButton(IDC_FTPCLIENT_SEND);
      // The first step of the file is shown before anything is stopped.
      while (d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2).empty()) {
        ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
        ui::testing::RunEventLoopOnce();
      }
      if (c.end == Case::CloseWindow) {
        d.EndDialog(ui::IDCANCEL);
        return;
      }
      if (c.end == Case::Cancel)
        d.ClickDlgButton(IDC_FTPCLIENT_CANCEL);
      pollUntilBox(d, boxes);
      const auto& box = services.boxes.shown[boxes];
      if (c.end == Case::Cancel) {
        EXPECT_EQ(box.text, "Canceled");
      } else {
        EXPECT_EQ(box.text, "FTP transfer was not successful.");
        EXPECT_TRUE(logHas(dlg,
                           "Upload error: stall.img: The FTP server did not answer in time "
                           "(time-out 1 s); the connection was closed."));
        EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2), "")
            << "a file that failed shows no progress it did not finish";
      }
      settle(d);
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
    {
      CFTPClientDlg dlg(job);
      dlg.DoModal();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_FALSE(fs::exists(server.Home() / "stall.img"));
  }
}

// An initial path that leads above the login folder is refused with a
// word, before it reaches the server.
TEST_F(FtpClientDlgTest, AnInitialPathWithParentPartsIsRefusedWithAWord) {
  job.profile.initialPath = "/../../..";
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    settle(d);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text,
              "The name \"/../../..\" cannot be sent to an FTP server: it is empty or holds a line "
              "break, a NUL character or a \"..\" part");
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPCLIENT_HOST_FOLDER), "/") << "still at the login folder";
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
}

}  // namespace
}  // namespace delivery::test
