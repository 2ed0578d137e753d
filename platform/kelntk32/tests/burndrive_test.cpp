// The libburn backend on libburn's file-backed pseudo-drives, through the
// same engine calls as the simulated recorders: what is written reads back
// byte for byte and as the simulated drive's copy of it, the medium's states,
// an appended session, a stopped write, refusals that change nothing, and the
// drive let go after every job. Not a thread test: libburn's writer thread
// and its status fields are libburn's own, unsynchronised for a sanitizer.

#include "discjobtest.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

namespace fs = std::filesystem;
using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;

enum Target : uint8_t { kSimDvd = 1, kPseudo = 2, kSmall = 3, kForeign = 4 };

fs::path mediaFolder() {
  static const fs::path folder = keln::test::freshFolder("media");
  return folder;
}

std::string burnWorld() {
  const fs::path m = mediaFolder();
  return R"([engine]
timescale = 0

[disc dvdr]
medium = dvd
type = r
capacity = 2295104

[device simdvd]
kind = 102
vendor = ACME
product = DVD Burner
address = 0:1:0
disc = dvdr
writemethods = 0x7b11007f
readtracks = 0x17f00018f

[device pseudo]
kind = 102
vendor = KELN
product = Pseudo
address = 0:2:0
drive = P:
writemethods = 0x7b11007f
readtracks = 0x17f00018f
stdio = )" +
         (m / "pseudo.iso").string() +
         R"(

[device small]
kind = 102
vendor = KELN
product = Small
address = 0:3:0
writemethods = 0x7b11007f
stdiocapacity = 64
stdio = )" +
         (m / "small.iso").string() +
         R"(

[device foreign]
kind = 102
vendor = KELN
product = Foreign
address = 0:4:0
writemethods = 0x7b11007f
readtracks = 0x17f00018f
stdio = )" +
         (m / "foreign.iso").string() + "\n";
}

// True when no one holds the medium file's lock: the engine let the drive go.
bool released(const fs::path& medium) {
  const int fd = ::open(medium.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0)
    return true;
  const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  ::close(fd);
  return free;
}

// Threads of this process now.
std::size_t threadCount() {
  std::size_t n = 0;
  for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator("/proc/self/task"))
    ++n;
  return n;
}

// True once no more than `count` threads are left, within a second.
bool threadsSettleTo(std::size_t count) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (threadCount() > count) {
    if (std::chrono::steady_clock::now() > deadline)
      return false;
    std::this_thread::yield();
  }
  return true;
}

class BurnDrives : public keln::test::DiscJobs {
 protected:
  BurnDrives() : DiscJobs(burnWorld()) {}
  void SetUp() override {
    for (const char* name : {"pseudo.iso", "small.iso", "foreign.iso"}) {
      fs::remove(mediaFolder() / name);
      fs::remove(mediaFolder() / (std::string(name) + ".toc"));
    }
    // A medium written elsewhere: 20 sectors and no table of the engine's.
    writeFile(mediaFolder() / "foreign.iso", std::string(20 * 2048, 'f'));
    DiscJobs::SetUp();
  }
  void TearDown() override {
    DiscJobs::TearDown();
    for (const char* name : {"pseudo.iso", "small.iso", "foreign.iso"})
      EXPECT_TRUE(released(mediaFolder() / name)) << name << " is still held";
  }

  // The ISO image of a small data volume made by PHYSVOL, for a DVD.
  fs::path dataImage(const std::string& name) {
    const fs::path host = hostTree(name + "-files");
    EXPECT_TRUE(run("NEWVOL " + name + " 0 1\nNEWTRK 2\nCOPYTREE \"" + host.string() +
                    "\" Files\nPHYSVOL\nCLOSEVOL"));
    return work() / (name + ".images") / "track01.iso";
  }

