// The settings folder, the first-start copy of the shipped settings file
// and the default folders.
#include <app/common/product.h>
#include <app/startup/appsettings.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include <app/testing/startup_fixture.h>

namespace app {

namespace fs = std::filesystem;

TEST_F(StartupFixture, FirstStartCopiesTheShippedFileAndMakesEveryDefaultFolder) {
  // The shipped file names folders that exist; a first start makes its own.
  fs::path elsewhere = keln::test::freshFolder("elsewhere");
  shipSettings("[Generic]\nWorkingDirectory=" + elsewhere.string() +
               "\nTempDirectory=" + elsewhere.string() +
               "\nTempWaveDirectory=" + elsewhere.string() + "\nWinSizeWidth=640\n");
  AppSettings settings;
  settings.load(program, folders());

  // The copy lands in a product-named folder under the application-data folder and keeps the
  // shipped file name.
  const fs::path file = appData / "KELN Studio 8.01" / "KELN.INI";
  EXPECT_EQ(settings.location().file, file);
  EXPECT_FALSE(settings.location().existed);
  EXPECT_TRUE(settings.location().copied);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  // The copy is readable and writable by its owner only: the mode bits masked with 0777 must be
  // exactly 0600.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const SGuiSettings& r = settings.record();
  EXPECT_EQ(r.WinSizeWidth, 640) << "the copied file is the one read";
  const fs::path projects = documents / "KELN Projects";
  // Although the shipped keys name an existing folder, all three are replaced: projects in
  // documents, temp inside projects, audio in music.
  EXPECT_EQ(fs::path(r.WorkingDirectory), projects);
  EXPECT_EQ(fs::path(r.TempDirectory), projects / "KELN Temp");
  EXPECT_EQ(fs::path(r.TempWaveDirectory), music / "KELN Audio");
  // The encoder's output folder follows the audio folder.
  EXPECT_EQ(fs::path(r.EncoderPresets.AudioEncOutputDir), music / "KELN Audio");
  for (const char* f : {r.WorkingDirectory, r.TempDirectory, r.TempWaveDirectory})
    EXPECT_TRUE(fs::is_directory(f)) << f;
  // The folders made at start are written back to the file, not only held in the record.
  EXPECT_NE(readText(file).find("WorkingDirectory=" + projects.string()), std::string::npos)
      << "start-up saves what it made";
}

// Here the user's file exists; only its missing TempDirectory is replaced.
TEST_F(StartupFixture, LaterStartMakesOnlyTheFolderThatVanished) {
  fs::path own = keln::test::freshFolder("own-projects");
  fs::path wave = keln::test::freshFolder("own-wave");
  writeUserSettings("[Generic]\nWorkingDirectory=" + own.string() + "\nTempDirectory=" +
                    (own / "gone").string() + "\nTempWaveDirectory=" + wave.string() + "\n");
  AppSettings settings;
  settings.load(program, folders());

  EXPECT_TRUE(settings.location().existed);
  EXPECT_FALSE(settings.location().copied);
  const SGuiSettings& r = settings.record();
  EXPECT_EQ(fs::path(r.WorkingDirectory), own);
  // The vanished temp folder is not recreated at its old path; it becomes the default name under
  // the user's own working folder.
  EXPECT_EQ(fs::path(r.TempDirectory), own / "KELN Temp");
  EXPECT_TRUE(fs::is_directory(r.TempDirectory));
  EXPECT_EQ(fs::path(r.TempWaveDirectory), wave);
  // Neither default root is created when the user's folders are present.
  EXPECT_FALSE(fs::exists(documents / "KELN Projects"));
  EXPECT_FALSE(fs::exists(music / "KELN Audio"));
}

// With no music folder, the audio folder falls back under the projects folder in documents.
TEST_F(StartupFixture, WithoutMusicFolderAudioGoesIntoTheProjectsFolder) {
  noMusic = true;
  AppSettings settings;
  settings.load(program, folders());
  const fs::path audio = documents / "KELN Projects" / "KELN Audio";
  EXPECT_EQ(fs::path(settings.record().TempWaveDirectory), audio);
  EXPECT_TRUE(fs::is_directory(audio));
}

// With no shipped file, nothing is copied and the record keeps its built-in defaults (width 0,
// maximized), yet the start-up save still creates the user file.
TEST_F(StartupFixture, MissingShippedFileLeavesTheDefaults) {
  AppSettings settings;  // the program folder holds no KELN.INI
  settings.load(program, folders());
  EXPECT_FALSE(settings.location().copied);
  EXPECT_EQ(settings.record().WinSizeWidth, 0);
  EXPECT_TRUE(settings.record().ShowMaximized);
  EXPECT_TRUE(fs::exists(settings.location().file)) << "the start-up save writes the defaults";
}

// Without an application-data folder the settings live for the session only: no file path, save
// fails, and nothing falls back to the root, the working directory or the program folder.
TEST_F(StartupFixture, WithoutApplicationDataFolderNothingIsWrittenAnywhere) {
  noAppData = true;
  shipSettings("[Generic]\nWinSizeWidth=640\n");
  const fs::path cwd = fs::current_path();
  AppSettings settings;
  settings.load(program, folders());
  EXPECT_FALSE(settings.persistent());
  EXPECT_TRUE(settings.location().file.empty());
  EXPECT_FALSE(settings.save());
  EXPECT_FALSE(fs::exists("/KELN.INI"));
  EXPECT_FALSE(fs::exists(cwd / "KELN.INI"));
  EXPECT_EQ(listing(program), std::vector<std::string>{"KELN.INI"});
  // The shipped file is not read when there is nowhere to copy it.
  EXPECT_EQ(settings.record().WinSizeWidth, 0) << "built-in defaults";
}

// Each pass writes the user file afresh and loads a new AppSettings, once with the existing image
// and once with a path that does not exist.
TEST_F(StartupFixture, BootImageIsForgottenOnlyWhenItVanished) {
  fs::path image = keln::test::freshFolder("boot") / "boot.img";
  std::ofstream(image) << "x";
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing image" : "vanished image");
    writeUserSettings("[Generic]\nBootImagePath=" +
                      (exists ? image.string() : (image.string() + ".gone")) + "\n");
    AppSettings settings;
    settings.load(program, folders());
    EXPECT_EQ(std::string(settings.record().BootImagePath), exists ? image.string() : "");
  }
}

