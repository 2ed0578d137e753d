// The delivery commands of the main frame over a real start-up: FTP Settings
// opens the profile dialog on kelnftp.dat in the settings folder; Verify DDP
// Checksum asks for a folder and says nothing of success for a folder that
// holds no valid set.
#include <kelnui/testing/scriptedui.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <QWidget>

#include <app/shellutil/dirselectiondlg.h>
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

TEST_F(MainFrameTest, VerifyDdpChecksumOfAFolderWithoutASetShowsNoSuccess) {
  shell::CKelnGuiApp keln(services());
  ASSERT_TRUE(keln.InitInstance());
  ui::CommandRouter& router = keln.MainFrame()->Router();
  ASSERT_TRUE(router.Query(res::ID_MASTERING_VERIFY_DDP).enabled);
  const fs::path folder = keln::test::freshFolder("notaset");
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
  for (size_t i = boxes; i < ui.boxes.shown.size(); ++i)
    EXPECT_EQ(ui.boxes.shown[i].text.find("successfully verified"), std::string::npos);
  EXPECT_TRUE(keln.MainFrame()->GetSafeHwnd()->isEnabled()) << "the main window is given back";
  keln.ExitInstance();
}

}  // namespace
}  // namespace shell
