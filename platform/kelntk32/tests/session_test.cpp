// Working folder, generator and disk defaults, parameter records, engine log.
#include "enginetest.h"

#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

using keln::test::field;
using keln::test::LineSink;
using keln::test::readFile;
using keln::test::StartedEngine;

using WorkingFolder = StartedEngine;
using Parameters = StartedEngine;
using EngineLog = keln::test::EngineInFolder;

TEST_F(WorkingFolder, RoundTripsAnAbsoluteFolder) {
  auto dir = keln::test::freshFolder("work");
  ASSERT_NE(tk_setworkingdir(1, &err, dir.c_str()), 0) << err.ErrorText;
  // The engine reports back exactly the string it was given for an absolute folder.
  EXPECT_EQ(workingDir(), dir.string());
  // A trailing separator is not kept.
  ASSERT_NE(tk_setworkingdir(1, &err, (dir.string() + "/").c_str()), 0);
  EXPECT_EQ(workingDir(), dir.string());
}

// The relative name is resolved against the engine's working folder set just before, and ".." is
// collapsed rather than kept as dir/sub/.. in the stored path.
TEST_F(WorkingFolder, ARelativeFolderIsTakenFromTheCurrentWorkingFolder) {
  auto dir = keln::test::freshFolder("rel");
  std::filesystem::create_directory(dir / "sub");
  ASSERT_NE(tk_setworkingdir(1, &err, dir.c_str()), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, "sub"), 0) << err.ErrorText;
  EXPECT_EQ(workingDir(), (dir / "sub").string());
  ASSERT_NE(tk_setworkingdir(1, &err, ".."), 0);
  EXPECT_EQ(workingDir(), dir.string());
}

TEST_F(WorkingFolder, RefusesWhatIsNotAFolderAndKeepsTheOldOne) {
  auto dir = keln::test::freshFolder("keep");
  ASSERT_NE(tk_setworkingdir(1, &err, dir.c_str()), 0);
  keln::test::writeFile(dir / "file", "x");
  struct Case {
    const char* path;
    uint32_t code;
  };
  std::string missing = (dir / "missing").string();
  std::string file = (dir / "file").string();
  // A path naming a regular file gets the same code as one naming nothing, while empty and null
  // paths are argument errors; after each failure the earlier folder must still be reported.
  for (const Case& c :
       {Case{missing.c_str(), TK_ERR_FOLDER_NOT_FOUND}, Case{file.c_str(), TK_ERR_FOLDER_NOT_FOUND},
        Case{"", TK_ERR_INVALID_ARGUMENT}, Case{nullptr, TK_ERR_INVALID_ARGUMENT}}) {
    // SCOPED_TRACE would be given a null char pointer in the last case, so a placeholder stands in
    // its place.
    SCOPED_TRACE(c.path ? c.path : "null");
    EXPECT_EQ(tk_setworkingdir(1, &err, c.path), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    EXPECT_EQ(workingDir(), dir.string());
  }
}

TEST_F(WorkingFolder, GetNeverWritesPastTheCallersBuffer) {
  auto dir = keln::test::freshFolder("bounds");
  ASSERT_NE(tk_setworkingdir(1, &err, dir.c_str()), 0);
  // The size counts the terminating NUL, e.g. a 13-character path needs 14 bytes.
  const int needed = static_cast<int>(dir.string().size()) + 1;
  struct Case {
    int size;
    bool ok;
  };
  // The cases cover no room, one byte, one short of the NUL, an exact fit and spare room; only the
  // last two may succeed.
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{needed - 1, false}, Case{needed, true},
                        Case{needed + 10, true}}) {
    SCOPED_TRACE(c.size);
    // Eight '#' bytes past the declared size let the check after the call catch any write beyond
    // c.size.
    std::vector<char> buf(static_cast<std::size_t>(c.size) + 8, '#');
    int result = tk_getworkingdir(1, &err, buf.data(), c.size);
    EXPECT_EQ(result != 0, c.ok);
    if (c.ok) {
      EXPECT_EQ(std::string(buf.data()), dir.string());
    } else {
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_BUFFER_TOO_SMALL);
      EXPECT_EQ(buf[0], '#');  // untouched on failure
    }
    // In every case, success or not, the byte just past the size the engine was told must stay
    // untouched.
    EXPECT_EQ(buf[static_cast<std::size_t>(c.size)], '#');
  }
}