  void setMultiSession(TKHandle h, bool on) {
    ASSERT_NE(tk_getcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
    rec->MultiSessionDVD = on ? 1 : 0;
    rec->Fixation = 1;
    ASSERT_NE(tk_setcdrparms_ex(1, &err, rec, h), 0) << err.ErrorText;
  }

  bool writeImage(TKHandle h, const fs::path& image) {
    err = TKError_t{};
    return tk_writecd_ext(1, &err, 0, image.c_str(), 2, 16, 0, h, 0) != 0;
  }

  fs::path pseudo() const { return mediaFolder() / "pseudo.iso"; }
};

TEST_F(BurnDrives, AWrittenVolumeReadsBackAsTheSimulatedDriveReadsItsCopy) {
  const fs::path image = dataImage("Photos");
  const TKHandle sim = open(kSimDvd);
  const TKHandle real = open(kPseudo);
  for (TKHandle h : {sim, real})
    ASSERT_TRUE(writeImage(h, image)) << err.ErrorText;
  const fs::path fromSim = work() / "sim.iso";
  const fs::path fromPseudo = work() / "pseudo.iso";
  ASSERT_NE(tk_readtrack(1, &err, fromSim.c_str(), 1, 0, 0, 0, sim, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_readtrack(1, &err, fromPseudo.c_str(), 1, 0, 0, 0, real, 0, 0), 0) << err.ErrorText;
  const std::string written = readFile(image);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(readFile(fromPseudo), written) << "read back through libburn";
  EXPECT_EQ(readFile(fromPseudo), readFile(fromSim)) << "the simulated drive's copy";
  EXPECT_EQ(keln::test::bytesOf(pseudo(), 0, written.size()), written) << "the medium file";
  std::string out;
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-f", "-R", "-i", fromPseudo.string()}, out));
  EXPECT_NE(out.find("/Files/docs/data.bin"), std::string::npos) << out;
}

// What pycdlib reads of an image: each file's ISO 9660 name, its XA
// attributes and its bytes' length.
std::string xaFiles(const fs::path& iso) {
  std::string out;
  EXPECT_TRUE(keln::test::tool(
      {"/usr/bin/python3", "-c",
       "import pycdlib, sys, io\n"
       "iso = pycdlib.PyCdlib()\niso.open(sys.argv[1])\n"
       "for path, dirs, files in iso.walk(iso_path='/'):\n"
       "    for f in sorted(files):\n"
       "        p = path.rstrip('/') + '/' + f\n"
       "        r = iso.get_record(iso_path=p)\n"
       "        b = io.BytesIO()\n        iso.get_file_from_iso_fp(b, iso_path=p)\n"
       "        print(p, r.xa_record is not None, len(b.getvalue()))\n",
       iso.string()},
      out));
  return out;
}

TEST_F(BurnDrives, AnXaVolumeOnThePseudoDrivesDvdIsItsUserDataAsOnTheSimulatedDvd) {
  const fs::path host = hostTree("xa-files");
  ASSERT_TRUE(run("NEWVOL Xa 0 1\nNEWTRK 110\nCOPYTREE \"" + host.string() + "\" Files\nCLOSEVOL"));
  const TKHandle sim = open(kSimDvd);
  const TKHandle real = open(kPseudo);
  for (TKHandle h : {sim, real})
    ASSERT_NE(tk_writecd_vol(1, &err, 0, "Xa", 16, h, 0, 0), 0) << err.ErrorText;
  const fs::path fromSim = work() / "xa-sim.iso";
  const fs::path fromPseudo = work() / "xa-pseudo.iso";
  ASSERT_NE(tk_readtrack(1, &err, fromSim.c_str(), 1, 0, 0, 0, sim, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_readtrack(1, &err, fromPseudo.c_str(), 1, 0, 0, 0, real, 0, 0), 0) << err.ErrorText;
  const std::string listed = xaFiles(fromPseudo);
  EXPECT_NE(listed.find("/FILES/DOCS/DATA.BIN;1 True"), std::string::npos) << listed;
  EXPECT_EQ(listed, xaFiles(fromSim));
  EXPECT_EQ(keln::test::bytesOf(fromPseudo, 16 * 2048 + 1024, 8), "CD-XA001");
}

// A DDP set of a DVD goes to a real drive through libburn, and the drive's
// disc comes back as a set: the same image both ways.
TEST_F(BurnDrives, ADvdSetIsWrittenToTheDriveAndReadBackIntoASet) {
  dataImage("Movie");
  const fs::path out = work() / "out";
  fs::create_directories(out);
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Movie", out.c_str(), "set", 0), 0) << err.ErrorText;
  const std::string image = readFile(out / "set" / "IMAGE.DAT");
  ASSERT_EQ(image.size() % (16 * 2048), 0u);
  const TKHandle real = open(kPseudo);
  ASSERT_NE(tk_writecd_ddp(1, &err, 0, (out / "set").c_str(), "", 16, real, 0, 0), 0)
      << err.ErrorText;
  EXPECT_EQ(keln::test::bytesOf(pseudo(), 0, image.size()), image) << "the medium file";
  ASSERT_NE(tk_cdtoddpdir(1, &err, out.c_str(), "back", 0, 0, real), 0) << err.ErrorText;
  EXPECT_EQ(readFile(out / "back" / "IMAGE.DAT"), image);
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, (out / "back").c_str(), ""), 0) << err.ErrorText;
}

TEST_F(BurnDrives, DiscInformationOfBlankAppendableAndClosedPseudoMedia) {
  const fs::path image = dataImage("One");
  const TKHandle appendable = open(kPseudo);
  setMultiSession(appendable, true);
  ASSERT_TRUE(writeImage(appendable, image)) << err.ErrorText;
  const uint32_t sectors = static_cast<uint32_t>(fs::file_size(image) / 2048);
  const struct Case {
    const char* name;
    uint8_t target;
    int32_t firstWritable;
    uint8_t sessions;
    int32_t trackLength;
    uint64_t fileSystems;  // as the drive reads the track
  } cases[] = {
      {"blank", kSmall, 0, 0, 0, 0},
      {"appendable", kPseudo, static_cast<int32_t>((sectors + 15) / 16 * 16), 1,
       static_cast<int32_t>(sectors), TK_FS_ISO9660 | TK_FS_JOLIET | TK_FS_ROCK_RIDGE},
      {"written elsewhere: closed", kForeign, -1, 1, 20, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto info = disc(open(c.target));
    EXPECT_EQ(field(info->firstWritable), c.firstWritable);
    EXPECT_EQ(field(info->sessionCount), c.sessions);
    EXPECT_EQ(field(info->fileSystems), c.fileSystems);
    // A written medium's lead-out follows its last track; a blank one's is
    // its capacity.
    EXPECT_EQ(field(info->leadOut),
              c.sessions ? c.trackLength : int32_t(field(info->mediumCapacity)));
    if (c.sessions) {
      EXPECT_EQ(field(info->tracks[1].startSector), 0);
      EXPECT_EQ(field(info->tracks[1].length), c.trackLength);
    }
    EXPECT_NE(field(info->mediaFlags) & TK_MEDIA_LO_DVD, 0u);
  }
}

TEST_F(BurnDrives, ASecondSessionIsAppendedAtItsSectorAndReadsBack) {
  const fs::path first = dataImage("First");
  const fs::path second = dataImage("Second");
  const TKHandle h = open(kPseudo);
  setMultiSession(h, true);
  ASSERT_TRUE(writeImage(h, first)) << err.ErrorText;
  ASSERT_TRUE(writeImage(h, second)) << err.ErrorText;
  auto info = disc(h);
  ASSERT_EQ(field(info->sessionCount), 2);
  const uint32_t start = field(info->sessions[2].startSector);
  EXPECT_EQ(start % 16, 0u);
  EXPECT_GE(start * 2048ull, fs::file_size(first));
  EXPECT_EQ(static_cast<uint32_t>(field(info->tracks[2].startSector)), start);
  const fs::path back = work() / "second.iso";
  ASSERT_NE(tk_readtrack(1, &err, back.c_str(), 2, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(readFile(back), readFile(second));
  EXPECT_EQ(keln::test::bytesOf(pseudo(), 0, fs::file_size(first)), readFile(first))
      << "the first session stays as it was";
}

TEST_F(BurnDrives, RefusedWritesChangeNothing) {
  const fs::path image = dataImage("Refused");
  const TKHandle closing = open(kPseudo);
  setMultiSession(closing, false);
  ASSERT_TRUE(writeImage(closing, image)) << err.ErrorText;
  const std::string closedMedium = readFile(pseudo());
  const struct Case {
    const char* name;
    uint8_t target;
    uint32_t code;
  } cases[] = {
      {"a closed medium", kPseudo, TK_ERR_DISC_NOT_WRITABLE},
      {"a medium written elsewhere", kForeign, TK_ERR_DISC_NOT_WRITABLE},
      {"more than the medium holds", kSmall, TK_ERR_DISC_FULL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(writeImage(open(c.target), image));
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
  }
  EXPECT_EQ(readFile(pseudo()), closedMedium);
  EXPECT_EQ(fs::file_size(mediaFolder() / "small.iso"), 0u);
  EXPECT_EQ(fs::file_size(mediaFolder() / "foreign.iso"), 20u * 2048);
}

TEST_F(BurnDrives, AudioOnThePseudoDrivesDvdIsRefusedBeforeAnythingIsWritten) {
  const fs::path wave = cdWave("song.wav", 300, 1);
  ASSERT_TRUE(run("NEWVOL Songs 0 1\nNEWTRK 200\nCOPY \"" + wave.string() + "\"\nCLOSEVOL"));
  const TKHandle h = open(kPseudo);
  EXPECT_EQ(tk_writecd_vol(1, &err, 0, "Songs", 16, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_CANNOT_WRITE) << err.ErrorText;
  EXPECT_EQ(fs::file_size(pseudo()), 0u);
  EXPECT_EQ(field(disc(h)->firstWritable), 0) << "still blank";
}

// A Video CD's form 2 sectors (its MPEG tracks, the stills of its segment
// play items) go to CDs alone, and the pseudo-drive's medium is a DVD: the
// write is refused, each of them named, before anything is written.
TEST_F(BurnDrives, AVideoCdOnThePseudoDrivesDvdIsRefusedBeforeAnythingIsWritten) {
  const fs::path stream = work() / "clip.mpg";
  const fs::path picture = work() / "picture.jpg";
  std::string out;
  ASSERT_TRUE(keln::test::tool(
      {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=352x288:rate=25",
       "-target", "pal-vcd", stream.string()},
      out));
  ASSERT_TRUE(keln::test::tool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
                                "testsrc=size=640x480", "-frames:v", "1", picture.string()},
                               out));
  const fs::path still = work() / "still.mpg";
  ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, picture.c_str(), still.c_str(), 0, 0, 0), 1)
      << err.ErrorText;
  const std::string mpeg = "NEWTRK 116\nCOPY \"" + stream.string() + "\"\n";
  const struct {
    const char* name;
    std::string dataTrack;
    const char* why;
  } cases[] = {
      {"Clips", "", "track 2: an MPEG track"},
      {"Stills", "MKDIR SEGMENT\nCD SEGMENT\nCOPY \"" + still.string() + "\"\n",
       "track 1: its still pictures"},
  };
  const TKHandle h = open(kPseudo);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(run(std::string("NEWVOL ") + c.name + " 0 1\nNEWTRK 115\n" + c.dataTrack + mpeg +
                    "CLOSEVOL"));
    EXPECT_EQ(tk_writecd_vol(1, &err, 0, c.name, 16, h, 0, 0), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_FS_UNSUPPORTED) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find(c.why), std::string::npos) << err.ErrorText;
    EXPECT_EQ(fs::file_size(pseudo()), 0u);
    EXPECT_EQ(field(disc(h)->firstWritable), 0) << "still blank";
  }
}

