// The erase choice and boot image dialogs, offscreen with scripted runs.
#include <kelnapi/kelnapi.h>
#include <kelnui/testing/scriptedui.h>
#include <shell/devicecommands/createbootimgdlg.h>
#include <shell/devicecommands/devicecommandids.h>
#include <shell/devicecommands/eraseselectdlg.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(EraseSelectDlg, QuickUnlessTheTotalEraseIsPicked) {
  ui::testing::ScopedServices services;
  struct Case {
    int click;  // 0: none
    int answer;
    int choice;
  };
  // The quick erase is the default choice: only clicking the full erase button changes it, and
  // Cancel still reports quick.
  const Case cases[] = {{0, ui::IDOK, CEraseSelectDlg::kQuickErase},
                        {IDC_ERASE_FULL, ui::IDOK, CEraseSelectDlg::kFullErase},
                        {IDC_ERASE_QUICK, ui::IDOK, CEraseSelectDlg::kQuickErase},
                        {0, ui::IDCANCEL, CEraseSelectDlg::kQuickErase}};
  for (const Case& c : cases) {
    std::string title;
    bool quickChecked = false;
    // The callback reads the title and the quick button's state before any click, so quickChecked
    // records how the dialog opens.
    services.modal.any = [&](ui::Dialog& dlg) {
      title = dlg.GetWindowText();
      quickChecked = dlg.IsDlgButtonChecked(IDC_ERASE_QUICK) != 0;
      if (c.click)
        dlg.ClickDlgButton(c.click);
      // The answer button ends the modal loop, and DoModal returns that button's id.
      dlg.ClickDlgButton(c.answer);
    };
    CEraseSelectDlg dlg("Burner");
    EXPECT_EQ(dlg.DoModal(), c.answer);
    EXPECT_EQ(dlg.Choice(), c.choice) << c.click;
    EXPECT_TRUE(quickChecked);
    EXPECT_EQ(title, "Erase disc Burner");
  }
}

class CreateBootImgTest : public ::testing::Test {
 protected:
  // Both environment variables are set before the API object is created and initialized; the state
  // folder is also read back by the tests to find the mount path.
  void SetUp() override {
    const fs::path state = keln::test::freshFolder("state");
    setenv("KELN_ENGINE_STATE", state.c_str(), 1);
    fs::create_directories(state / "discs");
    // 4096 bytes of 'B' back the floppy disc; the created boot image is later compared byte for
    // byte against this content.
    std::ofstream(state / "discs" / "floppy.img", std::ios::binary) << std::string(4096, 'B');
    const fs::path world = keln::test::freshFolder("world") / "world.ini";
    std::ofstream(world) << "[engine]\ntimescale = 0\nrealdrives = 0\n\n"
                            "[device removable]\nkind = 2\nvendor = KELN\naddress = 0:5:0\n"
                            "drive = H:\ndisc = floppy\n\n[disc floppy]\ncapacity = 2\n";
    setenv("KELN_ENGINE_WORLD", world.c_str(), 1);
    api_ = std::make_unique<CKELNApi>();
    SUserFunc callbacks{};
    TKError_t err{};
    api_->mf_LoadLib();
    // ASSERT in SetUp stops the test here, printing the engine's error text.
    ASSERT_TRUE(api_->mf_Initialize(&callbacks, LANG_ENGLISH, &err)) << err.ErrorText;
    folder_ = keln::test::freshFolder("boot").string();
  }
  // The API is destroyed before the world variable is removed.
  void TearDown() override {
    api_.reset();
    unsetenv("KELN_ENGINE_WORLD");
  }

  // Declared before api_, so it is destroyed after api_, as members are destroyed in reverse
  // order.
  ui::testing::ScopedServices services_;
  std::unique_ptr<CKELNApi> api_;
  std::string folder_;
};

TEST_F(CreateBootImgTest, CreatesTheImageFromTheRemovableDrive) {
  std::string drive, shownPath;
  // Reads the drive combo and path edit as first shown, then presses OK at once.
  services_.modal.any = [&](ui::Dialog& dlg) {
    drive = dlg.GetDlgItemText(IDC_BOOTIMG_DRIVES);
    shownPath = dlg.GetDlgItemText(IDC_BOOTIMG_PATH);
    dlg.ClickDlgButton(ui::IDOK);
  };
  // The engine's own list: its removable drive with the mount folder it reports.
  CCreateBootImgDlg dlg(api_.get());
  // The folder is set before DoModal; the dialog proposes folder_ + "/bootimg.kbt" as the path.
  dlg.SetBootImageFolder(folder_);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  const std::string mount = std::string(getenv("KELN_ENGINE_STATE")) + "/mounts/removable";
  // A row shows the drive followed by its mount folder in parentheses, e.g. "H:
  // (<state>/mounts/removable)".
  EXPECT_EQ(drive, "H: (" + mount + ")");
  EXPECT_TRUE(fs::is_directory(mount));
  EXPECT_EQ(shownPath, folder_ + "/bootimg.kbt");
  EXPECT_EQ(dlg.GetBootImagePath(), folder_ + "/bootimg.kbt");
  std::ifstream made(dlg.GetBootImagePath(), std::ios::binary);
  // The image made must equal the 4096 'B' bytes of the floppy backing file.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(made), {}), std::string(4096, 'B'));
  EXPECT_TRUE(services_.boxes.shown.empty());
}

