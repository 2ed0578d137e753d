// Sending a DDP set as the delivery command does, offscreen against a
// pyftpdlib server on 127.0.0.1: zipped with a password it arrives as an
// AES zip that opens only with the password; an existing zip answered No
// stays as it was; a profile file that cannot name a server sends nothing.
#include <delivery/ddpdelivery.h>

#include <controls/ftp/testing/localftpserver.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <app/testing/englishtexts.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpclientdlg.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/tests/deliverytestfiles.h>
#include <delivery/zipdlg.h>

namespace delivery::test {
namespace {

namespace fs = std::filesystem;
using keln::controls::test::LocalFtpServer;

class DdpDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running()) << server.Error();
    fs::create_directories(set / "SIDEALAYER0");
    std::ofstream(set / "IMAGE.DAT", std::ios::binary) << std::string(300000, 'i');
    std::ofstream(set / "SIDEALAYER0" / "DDPMS", std::ios::binary) << "ms";
    environment.profileFile = parent / "kelnftp.dat";
    environment.tempFolder = temp;
  }

  void saveProfile(int selected) {
    ASSERT_EQ(SaveFTPSettings(environment.profileFile, environment.protector, selected, {},
                              {ServerProfile(server)})
                  .result,
              FtpSaveResult::Saved);
  }

  // Runs both windows to their ends as a user who waits would.
  void scriptWindows() {
    services.modal.byTemplate[CZIPDlg::IDD] = [this](ui::Dialog& d) {
      ++zipped;
      while (!d.IsEnded()) {
        ASSERT_TRUE(services.timers.Fire(d, CZIPDlg::kPollTimer));
        ui::testing::RunEventLoopOnce();
      }
    };
    services.modal.byTemplate[CFTPClientDlg::IDD] = [this](ui::Dialog& d) {
      ++transfers;
      ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kAutoSendTimer));
      while (services.boxes.shown.empty()) {
        ASSERT_TRUE(services.timers.Fire(d, CFTPClientDlg::kUpdateTimer));
        ui::testing::RunEventLoopOnce();
      }
      d.ClickDlgButton(IDC_FTPCLIENT_CLOSE);
    };
  }

  fs::path parent = keln::test::freshFolder("deliveryparent");
  fs::path set = parent / "DDP_x_001";
  fs::path temp = keln::test::freshFolder("deliverytemp");
  LocalFtpServer server{keln::test::freshFolder("deliveryhome")};
  DdpSendEnvironment environment{
      {}, keln::win::UserDataProtector(keln::test::freshFolder("deliverykey") / "user.key"),
      {}, nullptr,
      {}, keln::controls::MakeFtpConnection};
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
  int zipped = 0;
  int transfers = 0;
};

TEST_F(DdpDeliveryTest, AZipWithAPasswordArrivesAndOpensOnlyWithIt) {
  saveProfile(0);
  scriptWindows();
  EXPECT_EQ(SendDdpSet({set.string() + "/", "pass word", true, true}, environment),
            DdpSendResult::TransferShown);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text, "Finished sending files in queue");
  const fs::path arrived = server.Home() / "DDP_x_001.zip";
  ASSERT_TRUE(fs::exists(arrived));
  EXPECT_EQ(ReadAll(arrived), ReadAll(parent / "DDP_x_001.zip"));
  EXPECT_EQ(keln::test::runTool({"7z", "t", "-ppass word", arrived.string()}).exitCode, 0);
  EXPECT_NE(keln::test::runTool({"7z", "t", "-pwrong", arrived.string()}).exitCode, 0);
  const fs::path out = keln::test::freshFolder("deliveryunzip");
  ASSERT_EQ(keln::test::runTool({"7z", "x", "-ppass word", "-o" + out.string(), arrived.string()})
                .exitCode,
            0);
  EXPECT_EQ(ReadAll(out / "DDP_x_001" / "IMAGE.DAT"), ReadAll(set / "IMAGE.DAT"));
  EXPECT_EQ(ReadAll(out / "DDP_x_001" / "SIDEALAYER0" / "DDPMS"), "ms");
}

TEST_F(DdpDeliveryTest, AnExistingZipAnsweredNoStaysAsItWas) {
  saveProfile(0);
  scriptWindows();
  std::ofstream(parent / "DDP_x_001.zip", std::ios::binary) << "an older zip";
  services.boxes.answers.push_back(ui::IDNO);
  EXPECT_EQ(SendDdpSet({set.string(), "", true, true}, environment), DdpSendResult::Declined);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text,
            "The file:" + (parent / "DDP_x_001.zip").string() +
                " already exists.\nIf you continue the file will be overwritten.\nDo you want to "
                "continue?");
  EXPECT_EQ(ReadAll(parent / "DDP_x_001.zip"), "an older zip");
  EXPECT_EQ(zipped + transfers, 0);
}

