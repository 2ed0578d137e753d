// Disc states as a real recorder has them: refusals that change nothing,
// test writes, sessions on rewritable discs, erasing, formatting and closing,
// and jobs that fail part-way or are stopped.
#include "discjobtest.h"

#include <kelnaw32/leftovernote.h>
#include <testsupport/otherwriter.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>

namespace {

using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
using keln::test::sparseImage;
using keln::test::writeFile;
namespace fs = std::filesystem;

class DiscState : public keln::test::DiscJobs {
 protected:
  // The disc's files as text: its state file and CUE sheet.
  std::string snapshot(const std::string& id) {
    const fs::path f = discFolder(id);
    const fs::path cue = f / "disc.cue";
    return readFile(f / "disc.state") + (fs::exists(cue) ? readFile(cue) : std::string());
  }
  // A small data volume `name`; options as tk_newvol takes them.
  void volume(const std::string& name, const std::string& options = "0 0") {
    ASSERT_TRUE(run("NEWVOL " + name + " " + options + "\nNEWTRK 2\nCOPYTREE \"" +
                    hostTree(name).string() + "\" Files\nCLOSEVOL"));
  }
};

TEST_F(DiscState, RefusedJobsChangeNothingAndSayWhy) {
  volume("Data");
  volume("DvdData", "0 1");
  const fs::path big = keln::test::freshFolder("big") / "big.bin";
  writeFile(big, std::string(2 << 20, 'x'));
  ASSERT_TRUE(run("NEWVOL Big\nNEWTRK 2\nCOPY \"" + big.string() + "\"\nCLOSEVOL"));
  const fs::path sheet = work() / "bad.cue";
  writeFile(work() / "a.bin", std::string(2048 * 4, 'a'));
  writeFile(sheet,
            "FILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n"
            "  TRACK 02 MODE1/2048\n    INDEX 01 00:00:09\n");
  struct Case {
    const char* name;
    uint8_t target;
    const char* disc;
    std::function<int(TKError_t*, TKHandle)> call;
    uint32_t code;
  };
  const Case cases[] = {
      {"a closed disc", keln::test::kClosed, "closedcd",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "Data", 16, h, 0, 0); },
       TK_ERR_DISC_NOT_WRITABLE},
      {"a reader", keln::test::kReader, "pressed",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "Data", 16, h, 1, 0); },
       TK_ERR_CANNOT_WRITE},
      {"a CD volume on a DVD", keln::test::kDvd, "dvdr",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "Data", 16, h, 0, 0); },
       TK_ERR_WRONG_MEDIUM},
      {"a DVD volume on a CD", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "DvdData", 16, h, 1, 0); },
       TK_ERR_WRONG_MEDIUM},
      {"a volume larger than the disc", keln::test::kSmall, "tiny",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "Big", 16, h, 1, 0); },
       TK_ERR_DISC_FULL},
      {"a volume that is not there", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_writecd_vol(1, e, 0, "None", 16, h, 0, 0); },
       TK_ERR_VOLUME_NOT_FOUND},
      {"a sheet whose track lies past its file", keln::test::kBurner, "cdr",
       [&](TKError_t* e, TKHandle h) {
         return tk_writecd_ext(1, e, 0, sheet.c_str(), 13, 16, 1, h, 0);
       },
       TK_ERR_CUE_SHEET},
      {"writing switched off", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) {
         if (!ParseCommandHandle("SETCDRPARMS WriteEnable FALSE", 1, e, 0, h))
           return -1;
         const int r = tk_writecd_vol(1, e, 0, "Data", 16, h, 0, 0);
         TKError_t scratch{};
         ParseCommandHandle("SETCDRPARMS WriteEnable TRUE", 1, &scratch, 0, h);
         return r;
       },
       TK_ERR_CANNOT_WRITE},
      {"erasing a write-once disc", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_erasecd(1, e, 1, 0, 1, h); },
       TK_ERR_NOT_REWRITABLE},
      {"formatting a write-once disc", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_format(1, e, 0, 0, h); }, TK_ERR_NOT_REWRITABLE},
      {"closing a blank disc", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_fixation(1, e, h, 0, 0); },
       TK_ERR_DISC_NOT_WRITABLE},
      {"erasing the last session of a blank disc", keln::test::kCopier, "cdrw",
       [](TKError_t* e, TKHandle h) { return tk_erasecd(1, e, 2, 0, 0, h); }, TK_ERR_DISC_EMPTY},
      {"reading a blank disc", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_readtrack(1, e, "t.iso", 1, 0, 0, 0, h, 0, 0); },
       TK_ERR_DISC_EMPTY},
      {"a data track as WAV", keln::test::kReader, "pressed",
       [](TKError_t* e, TKHandle h) { return tk_readtrack(1, e, "t.wav", 1, 0, 3, 0, h, 1, 0); },
       TK_ERR_TRACK_KIND},
      {"a stop with no job", keln::test::kBurner, "cdr",
       [](TKError_t* e, TKHandle h) { return tk_setcdrstatus(e, h, 1); }, TK_ERR_NO_JOB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TKHandle h = open(c.target);
    const std::string before = snapshot(c.disc);
    err = TKError_t{};
    EXPECT_EQ(c.call(&err, h), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
    EXPECT_EQ(snapshot(c.disc), before);
    // A refused background start leaves the device idle with the reason.
    TKDeviceStatusEx_t status{};
    ASSERT_NE(tk_getcdrstatus_ex(&err, h, &status), 0);
    EXPECT_EQ(field(status.State), 0u);
    tk_exitcdr(1, &err, h);
  }
  EXPECT_FALSE(fs::exists(work() / "t.iso"));
  EXPECT_FALSE(fs::exists(work() / "t.wav"));
}

