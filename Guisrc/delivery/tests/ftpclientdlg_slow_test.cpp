// The transfer window's large-file path to its end: a sparse file past
// 4 GiB sent to a pyftpdlib server on 127.0.0.1 that counts and discards
// it (and answers its size from the count, so the size check and the
// rename after it run as for any file); the row reaches "Sent" and the
// window says every file was sent.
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

}  // namespace
}  // namespace delivery::test
