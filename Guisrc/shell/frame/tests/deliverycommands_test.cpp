// The delivery commands of the main frame over a real start-up: FTP Settings
// opens the profile dialog on kelnftp.dat in the settings folder; Verify DDP
// Checksum asks for a folder, says why a folder that holds no valid set
// fails its check and that a set the engine wrote is valid; Transfer DDP
// image asks for a set and whether to zip it, names a missing profile
// file and says why a folder that holds no set is not sent.
#include <kelnapi/kelnapi.h>
#include <kelntk32/engine.h>
#include <kelnui/testing/scriptedui.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <fstream>
#include <functional>

#include <app/dialogs/dialogids.h>
#include <app/dialogs/genericdlg.h>
#include <app/shellutil/dirselectiondlg.h>
#include <app/testing/datavolume.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpsettingsdlg.h>
#include <resource/commands.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>
#include <shell/frame/tests/mainframe_fixture.h>

namespace shell {
namespace {

namespace fs = std::filesystem;
using test::MainFrameTest;

TEST_F(MainFrameTest, FtpSettingsWritesTheProfileFileOfTheSettingsFolder) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ui::CommandRouter& router = keln.MainFrame()->Router();
  ASSERT_TRUE(router.Query(res::ID_MASTERING_FTP_SETTINGS).enabled);
  ui.modal.byTemplate[delivery::CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "FTP Settings");
    d.SetDlgItemText(delivery::IDC_FTPSET_NAME, "Plant");
    d.ClickDlgButton(ui::IDOK);
  };
  EXPECT_TRUE(router.Dispatch(res::ID_MASTERING_FTP_SETTINGS));
  const fs::path file = keln.SettingsFolder() / "kelnftp.dat";
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  keln.ExitInstance();
}

// A set of one file written by the engine into a fresh folder; its path.
fs::path writeSet(CKELNApi& api, const std::string& name) {
  const fs::path files = keln::test::freshFolder("verifyfiles");
  std::ofstream(files / "readme.txt") << "a set to verify\n";
  EXPECT_TRUE(apptest::MakeDataVolume(api, name, files / "readme.txt"));
  const fs::path out = keln::test::freshFolder("verifysets");
  TKError_t err{};
  EXPECT_NE(tk_writeddpdir_vol(1, &err, name.c_str(), out.c_str(), ("DDP_" + name).c_str(), 0), 0)
      << err.ErrorText;
  return out / ("DDP_" + name);
}

// A check that fails says so, with the folder and the engine's reason, and
// never reads as a success.
TEST_F(MainFrameTest, VerifyDdpChecksumThatFailsSaysWhyAndShowsNoSuccess) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ui::CommandRouter& router = keln.MainFrame()->Router();
  ASSERT_TRUE(router.Query(res::ID_MASTERING_VERIFY_DDP).enabled);
  const struct Case {
    const char* name;
    std::function<fs::path()> folder;
    const char* reason;  // a part of the engine's reason
  } cases[] = {
      {"a folder without a set", [] { return keln::test::freshFolder("notaset"); },
       "checksum file is missing"},
      {"a set with a changed file",
       [&] {
         const fs::path set = writeSet(*keln.GetApi(), "Changed");
         for (const auto& e : fs::directory_iterator(set))
           if (e.path().extension() == ".DAT")
             std::ofstream(e.path(), std::ios::binary | std::ios::in) << "X";
         return set;
       },
       ".DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = c.folder();
    bool asked = false;
    ui.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
      asked = true;
      EXPECT_EQ(d.GetWindowText(), "DDP Directory Selection");
      ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(folder.string()));
      d.ClickDlgButton(ui::IDOK);
    };
    const size_t boxes = ui.boxes.shown.size();
    EXPECT_TRUE(router.Dispatch(res::ID_MASTERING_VERIFY_DDP));
    EXPECT_TRUE(asked);
    ASSERT_EQ(ui.boxes.shown.size(), boxes + 1);
    const ui::MessageBoxRequest& box = ui.boxes.shown[boxes];
    EXPECT_EQ(box.text.rfind("The DDP image set in this folder did not pass its check:\n" +
                                 folder.string() + "\n\n",
                             0),
              0u)
        << box.text;
    EXPECT_NE(box.text.find(c.reason), std::string::npos) << box.text;
    EXPECT_EQ(box.text.find("successfully verified"), std::string::npos);
    EXPECT_EQ(box.caption, "Verify DDP Image");
    EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled()) << "the main window is given back";
  }
  keln.ExitInstance();
}

