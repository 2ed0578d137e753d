// The transfer window's large-file path to its end: a sparse file past
// 4 GiB sent to a pyftpdlib server on 127.0.0.1 that counts and discards
// it (and answers its size from the count, so the size check and the
// rename after it run as for any file); the row reaches "Sent" and the
// window says every file was sent. The same for a two-sided set whose big
// file is in a layer folder.
#include <delivery/ftpclientdlg.h>

#include <controls/ftp/testing/localftpserver.h>
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <fstream>

#include <app/testing/englishtexts.h>
#include <delivery/deliveryids.h>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;

TEST(FtpClientDlgSlowTest, AFilePast4GiBIsSentThroughTheLargeFilePath) {
  LocalFtpServer server{keln::test::freshFolder("largehome")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const fs::path set = keln::test::freshFolder("largelocal") / "DDP_Big_000";
  fs::create_directories(set);
  std::ofstream(set / "discard.img").close();
  fs::resize_file(set / "discard.img", (uintmax_t{1} << 32) + (1u << 20));
  FTPJob_t job;
  job.sendFolder = true;
  job.localFolder = set.string();
  job.folderSetName = job.setName = "DDP_Big_000";
  job.profile.host = "127.0.0.1";
  job.profile.port = server.Port();
  job.profile.login = LocalFtpServer::kUser;
  job.profile.password = LocalFtpServer::kPassword;
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    d.ClickDlgButton(IDC_FTPCLIENT_CONNECT);
    while (static_cast<CFTPClientDlg&>(d).Working()) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    d.ClickDlgButton(IDC_FTPCLIENT_SEND);
    while (services.boxes.shown.empty()) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    EXPECT_EQ(services.boxes.shown[0].text, "Finished sending files in queue");
    EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(0, 2), "Sent");
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
}

// A two-sided set whose first layer holds a file past 4 GiB, sent without
// a click: the set's folder and its layer folders are made on the server,
// and every file arrives in its own.
TEST(FtpClientDlgSlowTest, ATwoSidedSetWithA4GiBLayerFileArrivesWithItsLayerFolders) {
  LocalFtpServer server{keln::test::freshFolder("twosidedhome")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const fs::path set = keln::test::freshFolder("twosidedlocal") / "DDP_Two_000";
  fs::create_directories(set / "SIDEALAYER0");
  fs::create_directories(set / "SIDEALAYER1");
  std::ofstream(set / "DDPMS") << "ms";
  std::ofstream(set / "SIDEALAYER0" / "discard.img").close();
  fs::resize_file(set / "SIDEALAYER0" / "discard.img", (uintmax_t{1} << 32) + 1);
  std::ofstream(set / "SIDEALAYER1" / "PQDESCR") << "pq1";
  FTPJob_t job;
  job.autoSend = true;
  job.sendFolder = true;
  job.localFolder = set.string();
  job.folderSetName = job.setName = "DDP_Two_000";
  job.profile.host = "127.0.0.1";
  job.profile.port = server.Port();
  job.profile.login = LocalFtpServer::kUser;
  job.profile.password = LocalFtpServer::kPassword;
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  services.modal.byTemplate[CFTPClientDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer));
    while (services.boxes.shown.empty()) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    EXPECT_EQ(services.boxes.shown[0].text, "Finished sending files in queue");
    for (int row = 0; row < 3; ++row)
      EXPECT_EQ(d.ListView(IDC_FTPCLIENT_QUEUE).GetItemText(row, 2), "Sent") << row;
    while (static_cast<CFTPClientDlg&>(d).Working()) {
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
  };
  CFTPClientDlg dlg(job);
  dlg.DoModal();
  const fs::path sent = server.Home() / "DDP_Two_000";
  EXPECT_EQ(keln::test::readFile(sent / "DDPMS"), "ms");
  EXPECT_TRUE(fs::is_regular_file(sent / "SIDEALAYER0" / "discard.img"));
  EXPECT_EQ(keln::test::readFile(sent / "SIDEALAYER1" / "PQDESCR"), "pq1");
}

}  // namespace
}  // namespace delivery::test