// Reads the real shipped settings file with injected folder lookups and checks the values it is
// meant to give.
TEST(ShippedSettings, TheProgramsOwnFileReadsAsPlanned) {
  fs::path program = keln::test::freshFolder("program");
  fs::copy_file(KELN_DEFAULT_INI, program / "KELN.INI");
  fs::path appData = keln::test::freshFolder("appdata");
  // Each lookup ignores its bool argument and returns a folder under the one scratch folder.
  SystemFolders folders{[&](bool) { return std::optional(appData); },
                        [&](bool) { return std::optional(appData / "docs"); },
                        [&](bool) { return std::optional(appData / "music"); }};
  fs::create_directories(appData / "docs");
  fs::create_directories(appData / "music");
  AppSettings settings;
  settings.load(program, folders);
  EXPECT_TRUE(settings.location().copied);
  EXPECT_EQ(settings.record().LanguageCode, 0);
  EXPECT_FALSE(settings.record().ShowMaximized);
  // Only a lower bound is checked, not an exact width.
  EXPECT_GT(settings.record().WinSizeWidth, 430);
  // The welcome window is for a first start; the record's own default
  // leaves it off for a settings file without the key.
  EXPECT_TRUE(settings.record().ShowWelcomeDlg);
}

TEST_F(StartupFixture, SettingsFileThatCannotBeReadIsNeitherReplacedNorOverwritten) {
  // A file this user may not read (left by another account, say) is still
  // the user's settings: the shipped copy must not take its place, and the
  // start-up save must not write defaults over it.
  if (keln::test::runningAsRoot())
    GTEST_SKIP() << "root reads every file, so an unreadable file cannot be made";
  shipSettings("[Generic]\nWinSizeWidth=640\n");
  writeUserSettings("[Generic]\nWinSizeWidth=800\n");
  const fs::path file = appData / SettingsFolderName() / kSettingsFileName;
  // No permissions at all make the user's file unreadable for a non-root user.
  fs::permissions(file, fs::perms::none);

  AppSettings settings;
  settings.load(program, folders());
  // Permissions are restored before the checks so that readText can open the file.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);

  EXPECT_TRUE(settings.location().existed);
  EXPECT_FALSE(settings.location().copied);
  // The content is exactly what was written, so neither the copy nor the start-up save touched it.
  EXPECT_EQ(readText(file), "[Generic]\nWinSizeWidth=800\n");
  EXPECT_FALSE(settings.save()) << "a file that could not be read is never saved over";
  EXPECT_EQ(readText(file), "[Generic]\nWinSizeWidth=800\n");
}

// A settings file that cannot be written is said once a session, naming the
// file and why, whichever writer of it met the failure first: the record's
// save, or another through the profile (the window layout, the DDP writer's
// interface kind).
TEST_F(StartupFixture, ASettingsFileThatCannotBeWrittenIsToldOnce) {
  // The same failure is met once through AppSettings::save and once through a direct profile save.
  struct Case {
    const char* name;
    bool throughProfile;
  } cases[] = {{"the record's save", false}, {"another writer of the file", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings settings;
    settings.load(program, folders());
    ASSERT_TRUE(settings.persistent());
    EXPECT_EQ(settings.TakeWriteFailure(), "") << "the start wrote the file";
    // The hook fails the write with errno ENOSPC, as a full disk would.
    settings.profile().setBeforeRenameHook([] {
      errno = ENOSPC;
      return false;
    });
    if (c.throughProfile)
      EXPECT_FALSE(settings.profile().save());
    else
      EXPECT_FALSE(settings.save());
    const std::string why = settings.TakeWriteFailure();
    // rfind with position 0 returns 0 only when the message starts with the settings file's path.
    EXPECT_EQ(why.rfind(settings.location().file.string(), 0), 0u) << why;
    // A second failing save in the same session leaves no new message to take.
    EXPECT_FALSE(settings.save());
    EXPECT_EQ(settings.TakeWriteFailure(), "") << "told once a session";
  }
}

}  // namespace app
