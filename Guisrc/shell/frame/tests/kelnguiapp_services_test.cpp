// The application's services through the started application object: the
// real engine, the English language module and scripted message boxes.
#include <gtest/gtest.h>
#include <kelnapi/kelnapi.h>

#include <cstring>

#include <app/callbacks/enginecallbacks.h>
#include <app/dialogs/dialogids.h>
#include <app/dialogs/genericdlg.h>
#include <shell/frame/tests/appstart_fixture.h>

namespace shell {

namespace fs = std::filesystem;

namespace {

// Keeps the application object so TearDown can end a started instance; tests that need no session
// build their own object and never call start.
class AppServices : public shell::test::AppStart {
 protected:
  // Starts through InitInstance and only then checks that the engine API reports itself
  // initialized; on a failed start the assertion message prints the texts the scripted message
  // boxes showed.
  void start() {
    keln_ = std::make_unique<shell::CKelnGuiApp>(services());
    ASSERT_TRUE(keln_->InitInstance()) << ::testing::PrintToString(shownTexts());
    ASSERT_TRUE(keln_->GetApi()->mf_IsInitialized());
  }
  void TearDown() override {
    // ExitInstance runs only when start made the object, so tests that never started leave nothing
    // to end.
    if (keln_)
      keln_->ExitInstance();
  }
  shell::CKelnGuiApp& keln() { return *keln_; }

  std::unique_ptr<shell::CKelnGuiApp> keln_;
};

TEST_F(AppServices, TypeNamesComeFromTheLoadedModule) {
  start();
  std::string name;
  // Types 100 and 300 are unknown to the loaded module yet still succeed, giving the name Unknown
  // Type; type 0 gives Empty.
  const std::pair<int32_t, const char*> projects[] = {
      {100, "Unknown Type"}, {300, "Unknown Type"}, {60, "Mixed Mode CD"}, {0, "Empty"}};
  for (const auto& [type, expected] : projects) {
    EXPECT_TRUE(keln().GetProjectTypeName(name, type));
    EXPECT_EQ(name, expected) << type;
  }

  char buffer[64];
  // The same track type 25 reads Audio under project type 7 and Video under project type 6, so the
  // project type must be set first.
  keln().SetProjectType(7);
  EXPECT_TRUE(keln().GetTrackTypeName(buffer, sizeof buffer, 25));
  EXPECT_STREQ(buffer, "Audio - ISO/UDF");
  keln().SetProjectType(6);
  EXPECT_TRUE(keln().GetTrackTypeName(buffer, sizeof buffer, 25));
  EXPECT_STREQ(buffer, "Video - ISO/UDF");
  // An unknown track type fails and leaves the buffer empty.
  EXPECT_FALSE(keln().GetTrackTypeName(buffer, sizeof buffer, 999));
  EXPECT_STREQ(buffer, "");
  // A short buffer gets as much of the name as fits, terminated.
  char small[5];
  // Five bytes hold four letters and the terminator, so the text read back is Data.
  EXPECT_TRUE(keln().GetTrackTypeName(small, sizeof small, 1));
  EXPECT_STREQ(small, "Data");
}

TEST_F(AppServices, ProjectNameWithAPointIsRefusedAndThePointNamed) {
  start();
  // The message comes as the engine's own messages do: in the generic dialog.
  std::vector<std::string> shown;
  ui.modal.byTemplate[app::CGenericDlg::IDD] = [&](ui::Dialog& d) {
    shown.push_back(d.GetDlgItemText(app::IDC_GENERIC_MESSAGE));
    d.ClickDlgButton(app::IDC_GENERIC_BUTTON1);
  };
  // The name is refused only after the generic dialog was shown once and closed with its first
  // button.
  EXPECT_FALSE(keln().CheckProjectName("My.Disc"));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "The character '.' is not allowed in a KELN project name.");

