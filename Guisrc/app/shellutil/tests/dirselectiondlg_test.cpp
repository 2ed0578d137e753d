// The folder chooser through its control ids and scripted services: the
// guard keeps it open on a system folder, Cancel leaves no selection, and
// New Folder makes and selects a folder inside the selected one.
#include <app/shellutil/dirselectiondlg.h>
#include <app/shellutil/shellutilids.h>
#include <app/testing/testtexts.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QWidget>

#include <filesystem>

namespace app {
namespace {

namespace fs = std::filesystem;

// Drives CDirSelectionDlg through scripted services. Each test registers a script for the
// chooser's template that plays the user while DoModal runs, working the tree, the path field and
// the buttons. It then checks DoModal's code, GetSelectedDir and the recorded message boxes.
// Chooser downcasts the ui::Dialog handed to a script, taken to be the chooser under test, to
// reach its folder tree. The constructor's third flag shows the New Folder button, and the fourth
// allows system folders.
CDirSelectionDlg& Chooser(ui::Dialog& d) {
  return static_cast<CDirSelectionDlg&>(d);
}

TEST(DirSelectionDlg, RefusesSystemFolderThenTakesAnother) {
  ui::testing::ScopedServices services;
  apptest::ScopedTexts texts;
  // This becomes the caption checked on the refusal box.
  apptest::uiTable()[IDS_DIR_SELECTION] = "Directory Selection";
  const fs::path folder = keln::test::freshFolder("projects");
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_PROMPT), "Pick a folder");
    EXPECT_EQ(Chooser(d).FolderTree()->GetSelectedPath(), folder.string()) << "the initial folder";
    // An ASSERT here returns only from the script lambda, not from the test.
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath("/etc"));
    d.ClickDlgButton(ui::IDOK);
    // OK on a protected folder shows a box and does not end the dialog.
    EXPECT_FALSE(d.IsEnded()) << "a system folder keeps the chooser open";
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath(folder.string()));
    d.ClickDlgButton(ui::IDOK);
  };
  CDirSelectionDlg dlg("Directory Selection", "Pick a folder", false, false);
  dlg.SetInitialDir(folder.string());
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetSelectedDir(), folder.string());
  // There is exactly one box: the refusal. Accepting the second folder shows none.
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  // The text names the protected folder as the guard's list writes it.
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
  // With system folders allowed, nothing is refused, so no box appears.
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
  // The refused folder is not kept as the selection once the user cancels.
  EXPECT_EQ(dlg.GetSelectedDir(), "");
}

TEST(DirSelectionDlg, NewFolderIsMadeInsideTheSelectedOneAndSelected) {
  ui::testing::ScopedServices services;
  const fs::path parent = keln::test::freshFolder("parent");
  // The existing "New Folder" forces the new one to be named "New Folder (2)".
  fs::create_directory(parent / "New Folder");
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    ASSERT_TRUE(d.IsDlgItemVisible(IDC_DIRSEL_NEW_FOLDER));
    // The ampersand marks the button's access key.
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_NEW_FOLDER), "&New Folder");
    // A selection written with a trailing '/' still names the parent. The new folder is expected
    // directly under it.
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

// The path field shows the selected folder and takes a typed one, which
// the tree then need not show; a path that names no folder is refused with
// its name and the chooser stays open.
TEST(DirSelectionDlg, APathTypedIntoTheFieldIsTakenWhenItIsAFolder) {
  ui::testing::ScopedServices services;
  apptest::ScopedTexts texts;
  apptest::uiTable()[IDS_DIR_SELECTION] = "Directory Selection";
  apptest::uiTable()[IDS_DIRSEL_NO_FOLDER] = "There is no folder %s.";
  const fs::path start = keln::test::freshFolder("start");
  const fs::path typed = keln::test::freshFolder("typed");
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    // The field opens showing the initial folder.
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_PATH), start.string());
    ASSERT_TRUE(Chooser(d).FolderTree()->SelectPath(typed.string()));
    EXPECT_EQ(d.GetDlgItemText(IDC_DIRSEL_PATH), typed.string()) << "the field follows the tree";
    // A missing folder is refused by name, and the chooser stays open.
    d.SetDlgItemText(IDC_DIRSEL_PATH, (typed / "missing").string());
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    // The expected selection carries no trailing '/', so typed text is normalised before it is
    // kept.
    d.SetDlgItemText(IDC_DIRSEL_PATH, start.string() + "/");
    d.ClickDlgButton(ui::IDOK);
  };
  CDirSelectionDlg dlg("Directory Selection", "", false, false);
  dlg.SetInitialDir(start.string());
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  EXPECT_EQ(dlg.GetSelectedDir(), start.string());
  // Only the missing folder produced a box; the accepted folder did not.
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_EQ(services.boxes.shown[0].text,
            "There is no folder " + (typed / "missing").string() + ".");
  EXPECT_EQ(services.boxes.shown[0].caption, "Directory Selection");
}

// A typed system folder meets the same guard as a selected one.
TEST(DirSelectionDlg, ATypedSystemFolderIsRefusedToo) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    // "/usr/share" lies below "/usr", so it is refused even though the tree never showed it.
    d.SetDlgItemText(IDC_DIRSEL_PATH, "/usr/share");
    d.ClickDlgButton(ui::IDOK);
    EXPECT_FALSE(d.IsEnded());
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CDirSelectionDlg dlg("Directory Selection", "", false, false);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  ASSERT_EQ(services.boxes.shown.size(), 1u);
  EXPECT_NE(services.boxes.shown[0].text.find("/usr"), std::string::npos);
}

// Larger than the other system's 357 by 198 pixels from the start, and the
// tree and the field grow with the window.
TEST(DirSelectionDlg, TheWindowGrowsAndTheTreeAndFieldWithIt) {
  ui::testing::ScopedServices services;
  services.modal.byTemplate[CDirSelectionDlg::IDD] = [&](ui::Dialog& d) {
    QWidget* w = d.window();
    EXPECT_GT(w->width(), 357);
    EXPECT_GT(w->height(), 198);
    // The starting size is also the minimum, so the window cannot shrink below it.
    EXPECT_EQ(w->minimumSize(), w->size());
    QWidget* tree = d.GetDlgItem(IDC_DIRSEL_TREE);
    QWidget* field = d.GetDlgItem(IDC_DIRSEL_PATH);
    const QRect treeBefore = tree->geometry(), fieldBefore = field->geometry();
    // All growth goes to the tree's size and the field's width, and the field moves down by the
    // added height. The last check keeps the tree above the field.
    w->resize(w->width() + 200, w->height() + 100);
    EXPECT_EQ(tree->width(), treeBefore.width() + 200);
    EXPECT_EQ(tree->height(), treeBefore.height() + 100);
    EXPECT_EQ(field->width(), fieldBefore.width() + 200);
    EXPECT_EQ(field->y(), fieldBefore.y() + 100);
    EXPECT_LT(tree->geometry().bottom(), field->y());
    d.ClickDlgButton(ui::IDCANCEL);
  };
  CDirSelectionDlg dlg("Directory Selection", "", false, false);
  // Only the layout matters here, so the end code is ignored.
  dlg.DoModal();
}

}  // namespace
}  // namespace app
