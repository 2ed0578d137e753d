// Starting and stopping the engine, and what every call does before the
// start.
#include "enginetest.h"

#include <kelnaw32/atomicfile.h>
#include <kelnaw32/leftovernote.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>

namespace {

using keln::test::field;
using keln::test::LineSink;
using keln::test::ScopedEnv;
using keln::test::StartedEngine;
using keln::test::writeFile;

TEST(EngineLifecycle, CallsBeforeTheStartFailWithNotInitialized) {
  char buf[64] = "untouched";
  GenParams_t gen{};
  TKDevicePre_t* chain = nullptr;
  _TKVDirVolumeInfo_t* volumes = nullptr;
  int active = 0;
  struct Case {
    const char* name;
    std::function<int(TKError_t*)> call;
  };
  const Case cases[] = {
      {"tk_setworkingdir", [](TKError_t* e) { return tk_setworkingdir(1, e, "/tmp"); }},
      {"tk_getworkingdir", [&](TKError_t* e) { return tk_getworkingdir(1, e, buf, sizeof buf); }},
      {"tk_getgenparms", [&](TKError_t* e) { return tk_getgenparms(1, e, &gen); }},
      {"tk_scancdr", [&](TKError_t* e) { return tk_scancdr(1, e, &chain); }},
      {"tk_vdir", [&](TKError_t* e) { return tk_vdir(1, e, &volumes); }},
      {"tk_getloginfo", [&](TKError_t* e) { return tk_getloginfo(1, e, &active); }},
      {"tk_startlogging", [](TKError_t* e) { return tk_startlogging(1, e, "x.log", 0); }},
      {"tk_stoplogging", [](TKError_t* e) { return tk_stoplogging(1, e); }},
      {"ParseCommand", [](TKError_t* e) { return ParseCommand("COPYCD", 1, e, nullptr); }},
      {"tk_batch", [](TKError_t* e) { return tk_batch(1, e, "a.kbf", 0); }},
      {"tk_writecd_vol", [](TKError_t* e) { return tk_writecd_vol(1, e, 0, "A", 16, 1, 0, 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKError_t err{};
    EXPECT_EQ(c.call(&err), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_INITIALIZED);
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find("the engine is not started"), std::string::npos) << text;
    EXPECT_EQ(text.find("tk_"), std::string::npos) << "names go to the engine log: " << text;
  }
  EXPECT_STREQ(buf, "untouched");
}

TEST(EngineLifecycle, StartsStopsAndStartsAgain) {
  SUserFunc callbacks = LineSink::callbacks();
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  char buf[4096];
  EXPECT_NE(tk_getworkingdir(1, &err, buf, sizeof buf), 0);
  ExitKelnToolkit();
  EXPECT_EQ(tk_getworkingdir(1, &err, buf, sizeof buf), 0);
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  EXPECT_NE(tk_getworkingdir(1, &err, buf, sizeof buf), 0);
  ExitKelnToolkit();
}

TEST(EngineLifecycle, ExitIsIdempotentAndHarmlessBeforeAStart) {
  ExitKelnToolkit();
  SUserFunc callbacks{};
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_GERMAN, 0x4000000, &err), 0);
  ExitKelnToolkit();
  ExitKelnToolkit();
  EXPECT_EQ(tk_initgen(1, &err, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_INITIALIZED);
}

TEST(EngineLifecycle, StartWithoutCallbacksWorks) {
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  EXPECT_NE(tk_initgen(1, &err, 0), 0);
  ExitKelnToolkit();
}

TEST_F(StartedEngine, ASecondStartIsRefusedAndLeavesTheFirstRunning) {
  SUserFunc callbacks{};
  TKError_t second{};
  EXPECT_EQ(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &second), 0);
  EXPECT_EQ(field(second.ErrorCode), TK_ERR_ALREADY_STARTED);
  EXPECT_NE(tk_initgen(1, &err, 0), 0);
}

TEST_F(StartedEngine, StartWritesItsLinesThroughTheCallbacks) {
  std::vector<std::string> lines = LineSink::instance().lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0].front(), '~');  // the temporary line comes first
  EXPECT_EQ(lines[1], "KELN toolkit engine 3.56.44");
  EXPECT_EQ(lines[2], "Simulated world: built-in, 6 devices");
}