TEST_F(DdpDeliveryTest, AProfileFileThatNamesNoServerSendsNothing) {
  struct Row {
    const char* what;
    std::function<void()> prepare;
    std::string text;
  };
  const std::string unreadable = "The FTP settings file could not be read.";
  const Row rows[] = {
      {"no file", [] {}, "No FTP settings file found.\nPlease fill in the FTP settings first."},
      {"a damaged file",
       [this] { std::ofstream(environment.profileFile, std::ios::binary) << "short"; }, unreadable},
      {"a selection past the profiles", [this] { saveProfile(1); }, unreadable},
  };
  scriptWindows();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    fs::remove(environment.profileFile);
    row.prepare();
    services.boxes.shown.clear();
    EXPECT_EQ(SendDdpSet({set.string(), "", false, true}, environment), DdpSendResult::NoProfiles);
    ASSERT_EQ(services.boxes.shown.size(), 1u);
    EXPECT_EQ(services.boxes.shown[0].text.rfind(row.text, 0), 0u);
    EXPECT_EQ(services.boxes.shown[0].caption, "FTP Settings");
  }
  EXPECT_EQ(transfers, 0);
  EXPECT_TRUE(fs::is_empty(server.Home()));
}

// Yes to replacing an old zip deleted it before the compression, so a
// compression that failed left no zip at all: the old one stays until a
// complete new one takes its place.
TEST_F(DdpDeliveryTest, AnOldZipStaysWhenItsReplacementCannotBeMade) {
  saveProfile(0);
  scriptWindows();
  std::ofstream(parent / "DDP_x_001.zip", std::ios::binary) << "an older zip";
  environment.tempFolder = temp / "gone";
  services.boxes.answers.push_back(ui::IDYES);
  EXPECT_EQ(SendDdpSet({set.string(), "", true, true}, environment), DdpSendResult::ZipFailed);
  ASSERT_EQ(services.boxes.shown.size(), 2u);
  EXPECT_EQ(services.boxes.shown[1].text.rfind("An error occurred: " + (temp / "gone").string(), 0),
            0u)
      << services.boxes.shown[1].text;
  EXPECT_EQ(ReadAll(parent / "DDP_x_001.zip"), "an older zip");
  EXPECT_EQ(transfers, 0);
}

// A folder chosen for Transfer DDP Image that holds no set ended the
// command without a word, and a set with a link reached the transfer
// window, which made an empty folder on the server: both are refused with
// the folder or the link named, before the zip question.
TEST_F(DdpDeliveryTest, AFolderThatCannotBeSentIsRefusedInWordsFirst) {
  saveProfile(0);
  scriptWindows();
  const fs::path other = keln::test::freshFolder("deliveryother");
  std::ofstream(other / "notes.txt") << "not a set";
  const fs::path secret = keln::test::freshFolder("deliveryprivate") / "id_rsa";
  std::ofstream(secret) << "private";
  fs::create_symlink(secret, set / "SIDEALAYER0" / "CDTEXT.BIN");
  const struct Case {
    std::string chosen;
    std::string text;
  } cases[] = {
      {"/",
       "/\nholds no DDP image set: the folder of a set holds its DDPID file, or the folder "
       "SIDEALAYER0 of a two-sided or two-layer set. Choose the set's own folder."},
      {other.string(), other.string() + "\nholds no DDP image set"},
      {set.string(), (set / "SIDEALAYER0" / "CDTEXT.BIN").string() + "\nis a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chosen);
    services.boxes.shown.clear();
    DdpSendRequest request{c.chosen, "", false, true};
    request.askZip = true;
    EXPECT_EQ(SendDdpSet(request, environment), DdpSendResult::NoSet);
    ASSERT_EQ(services.boxes.shown.size(), 1u) << "no zip question";
    EXPECT_EQ(services.boxes.shown[0].text.rfind(c.text, 0), 0u) << services.boxes.shown[0].text;
    EXPECT_EQ(services.boxes.shown[0].caption, "Send DDP Image");
  }
  EXPECT_EQ(zipped + transfers, 0);
  EXPECT_TRUE(fs::is_empty(server.Home()));
}

}  // namespace
}  // namespace delivery::test
