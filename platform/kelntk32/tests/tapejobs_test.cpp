// The tape unit's jobs: a project written to tape by each file strategy,
// verified, read back into a folder that then holds the DDP set the project
// makes; two-layer DVDs on a tape a layer; a full tape keeping its complete
// files; hostile names on a tape restoring nothing outside the folder; stops.
#include "ddptest.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

namespace {

namespace fs = std::filesystem;
using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;

// The stop comes when the job has asked this many times (-1: never).
std::atomic<int> g_stopAfter{-1};
std::atomic<int> g_asked{0};

int32_t interruptWhenDue(void*) {
  // With g_stopAfter at -1 the test short-circuits and g_asked is never bumped. With 0, the first
  // ask makes g_asked 1 > 0 and stops the job. With 30, asks 1 to 30 answer 0 and the 31st returns
  // 1.
  return g_stopAfter >= 0 && ++g_asked > g_stopAfter ? 1 : 0;
}

// Fixture for tape tests: opens the tape unit with chosen settings, locates the tape files it
// writes, and gives each restore its own folder.
class TapeJobs : public keln::test::DdpJobs {
 protected:
  // Opens the tape unit at 1:`target` after `adjust` had the defaults.
  void openTape(uint8_t target, const std::function<void(TKTapeParams_t&)>& adjust = {}) {
    // Order matters: the defaults are fetched first, so `adjust` changes only the fields it names.
    // The settings are set before tk_inittape, so the unit opens with them.
    TKTapeParams_t* p = nullptr;
    ASSERT_NE(tk_allocate_tapeparams(&p), 0);
    ASSERT_NE(tk_gettapedefaults(1, &err, p), 0) << err.ErrorText;
    // The bus and target are set before `adjust` runs, so a case may still override them.
    p->Interface->BusID = keln::test::kTapeBus;
    p->Interface->TargetID = target;
    if (adjust)
      adjust(*p);
    ASSERT_NE(tk_settapedefaults(1, &err, p), 0) << err.ErrorText;
    tk_free_tapeparams(p);
    ASSERT_NE(tk_inittape(1, &err, 0), 0) << err.ErrorText;
  }
  fs::path tapes(const char* unit = "tape") const {
    // Tape files live under $KELN_ENGINE_STATE/tapes/<unit>; tapeCount and the tape-file cases
    // read them there.
    return fs::path(std::getenv("KELN_ENGINE_STATE")) / "tapes" / unit;
  }
  fs::path restored(const std::string& name) const {
    // Each case restores into work()/restored-<name>, so no case finds files left by another.
    const fs::path folder = work() / ("restored-" + name);
    fs::create_directories(folder);
    return folder;
  }
};

TEST_F(TapeJobs, EachFileStrategyWritesATapeThatRestoresAsTheProjectsSet) {
  buildAlbum("Album", {300, 151, 200});
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "folder", 0), 0) << err.ErrorText;
  // The reference set is the one written straight to a folder; every tape round trip must give
  // back these disc lines.
  const std::vector<std::string> expected = discLines(readSet(out("folder")));
  struct Case {
    uint32_t strategy;
    int tapes;
    const char* image;
  };
  // Cases are {strategy, tapes, file}. Strategies 4 and 3 must give one tape with IMAGE.DAT, 2 one
  // tape with TRACK02.DAT, and 1 three tapes with TRACK03.DAT.
  const Case cases[] = {
      {4, 1, "IMAGE.DAT"}, {3, 1, "IMAGE.DAT"}, {2, 1, "TRACK02.DAT"}, {1, 3, "TRACK03.DAT"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strategy);
    // The unit is reopened for each case so FileOptionForCD, verify-after-write and IDENT.TXT take
    // effect for that write.
    openTape(keln::test::kTapeTarget, [&](TKTapeParams_t& p) {
      p.FileOptionForCD = c.strategy;
      p.VerifyAfterWrite = 1;
      p.WriteIdentTxtOnTape = 1;
      std::strcpy(p.CustomerName, "ACME Records");
    });
    ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
    EXPECT_EQ(keln::test::tapeCount(tapes()), c.tapes);
    // The batch word VERIFYTP checks the tape just written before it is read back.
    ASSERT_NE(ParseCommand("VERIFYTP", 1, &err, nullptr), 0) << err.ErrorText;
    const fs::path folder = restored(std::to_string(c.strategy));
    ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
    ASSERT_NE(tk_exittape(1, &err), 0);
    EXPECT_TRUE(fs::exists(folder / c.image));
    EXPECT_NE(readFile(folder / "IDENT.TXT").find("Customer: ACME Records"), std::string::npos);
    uint32_t flags = 1;
    // flags goes in as 1; its value after the call is not checked here.
    ASSERT_NE(tk_getddpinfo(1, &err, &flags, folder.c_str(), ""), 0) << err.ErrorText;
    ASSERT_NE(tk_verifyfilecrc(1, &err, 1, folder.c_str(), ""), 0) << err.ErrorText;
    EXPECT_EQ(discLines(readSet(folder)), expected);
  }
  // Strategy 4's restored image must match the directly written one byte for byte, not just by its
  // disc lines.
  EXPECT_EQ(bytesOf(restored("4") / "IMAGE.DAT"), bytesOf(out("folder") / "IMAGE.DAT"));
}

