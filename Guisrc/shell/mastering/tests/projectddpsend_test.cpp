// A project written to a DDP set and sent by FTP, as the main frame sends
// it, to a pyftpdlib server on 127.0.0.1: the set's folder arrives byte for
// byte; zipped with a password it arrives as a zip that opens with the
// password and whose set the engine verifies.
#include <controls/ftp/testing/localftpserver.h>
#include <kelntk32/engine.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <fstream>
#include <iterator>

#include <delivery/ddpdelivery.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/tests/deliverytestfiles.h>
#include <delivery/zipdlg.h>
#include <shell/mastering/masteringids.h>
#include <shell/mastering/projecttoddpdlg.h>
#include <shell/mastering/tests/masteringfixture.h>

namespace shell::test {
namespace {

namespace fs = std::filesystem;
using delivery::test::ReadAll;
using keln::controls::test::LocalFtpServer;

// Every file of `a` has its twin in `b`.
void expectSameFiles(const fs::path& a, const fs::path& b) {
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(a)) {
    if (!entry.is_regular_file())
      continue;
    ++files;
    const fs::path twin = b / fs::relative(entry.path(), a);
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(twin)) << twin;
  }
  EXPECT_GT(files, 3);
}

class ProjectDdpSendTest : public MasteringTest {
 protected:
  void SetUp() override {
    MasteringTest::SetUp();
    ASSERT_TRUE(server.Running()) << server.Error();
    environment.profileFile = out_ / "kelnftp.dat";
    environment.tempFolder = keln::test::freshFolder("sendtemp");
    ASSERT_EQ(delivery::SaveFTPSettings(environment.profileFile, environment.protector, 0, {},
                                        {delivery::test::ServerProfile(server)})
                  .result,
              delivery::FtpSaveResult::Saved);
    host_.canSend = true;
    BuildAlbum("Album");
    host_.volume = "Album";
  }

  // Converts the project with the dialog's send choices, then sends what
  // the command hands to the main frame, waiting for each window's end.
  void convertAndSend(bool zip, const std::string& password) {
    services_.modal.byTemplate[CProjectToDDPDlg::IDD] = [&](ui::Dialog& d) {
      d.ClickDlgButton(IDC_PRJDDP_SEND_FTP);
      d.ClickDlgButton(IDC_PRJDDP_SEND_AUTO);
      if (!zip)
        d.ClickDlgButton(IDC_PRJDDP_ZIP);
      d.SetDlgItemText(IDC_PRJDDP_PASSWORD, password);
      d.ClickDlgButton(ui::IDOK);
    };
    services_.modal.byTemplate[delivery::CZIPDlg::IDD] = [this](ui::Dialog& d) {
      while (!d.IsEnded()) {
        ASSERT_TRUE(services_.timers.Fire(d, delivery::CZIPDlg::kPollTimer));
        ui::testing::RunEventLoopOnce();
      }
    };
    services_.modal.byTemplate[delivery::CFTPClientDlg::IDD] = [this](ui::Dialog& d) {
      const size_t boxes = services_.boxes.shown.size();
      ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kAutoSendTimer));
      while (services_.boxes.shown.size() == boxes) {
        ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
        ui::testing::RunEventLoopOnce();
      }
      // The closing note: information when every file was sent, an error otherwise.
      EXPECT_EQ(services_.boxes.shown.back().type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
      d.ClickDlgButton(delivery::IDC_FTPCLIENT_CLOSE);
    };
    commands_.OnProjectToDDP();
    ASSERT_EQ(host_.sent.size(), 1u);
    const DdpDelivery& chosen = host_.sent[0];
    EXPECT_EQ(chosen.zip, zip);
    EXPECT_TRUE(chosen.automatic);
    EXPECT_EQ(
        delivery::SendDdpSet({chosen.setFolder, chosen.zipPassword, chosen.zip, chosen.automatic},
                             environment),
        delivery::DdpSendResult::TransferShown);
  }

  LocalFtpServer server{keln::test::freshFolder("sendhome")};
  delivery::DdpSendEnvironment environment{
      {}, keln::win::UserDataProtector(keln::test::freshFolder("sendkey") / "user.key"),
      {}, nullptr,
      {}, keln::controls::MakeFtpConnection};
};

TEST_F(ProjectDdpSendTest, TheSetsFolderArrivesByteForByte) {
  convertAndSend(false, "");
  expectSameFiles(out_ / "DDP_Album_000", server.Home() / "DDP_Album_000");
}

TEST_F(ProjectDdpSendTest, AZippedSetArrivesOpensWithItsPasswordAndVerifies) {
  convertAndSend(true, "a long pass phrase");
  const fs::path arrived = server.Home() / "DDP_Album_000.zip";
  ASSERT_TRUE(fs::exists(arrived));
  EXPECT_EQ(keln::test::runTool({"7z", "t", "-pa long pass phrase", arrived.string()}).exitCode, 0);
  const fs::path unpacked = keln::test::freshFolder("sendunzip");
  ASSERT_EQ(keln::test::runTool(
                {"7z", "x", "-pa long pass phrase", "-o" + unpacked.string(), arrived.string()})
                .exitCode,
            0);
  expectSameFiles(out_ / "DDP_Album_000", unpacked / "DDP_Album_000");
  TKError_t err{};
  EXPECT_NE(tk_verifyfilecrc(1, &err, 1, (unpacked / "DDP_Album_000").c_str(), ""), 0)
      << err.ErrorText;
}

}  // namespace
}  // namespace shell::test