TEST_F(BurnDrives, AMediumAnotherProgramHoldsIsRefused) {
  const fs::path image = dataImage("Held");
  const int fd = ::open(pseudo().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(writeImage(open(kPseudo), image));
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DRIVE_ACCESS) << err.ErrorText;
  ::close(fd);
  EXPECT_EQ(fs::file_size(pseudo()), 0u);
  EXPECT_TRUE(writeImage(open(kPseudo), image)) << err.ErrorText;
}

std::atomic<bool> g_stopAsked{false};

int32_t askOnFirstTrackProgress(void*, int32_t percent, int32_t type) {
  if (type == 12 && percent > 0)
    g_stopAsked = true;
  return 0;
}

int32_t interruptOnceAsked(void*) {
  return g_stopAsked ? 1 : 0;
}

TEST_F(BurnDrives, AStoppedWriteEndsWithinABlockAndLeavesAnUnfinishedSession) {
  // 40 MiB are five blocks of 8 MiB.
  const fs::path image = keln::test::sparseImage(40u << 20);
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.DisplayPercentage = askOnFirstTrackProgress;
  callbacks.GetUserInterrupt = interruptOnceAsked;
  g_stopAsked = false;
  restartEngine(callbacks);
  const TKHandle h = open(kPseudo);
  const std::size_t threads = threadCount();
  EXPECT_FALSE(writeImage(h, image));
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
  EXPECT_NE(std::string(err.ErrorText).find("unfinished session"), std::string::npos)
      << err.ErrorText;
  // libburn's writer finishes a stopped write after the drive is reported
  // idle; the job ends only after it, or the engine's stop would free the
  // drive under it. The job learns of the end from the writer thread's own
  // exit, so that thread may still be listed for a moment while it unwinds.
  EXPECT_TRUE(threadsSettleTo(threads)) << "libburn's writer outlived the job";
  TKDeviceStatusEx_t status{};
  ASSERT_NE(tk_getcdrstatus_ex(&err, h, &status), 0);
  EXPECT_EQ(field(status.Error.ErrorCode), TK_ERR_INTERRUPTED);
  EXPECT_LE(field(status.TrackProgress), 20);
  EXPECT_LT(fs::file_size(pseudo()), 40u << 20) << "the write went on after the stop";
  auto info = disc(h);
  EXPECT_EQ(field(info->firstWritable), -1) << "a write-once medium with an unfinished session";
  EXPECT_EQ(field(info->sessions[1].firstTrack), 0);
  EXPECT_FALSE(writeImage(h, image));
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DISC_NOT_WRITABLE) << err.ErrorText;
}