TEST_F(DiscState, ATestWriteWritesNothing) {
  volume("Data");
  const TKHandle h = open(keln::test::kBurner);
  const std::string before = snapshot("cdr");
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Data", 17, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(snapshot("cdr"), before);
  EXPECT_EQ(field(disc(h)->firstWritable), 0) << "still blank";
  EXPECT_FALSE(fs::exists(discFolder("cdr") / "track01.iso"));
}

TEST_F(DiscState, ARewritableDiscTakesSessionsAndLosesThemToErasing) {
  volume("First");
  volume("Second");
  const TKHandle h = open(keln::test::kCopier);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "First", 16, h, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Second", 16, h, 0, 0), 0) << err.ErrorText;
  auto info = disc(h);
  ASSERT_EQ(field(info->sessionCount), 2);
  // A session written without taking over the first is addressed from its
  // own start: an ISO reader finds it there.
  const std::string track2 = (discFolder("cdrw") / "track02.iso").string();
  std::string out;
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-R", "-f", "-N",
                                std::to_string(field(info->tracks[2].startSector)), "-i", track2},
                               out));
  EXPECT_NE(out.find("/Files/readme.txt"), std::string::npos) << out;

  ASSERT_NE(tk_erasecd(1, &err, 3, 0, 0, h), 0) << err.ErrorText;  // the last track
  info = disc(h);
  EXPECT_EQ(field(info->sessionCount), 1);
  EXPECT_GT(field(info->firstWritable), 0) << "appendable again";
  EXPECT_FALSE(fs::exists(track2));
  ASSERT_NE(tk_fixation(1, &err, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(field(disc(h)->firstWritable), -1);
  ASSERT_NE(tk_erasecd(1, &err, 2, 0, 0, h), 0) << err.ErrorText;  // the last session
  info = disc(h);
  EXPECT_EQ(field(info->discKind), 1u) << "blank";
  EXPECT_EQ(field(info->sessionCount), 0);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "First", 16, h, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_erasecd(1, &err, 0, 0, 0, h), 0) << err.ErrorText;  // full
  EXPECT_EQ(field(disc(h)->discKind), 1u);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "First", 16, h, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_format(1, &err, 0, 0, h), 0) << err.ErrorText;
  EXPECT_EQ(field(disc(h)->discKind), 1u);
  EXPECT_FALSE(fs::exists(discFolder("cdrw") / "disc.cue"));
}

