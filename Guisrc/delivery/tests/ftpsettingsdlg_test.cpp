// The FTP settings dialog offscreen over a profile file of the test's own:
// a missing file starts with one new profile, edits reach the file only by
// Save or OK (passwords never in clear text, a profile's idle time-out
// kept), Delete keeps one row selected.
#include <kelnui/listctrl.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <app/testing/englishtexts.h>
#include <delivery/deliveryids.h>
#include <delivery/ftpprofilefile.h>
#include <delivery/ftpsettingsadvdlg.h>
#include <delivery/ftpsettingsdlg.h>

namespace delivery {
namespace {

namespace fs = std::filesystem;

class FtpSettingsDlgTest : public testing::Test {
 protected:
  // Reads the file back through the same protector and expects Read. The out parameters are
  // optional, so a test takes only what it checks.
  std::vector<FTPProfile_t> loadProfiles(int* selected = nullptr,
                                         FTPSettings_t* settings = nullptr) {
    std::vector<FTPProfile_t> profiles;
    int index = -1;
    FTPSettings_t block;
    EXPECT_EQ(LoadFTPSettings(file, protector, index, block, profiles).result, FtpLoadResult::Read);
    if (selected)
      *selected = index;
    if (settings)
      *settings = block;
    return profiles;
  }

  // Writes default profiles with the given names and default shared settings, storing selected as
  // the selection.
  void saveNamed(std::initializer_list<const char*> names, int selected) {
    std::vector<FTPProfile_t> profiles;
    for (const char* n : names)
      profiles.push_back(NewFTPProfile(n));
    ASSERT_EQ(SaveFTPSettings(file, protector, selected, {}, profiles).result,
              FtpSaveResult::Saved);
  }

  // Selects a row as a click would, so the dialog loads that profile into its edits.
  static void select(ui::Dialog& d, int row) {
    EXPECT_TRUE(
        d.ListView(IDC_FTPSET_PROFILES).SetItemState(row, ui::LVIS_SELECTED, ui::LVIS_SELECTED));
  }

  fs::path file = keln::test::freshFolder("ftpsettings") / "kelnftp.dat";
  keln::win::UserDataProtector protector{keln::test::freshFolder("ftpsetkey") / "user.key"};
  // Scripts modal dialogs by their template and records the message boxes shown; a script in
  // modal.byTemplate runs while DoModal shows that template.
  ui::testing::ScopedServices services;
  apptest::EnglishTexts texts;
};

TEST_F(FtpSettingsDlgTest, AMissingFileStartsWithOneNewProfileAndOkWritesIt) {
  // Without a file, the dialog holds one New Profile, selected, with port 21, passive mode and
  // path "/".
  services.modal.byTemplate[CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(IDC_FTPSET_PROFILES);
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "New Profile");
    EXPECT_EQ(list.GetNextSelected(), 0);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_PORT), "21");
    EXPECT_EQ(d.IsDlgButtonChecked(IDC_FTPSET_PASV), 1);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_PATH), "/");
    EXPECT_FALSE(d.GetDlgItem(IDC_FTPSET_ADVANCED)->isEnabled());
    d.SetDlgItemText(IDC_FTPSET_NAME, "Plant");
    d.SetDlgItemText(IDC_FTPSET_HOST, "ftp.plant.example");
    d.SetDlgItemText(IDC_FTPSET_PORT, "2121");
    d.SetDlgItemText(IDC_FTPSET_LOGIN, "cutter");
    d.SetDlgItemText(IDC_FTPSET_PASSWORD, "lacquer");
    // A path with mixed slashes, which is stored normalised as "/in/ddp/".
    d.SetDlgItemText(IDC_FTPSET_PATH, "\\in\\\\ddp//");
    d.ClickDlgButton(ui::IDOK);
    EXPECT_TRUE(d.IsEnded());
  };
  CFTPSettingsDlg dlg(nullptr, file, protector);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);

  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The password never appears in the file in clear text, yet it loads back decrypted below.
  EXPECT_EQ(bytes.find("lacquer"), std::string::npos);
  int selected = -1;
  FTPSettings_t settings;
  const auto profiles = loadProfiles(&selected, &settings);
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(selected, 0);
  // The dialog leaves the shared settings at their defaults.
  EXPECT_EQ(settings, FTPSettings_t{});
  EXPECT_EQ(profiles[0].name, "Plant");
  EXPECT_EQ(profiles[0].port, 2121);
  EXPECT_EQ(profiles[0].password, "lacquer");
  EXPECT_EQ(profiles[0].initialPath, "/in/ddp/");
}

TEST_F(FtpSettingsDlgTest, DeleteKeepsARowSelectedAndNeverLeavesTheListEmpty) {
  // Three profiles, with C selected.
  saveNamed({"A", "B", "C"}, 2);
  services.modal.byTemplate[CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    ui::ListCtrl list = d.ListView(IDC_FTPSET_PROFILES);
    ASSERT_EQ(list.GetNextSelected(), 2);
    d.ClickDlgButton(IDC_FTPSET_DELETE);  // the last: the new last is selected
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetNextSelected(), 1);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_NAME), "B");
    select(d, 0);
    d.ClickDlgButton(IDC_FTPSET_DELETE);  // the first: the new first is selected
    EXPECT_EQ(list.GetNextSelected(), 0);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_NAME), "B");
    // Deleting the only row adds a New Profile with default values, so the list never empties.
    d.ClickDlgButton(IDC_FTPSET_DELETE);  // the only one: a new profile comes
    ASSERT_EQ(list.GetItemCount(), 1);
    EXPECT_EQ(list.GetItemText(0, 0), "New Profile");
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_PORT), "21");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CFTPSettingsDlg dlg(nullptr, file, protector);
  dlg.DoModal();
  // Cancel follows the deletes, so the file keeps its three profiles.
  EXPECT_EQ(loadProfiles().size(), 3u) << "Delete alone writes nothing";
}