// A process killed while the pseudo-drive writes leaves the medium's table
// as it stands once data flows, and a medium cut short; the next start
// reads the medium from them.
TEST_F(BurnDrives, AWriteKilledPartWayReadsAsAnUnfinishedSession) {
  using keln::test::FileWhileWriting;
  const fs::path image = keln::test::sparseImage(40u << 20);
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.DisplayPercentage = FileWhileWriting::callback;
  const fs::path table = pseudo().string() + ".toc";
  FileWhileWriting::watch(table);
  restartEngine(callbacks);
  ASSERT_TRUE(writeImage(open(kPseudo), image)) << err.ErrorText;
  ASSERT_FALSE(FileWhileWriting::taken().empty()) << "no table while the data was written";

  ExitKelnToolkit();
  writeFile(table, FileWhileWriting::taken());
  fs::resize_file(pseudo(), 8u << 20);
  restartEngine(keln::test::LineSink::callbacks());
  const TKHandle h = open(kPseudo);
  auto info = disc(h);
  EXPECT_EQ(field(info->firstWritable), -1) << "a write-once medium with an unfinished session";
  EXPECT_EQ(field(info->sessions[1].firstTrack), 0) << "the cut session holds no track";
  EXPECT_FALSE(writeImage(h, image));
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DISC_NOT_WRITABLE) << err.ErrorText;
}