TEST_F(Parameters, GeneratorValuesRoundTripAndKeepOnlyTheLow16BitsOfTheDirectoryCount) {
  GenParams_t gen{};
  ASSERT_NE(tk_getgenparms(1, &err, &gen), 0);
  std::strcpy(gen.PublisherIdf, "PUBLISHER");
  // 0x12345 needs 17 bits; only the low 16 bits, 0x2345, are expected back.
  gen.MaxNrDirsInVolume = 0x12345;
  gen.AddRockRidgeInfo = 0;
  ASSERT_NE(tk_setgenparms(1, &err, &gen), 0);
  GenParams_t back{};
  ASSERT_NE(tk_getgenparms(1, &err, &back), 0);
  EXPECT_STREQ(back.PublisherIdf, "PUBLISHER");
  EXPECT_EQ(field(back.MaxNrDirsInVolume), 0x2345u);
  EXPECT_EQ(field(back.AddRockRidgeInfo), 0u);

  GenParamsEx_t ex{};
  ASSERT_NE(tk_getgenparms_ex(1, &err, &ex), 0);
  EXPECT_STREQ(ex.Base.PublisherIdf, "PUBLISHER");
  // The extended record truncates the same way: 0xFFFFFFFF comes back as 0xFFFF through the plain
  // getter.
  ex.Base.MaxNrDirsInVolume = 0xFFFFFFFF;
  ASSERT_NE(tk_setgenparms_ex(1, &err, &ex), 0);
  ASSERT_NE(tk_getgenparms(1, &err, &back), 0);
  EXPECT_EQ(field(back.MaxNrDirsInVolume), 0xFFFFu);
}

TEST_F(Parameters, TheGeneratorStartsFromTheDefaults) {
  GenParams_t defaults{};
  ASSERT_NE(tk_getgendefaults(1, &err, &defaults), 0);
  std::strcpy(defaults.ApplicationIdf, "FROM DEFAULTS");
  defaults.MaxNrDirsInVolume = 0x10001;
  // Setting defaults leaves the current generator values alone until tk_initgen copies them in.
  ASSERT_NE(tk_setgendefaults(1, &err, &defaults), 0);
  GenParams_t current{};
  ASSERT_NE(tk_getgenparms(1, &err, &current), 0);
  EXPECT_STRNE(current.ApplicationIdf, "FROM DEFAULTS");  // not yet
  ASSERT_NE(tk_initgen(1, &err, 0), 0);
  ASSERT_NE(tk_getgenparms(1, &err, &current), 0);
  EXPECT_STREQ(current.ApplicationIdf, "FROM DEFAULTS");
  // 0x10001 truncated to its low 16 bits gives 1, so the defaults pass through the same limit.
  EXPECT_EQ(field(current.MaxNrDirsInVolume), 1u);
  // tk_exitgen ends the generator session opened by tk_initgen above.
  EXPECT_NE(tk_exitgen(1, &err), 0);
}

