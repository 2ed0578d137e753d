// A project written to a DDP set and sent by FTP, as the main frame sends
// it, to a pyftpdlib server on 127.0.0.1: the set's folder arrives byte for
// byte; zipped with a password it arrives as a zip that opens with the
// password and whose set the engine verifies; cancelled once in the middle
// of the zip and sent again from the same window, the whole zip arrives.
#include <controls/ftp/testing/localftpserver.h>
#include <kelntk32/engine.h>
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include <app/testing/englishtexts.h>
#include <delivery/ddpdelivery.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/tests/deliverytestfiles.h>
#include <delivery/tests/pausingconnection.h>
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

// `seconds` of CD audio noise as a plain PCM WAV file: it hardly compresses.
void writeNoiseWave(const fs::path& file, int seconds) {
  const uint32_t bytes = static_cast<uint32_t>(seconds) * 44100 * 4;
  std::string wave = "RIFF";
  auto put = [&wave](uint32_t value, int size) {
    for (int i = 0; i < size; ++i)
      wave.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  put(36 + bytes, 4);
  wave += "WAVEfmt ";
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);
  put(44100, 4);
  put(44100 * 4, 4);
  put(4, 2);
  put(16, 2);
  wave += "data";
  put(bytes, 4);
  uint32_t state = 2463534242u;
  for (uint32_t i = 0; i < bytes; ++i) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    wave.push_back(static_cast<char>(state & 0xFF));
  }
  std::ofstream(file, std::ios::binary) << wave;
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
  // the command hands to the main frame, waiting for each window's end
  // (`transfer` drives the transfer window when given).
  void convertAndSend(bool zip, const std::string& password,
                      std::function<void(ui::Dialog&)> transfer = {}) {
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
      pollUntilBox(d, boxes);
      // The closing note: information when every file was sent, an error otherwise.
      EXPECT_EQ(services_.boxes.shown.back().type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
      d.ClickDlgButton(delivery::IDC_FTPCLIENT_CLOSE);
    };
    if (transfer)
      services_.modal.byTemplate[delivery::CFTPClientDlg::IDD] = std::move(transfer);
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

  // Fires the transfer window's update timer until a box was shown after
  // the first `boxes` (a send runs on its job beside the window).
  void pollUntilBox(ui::Dialog& d, size_t boxes) {
    while (services_.boxes.shown.size() == boxes) {
      ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
  }

  // The set `name` that arrived zipped opens with `password` and verifies.
  void expectZipOpensAndVerifies(const std::string& name, const std::string& password) {
    const fs::path arrived = server.Home() / (name + ".zip");
    ASSERT_TRUE(fs::exists(arrived));
    EXPECT_EQ(keln::test::runTool({"7z", "t", "-p" + password, arrived.string()}).exitCode, 0);
    const fs::path unpacked = keln::test::freshFolder("sendunzip");
    ASSERT_EQ(keln::test::runTool(
                  {"7z", "x", "-p" + password, "-o" + unpacked.string(), arrived.string()})
                  .exitCode,
              0);
    expectSameFiles(out_ / name, unpacked / name);
    TKError_t err{};
    EXPECT_NE(tk_verifyfilecrc(1, &err, 1, (unpacked / name).c_str(), ""), 0) << err.ErrorText;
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
  expectZipOpensAndVerifies("DDP_Album_000", "a long pass phrase");
}

// As a new user delivers: the zip goes with its progress shown, Cancel stops
// it in the middle and leaves nothing under the zip's name, and Connect and
// Send in the same window send the whole zip again.
TEST_F(ProjectDdpSendTest, AZipCancelledInTheMiddleArrivesWholeWhenSentAgain) {
  const apptest::EnglishTexts texts;  // the row's states are read as the user reads them
  ASSERT_TRUE(texts.ok());
  auto pause = std::make_shared<delivery::test::PausePoint>();
  std::future<void> reached = pause->reached.get_future();
  environment.connections =
      [p = pause]() mutable -> std::unique_ptr<keln::controls::FtpConnection> {
    // Steps of 4 KiB: the album's zip is held long before its end.
    return std::make_unique<delivery::test::PausingConnection>(std::exchange(p, nullptr), 4096);
  };
  // A track of noise: its zip is several of the connection's blocks long,
  // so the hold comes in the middle of it.
  const fs::path noise = keln::test::freshFolder("noise") / "noise.wav";
  writeNoiseWave(noise, 4);
  ASSERT_TRUE(Run("NEWVOL Noise\nNEWTRK 200\nCOPY \"" + noise.string() + "\"\nCLOSEVOL"));
  host_.volume = "Noise";
  const fs::path arrived = server.Home() / "DDP_Noise_000.zip";
  std::vector<std::string> statuses;
  convertAndSend(true, "pass phrase", [&](ui::Dialog& d) {
    ui::ListCtrl queue = d.ListView(delivery::IDC_FTPCLIENT_QUEUE);
    ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kAutoSendTimer));
    // Connecting and sending are steps of the window's timer.
    while (reached.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
      ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
    EXPECT_EQ(queue.GetItemText(0, 2).rfind("Sending... ", 0), 0u) << "the first step is shown";
    EXPECT_TRUE(d.GetDlgItem(delivery::IDC_FTPCLIENT_CANCEL)->isEnabled());
    d.ClickDlgButton(delivery::IDC_FTPCLIENT_CANCEL);
    pause->release.set_value();
    pollUntilBox(d, 0);
    EXPECT_EQ(services_.boxes.shown[0].text, "Canceled");
    EXPECT_EQ(queue.GetItemText(0, 2), "Canceled");
    EXPECT_FALSE(fs::exists(arrived)) << "nothing partial under the zip's name";

    // A send ends with the connection closed: Connect again and send.
    d.ClickDlgButton(delivery::IDC_FTPCLIENT_CONNECT);
    while (static_cast<delivery::CFTPClientDlg&>(d).Working()) {
      ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
      ui::testing::RunEventLoopOnce();
    }
    d.ClickDlgButton(delivery::IDC_FTPCLIENT_SEND);
    ASSERT_EQ(services_.boxes.shown.size(), 1u) << "no file of the zip's name to overwrite";
    while (services_.boxes.shown.size() == 1) {
      ASSERT_TRUE(services_.timers.Fire(d, delivery::CFTPClientDlg::kUpdateTimer));
      statuses.push_back(queue.GetItemText(0, 2));
      ui::testing::RunEventLoopOnce();
    }
    EXPECT_EQ(services_.boxes.shown.back().type & ui::MB_ICONMASK, ui::MB_ICONINFORMATION);
    d.ClickDlgButton(delivery::IDC_FTPCLIENT_CLOSE);
  });
  // The row showed the send as it went and ends as sent.
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.back(), "Sent");
  EXPECT_EQ(ReadAll(arrived), ReadAll(out_ / "DDP_Noise_000.zip"));
  expectZipOpensAndVerifies("DDP_Noise_000", "pass phrase");
}

}  // namespace
}  // namespace shell::test