TEST(EngineVersion, AnswersForTheBuiltInVersion) {
  struct Case {
    int major, minor, build, expected;
  };
  for (const Case& c : {Case{3, 56, 44, 1}, Case{3, 56, 43, 0}, Case{3, 57, 44, 0},
                        Case{4, 56, 44, 0}, Case{0, 0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.major << "." << c.minor << "." << c.build);
    EXPECT_EQ(CheckToolkitVersion(c.major, c.minor, c.build), c.expected);
  }
}

TEST(EngineVersion, AWorldFileCanStateAnotherVersionSoAMismatchShows) {
  auto dir = keln::test::freshFolder("version");
  writeFile(dir / "world.ini", "[engine]\nversion = 3.50.1\n");
  ScopedEnv world("KELN_ENGINE_WORLD", (dir / "world.ini").string());
  EXPECT_EQ(CheckToolkitVersion(3, 56, 44), 0);
  EXPECT_EQ(CheckToolkitVersion(3, 50, 1), 1);
}

TEST(EngineVersion, AMalformedWorldFileAnswersForTheBuiltInVersionAndFailsTheStart) {
  auto dir = keln::test::freshFolder("badworld");
  writeFile(dir / "world.ini", "[engine]\nversion = three\n");
  ScopedEnv world("KELN_ENGINE_WORLD", (dir / "world.ini").string());
  EXPECT_EQ(CheckToolkitVersion(3, 56, 44), 1);
  TKError_t err{};
  EXPECT_EQ(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0);
  EXPECT_EQ(field(err.ErrorClass), TK_CLASS_WORLD);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_WORLD_FILE);
  EXPECT_NE(std::string(err.ErrorText).find("line 2"), std::string::npos) << err.ErrorText;
}

TEST(EngineState, TheStateFolderIsMadeWhereTheEnvironmentSays) {
  auto dir = keln::test::freshFolder("state") / "deeper";
  ScopedEnv state("KELN_ENGINE_STATE", dir.string());
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  char buf[4096];
  ASSERT_NE(tk_getworkingdir(1, &err, buf, sizeof buf), 0);
  ExitKelnToolkit();
  EXPECT_TRUE(std::filesystem::is_directory(dir / "discs"));
  EXPECT_EQ(std::string(buf), (dir / "volumes").string());
}

// A program killed mid-write leaves its jobs' staging folders, its volumes'
// lock files and its part files; the next start removes the staging folders
// no job holds, the lock files no process holds, and the part files its
// notes lead to (an audio file saved beside the user's music, a DDP set's
// folder in the making). Nothing is removed for its name alone: the user's
// own files that look like part files, and parts no note names, stay; and a
// job that holds its staging folder keeps it, whatever its process number
// says to this start (another instance, another PID namespace).
TEST(EngineState, AStartRemovesWhatAKilledProgramLeftBehind) {
  const auto music = keln::test::freshFolder("music");
  const auto sets = keln::test::freshFolder("sets");
  const pid_t child = ::fork();
  if (child == 0) {
    keln::AtomicFile save;
    // A child cannot fail the test; the parent finds out by what is left.
    if (!save.open(music / "song.wav") || !save.write("half a song"))
      ::_exit(1);
    keln::LeftoverNote noted;
    const auto part = sets / (".ddp-part-" + std::to_string(::getpid()) + "-1234abcd");
    if (!noted.note(part, keln::LeftoverNote::Kind::Folder))
      ::_exit(1);
    std::filesystem::create_directory(part);
    keln::test::writeFile(part / "IMAGE.DAT", "half an image");
    // Killed: no destructor runs.
    ::_exit(0);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the killed save never began";
  const auto namesIn = [](const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
      names.push_back(e.path().filename().string());
    return names;
  };
  ASSERT_EQ(namesIn(music).size(), 1u) << "the killed save left its part";
  ASSERT_EQ(namesIn(sets).size(), 1u) << "the killed DDP write left its folder";
  keln::test::writeFile(sets / (".ddp-part-" + std::to_string(child) + "-unnoted"), "not ours");
  const std::string gone = std::to_string(child);
  auto dir = keln::test::freshFolder("state");
  ScopedEnv state("KELN_ENGINE_STATE", dir.string());
  const auto volumes = dir / "volumes";
  const auto elsewhere = keln::test::freshFolder("images");
  const auto jobs = dir / "jobs";
  std::filesystem::create_directories(volumes);
  std::filesystem::create_directories(jobs / ("dvdwriter." + gone + ".1"));
  // A job that runs: as far away as another PID namespace, or here.
  const auto held = {jobs / "dvdwriter.999999.1", jobs / ("dvdwriter." + gone + ".2")};
  std::vector<int> locks;
  for (const auto& folder : held) {
    std::filesystem::create_directories(folder);
    locks.push_back(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    ASSERT_EQ(::flock(locks.back(), LOCK_EX), 0);
  }
  const std::vector<std::string> stay = {".keln-" + gone + "-0-1234abcd.part",
                                         ".photo.jpg." + gone + ".part"};
  for (const auto& folder : {volumes, elsewhere}) {
    for (const std::string& name : stay)
      keln::test::writeFile(folder / name, "the user's, or unnoted");
  }
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  ASSERT_NE(tk_setworkingdir(1, &err, elsewhere.c_str()), 0) << err.ErrorText;
  ExitKelnToolkit();
  for (const auto& folder : {volumes, elsewhere}) {
    SCOPED_TRACE(folder.string());
    for (const std::string& name : stay)
      EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(jobs / ("dvdwriter." + gone + ".1")));
  for (const auto& folder : held)
    EXPECT_TRUE(std::filesystem::exists(folder)) << folder;
  for (int fd : locks)
    ::close(fd);
  EXPECT_TRUE(namesIn(music).empty());
  EXPECT_EQ(namesIn(sets), std::vector<std::string>{".ddp-part-" + gone + "-unnoted"})
      << "only what a note names is removed";
}

// A lock file beside the volumes is the engine's only by what it holds: the
// engine's own text naming the volume the lock is for, or, from engines
// before that text, nothing at all beside that very volume. Every start
// once removed any ".NAME.lock" no process held: the user's
// ".release-notes.txt.lock" and another program's ".index.lock" with them.
TEST(EngineState, TheStartRemovesOnlyTheEnginesOwnLocksThatNoProcessHolds) {
  namespace fs = std::filesystem;
  const fs::path dir = keln::test::freshFolder("state");
  ScopedEnv state("KELN_ENGINE_STATE", dir.string());
  const fs::path volumes = dir / "volumes";
  TKError_t err{};
  // What the engine writes into the lock of a volume it opens.
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  const TKHandle v = tk_newvol(1, &err, "Old", 0, 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  const std::string engineText = keln::test::readFile(volumes / ".Old.VOL.lock");
  EXPECT_EQ(engineText, "KELN volume lock 1\nvolume=Old.VOL\n");
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  EXPECT_FALSE(fs::exists(volumes / ".Old.VOL.lock")) << "closing takes the lock away";
  ExitKelnToolkit();

  writeFile(volumes / "notes.txt", "the user's notes");
  const std::string mine = "KELN volume lock 1\nvolume=Mine.VOL\n";
  struct Case {
    const char* name;
    std::string text;
    bool goes;
  } cases[] = {
      {".Mine.VOL.lock", mine, true},    // a killed engine's
      {".Old.VOL.lock", "", true},       // an older engine's, beside its volume
      {".Gone.VOL.lock", "", false},     // empty, and no volume of its name
      {".notes.txt.lock", "", false},    // beside a file that is no volume
      {".Other.VOL.lock", mine, false},  // the text of another volume's lock
      {".release-notes.txt.lock", "1.2: fixes\n", false},
      {".index.lock", "DIRC\x00\x00\x00\x02", false},
      {".Held.VOL.lock", "KELN volume lock 1\nvolume=Held.VOL\n", false},  // held below
  };
  for (const Case& c : cases)
    writeFile(volumes / c.name, c.text);
  const int held = ::open((volumes / ".Held.VOL.lock").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(held, LOCK_SH), 0);
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  ExitKelnToolkit();
  ::close(held);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fs::exists(volumes / c.name), !c.goes);
    if (!c.goes) {
      EXPECT_EQ(keln::test::readFile(volumes / c.name), c.text);
    }
  }
}

TEST(EngineState, WithoutTheVariableTheStateLivesUnderXdgDataHome) {
  unsetenv("KELN_ENGINE_STATE");
  auto data = keln::test::freshFolder("xdg");
  ScopedEnv xdg("XDG_DATA_HOME", data.string());
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  ExitKelnToolkit();
  setenv("KELN_ENGINE_STATE", (keln::test::sandboxRoot() / "engine-state").c_str(), 1);
  EXPECT_TRUE(std::filesystem::is_directory(data / "keln" / "engine" / "volumes"));
}

}  // namespace