TEST_F(Parameters, NullRecordsAreRefused) {
  EXPECT_EQ(tk_getgenparms(1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  EXPECT_EQ(tk_setdiskdefaults(1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  // A zero-initialised record has null Interface and MediumChanger pointers, so there is nowhere
  // for the defaults to go and the call is refused.
  RecParamsEx_t unwired{};
  EXPECT_EQ(tk_getcdrdefaults_ex(1, &err, &unwired), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

TEST_F(Parameters, DiskDefaultsRoundTrip) {
  SCSIParams_t disk{};
  ASSERT_NE(tk_getdiskdefaults(1, &err, &disk), 0);
  disk.TargetID = 7;
  std::strcpy(disk.AspiDLLName, "libsomething.so");
  ASSERT_NE(tk_setdiskdefaults(1, &err, &disk), 0);
  SCSIParams_t back{};
  ASSERT_NE(tk_getdiskdefaults(1, &err, &back), 0);
  EXPECT_EQ(field(back.TargetID), 7);
  EXPECT_STREQ(back.AspiDLLName, "libsomething.so");
}

// A plain TEST, not a fixture: allocating and freeing records works without a started engine.
TEST(ParameterRecords, AllocatedRecordsAreZeroedAndWiredToTheirOwnBlocks) {
  RecParamsEx_t* a = nullptr;
  RecParamsEx_t* b = nullptr;
  ASSERT_NE(tk_allocate_recparams_ex(&a), 0);
  ASSERT_NE(tk_allocate_recparams_ex(&b), 0);
  ASSERT_NE(field(a->Interface), nullptr);
  ASSERT_NE(field(a->MediumChanger), nullptr);
  // Two allocations must not share blocks, or writing through one record would change the other.
  EXPECT_NE(field(a->Interface), field(b->Interface));
  EXPECT_NE(field(a->MediumChanger), field(b->MediumChanger));
  EXPECT_EQ(field(a->WriteCDRSpeed), 0);
  EXPECT_EQ(field(a->Interface->BusID), 0);
  EXPECT_EQ(field(a->MediumChanger->FirstSlotNumber), 0);
  // The blocks are writable memory of the record's own.
  a->Interface->TargetID = 9;
  a->MediumChanger->NrOfSlotsInitialized = 3;
  EXPECT_EQ(field(b->Interface->TargetID), 0);
  tk_free_recparams_ex(a);
  tk_free_recparams_ex(b);
  // Freeing null must be accepted so callers can free unconditionally.
  tk_free_recparams_ex(nullptr);  // ignored

  TKTapeParams_t* t = nullptr;
  ASSERT_NE(tk_allocate_tapeparams(&t), 0);
  ASSERT_NE(field(t->Interface), nullptr);
  EXPECT_EQ(field(t->CDMode1TrackSectorSize), 0);
  tk_free_tapeparams(t);
  // A null out-pointer is refused rather than written through.
  EXPECT_EQ(tk_allocate_recparams_ex(nullptr), 0);
}

TEST_F(Parameters, RecorderDefaultsFillTheBlocksTheRecordPointsTo) {
  RecParamsEx_t* rec = nullptr;
  ASSERT_NE(tk_allocate_recparams_ex(&rec), 0);
  // The block pointers are saved before the call to show that the getter fills the existing blocks
  // in place instead of rewiring the record.
  SCSIParams_t* iface = rec->Interface;
  MediumChangerParams_t* changer = rec->MediumChanger;
  ASSERT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0) << err.ErrorText;
  EXPECT_EQ(field(rec->Interface), iface);
  EXPECT_EQ(field(rec->MediumChanger), changer);
  // The defaults name the world's first writer, at 0:1.
  EXPECT_EQ(field(iface->BusID), 0);
  EXPECT_EQ(field(iface->TargetID), 1);
  EXPECT_EQ(field(rec->NrOfCopies), 1);

  iface->TargetID = 2;
  changer->DriveNrInMediumChanger = 4;
  rec->WriteCDRSpeed = 24;
  // Setting copies the contents of the pointed-to blocks, so a separately allocated record later
  // reads the new target, drive number and speed.
  ASSERT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0);
  RecParamsEx_t* other = nullptr;
  ASSERT_NE(tk_allocate_recparams_ex(&other), 0);
  ASSERT_NE(tk_getcdrdefaults_ex(1, &err, other), 0);
  EXPECT_EQ(field(other->Interface->TargetID), 2);
  EXPECT_EQ(field(other->MediumChanger->DriveNrInMediumChanger), 4);
  EXPECT_EQ(field(other->WriteCDRSpeed), 24);
  tk_free_recparams_ex(rec);
  tk_free_recparams_ex(other);
}

TEST_F(Parameters, TapeDefaultsNameTheTapeUnitAndRoundTrip) {
  TKTapeParams_t* tape = nullptr;
  ASSERT_NE(tk_allocate_tapeparams(&tape), 0);
  ASSERT_NE(tk_gettapedefaults(1, &err, tape), 0) << err.ErrorText;
  // The tape defaults sit at 1:4, apart from the recorder default at 0:1.
  EXPECT_EQ(field(tape->Interface->BusID), 1);
  EXPECT_EQ(field(tape->Interface->TargetID), 4);
  std::strcpy(tape->CustomerName, "Customer");
  ASSERT_NE(tk_settapedefaults(1, &err, tape), 0);
  TKTapeParams_t* back = nullptr;
  ASSERT_NE(tk_allocate_tapeparams(&back), 0);
  ASSERT_NE(tk_gettapedefaults(1, &err, back), 0);
  EXPECT_STREQ(back->CustomerName, "Customer");
  tk_free_tapeparams(tape);
  tk_free_tapeparams(back);
}

TEST_F(EngineLog, ALogFileInTheWorkingFolderReceivesTheEngineLines) {
  const auto& dir = dir_;
  int active = -1;
  ASSERT_NE(tk_getloginfo(1, &err, &active), 0);
  // No log is active right after the engine starts.
  EXPECT_EQ(active, 0);
  // A bare name is placed in the working folder, here dir_.
  ASSERT_NE(tk_startlogging(1, &err, "session", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_getloginfo(1, &err, &active), 0);
  EXPECT_EQ(active, 1);
  // Even a batch holding only a comment logs its start, with the absolute path of the batch file.
  keln::test::writeFile(dir / "run.kbf", "# nothing but a comment\n");
  ASSERT_NE(tk_batch(1, &err, "run.kbf", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_stoplogging(1, &err), 0);
  ASSERT_NE(tk_getloginfo(1, &err, &active), 0);
  EXPECT_EQ(active, 0);

  // ".log" is added to a name without it.
  std::string text = readFile(dir / "session.log");
  EXPECT_NE(text.find("Engine log started"), std::string::npos) << text;
  EXPECT_NE(text.find("Batch started: " + (dir / "run.kbf").string()), std::string::npos);
  EXPECT_NE(text.find("Engine log stopped"), std::string::npos);
  // The same lines reached the WriteLine callback.
  auto lines = LineSink::instance().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Batch started: " + (dir / "run.kbf").string()),
            lines.end());
}

// A log on a disk that fills up says so: the stop fails naming the file and
// how many lines it misses, the log window is told once when the first goes
// missing, and no line is left half in the file. The disk is a 64 KiB tmpfs
// in a mount namespace of the test's own: the case runs again in a child
// made by `unshare -rm`, and is skipped where no such child can be made.
TEST_F(EngineLog, ALogOnAFullDiskSaysWhatItLost) {
  // The variable is set only in the child run, so its presence means the namespace and mount are
  // available.
  const char* inside = std::getenv("KELN_TEST_FULL_DISK");
  if (!inside) {
    // Running `true` under `unshare -rm` probes whether a user and mount namespace can be made at
    // all before relying on one.
    if (!keln::test::toolAvailable("unshare") ||
        keln::test::runTool({"unshare", "-rm", "true"}).exitCode != 0)
      GTEST_SKIP() << "no mount namespace of our own can be made here";
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    // The test binary reruns itself inside the namespace, filtered to this one case, with the
    // marker variable set.
    const keln::test::ToolResult child =
        keln::test::runTool({"unshare", "-rm", "env", "KELN_TEST_FULL_DISK=1", self.string(),
                             "--gtest_filter=EngineLog.ALogOnAFullDiskSaysWhatItLost"});
    EXPECT_EQ(child.exitCode, 0) << child.out << child.err;
    // A skip inside the child would still exit 0, so the output is checked for one as well.
    EXPECT_EQ(child.out.find("[  SKIPPED ]"), std::string::npos) << child.out;
    return;
  }
  const std::filesystem::path disk = dir_ / "disk";
  std::filesystem::create_directory(disk);
  // The 64k tmpfs is visible only inside the child's namespace and is gone when it exits.
  ASSERT_EQ(::mount("none", disk.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
  // 3000 VOLINFO commands produce far more log text than 64 KiB can hold, so writes must start
  // failing partway.
  std::string batch = "NEWVOL Filler\n";
  for (int i = 0; i < 3000; ++i)
    batch += "VOLINFO\n";
  keln::test::writeFile(dir_ / "fill.kbf", batch);
  ASSERT_NE(tk_startlogging(1, &err, (disk / "full.log").c_str(), 0), 0) << err.ErrorText;
  // Clearing after the start keeps the start line out of the sink, so only lines from the batch
  // and the stop are counted.
  LineSink::instance().clear();
  ASSERT_NE(tk_batch(1, &err, "fill.kbf", 0), 0) << err.ErrorText;
  // Stopping reports the loss as a failure even though the log does get closed.
  EXPECT_EQ(tk_stoplogging(1, &err), 0) << "a log that lost lines is not stopped as whole";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_LOG_INCOMPLETE);
  const std::string text = err.ErrorText;
  EXPECT_NE(text.find((disk / "full.log").string()), std::string::npos) << text;
  EXPECT_NE(text.find("could not be written"), std::string::npos) << text;
  // The error text is meant for the user, so it must not name an engine entry point.
  EXPECT_EQ(text.find("tk_"), std::string::npos) << text;

  const auto lines = LineSink::instance().lines();
  const auto notices = std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
    // The notice has to begin the line; a line that merely quotes it elsewhere does not count.
    return l.find("The engine log " + (disk / "full.log").string() + " could not take a line") == 0;
  });
  EXPECT_EQ(notices, 1) << "said once, where the lines are shown";
  // Every line in the file is one the engine wrote, whole.
  const std::string log = readFile(disk / "full.log");
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), '\n');
  // Any complete line in the file must be one the callback also received, or the log's own start
  // or stop line; a partially written line would match neither and fail.
  std::set<std::string> written(lines.begin(), lines.end());
  std::size_t start = 0;
  for (std::size_t end; (end = log.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = log.substr(start, end - start);
    EXPECT_TRUE(written.count(line) || line.rfind("Engine log st", 0) == 0) << line;
  }
}

// The log is the user's to read: its lines name what failed in words, never
// the engine's entry points, and the end of a folder's listing is no failure.
TEST_F(EngineLog, ItsLinesSpeakTheUsersWords) {
  ASSERT_NE(tk_startlogging(1, &err, "words", 0), 0) << err.ErrorText;
  // A volume with a data track and a folder gives the file listing below something to walk.
  const TKHandle v = tk_newvol(1, &err, "Words", 0, 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_newdir(1, &err, v, "A"), 0) << err.ErrorText;
  FileInfo_t info{};
  // The loop body is empty: stepping to the end leaves TK_ERR_NO_MORE_FILES in err, which must not
  // appear in the log as a failure.
  for (int more = tk_getfirstfile(1, &err, v, &info); more;
       more = tk_getnextfile(1, &err, v, &info))
    ;
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_MORE_FILES);
  // Track 42 was never made, so this failure must be logged with the words "Selecting the track:
  // ".
  EXPECT_EQ(tk_seltrk(1, &err, v, 42, 0), 0);
  CurVolumeInfo_t volume{};
  // v + 1000 is a handle never issued, whose refusal is logged with its number.
  EXPECT_EQ(tk_getvolinfo(1, &err, v + 1000, &volume), 0);
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  ASSERT_NE(tk_stoplogging(1, &err), 0) << err.ErrorText;
  const std::string log = readFile(dir_ / "words.log");
  EXPECT_EQ(log.find("tk_"), std::string::npos) << log;
  EXPECT_EQ(log.find("no more entries"), std::string::npos) << log;
  EXPECT_NE(log.find("Selecting the track: "), std::string::npos) << log;
  EXPECT_NE(
      log.find("Reading the volume: the handle " + std::to_string(v + 1000) + " given was refused"),
      std::string::npos)
      << log;
}

TEST_F(EngineLog, StartingTwiceOrStoppingWhenOffFailsWithItsOwnCode) {
  const auto& dir = dir_;
  EXPECT_EQ(tk_stoplogging(1, &err), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_LOG_INACTIVE);
  // A name already ending in ".LOG" in upper case gets no second extension added.
  ASSERT_NE(tk_startlogging(1, &err, (dir / "a.LOG").c_str(), 0), 0);
  // The failed second start must not create its file either.
  EXPECT_EQ(tk_startlogging(1, &err, "b.log", 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_LOG_ACTIVE);
  EXPECT_TRUE(std::filesystem::exists(dir / "a.LOG"));
  EXPECT_FALSE(std::filesystem::exists(dir / "b.log"));
}

// Guards against a hang under the engine lock: opening a named pipe for
// writing waits for a reader, and every other engine call would wait too.
// A pipe is no file to log into, whatever the caller agreed to.
TEST_F(EngineLog, ANamedPipeWithoutAReaderIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo((dir_ / "piped.log").c_str(), 0600), 0);
  // Without TK_WRITE_REPLACE the pipe counts as an existing file; with it, it is refused as not a
  // plain file instead of blocking on open.
  EXPECT_EQ(tk_startlogging(1, &err, "piped.log", 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS);
  EXPECT_EQ(tk_startlogging(1, &err, "piped.log", TK_WRITE_REPLACE), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_PLAIN_FILE);
  int active = -1;
  ASSERT_NE(tk_getloginfo(1, &err, &active), 0);
  // Neither refusal leaves a log running.
  EXPECT_EQ(active, 0);
}

// A log never goes on the end of a file the user has: that file stays as it
// was unless the caller agreed, and then the log replaces it; a link there
// is never followed.
TEST_F(EngineLog, AFileOfTheLogsNameIsReplacedOnlyWithTheCallersWord) {
  // The symlink case points at this file, whose content is checked at the end to show the link was
  // not followed.
  const std::filesystem::path outside = keln::test::freshFolder("logoutside") / "victim";
  keln::test::writeFile(outside, "outside");
  struct Case {
    const char* name;
    const char* before;  // null: a link to `outside` stands there
    int flags;
    uint32_t code;  // 0: started
  };
  const Case cases[] = {
      {"the user's file", "the user's notes\n", 0, TK_ERR_FILE_EXISTS},
      {"the user's file, agreed", "the user's notes\n", TK_WRITE_REPLACE, 0},
      {"a link, agreed", nullptr, TK_WRITE_REPLACE, TK_ERR_NOT_PLAIN_FILE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh folder, so nothing from an earlier case stands at run.log.
    const std::filesystem::path log = keln::test::freshFolder("logs") / "run.log";
    if (c.before) {
      keln::test::writeFile(log, c.before);
    } else {
      std::filesystem::create_symlink(outside, log);
    }
    const int started = tk_startlogging(1, &err, log.c_str(), c.flags);
    // Success is expected exactly when the case's code is 0.
    EXPECT_EQ(started != 0, c.code == 0) << err.ErrorText;
    if (!started) {
      EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
      if (c.before) {
        EXPECT_EQ(readFile(log), c.before);
      }
      continue;
    }
    ASSERT_NE(tk_stoplogging(1, &err), 0);
    const std::string text = readFile(log);
    EXPECT_NE(text.find("Engine log started: " + log.string()), std::string::npos) << text;
    // With the caller's agreement the old content is gone, not kept ahead of the new log.
    EXPECT_EQ(text.find("the user's notes"), std::string::npos);
  }
  EXPECT_EQ(readFile(outside), "outside");
}

TEST_F(EngineLog, ExitClosesTheLog) {
  const auto& dir = dir_;
  // An empty name falls back to engine.log in the working folder, as the check after the restart
  // shows.
  ASSERT_NE(tk_startlogging(1, &err, "", 0), 0);
  // Shutting the engine down closes the log; a new engine comes up with logging off while the file
  // remains on disk.
  ExitKelnToolkit();
  ASSERT_NE(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0);
  int active = -1;
  ASSERT_NE(tk_getloginfo(1, &err, &active), 0);
  EXPECT_EQ(active, 0);
  EXPECT_TRUE(std::filesystem::exists(dir / "engine.log"));
}

}  // namespace