TEST_F(MainFrameTest, VerifyDdpChecksumOfASetTheEngineWroteSaysItIsValid) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  CKELNApi* api = keln.GetApi();
  ASSERT_NE(api, nullptr);
  const fs::path set = writeSet(*api, "Checked");
  ui.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(set.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  // The engine's messages come as the generic engine dialog.
  std::vector<std::string> messages;
  ui.modal.byTemplate[app::CGenericDlg::IDD] = [&](ui::Dialog& d) {
    messages.push_back(d.GetDlgItemText(app::IDC_GENERIC_MESSAGE));
    d.ClickDlgButton(app::IDC_GENERIC_BUTTON1);
  };
  const size_t boxes = ui.boxes.shown.size();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_MASTERING_VERIFY_DDP));
  EXPECT_EQ(messages, std::vector<std::string>{"The checksums of the files in the DDP image are "
                                               "valid.\nThe DDP image is successfully verified."});
  EXPECT_EQ(ui.boxes.shown.size(), boxes) << "no failure is told";
  keln.ExitInstance();
}

TEST_F(MainFrameTest, SendDdpImageAsksForTheSetAndNamesAMissingProfileFile) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ui::CommandRouter& router = keln.MainFrame()->Router();
  ASSERT_TRUE(router.Query(res::ID_MASTERING_SEND_DDP).enabled);
  const fs::path set = keln::test::freshFolder("sendsets") / "DDP_x_001";
  fs::create_directories(set);
  std::ofstream(set / "DDPID") << "id";
  std::ofstream(set / "IMAGE.DAT") << "image";
  ui.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetWindowText(), "Directory Selection");
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(set.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  const size_t boxes = ui.boxes.shown.size();
  ui.boxes.answers.push_back(ui::IDNO);
  EXPECT_TRUE(router.Dispatch(res::ID_MASTERING_SEND_DDP));
  ASSERT_EQ(ui.boxes.shown.size(), boxes + 2);
  EXPECT_EQ(ui.boxes.shown[boxes].text, "Do you want to compress the DDP image before sending it?");
  EXPECT_EQ(ui.boxes.shown[boxes + 1].text,
            "No FTP settings file found.\nPlease fill in the FTP settings first.");
  EXPECT_FALSE(fs::exists(set.parent_path() / "DDP_x_001.zip"));
  keln.ExitInstance();
}

// A folder that holds no set ended Transfer DDP Image without a word: it
// says which folder and why, and asks nothing more.
TEST_F(MainFrameTest, SendDdpImageSaysWhyAFolderHoldsNoSet) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  const fs::path folder = keln::test::freshFolder("sendnotaset");
  std::ofstream(folder / "notes.txt") << "not a set";
  ui.modal.byTemplate[app::CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(static_cast<app::CDirSelectionDlg&>(d).FolderTree()->SelectPath(folder.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  const size_t boxes = ui.boxes.shown.size();
  EXPECT_TRUE(keln.MainFrame()->Router().Dispatch(res::ID_MASTERING_SEND_DDP));
  ASSERT_EQ(ui.boxes.shown.size(), boxes + 1);
  EXPECT_EQ(ui.boxes.shown[boxes].text.rfind(folder.string() + "\nholds no DDP image set", 0), 0u)
      << ui.boxes.shown[boxes].text;
  EXPECT_EQ(ui.boxes.shown[boxes].caption, "Send DDP Image");
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