TEST_F(TapeJobs, EachLayerOfADvdTakesATapeAndComesBackInItsFolder) {
  buildDvd("Movie", true);
  openTape(keln::test::kTapeTarget);
  ASSERT_NE(tk_writetape_vol(1, &err, "Movie"), 0) << err.ErrorText;
  // A two-layer DVD takes one tape per layer, so two tape files.
  EXPECT_EQ(keln::test::tapeCount(tapes()), 2);
  const fs::path folder = restored("dvd");
  ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
  // Each layer comes back in its own SIDEALAYER folder under the restore folder.
  EXPECT_TRUE(fs::exists(folder / "SIDEALAYER0" / "IMAGE.DAT"));
  EXPECT_TRUE(fs::exists(folder / "SIDEALAYER1" / "IMAGE.DAT"));
  uint32_t flags = 0;
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, folder.c_str(), ""), 0) << err.ErrorText;
  EXPECT_EQ(flags, 0x11000u);
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, folder.c_str(), ""), 0) << err.ErrorText;
}

TEST_F(TapeJobs, ADiscGoesToTapeDirectlyOrThroughAFolder) {
  buildAlbum("Album", {120, 80, 60});
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Album", 16, h, 0, 0), 0) << err.ErrorText;
  const std::vector<std::string> disc = discLines(readDisc("cdr"));
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  const fs::path temporary = work() / "temporary";
  fs::create_directories(temporary);
  // direct=1 passes an empty folder name; direct=0 routes the disc through `temporary`.
  for (int direct : {0, 1}) {
    SCOPED_TRACE(direct);
    ASSERT_NE(tk_cdtotape(1, &err, direct, direct ? "" : temporary.c_str(), 0, h), 0)
        << err.ErrorText;
    // Checked in both rounds: in the direct round the folder was never used, and in the other it
    // must be emptied after the job.
    EXPECT_TRUE(fs::is_empty(temporary)) << "the folder the disc went through is gone";
    const fs::path folder = restored(std::to_string(direct));
    ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
    EXPECT_EQ(discLines(readSet(folder)), disc);
  }
  // A staging folder that does not exist is refused before anything is written.
  EXPECT_EQ(tk_cdtotape(1, &err, 0, (work() / "nowhere").c_str(), 0, h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FOLDER_NOT_FOUND) << err.ErrorText;
}

TEST_F(TapeJobs, AnOpenVolumeAndATrackListGoToTapeAsTheVolumesSet) {
  buildAlbum("Album", {120, 80, 60});
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Album", 16, h, 0, 0), 0) << err.ErrorText;
  // The expected set is written from the same volume, so all three sources below must match it.
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "volume", 0), 0) << err.ErrorText;
  const std::vector<std::string> expected = discLines(readSet(out("volume")));
  TKCDDescr_t* descr = nullptr;
  ASSERT_NE(tk_readcd(1, &err, "copy.tlf", "copy", TK_WM_DAO, 0, &descr, h, 0), 0) << err.ErrorText;
  // tk_readcd was given "copy.tlf" and "copy", and the test expects the track list at
  // work()/copy/copy.tlf.
  const std::string list = (work() / "copy" / "copy.tlf").string();
  const TKHandle v = tk_openvol(1, &err, "Album", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  struct Case {
    const char* name;
    std::function<int()> write;
  };
  // Three sources: the open volume's handle, the descriptor filled by tk_readcd, and the
  // track-list file.
  const Case cases[] = {
      {"handle", [&] { return tk_writetape_handle(1, &err, v); }},
      {"descr", [&] { return tk_writetape_descr(1, &err, descr); }},
      {"tracklist", [&] { return tk_writetape_ext(1, &err, list.c_str(), 12); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.write(), 0) << err.ErrorText;
    const fs::path folder = restored(c.name);
    ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
    ASSERT_NE(tk_verifyfilecrc(1, &err, 1, folder.c_str(), ""), 0) << err.ErrorText;
    EXPECT_EQ(discLines(readSet(folder)), expected);
  }
  ASSERT_NE(tk_closevol(1, &err, v), 0);
  // Only checked after the volume is closed; handle 0 is refused as TK_ERR_BAD_HANDLE.
  EXPECT_EQ(tk_writetape_handle(1, &err, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_HANDLE) << err.ErrorText;
}

TEST_F(TapeJobs, AFullTapeFailsAndStaysReadableUpToItsLastCompleteFile) {
  buildAlbum("Album", {300, 151, 200});
  // kSmallTapeTarget is the small-tape unit, where this three-track album does not fit.
  openTape(keln::test::kSmallTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  EXPECT_EQ(tk_writetape_vol(1, &err, "Album"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_FULL) << err.ErrorText;
  // The error must say which tape ran out ("tape 1").
  EXPECT_NE(std::string(err.ErrorText).find("tape 1"), std::string::npos) << err.ErrorText;
  const fs::path folder = restored("full");
  ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
  // The files written before the image are read back whole; PQDESCR must be 6 × 64 = 384 bytes.
  EXPECT_EQ(readFile(folder / "PQDESCR").size(), 6u * 64) << "the files before the image";
  EXPECT_FALSE(fs::exists(folder / "IMAGE.DAT")) << "no part of the file that did not fit";
}

// A restore that fails on the way (here on a disk that takes no file past
// 64 KiB, as a full disk takes no more) leaves no file of the set: the
// small files a tape holds before the image once stayed without it, a set
// that looks whole to what reads it. Where the disk takes the set, it comes
// back whole.
TEST_F(TapeJobs, ARestoreThatFailsOnTheWayLeavesNoFileOfTheSet) {
  buildAlbum("Album", {300, 151, 200});
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  const fs::path folder = restored("full-disk");
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  // SIGXFSZ is ignored, so writing past the limit makes the write fail instead of killing the test
  // process.
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  // 64 << 10 = 65536 bytes. Only the soft limit is lowered; the hard limit stays, so it can be
  // raised back.
  small.rlim_cur = 64 << 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const int restoredSet = tk_readtape(1, &err, folder.c_str());
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Limit and handler are restored before any EXPECT, so the rest of the test and later tests
  // write normally.
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(restoredSet, 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_IO) << err.ErrorText;
  EXPECT_NE(std::string(err.ErrorText).find("IMAGE.DAT"), std::string::npos) << err.ErrorText;
  EXPECT_TRUE(fs::is_empty(folder)) << "no file of the set without its image";

  // A second restore into the same folder works only because the failed one left it empty.
  ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
  for (const char* file : {"DDPID", "DDPMS", "PQDESCR", "IMAGE.DAT"})
    EXPECT_TRUE(fs::is_regular_file(folder / file)) << file;
  // The image is larger than 64 KiB, so the first restore failed because of the limit.
  EXPECT_GT(fs::file_size(folder / "IMAGE.DAT"), uint64_t{64} << 10);
}

TEST_F(TapeJobs, AHostileNameOnATapeRestoresNothingOutsideItsFolder) {
  buildAlbum("Album", {60, 60, 60});
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  // The unmodified tape file; each case damages a fresh copy of it.
  const std::string pristine = readFile(tapes() / "tape01.dat");
  struct Case {
    const char* name;
    std::function<void(std::string&)> damage;
    uint32_t code;
  };
  // Overwrites the bytes after the four-byte "HDR1"/"EOF1" prefix with `field`. Both labels of
  // PQDESCR get the same text, so they still agree with each other. The ASSERT returns only from
  // the lambda.
  auto rename = [](std::string& tape, const std::string& field) {
    for (const char* label : {"HDR1PQDESCR", "EOF1PQDESCR"}) {
      const std::size_t at = tape.find(label);
      ASSERT_NE(at, std::string::npos);
      tape.replace(at + 4, field.size(), field);
    }
  };
  // The first three names are 17 bytes, the same length as "PQDESCR" plus its padding. The
  // "folder" text is 20 bytes, three more than that, ending in "../".
  const Case cases[] = {
      {"parent", [&](std::string& t) { rename(t, "../../escape     "); }, TK_ERR_TAPE_NAME},
      {"absolute", [&](std::string& t) { rename(t, "/etc/escape      "); }, TK_ERR_TAPE_NAME},
      {"dot dot", [&](std::string& t) { rename(t, "..               "); }, TK_ERR_TAPE_NAME},
      {"folder", [&](std::string& t) { rename(t, "PQDESCR          ../"); }, TK_ERR_TAPE_NAME},
      {"count", [&](std::string& t) { t.replace(t.find("EOF1PQDESCR") + 54, 6, "000009"); },
       TK_ERR_TAPE_FORMAT},
      {"cut", [&](std::string& t) { t.resize(t.size() / 2 + 3); }, TK_ERR_TAPE_FORMAT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string tape = pristine;
    c.damage(tape);
    writeFile(tapes() / "tape01.dat", tape);
    // The restore target is one level below the case folder, so a file escaping one level up would
    // show beside "inside".
    const fs::path folder = restored(c.name) / "inside";
    fs::create_directories(folder);
    EXPECT_EQ(tk_readtape(1, &err, folder.c_str()), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
    EXPECT_TRUE(fs::is_empty(folder)) << "nothing is restored from a refused tape";
    // The case folder must hold only "inside".
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.parent_path()), fs::directory_iterator()),
              1);
  }
  // A link in the folder is neither followed nor replaced: nothing is
  // restored.
  writeFile(tapes() / "tape01.dat", pristine);
  const fs::path outside = work() / "outside.txt";
  writeFile(outside, "untouched");
  const fs::path folder = restored("links");
  // DDPID is a name the tape restores; a link put there must make the whole restore fail.
  fs::create_symlink(outside, folder / "DDPID");
  EXPECT_EQ(tk_readtape(1, &err, folder.c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_PLAIN_FILE) << err.ErrorText;
  EXPECT_EQ(readFile(outside), "untouched");
  EXPECT_TRUE(fs::is_symlink(folder / "DDPID"));
  // Nothing but the link appears in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// Every file of a folder, by its place in it, with its bytes.
std::map<std::string, std::string> filesIn(const fs::path& folder) {
  // Keys are paths relative to `folder`; only regular files are taken, so an empty folder adds no
  // key.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).string()] = readFile(e.path());
  return files;
}

std::vector<TKTapeFile_t> listTape(TKError_t& err) {
  // First call passes a null buffer and 0 to learn the count; the second fills a vector of that
  // size.
  int count = 0;
  EXPECT_NE(tk_tapefiles(1, &err, nullptr, 0, &count), 0) << err.ErrorText;
  std::vector<TKTapeFile_t> files(static_cast<std::size_t>(count));
  EXPECT_NE(tk_tapefiles(1, &err, files.data(), count, &count), 0) << err.ErrorText;
  return files;
}

// A restore into a folder that holds another set: without the caller's word
// nothing of it is touched; with it, the files of the names the tape gives
// are replaced and the folder holds the tape's set.
TEST_F(TapeJobs, ARestoreKeepsTheUsersFilesUnlessTheCallerAgreed) {
  buildAlbum("Album", {60, 60, 60});
  buildAlbum("Other", {30, 20});
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "album", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Other", out().c_str(), "other", 0), 0) << err.ErrorText;
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  const fs::path folder = out("other");
  writeFile(folder / "notes.txt", "the user's own file");
  // Snapshot taken after notes.txt is added, so every refused restore must leave the folder equal
  // to it.
  const std::map<std::string, std::string> before = filesIn(folder);

  std::vector<TKTapeFile_t> files = listTape(err);
  ASSERT_FALSE(files.empty());
  std::map<std::string, uint64_t> sizes;
  for (const TKTapeFile_t& f : files) {
    // Paths as the tape lists them; each file of this one-tape album must say tape 1.
    sizes[f.Path] = f.Bytes;
    EXPECT_EQ(f.Tape, 1);
  }
  // sizes[name] inserts 0 for a name the tape did not list, so a missing file fails unless its
  // bytes are empty.
  for (const auto& [name, bytes] : filesIn(out("album")))
    EXPECT_EQ(sizes[name], bytes.size()) << name << " is listed with its size";

  // tk_readtape replaces nothing: the first clash it reports is PQDESCR.
  EXPECT_EQ(tk_readtape(1, &err, folder.c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS);
  EXPECT_NE(std::string(err.ErrorText).find("PQDESCR"), std::string::npos) << err.ErrorText;
  EXPECT_EQ(filesIn(folder), before) << "nothing is written";
  // Restoring the list as listed, with Replace still unset, is refused the same way.
  EXPECT_EQ(tk_restoretape(1, &err, folder.c_str(), files.data(), static_cast<int>(files.size())),
            0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS);
  EXPECT_EQ(filesIn(folder), before);

  // A list that leaves a file of the tapes out: the tapes changed.
  std::vector<TKTapeFile_t> fewer(files.begin(), files.end() - 1);
  // Every listed file agrees to replacement, yet the short list is refused as a format error
  // before anything is written.
  for (TKTapeFile_t& f : fewer)
    f.Replace = 1;
  EXPECT_EQ(tk_restoretape(1, &err, folder.c_str(), fewer.data(), static_cast<int>(fewer.size())),
            0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_FORMAT) << err.ErrorText;
  EXPECT_EQ(filesIn(folder), before);

  // Only with the full list and Replace set on every entry does the restore go through.
  for (TKTapeFile_t& f : files)
    f.Replace = 1;
  ASSERT_NE(tk_restoretape(1, &err, folder.c_str(), files.data(), static_cast<int>(files.size())),
            0)
      << err.ErrorText;
  // Restored is set on each entry the call wrote.
  for (const TKTapeFile_t& f : files)
    EXPECT_EQ(f.Restored, 1) << f.Path;
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, folder.c_str(), ""), 0) << err.ErrorText;
  // notes.txt is not on the tape, so Replace never reaches it.
  EXPECT_EQ(readFile(folder / "notes.txt"), "the user's own file") << "not the tape's to replace";
  EXPECT_EQ(bytesOf(folder / "IMAGE.DAT"), bytesOf(out("album") / "IMAGE.DAT"));
}

// What takes a name while the restore runs keeps it: the restore ends there,
// and the files read before it do not land without it (a set is restored
// whole or not at all); the records say that none was written.
std::function<void()> g_whileRestoring;

// One-shot hook: the first interrupt poll runs it, then clears it. It always answers 0, so the job
// is never stopped.
int32_t runWhileRestoring(void*) {
  if (g_whileRestoring) {
    g_whileRestoring();
    g_whileRestoring = nullptr;
  }
  return 0;
}

TEST_F(TapeJobs, ANameTakenWhileTheRestoreRunsStaysAndTheRecordsSayWhatWasWritten) {
  buildAlbum("Album", {60, 60, 60});
  // The toolkit is restarted to install the callbacks; the working folder must then be set again
  // before the volume is found.
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.GetUserInterrupt = runWhileRestoring;
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  std::vector<TKTapeFile_t> files = listTape(err);
  ASSERT_GE(files.size(), 3u);
  const fs::path folder = restored("meanwhile");
  const std::string last = files.back().Path;
  // Takes the name of the last listed file, which the restore has not yet reached when it first
  // polls.
  g_whileRestoring = [&] { writeFile(folder / last, "came meanwhile"); };
  EXPECT_EQ(tk_restoretape(1, &err, folder.c_str(), files.data(), static_cast<int>(files.size())),
            0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS) << err.ErrorText;
  EXPECT_EQ(readFile(folder / last), "came meanwhile");
  for (const TKTapeFile_t& file : files)
    EXPECT_EQ(file.Restored, 0) << file.Path;
  // Only the file written meanwhile stays.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
      << "no other file, and no temporary file, stays";
}

// A layer folder made for the restore and then swapped for a link (to a
// folder holding a file of the set's name) keeps the restore's files: they
// land in the folder that was made, never where the link leads.
std::function<bool()> g_untilDone;

// Runs the hook at every poll until it returns true, then drops it, so the swap happens exactly
// once.
int32_t runUntilDone(void*) {
  if (g_untilDone && g_untilDone())
    g_untilDone = nullptr;
  return 0;
}

TEST_F(TapeJobs, ALinkSwappedInForALayerFolderMovesNoFile) {
  buildDvd("Movie", true);
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.GetUserInterrupt = runUntilDone;
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
  openTape(keln::test::kTapeTarget);
  ASSERT_NE(tk_writetape_vol(1, &err, "Movie"), 0) << err.ErrorText;
  const fs::path folder = restored("swapped");
  const fs::path elsewhere = restored("elsewhere");
  writeFile(elsewhere / "IMAGE.DAT", "not the tape's");
  const fs::path layer = folder / "SIDEALAYER1";
  // Once the restore has made the layer folder, before its files come.
  g_untilDone = [&] {
    std::error_code ec;
    // symlink_status does not follow links, so the hook waits until the restore has made
    // SIDEALAYER1 as a real folder.
    if (!fs::is_directory(fs::symlink_status(layer, ec)))
      return false;
    // The made folder is kept under "moved", and a link to `elsewhere` takes its name.
    fs::rename(layer, folder / "moved");
    fs::create_directory_symlink(elsewhere, layer);
    return true;
  };
  ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
  // A cleared hook shows the swap took place, so the checks below test it.
  EXPECT_FALSE(g_untilDone) << "the folder was swapped";
  // Cleared in case the swap never happened, so no later poll runs it.
  g_untilDone = nullptr;
  EXPECT_EQ(readFile(elsewhere / "IMAGE.DAT"), "not the tape's");
  EXPECT_EQ(std::distance(fs::directory_iterator(elsewhere), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(folder / "moved" / "IMAGE.DAT"));
  EXPECT_TRUE(fs::exists(folder / "SIDEALAYER0" / "IMAGE.DAT"));
}

TEST_F(TapeJobs, AStoppedJobLeavesTheTapeReadableAndNoPartialFile) {
  buildAlbum("Album", {300, 151, 200});
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.GetUserInterrupt = interruptWhenDue;
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  const fs::path folder = restored("stopped");
  // Reset before arming: g_stopAfter 0 stops the restore at its first ask.
  g_asked = 0;
  g_stopAfter = 0;
  EXPECT_EQ(tk_readtape(1, &err, folder.c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
  EXPECT_TRUE(fs::is_empty(folder)) << "no partial file under a file's name";
  // Stopped inside the image, after the files before it.
  g_asked = 0;
  // The first 30 asks go on and the 31st stops the write. The test expects that point to fall
  // inside the image.
  g_stopAfter = 30;
  EXPECT_EQ(tk_writetape_vol(1, &err, "Album"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
  // Disarmed before reading back, so the restore runs to the end.
  g_stopAfter = -1;
  ASSERT_NE(tk_readtape(1, &err, folder.c_str()), 0) << err.ErrorText;
  EXPECT_EQ(readFile(folder / "PQDESCR").size(), 6u * 64) << "the files before the stop";
  EXPECT_FALSE(fs::exists(folder / "IMAGE.DAT"));
}

// A tape is the engine's own file: a link put at a tape's name leads nowhere
// (the user's file it pointed at once took the tape's data, and the job said
// "Written to tape"; a link to a name not taken made a file there), and a
// FIFO there is refused without waiting. The write fails naming the tape,
// and what was put there stays as it was.
TEST_F(TapeJobs, ALinkOrAFifoAtATapesNameTakesNoTapeData) {
  buildAlbum("Album", {60, 60, 60});
  // A folder outside the engine's state, standing for the user's own files.
  const fs::path user = keln::test::freshFolder("user");
  writeFile(user / "thesis.txt", "the user's thesis");
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> put;
  } cases[] = {
      {"a link to the user's file",
       [&](const fs::path& tape) { fs::create_symlink(user / "thesis.txt", tape); }},
      {"a link to a name not taken",
       [&](const fs::path& tape) { fs::create_symlink(user / "new.dat", tape); }},
      {"a FIFO", [](const fs::path& tape) { ASSERT_EQ(::mkfifo(tape.c_str(), 0600), 0); }},
  };
  // The unit is opened once; each case below only changes what sits at tape01.dat.
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path tape = tapes() / "tape01.dat";
    // Removes the previous case's link or FIFO, so each case starts with only its own object at
    // the name.
    fs::remove(tape);
    c.put(tape);
    // Cleared so the "Written to tape" check sees only this case's lines.
    keln::test::LineSink::instance().clear();
    EXPECT_EQ(tk_writetape_vol(1, &err, "Album"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_IO) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find(tape.string()), std::string::npos) << err.ErrorText;
    for (const std::string& line : keln::test::LineSink::instance().lines())
      EXPECT_EQ(line.find("Written to tape"), std::string::npos) << line;
    EXPECT_EQ(readFile(user / "thesis.txt"), "the user's thesis");
    EXPECT_FALSE(fs::exists(user / "new.dat"));
    // symlink_status, so a link is checked as itself and not as what it points to; a FIFO is not a
    // regular file either.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(tape))) << "left as it was put";
  }
  fs::remove(tapes() / "tape01.dat");
  // With the name free again, the same write succeeds and makes one tape.
  ASSERT_NE(tk_writetape_vol(1, &err, "Album"), 0) << err.ErrorText;
  EXPECT_EQ(keln::test::tapeCount(tapes()), 1);
}

TEST_F(TapeJobs, TheNullDeviceAndAClosedUnitWriteNoTape) {
  buildAlbum("Album", {60, 60, 60});
  // No openTape yet, so the unit is closed.
  EXPECT_EQ(tk_writetape_vol(1, &err, "Album"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_CLOSED);
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.Interface->InterfaceKind = 0; });
  EXPECT_EQ(tk_writetape_vol(1, &err, "Album"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_CANNOT_WRITE) << err.ErrorText;
  // Reading back after the refused write fails as a format error.
  EXPECT_EQ(tk_readtape(1, &err, work().c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TAPE_FORMAT) << err.ErrorText;
}

TEST_F(TapeJobs, TheTapeWordsRunInABatch) {
  buildAlbum("Album", {60, 60, 60});
  openTape(keln::test::kTapeTarget, [](TKTapeParams_t& p) { p.FileOptionForCD = 4; });
  fs::create_directories(work() / "back");
  // One batch writes, verifies, reads into "back" and checks the CRCs; it needs "back" to exist
  // first.
  ASSERT_NE(batch("WRITETP Album\nVERIFYTP\nREADTAPE back\nVERIFYFILECRC back\n"), 0)
      << err.ErrorText;
  EXPECT_TRUE(fs::exists(work() / "back" / "IMAGE.DAT"));
  // READTAPE without a folder is a syntax error.
  EXPECT_EQ(batch("READTAPE\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
}

}  // namespace