TEST_F(BurnDrives, FixationClosesAnAppendableMedium) {
  const fs::path image = dataImage("Fix");
  const TKHandle h = open(kPseudo);
  setMultiSession(h, true);
  ASSERT_TRUE(writeImage(h, image)) << err.ErrorText;
  ASSERT_NE(tk_fixation(1, &err, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(field(disc(h)->firstWritable), -1);
  EXPECT_EQ(tk_fixation(1, &err, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DISC_NOT_WRITABLE) << err.ErrorText;
}

TEST_F(BurnDrives, ADamagedTableOfContentsIsRefusedNotGuessed) {
  writeFile(mediaFolder() / "pseudo.iso", std::string(4096, 'x'));
  writeFile(mediaFolder() / "pseudo.iso.toc", "KELNTOC 1\nstate=appendable\ntrack=1 0 zz\n");
  const TKHandle h = open(kPseudo);
  TKDiscInfoEx_t info{};
  EXPECT_EQ(tk_discinfo_ex(1, &err, &info, 0, h), 0);
  EXPECT_FALSE(writeImage(h, dataImage("Damaged")));
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_IO) << err.ErrorText;
  EXPECT_EQ(fs::file_size(pseudo()), 4096u);
}

TEST_F(BurnDrives, ThePseudoDrivesAreListedBesideTheSimulatedDevices) {
  TKDevicePre_t* chain = nullptr;
  ASSERT_NE(tk_scancdr(1, &err, &chain), 0) << err.ErrorText;
  std::vector<std::string> products;
  for (TKDevicePre_t* d = chain; d; d = d->Next)
    products.emplace_back(d->Product);
  EXPECT_EQ(products, (std::vector<std::string>{"DVD Burner", "Pseudo", "Small", "Foreign"}));
  auto info = std::make_unique<RecorderInfoEx_t>();
  ASSERT_NE(tk_recorderinfo_ex(1, &err, 0, info.get(), open(kPseudo)), 0) << err.ErrorText;
  EXPECT_STREQ(info->DriveLetter, "P:");
}

}  // namespace