// DriveTextOfChoice turns the combo text back into what the engine is asked: a listed row maps to
// its drive, other text is trimmed with its case kept, so " h: " becomes "h:", a file path passes
// through, and blank text gives "".
TEST(CreateBootImgRules, TheEngineIsAskedForTheDriveOfTheRowShownOrTheTextAsTyped) {
  const std::vector<RemovableDrive> drives = {{"H:", "/state/mounts/removable"}, {"I:", ""}};
  struct Case {
    const char* name;
    std::string text;
    std::string asked;
  };
  const Case cases[] = {
      {"a row with its mount folder", "H: (/state/mounts/removable)", "H:"},
      {"a row without one", "I:", "I:"},
      {"a drive text typed", " h: ", "h:"},
      {"an image file typed", "/srv/boot/floppy.img", "/srv/boot/floppy.img"},
      {"nothing", "  ", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DriveTextOfChoice(c.text, drives), c.asked) << c.name;
  // A drive with an empty mount folder shows as the bare drive, without parentheses.
  EXPECT_EQ(RemovableDriveRow(drives[0]), "H: (/state/mounts/removable)");
  EXPECT_EQ(RemovableDriveRow(drives[1]), "I:");
}

// With the lister returning no drives, OK must raise one error box and leave the dialog open until
// Cancel.
TEST_F(CreateBootImgTest, WithoutADriveCreateFailsAndTheDialogStaysOpen) {
  int drives = -1;
  bool stillOpen = false;
  services_.modal.any = [&](ui::Dialog& dlg) {
    drives = dlg.Combo(IDC_BOOTIMG_DRIVES).GetCount();
    dlg.ClickDlgButton(ui::IDOK);
    // True whenever the window still exists; visibility only matters if it is non-null, and a null
    // window gives false.
    stillOpen = dlg.window() && dlg.window()->isVisible() ? true : dlg.window() != nullptr;
    dlg.ClickDlgButton(ui::IDCANCEL);
  };
  CCreateBootImgDlg dlg(api_.get(), nullptr, [] { return std::vector<RemovableDrive>{}; });
  dlg.SetBootImageFolder(folder_);
  EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
  EXPECT_EQ(drives, 0);
  EXPECT_TRUE(stillOpen);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].caption, "Boot image creation error");
  // After Cancel no path is reported and no image file exists.
  EXPECT_EQ(dlg.GetBootImagePath(), "");
  EXPECT_FALSE(fs::exists(folder_ + "/bootimg.kbt"));
}

// A failed boot image said "Make sure there is a valid disk in the selected
// drive." whatever failed: the engine's reason is said, and the advice
// only when the disk is what is missing.
TEST_F(CreateBootImgTest, AFailureSaysTheEnginesReason) {
  // The first case expects the disk advice because the drive is unknown; the second expects the
  // missing folder named and no advice.
  struct Case {
    const char* name;
    std::string drive, path;
    std::string reasonPart;
    bool diskAdvice;
  } cases[] = {
      {"no such drive", "Z:", folder_ + "/boot.kbt", "\"Z:\" is neither", true},
      {"a folder that is not there", "H:", folder_ + "/missing/boot.kbt", folder_ + "/missing",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The box list is shared across loop cases, so it is cleared before each one.
    services_.boxes.shown.clear();
    services_.modal.any = [&](ui::Dialog& dlg) {
      // Setting the combo text directly overrides the listed H: row.
      dlg.SetDlgItemText(IDC_BOOTIMG_DRIVES, c.drive);
      dlg.SetDlgItemText(IDC_BOOTIMG_PATH, c.path);
      dlg.ClickDlgButton(ui::IDOK);
      dlg.ClickDlgButton(ui::IDCANCEL);
    };
    CCreateBootImgDlg dlg(api_.get(), nullptr, [] {
      return std::vector<RemovableDrive>{{"H:", ""}};
    });
    dlg.SetBootImageFolder(folder_);
    EXPECT_EQ(dlg.DoModal(), ui::IDCANCEL);
    ASSERT_EQ(services_.boxes.shown.size(), 1u);
    const std::string& text = services_.boxes.shown[0].text;
    // rfind with position 0 is a starts-with check.
    EXPECT_EQ(text.rfind("Boot image creation was not successful.\n", 0), 0u) << text;
    EXPECT_NE(text.find(c.reasonPart), std::string::npos) << text;
    EXPECT_EQ(text.find("valid disk") != std::string::npos, c.diskAdvice) << text;
  }
}

// Browse consumes the queued file answer; the chosen path is used as given, not replaced by the
// default name.
TEST_F(CreateBootImgTest, ABrowsedPathIsKeptAsItIs) {
  const std::string chosen = folder_ + "/rescue.kbt";
  services_.files.fileAnswers.push_back({chosen});
  std::string shown;
  services_.modal.any = [&](ui::Dialog& dlg) {
    dlg.ClickDlgButton(IDC_BOOTIMG_BROWSE);
    shown = dlg.GetDlgItemText(IDC_BOOTIMG_PATH);
    dlg.ClickDlgButton(ui::IDOK);
  };
  CCreateBootImgDlg dlg(api_.get(), nullptr, [] {
    return std::vector<RemovableDrive>{{"H:", ""}};
  });
  dlg.SetBootImageFolder(folder_);
  EXPECT_EQ(dlg.DoModal(), ui::IDOK);
  ASSERT_EQ(services_.files.fileRequests.size(), 1u);
  EXPECT_EQ(services_.files.fileRequests[0].defaultExt, "kbt");
  EXPECT_EQ(services_.files.fileRequests[0].initialDir, folder_);
  EXPECT_EQ(shown, chosen);
  EXPECT_EQ(dlg.GetBootImagePath(), chosen);
  EXPECT_TRUE(fs::exists(chosen));

  // Cancel leaves nothing created.
  services_.modal.any = [](ui::Dialog& dlg) { dlg.ClickDlgButton(ui::IDCANCEL); };
  // RunCreateBootImage returns an empty path when the dialog is cancelled.
  EXPECT_EQ(RunCreateBootImage(api_.get(), folder_), "");
}

}  // namespace
}  // namespace shell
