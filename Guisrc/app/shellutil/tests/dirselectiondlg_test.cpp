// The folder chooser through its control ids and scripted services: the
// guard keeps it open on a system folder, Cancel leaves no selection, and
// New Folder makes and selects a folder inside the selected one.
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <app/testing/testtexts.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;

CDirSelectionDlg& Chooser(ui::Dialog& d) {
  return static_cast<CDirSelectionDlg&>(d);
}

TEST(DirSelectionDlg, RefusesSystemFolderThenTakesAnother) {
  ui::testing::ScopedServices services;
  apptest::ScopedTexts texts;
  apptest::uiTable()[IDS_DIR_SELECTION] = "Directory Selection";
  const fs::path folder = keln::test::freshFolder("projects");
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_PROMPT), "Pick a folder");
    EXPECT_EQ(Chooser(d).FolderTree()->GetSelectedPath(), folder.string()) << "the initial folder";
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath("/etc"));
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded()) << "a system folder keeps the chooser open";
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath(folder.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  CDirSelectionDlg dlg("Directory Selection", "Pick a folder", false, false);
  dlg.SetInitialDir(folder.string());
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetSelectedDir(), folder.string());
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text,
            "It is not allowed to select: /etc\nor a sub-directory of this directory");
  EXPECT_EQ(services.boxes.shown[0].caption, "Directory Selection");
}

TEST(DirSelectionDlg, SystemFoldersAllowedWhenTheCallerSaysSo) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath("/etc"));
    d.ClickDlgButton(ui::IDOK);
  };
  CDirSelectionDlg dlg("Directory Selection", "", false, true);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetSelectedDir(), "/etc");
  EXPECT_TRUE(services.boxes.shown.empty());
}

TEST(DirSelectionDlg, CancelAfterARefusalLeavesNoSelection) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_DIRSEL_NEW_FOLDER));
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath("/usr"));
    d.ClickDlgButton(ui::IDOK);
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CDirSelectionDlg dlg("Directory Selection", "", false, false);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(dlg.GetSelectedDir(), "");
}

TEST(DirSelectionDlg, NewFolderIsMadeInsideTheSelectedOneAndSelected) {
  ui::testing::ScopedServices services;
  const fs::path parent = keln::test::freshFolder("parent");
  fs::create_directory(parent / "New Folder");
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(d.IsDlgItemVisible(IDC_DIRSEL_NEW_FOLDER));
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_NEW_FOLDER), "&New Folder");
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath(parent.string() + "/"));
    d.ClickDlgButton(IDC_DIRSEL_NEW_FOLDER);
    d.ClickDlgButton(ui::IDOK);
  };
  CDirSelectionDlg dlg("Directory Selection", "", true, false);
  dlg.SetInitialDir(parent.string());
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetSelectedDir(), (parent / "New Folder (2)").string());
  EXPECT_TRUE(fs::is_directory(parent / "New Folder (2)"));
}

}  // namespace
}  // namespace app