namespace {

std::atomic<int> g_reentered{0};

// Guards against calling back while the engine holds its lock: a callback
// that calls the engine would then wait for itself.
TEST(EngineCallbacks, ACallbackMayCallTheEngineAgain) {
  SUserFunc callbacks{};
  callbacks.WriteLine = [](void*, const char*) {
    TKError_t inner{};
    char buf[4096];
    if (tk_getworkingdir(1, &inner, buf, sizeof buf))
      ++g_reentered;
  };
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  int afterStart = g_reentered.load();
  EXPECT_GE(afterStart, 2);
  auto dir = keln::test::freshFolder("reenter");
  writeFile(dir / "run.kbf", "# only a comment\n");
  ASSERT_NE(tk_batch(1, &err, (dir / "run.kbf").c_str(), 0), 0) << err.ErrorText;
  EXPECT_GT(g_reentered.load(), afterStart);
  ExitKelnToolkit();
}

}  // namespace

namespace {

TEST(EngineStartChecks, RefusesAnUnknownLanguageAndAStateFolderThatCannotBeMade) {
  TKError_t err{};
  EXPECT_EQ(InitKelnToolkitEx(nullptr, static_cast<ELanguageType>(7), 0x4000000, &err), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);

  auto dir = keln::test::freshFolder("statefile");
  keln::test::writeFile(dir / "plain", "not a folder");
  keln::test::ScopedEnv state("KELN_ENGINE_STATE", (dir / "plain").string());
  EXPECT_EQ(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_STATE_FOLDER);
  // Nothing started: a later call still finds the engine stopped.
  EXPECT_EQ(tk_initgen(1, &err, 0), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_NOT_INITIALIZED);
}

}  // namespace