  EXPECT_TRUE(keln().CheckProjectName("My Disc - 2"));
  EXPECT_EQ(shown.size(), 1u) << "a good name shows nothing";
}

TEST_F(AppServices, CreateDeviceObjectsMakesJukeboxAndTapeAndSetsDiskDefaults) {
  // Settings shipped before start: the HardDisk keys become the engine's disk defaults and
  // CommandMode its command mode, which the tape object must share.
  shipSettings(
      "[Generic]\nShowMaximized=FALSE\nWinSizeWidth=300\n"
      "[Preferences]\nCommandMode=3\n"
      "[HardDisk]\nDiskInterface=5\nSCSIBufferSize=131072\nNrOfCyclicBuffers=7\n"
      "SCSI_IDE_BusID=4\nSCSI_IDE_TargetID=6\n");
  start();
  ASSERT_TRUE(keln().CreateDeviceObjects());
  ASSERT_NE(keln().Jukebox(), nullptr);
  ASSERT_NE(keln().Tape(), nullptr);
  EXPECT_EQ(keln().Tape()->mf_GetCommandMode(), keln().GetApi()->mf_GetCommandMode());
  EXPECT_EQ(keln().GetApi()->mf_GetCommandMode(), 3);

  SCSIParams_t disk{};
  TKError_t err{};
  ASSERT_TRUE(keln().GetApi()->mf_GetDiskDefaults(&disk, &err));
  EXPECT_EQ(disk.InterfaceKind, 5);
  EXPECT_EQ(disk.SCSIBufferSize, 131072u);
  EXPECT_EQ(disk.NrOfCyclicBuffers, 7);
  EXPECT_EQ(disk.BusID, 4);
  EXPECT_EQ(disk.TargetID, 6);
}

TEST_F(AppServices, CreateDeviceObjectsNeedsASession) {
  // Without InitInstance there is no session, so device creation fails and no tape object is made.
  shell::CKelnGuiApp notStarted(services());
  EXPECT_FALSE(notStarted.CreateDeviceObjects());
  EXPECT_EQ(notStarted.Tape(), nullptr);
}

TEST_F(AppServices, WorkingDirectoryRoundTripsThroughTheEngine) {
  start();
  fs::path folder = keln::test::freshFolder("work");
  ASSERT_TRUE(keln().SetWorkingDirectory(folder.c_str()));
  std::string got;
  ASSERT_TRUE(keln().GetWorkingDirectory(got));
  // Compared with fs::equivalent, as the engine may hand back another spelling of the same folder.
  EXPECT_TRUE(fs::equivalent(got, folder)) << got;

  char buffer[4096];
  ASSERT_TRUE(keln().GetWorkingDirectoryBuf(buffer, sizeof buffer));
  EXPECT_EQ(got, buffer);
  // Too short for the folder: failure and an empty text, never a cut path
  // that reads as a folder.
  char small[4] = "xyz";
  EXPECT_FALSE(keln().GetWorkingDirectoryBuf(small, sizeof small));
  EXPECT_STREQ(small, "");
  EXPECT_FALSE(keln().GetWorkingDirectoryBuf(nullptr, 10));
}

// Without a running engine the buffer used to be reported as filled.
TEST_F(AppServices, WorkingDirectoryWithoutEngineFailsAndLeavesTheTextAlone) {
  shell::CKelnGuiApp notStarted(services());
  std::string folder = "kept";
  // On failure the string overload keeps its argument, while the buffer overload empties its
  // buffer.
  EXPECT_FALSE(notStarted.GetWorkingDirectory(folder));
  EXPECT_EQ(folder, "kept");
  char buffer[16] = "stale";
  EXPECT_FALSE(notStarted.GetWorkingDirectoryBuf(buffer, sizeof buffer));
  EXPECT_STREQ(buffer, "");
}

TEST_F(AppServices, InterruptRequestAnswersThePreviousValueAndReachesTheEngineCallback) {
  start();
  // The application's flag is the one the engine's interrupt callback reads.
  ASSERT_EQ(app::EngineCallbacks::Current(), &keln().Callbacks());
  SUserFunc table = app::EngineCallbacks::UserFunc();
  // The setter answers the previous value: false from the initial state, true when clearing a set
  // flag, then false again.
  EXPECT_FALSE(keln().SetInterruptRequest(true));
  EXPECT_TRUE(keln().IsInterruptRequested());
  // The engine's callback table reads the same flag, as 1 when set and 0 when cleared.
  EXPECT_EQ(table.GetUserInterrupt(nullptr), 1);
  EXPECT_TRUE(keln().SetInterruptRequest(false));
  EXPECT_FALSE(keln().SetInterruptRequest(false));
  EXPECT_EQ(table.GetUserInterrupt(nullptr), 0);
}

TEST_F(AppServices, StateStartsAsDocumentedAndFollowsItsSetters) {
  shell::CKelnGuiApp keln(services());
  // A never-started object: no API, media class 1 (CD), device kind 15 and no external image.
  EXPECT_EQ(keln.GetApi(), nullptr);
  EXPECT_FALSE(keln.IsProjectOpen());
  EXPECT_EQ(keln.GetMediaClass(), 1);
  EXPECT_TRUE(keln.IsCDMedia());
  EXPECT_EQ(keln.GetSelectedDeviceKind(), 15);
  EXPECT_EQ(keln.GetExtImagePath(), "");
  EXPECT_EQ(keln.GetExtImageType(), 0);
  EXPECT_FALSE(keln.IsWindowsNT4());

  using MediaTest = bool (shell::CKelnGuiApp::*)() const;
  const MediaTest tests[] = {&shell::CKelnGuiApp::IsCDMedia, &shell::CKelnGuiApp::IsDVDMedia,
                             &shell::CKelnGuiApp::IsHDDVDMedia, &shell::CKelnGuiApp::IsBDMedia};
  // Classes 1 to 4 pair with CD, DVD, HD DVD and BD in that order; for each class exactly one of
  // the four predicates is true.
  for (int32_t media = 1; media <= 4; ++media) {
    keln.SetMediaClass(media);
    for (int32_t t = 0; t < 4; ++t)
      EXPECT_EQ((keln.*tests[t])(), t + 1 == media) << media << " " << t;
  }

  // An entry whose first field is 3 answers as last used yet the setter refuses it; an entry with
  // first field 2 is stored and then replaces the starting {2, 255, 0, 0} as the one that matches.
  tagKelnDeviceInfo_t otherKind{3, 9, 9, 9}, start2{2, 255, 0, 0}, next2{2, 1, 3, 0};
  EXPECT_TRUE(keln.IsLastUsedDevice(&otherKind));
  EXPECT_TRUE(keln.IsLastUsedDevice(&start2));
  EXPECT_FALSE(keln.SetLastUsedDevice(&otherKind));
  EXPECT_TRUE(keln.SetLastUsedDevice(&next2));
  EXPECT_FALSE(keln.IsLastUsedDevice(&start2));
  EXPECT_TRUE(keln.IsLastUsedDevice(&next2));

  int32_t mode = 2, out = 0;
  // Append mode goes in and out through pointers; mode 2 set is mode 2 read back.
  EXPECT_TRUE(keln.SetAppendMode(&mode));
  EXPECT_TRUE(keln.GetAppendMode(&out));
  EXPECT_EQ(out, 2);
}

}  // namespace

}  // namespace shell