// CD players play audio only from a disc's first session: audio written as
// a later session (an appended CD-R once took an audio project as session 2)
// is a disc no player plays. Every way to write audio onto a disc that holds
// a session is refused with its own code and changes nothing; a blank disc
// takes the same audio, and data still follows it as a later session.
TEST_F(DiscState, AudioNeverGoesAfterADiscsSessions) {
  volume("Data");
  volume("More");
  const fs::path wave = cdWave("a.wav", 300, 1);
  ASSERT_TRUE(run("NEWVOL Music\nNEWTRK 200\nCOPY \"" + wave.string() + "\"\nCLOSEVOL"));
  ASSERT_TRUE(run("NEWVOL Mixed\nNEWTRK 2\nCOPYTREE \"" + hostTree("mixed").string() +
                  "\" Files\nNEWTRK 200\nCOPY \"" + wave.string() + "\"\nCLOSEVOL"));
  const fs::path sheet = work() / "music.cue";
  writeFile(sheet,
            "FILE \"" + wave.string() + "\" WAVE\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");

  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, h), 0);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Data", 16, h, 0, 0), 0) << err.ErrorText;
  const struct {
    const char* name;
    std::function<int(TKError_t*)> write;
  } cases[] = {
      {"an audio volume from a batch line",
       [h](TKError_t* e) { return ParseCommandHandle("WRITECD Music", 1, e, 0, h); }},
      {"a volume of data and audio",
       [h](TKError_t* e) { return tk_writecd_vol(1, e, 0, "Mixed", 16, h, 0, 0); }},
      {"a CUE sheet of audio",
       [&](TKError_t* e) { return tk_writecd_ext(1, e, 0, sheet.c_str(), 13, 16, 0, h, 0); }},
      {"a session project of audio",
       [h](TKError_t* e) {
         return tk_session(1, e, 0, 0, 0, 0, 1, TK_TRACK_AUDIO, "Later", h) != 0 ? 1 : 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = snapshot("cdr");
    err = TKError_t{};
    EXPECT_EQ(c.write(&err), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO_AFTER_SESSION) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find("first session"), std::string::npos) << err.ErrorText;
    EXPECT_EQ(snapshot("cdr"), before);
  }
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "More", 16, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(field(disc(h)->sessionCount), 2) << "data goes after data";

  const TKHandle spare = open(keln::test::kSpare);
  ASSERT_NE(ParseCommandHandle("SETCDRPARMS MultiSessionCD TRUE", 1, &err, 0, spare), 0);
  ASSERT_NE(ParseCommandHandle("WRITECD Music", 1, &err, 0, spare), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "More", 16, spare, 0, 0), 0) << err.ErrorText;
  auto info = disc(spare);
  ASSERT_EQ(field(info->sessionCount), 2);
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_AUDIO) << "the audio in the first session";
}

TEST_F(DiscState, AJobTheWorldFailsPartWayLeavesAnUnfinishedSession) {
  const fs::path image = sparseImage(40u << 20);
  ASSERT_TRUE(run("NEWVOL Ext\nNEWTRKEXT \"" + image.string() + "\" 1 2048\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kFlaky);
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorClass), uint32_t{TK_CLASS_WORLD});
  EXPECT_EQ(field(err.ErrorCode), 777u);
  auto info = disc(h);
  EXPECT_EQ(field(info->firstWritable), -1) << "not writable until erased";
  ASSERT_EQ(field(info->sessionCount), 1);
  EXPECT_EQ(field(info->sessions[1].firstTrack), 0) << "an unfinished session";
  EXPECT_EQ(field(info->trackCount), 0);
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DISC_NOT_WRITABLE);
  // Erased, the disc takes the write (the fault fired once).
  ASSERT_NE(tk_erasecd(1, &err, 1, 0, 0, h), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(discFolder("cdrw2") / "track01.iso"), bytesOf(image));
}

// Stops asked for while a job the caller waits for runs: through the
// device's status or through the user's interrupt.
std::atomic<TKHandle> g_device{0};
std::atomic<int> g_stopBy{0};
std::atomic<bool> g_stopAsked{false};

int32_t stopAtFirstTrackProgress(void*, int32_t percent, int32_t type) {
  if (type == 12 && percent > 0 && !g_stopAsked.exchange(true) && g_stopBy == 0) {
    TKError_t e{};
    tk_setcdrstatus(&e, g_device, 1);
  }
  return 0;
}