TEST_F(FtpSettingsDlgTest, EditsOfARowLeftWithoutSaveAreDiscarded) {
  saveNamed({"A", "B"}, 0);
  services.modal.byTemplate[CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    // An edit to A, then a switch to B without Save.
    d.SetDlgItemText(IDC_FTPSET_HOST, "lost.example");
    select(d, 1);
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_NAME), "B");
    d.SetDlgItemText(IDC_FTPSET_HOST, "kept.example");
    // Save writes the file at once and keeps the dialog open.
    d.ClickDlgButton(IDC_FTPSET_SAVE);
    EXPECT_FALSE(d.IsEnded());
    select(d, 0);
    // A's host comes back empty, because the edit made before the switch was dropped.
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPSET_HOST), "");
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CFTPSettingsDlg dlg(nullptr, file, protector);
  dlg.DoModal();
  int selected = -1;
  const auto profiles = loadProfiles(&selected);
  // The stored selection is the row selected at Save, B, and the later Cancel undoes nothing
  // already saved.
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(profiles[0].host, "");
  EXPECT_EQ(profiles[1].host, "kept.example");
}

// A profile's idle time-out has no edit in the dialog: Save keeps what the
// file holds, for the profile saved and for the others.
TEST_F(FtpSettingsDlgTest, SaveKeepsEachProfilesIdleTimeOut) {
  std::vector<FTPProfile_t> profiles{NewFTPProfile("Slow plant"), NewFTPProfile("Default")};
  // The dialog has no edit for this value, so it must pass through Save and OK unchanged, while
  // the other profile keeps 0.
  profiles[0].idleTimeoutMs = 250000;
  ASSERT_EQ(SaveFTPSettings(file, protector, 0, {}, profiles).result, FtpSaveResult::Saved);
  services.modal.byTemplate[CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    d.SetDlgItemText(IDC_FTPSET_HOST, "plant.example");
    d.ClickDlgButton(IDC_FTPSET_SAVE);
    select(d, 1);
    // OK also saves, with row 1 selected.
    d.ClickDlgButton(ui::IDOK);
  };
  CFTPSettingsDlg dlg(nullptr, file, protector);
  dlg.DoModal();
  const auto saved = loadProfiles();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].host, "plant.example");
  EXPECT_EQ(saved[0].idleTimeoutMs, 250000);
  EXPECT_EQ(saved[1].idleTimeoutMs, 0);
}

TEST_F(FtpSettingsDlgTest, ATooLongPasswordIsRefusedAtSaveAndTheDialogStays) {
  services.modal.byTemplate[CFTPSettingsDlg::IDD] = [](ui::Dialog& d) {
    // One byte over kFtpMaxPasswordBytes.
    d.SetDlgItemText(IDC_FTPSET_PASSWORD, std::string(kFtpMaxPasswordBytes + 1, 'p'));
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CFTPSettingsDlg dlg(nullptr, file, protector);
  dlg.DoModal();
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  // Exactly one message box is shown, and its text must contain 1499. Nothing was written, so no
  // file exists.
  EXPECT_NE(services.boxes.shown[0].text.find("1499"), std::string::npos);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(FtpSettingsDlgTest, TheProxyControlsFollowTheirCheckBoxAndOkStoresThem) {
  FTPSettings_t settings;
  // The advanced dialog edits the FTPSettings_t passed to its constructor.
  services.modal.byTemplate[CFTPSettingsAdvDlg::IDD] = [](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_FTPADV_PORT), "1080");
    EXPECT_EQ(d.Combo(IDC_FTPADV_KIND).GetCount(), 2);
    // The proxy controls start disabled and are enabled by the Use proxy check box.
    EXPECT_FALSE(d.GetDlgItem(IDC_FTPADV_ADDRESS)->isEnabled());
    d.ClickDlgButton(IDC_FTPADV_USE_PROXY);
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPADV_ADDRESS)->isEnabled());
    EXPECT_TRUE(d.GetDlgItem(IDC_FTPADV_KIND)->isEnabled());
    d.SetDlgItemText(IDC_FTPADV_ADDRESS, "socks.example");
    // Index 1 of the two kinds is stored as proxyKind 1, and the untouched port keeps its default
    // of 1080.
    d.Combo(IDC_FTPADV_KIND).SetCurSel(1);
    d.ClickDlgButton(ui::IDOK);
  };
  CFTPSettingsAdvDlg dlg(settings);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(settings.useProxy, 1);
  EXPECT_EQ(settings.proxyAddress, "socks.example");
  EXPECT_EQ(settings.proxyKind, 1);
  EXPECT_EQ(settings.proxyPort, 1080);
}

}  // namespace
}  // namespace delivery