int32_t interruptOnceAsked(void*) {
  return g_stopBy == 1 && g_stopAsked ? 1 : 0;
}

int32_t askOnFirstTrackProgress(void*, int32_t percent, int32_t type) {
  if (type == 12 && percent > 0)
    g_stopAsked = true;
  return 0;
}

TEST_F(DiscState, AStoppedWriteEndsAfterOneBlockAndSaysSo) {
  const fs::path image = sparseImage(40u << 20);
  ASSERT_TRUE(run("NEWVOL Ext\nNEWTRKEXT \"" + image.string() + "\" 1 2048\nCLOSEVOL"));
  for (int by : {0, 1}) {
    SCOPED_TRACE(by == 0 ? "tk_setcdrstatus" : "GetUserInterrupt");
    SUserFunc callbacks = keln::test::LineSink::callbacks();
    callbacks.DisplayPercentage = by == 0 ? stopAtFirstTrackProgress : askOnFirstTrackProgress;
    callbacks.GetUserInterrupt = interruptOnceAsked;
    g_stopBy = by;
    g_stopAsked = false;
    restartEngine(callbacks);
    const uint8_t target = by == 0 ? keln::test::kBurner : keln::test::kSpare;
    const TKHandle h = open(target);
    g_device = h;
    EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 0, 0), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
    TKDeviceStatusEx_t status{};
    ASSERT_NE(tk_getcdrstatus_ex(&err, h, &status), 0);
    EXPECT_EQ(field(status.State), 0u);
    EXPECT_EQ(field(status.Error.ErrorCode), TK_ERR_INTERRUPTED);
    // Both the caller and a later poll read it as the user's stop, not a fault.
    EXPECT_EQ(std::string(err.ErrorText)
                  .rfind("Writing the volume to the disc was stopped by the user", 0),
              0u)
        << err.ErrorText;
    EXPECT_STREQ(status.Error.ErrorText, err.ErrorText);
    // 40 MiB are five blocks: the stop came after the first.
    EXPECT_LE(field(status.TrackProgress), 20);
    auto info = disc(h);
    EXPECT_EQ(field(info->firstWritable), -1) << "a CD-R with an unfinished session";
    EXPECT_EQ(field(info->sessions[1].firstTrack), 0);
  }
}

// A process killed while a write runs leaves the disc's state as it stands
// once data flows; the next start reads the disc from that.
TEST_F(DiscState, AWriteKilledPartWayReadsAsAnUnfinishedSession) {
  using keln::test::FileWhileWriting;
  const fs::path image = sparseImage(40u << 20);
  ASSERT_TRUE(run("NEWVOL Ext\nNEWTRKEXT \"" + image.string() + "\" 1 2048\nCLOSEVOL"));
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.DisplayPercentage = FileWhileWriting::callback;
  const fs::path state = discFolder("cdr2") / "disc.state";
  FileWhileWriting::watch(state);
  restartEngine(callbacks);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Ext", 16, open(keln::test::kSpare), 0, 0), 0)
      << err.ErrorText;
  ASSERT_FALSE(FileWhileWriting::taken().empty()) << "no state while the data was written";

  // The next start finds the disc as the kill left it: the state of the
  // write under way, the track not yet in place.
  ExitKelnToolkit();
  writeFile(state, FileWhileWriting::taken());
  fs::remove(discFolder("cdr2") / "track01.iso");
  restartEngine(keln::test::LineSink::callbacks());
  const TKHandle h = open(keln::test::kSpare);
  auto info = disc(h);
  EXPECT_EQ(field(info->firstWritable), -1) << "a CD-R with an unfinished session, not blank";
  ASSERT_EQ(field(info->sessionCount), 1);
  EXPECT_EQ(field(info->sessions[1].firstTrack), 0);
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Ext", 16, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DISC_NOT_WRITABLE) << err.ErrorText;
}

}  // namespace

namespace {

// What a look from elsewhere finds at the first report of a write's
// progress, once data flows: the partial files beside the disc's files, and
// for each the note that names it and whether its lock is held.
struct PartsWhileWriting {
  static PartsWhileWriting& seen() {
    static PartsWhileWriting s;
    return s;
  }
  static int32_t callback(void*, int32_t percent, int32_t type) {
    if (type != 12 || percent <= 0)
      return 0;
    PartsWhileWriting& s = seen();
    std::lock_guard lock(s.mutex);
    if (s.done)
      return 0;
    s.done = true;
    for (const auto& e : fs::directory_iterator(s.folder))
      if (e.path().extension() == ".part")
        s.parts.push_back(e.path().filename().string());
    for (const auto& e : fs::directory_iterator(keln::leftoverNotesFolder())) {
      const int fd = ::open(e.path().c_str(), O_RDWR | O_CLOEXEC);
      const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (fd >= 0)
        ::close(fd);
      s.notes.push_back({readFile(e.path()), held});
    }
    return 0;
  }
  std::mutex mutex;
  fs::path folder;
  bool done = false;
  std::vector<std::string> parts;
  std::vector<std::pair<std::string, bool>> notes;  // text, lock held
};

// A track the write made moves beside the disc's files until the session is
// complete: noted, its note held while the write runs, both gone with the
// track in place.
TEST_F(DiscState, WhatAWriteMovesBesideTheDiscIsNotedWhileItLiesThere) {
  volume("Noted");
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.DisplayPercentage = PartsWhileWriting::callback;
  const fs::path folder = fs::canonical(discFolder("cdr2"));
  PartsWhileWriting::seen().folder = folder;
  restartEngine(callbacks);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Noted", 16, open(keln::test::kSpare), 0, 0), 0)
      << err.ErrorText;
  PartsWhileWriting& s = PartsWhileWriting::seen();
  std::lock_guard lock(s.mutex);
  ASSERT_TRUE(s.done) << "no progress while the data was written";
  const std::string part = ".track01.iso." + std::to_string(::getpid()) + ".part";
  EXPECT_EQ(s.parts, std::vector<std::string>{part});
  const std::string note = "F " + (folder / part).string() + "\n";
  EXPECT_NE(std::find(s.notes.begin(), s.notes.end(), std::make_pair(note, true)), s.notes.end())
      << "no held note names " << part;
  EXPECT_TRUE(fs::exists(folder / "track01.iso"));
  EXPECT_FALSE(fs::exists(folder / part));
  EXPECT_TRUE(fs::is_empty(keln::leftoverNotesFolder())) << "the note went with the part";
}

// The work of another writer: it notes a partial track file beside a disc's
// files, then makes it.
std::string notedPart(const fs::path& file) {
  // Left to the process's end, which runs no destructor.
  auto* note = new keln::LeftoverNote;
  if (!note->note(file, keln::LeftoverNote::Kind::File))
    return {};
  keln::test::writeFile(file, "half a track");
  return file.string();
}

// Partial track files go at a start through their notes alone: a writer
// that still holds its note keeps its file whatever process number its name
// carries (one that names no process here: another PID namespace, another
// machine on the same state folder); a killed writer's goes; a file no note
// names stays, whatever its name says.
TEST_F(DiscState, APartialTrackFileGoesThroughItsNoteNeverForItsProcessNumber) {
  const fs::path folder = fs::canonical(discFolder("cdr2"));
  ExitKelnToolkit();
  const fs::path live = folder / ".track01.iso.999999.part";
  const fs::path killed = folder / ".track02.iso.999998.part";
  const fs::path unnoted = folder / ".track03.iso.999997.part";
  keln::test::OtherWriter elsewhere([&] { return notedPart(live); });
  keln::test::OtherWriter gone([&] { return notedPart(killed); }, false);
  ASSERT_EQ(elsewhere.said(), live.string());
  ASSERT_EQ(gone.said(), killed.string());
  keln::test::writeFile(unnoted, "not noted");
  keln::test::LineSink::instance().clear();
  restartEngine(keln::test::LineSink::callbacks());
  EXPECT_TRUE(fs::exists(live)) << "a live writer's file stays";
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(unnoted));
  const std::vector<std::string> lines = keln::test::LineSink::instance().lines();
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      "Removed " + killed.string() + ", left by an ended process"),
            lines.end());
  elsewhere.end();
}

}  // namespace
