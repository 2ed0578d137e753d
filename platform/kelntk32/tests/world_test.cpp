// The simulated world: the built-in default, world files that replace it,
// and the four device scans over it.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <tuple>

namespace {

using keln::test::field;
using keln::test::ScopedEnv;
using keln::test::StartedEngine;
using keln::test::writeFile;

// Mirrors one TKDevicePre_t so whole scans can be compared. drive comes from Extra and bus from
// HostAdapter.
struct Entry {
  uint32_t kind;
  std::string vendor, product, revision, drive;
  int bus, target, lun;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << e.kind << " " << e.vendor << "/" << e.product << "/" << e.revision << " [" << e.drive
            << "] " << e.bus << ":" << e.target << ":" << e.lun;
}

// Copies the chain in link order; a null chain gives an empty vector.
std::vector<Entry> walk(const TKDevicePre_t* chain) {
  std::vector<Entry> out;
  for (const TKDevicePre_t* e = chain; e; e = e->Next)
    out.push_back(
        {e->Kind, e->Vendor, e->Product, e->Revision, e->Extra, e->HostAdapter, e->Target, e->Lun});
  return out;
}

using Scan = int (*)(uint16_t, TKError_t*, TKDevicePre_t**);

// The chain pointer starts non-null, so an empty result has to be written back as nullptr by the
// scan itself. Each scan uses its own TKError_t, leaving the fixture's err untouched.
std::vector<Entry> scan(Scan fn) {
  TKError_t err{};
  TKDevicePre_t* chain = reinterpret_cast<TKDevicePre_t*>(0x1);
  EXPECT_NE(fn(1, &err, &chain), 0) << err.ErrorText;
  return walk(chain);
}

using DefaultWorld = StartedEngine;

// The built-in world asks for the machine's drives too; the test main turns
// them off, so the scan lists the world's own devices and nothing else.
TEST_F(DefaultWorld, ScansListEveryDeviceWithItsKind) {
  // Each of the four scans returns only its own group of the built-in devices. The jukebox and the
  // tape unit have an empty drive and sit on bus 1, while the others sit on bus 0.
  EXPECT_EQ(scan(tk_scancdr), (std::vector<Entry>{
                                  {102, "KELN", "DVD Writer", "1.00", "E:", 0, 1, 0},
                                  {140, "KELN", "BD Writer", "1.00", "F:", 0, 2, 0},
                                  {20, "KELN", "DVD-ROM Reader", "1.00", "G:", 0, 3, 0},
                              }));
  EXPECT_EQ(scan(tk_scandisk),
            (std::vector<Entry>{{2, "KELN", "Removable Drive", "1.00", "H:", 0, 5, 0}}));
  EXPECT_EQ(scan(tk_scanjuke),
            (std::vector<Entry>{{3, "KELN", "Disc Jukebox", "1.00", "", 1, 0, 0}}));
  EXPECT_EQ(scan(tk_scantape),
            (std::vector<Entry>{{10, "KELN", "DDP Tape Unit", "1.00", "", 1, 4, 0}}));
}

// The recorder chain must survive a tape scan and then a disk scan, even though the disk scan
// overwrites the same variable `tapes`. Only a later tk_scancdr may end that chain.
TEST_F(DefaultWorld, AChainStaysValidUntilTheNextCallOfTheSameScan) {
  TKDevicePre_t* recorders = nullptr;
  TKDevicePre_t* tapes = nullptr;
  ASSERT_NE(tk_scancdr(1, &err, &recorders), 0);
  ASSERT_NE(tk_scantape(1, &err, &tapes), 0);
  ASSERT_NE(tk_scandisk(1, &err, &tapes), 0);
  EXPECT_EQ(walk(recorders).size(), 3u);
  EXPECT_STREQ(recorders->Product, "DVD Writer");
}

// Drive names are accepted as "h" (lower case, no colon) as well as "E:". Each maps to a folder
// under KELN_ENGINE_STATE/mounts that exists once reported.
TEST_F(DefaultWorld, EachDriveReportsItsMountFolderUnderTheStateFolder) {
  const std::filesystem::path mounts =
      std::filesystem::path(getenv("KELN_ENGINE_STATE")) / "mounts";
  char folder[1024] = {};
  ASSERT_NE(tk_getmountfolder(1, &err, "h", folder, sizeof folder), 0) << err.ErrorText;
  EXPECT_EQ(std::filesystem::path(folder), mounts / "removable");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  ASSERT_NE(tk_getmountfolder(1, &err, "E:", folder, sizeof folder), 0) << err.ErrorText;
  EXPECT_EQ(std::filesystem::path(folder), mounts / "dvdwriter");

  // Q: is not a drive of the world, so the call fails with TK_ERR_NO_RECORDER.
  EXPECT_EQ(tk_getmountfolder(1, &err, "Q:", folder, sizeof folder), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
  // folder still held the E: path from the previous call, so an empty string proves the failing
  // call clears the buffer.
  EXPECT_STREQ(folder, "");
  // Four bytes cannot hold the mount path, so the call fails with TK_ERR_BUFFER_TOO_SMALL.
  EXPECT_EQ(tk_getmountfolder(1, &err, "H:", folder, 4), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BUFFER_TOO_SMALL);
}

// A mount folder's stamp is the engine's own file: a link put at its name
// leads nowhere (the user's file it pointed at once took the stamp's text),
// and a FIFO there is refused at once (the request once waited on it for
// ever). The request says why; once the name is free the stamp is written.
TEST_F(DefaultWorld, ALinkOrAFifoAtAMountStampIsNeitherWrittenThroughNorWaitedOn) {
  namespace fs = std::filesystem;
  // The stamp of the E: drive, whose mount folder is "dvdwriter".
  const fs::path stamp = fs::path(getenv("KELN_ENGINE_STATE")) / "mountstamps" / "dvdwriter";
  const fs::path thesis = keln::test::freshFolder("user") / "thesis.txt";
  // Asks for E:'s mount folder, expecting success even while the stamp's name is blocked. It
  // returns the lines logged during the request, joined with newlines.
  auto request = [&] {
    keln::test::LineSink::instance().clear();
    char folder[1024] = {};
    EXPECT_NE(tk_getmountfolder(1, &err, "E:", folder, sizeof folder), 0) << err.ErrorText;
    std::string lines;
    for (const std::string& line : keln::test::LineSink::instance().lines())
      lines += line + "\n";
    return lines;
  };
  // put places the obstacle at the stamp's name. why is the text the log must show right after the
  // stamp's path.
  struct Case {
    const char* what;
    std::function<void()> put;
    const char* why;
  } cases[] = {
      {"a link", [&] { fs::create_symlink(thesis, stamp); },
       "is a link, which is not followed here"},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(stamp.c_str(), 0600), 0); },
       "is a FIFO (a named pipe), not a file"},
  };
  // Each case starts from the same state: the thesis text is rewritten, the stamp folder exists,
  // and any earlier stamp is removed. fs::remove returns false on a missing file rather than
  // throwing.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeFile(thesis, "the user's thesis");
    fs::create_directories(stamp.parent_path());
    fs::remove(stamp);
    c.put();
    const std::string lines = request();
    EXPECT_NE(lines.find(stamp.string() + " " + c.why), std::string::npos) << lines;
    EXPECT_EQ(keln::test::readFile(thesis), "the user's thesis");
    // symlink_status looks at the stamp entry itself, so a link that points to a regular file
    // still counts as not a regular file.
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(stamp))) << "left as it was put";
  }
  // With the name free, the request logs no "cannot all be shown" line and leaves a real stamp
  // file.
  fs::remove(stamp);
  EXPECT_EQ(request().find("cannot all be shown"), std::string::npos);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(stamp)));
}

// A null result pointer fails with TK_ERR_INVALID_ARGUMENT instead of scanning.
TEST_F(DefaultWorld, ANullResultPointerIsRefused) {
  EXPECT_EQ(tk_scancdr(1, &err, nullptr), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

// Each test starts the engine itself from a world file named by KELN_ENGINE_WORLD. TearDown stops
// the engine only if the last start succeeded.
class WorldFile : public ::testing::Test {
 protected:
  // Starts the engine on a world file with `text`; the result of the start.
  int startWith(const std::string& text) {
    // A fresh folder on every call gives each start its own file. file_ keeps the path so error
    // texts can be matched against it.
    auto dir = keln::test::freshFolder("world");
    writeFile(dir / "world.ini", text);
    file_ = (dir / "world.ini").string();
    // emplace destroys the previous ScopedEnv before making the new one, so a loop of starts sets
    // the variable once per start.
    env_.emplace("KELN_ENGINE_WORLD", file_);
    int started = InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err);
    started_ = started != 0;
    return started;
  }
  void TearDown() override {
    if (started_)
      ExitKelnToolkit();
  }
  TKError_t err{};
  std::string file_;
  std::optional<ScopedEnv> env_;
  bool started_ = false;
};

// One CD, cd1, is loaded in the recorder burner. The changer uses burner as its writer. The fault
// makes the first jukebox scan fail, and times = 1 limits it to one failure. The product value
// keeps its quotes, as the test below expects.
const char* kSmallWorld = R"(# A world of its own
[engine]
version = 3.56.44
timescale = 0

[disc cd1]
medium = cd
type = rw
state = appendable
content = audio
capacity = 333000
used = 1200

[device burner]
kind = 101
vendor = ACME
product = "Quoted" Burner
revision = 2.1
drive = X:
address = 2:3:1
disc = cd1
writemethods = 0x21
readtracks = 0xF
speeds.cdr-write = 4 8 16
speeds.cd-read = 8 24

[device changer]
kind = 3
vendor = ACME
product = Changer
address = 2:0:0
writer = burner
slots = 4

[fault busy]
op = scan
target = juke
code = 2100
text = The changer does not answer
times = 1
)";

// Only the file's recorder is listed, and no built-in device remains: the tape and disk scans come
// back empty.
TEST_F(WorldFile, ReplacesTheBuiltInWorld) {
  ASSERT_NE(startWith(kSmallWorld), 0) << err.ErrorText;
  EXPECT_EQ(scan(tk_scancdr),
            (std::vector<Entry>{{101, "ACME", "\"Quoted\" Burner", "2.1", "X:", 2, 3, 1}}));
  EXPECT_TRUE(scan(tk_scantape).empty());
  EXPECT_TRUE(scan(tk_scandisk).empty());
}

// The fault's code 2100 and text come from the file, the text prefixed by "Looking for jukeboxes:
// ". The chain is set to null on failure.
TEST_F(WorldFile, AnInjectedScanFaultFailsAsOftenAsItSays) {
  ASSERT_NE(startWith(kSmallWorld), 0) << err.ErrorText;
  TKDevicePre_t* chain = nullptr;
  EXPECT_EQ(tk_scanjuke(1, &err, &chain), 0);
  EXPECT_EQ(field(err.ErrorClass), TK_CLASS_WORLD);
  EXPECT_EQ(field(err.ErrorCode), 2100u);
  EXPECT_STREQ(err.ErrorText, "Looking for jukeboxes: The changer does not answer");
  EXPECT_EQ(chain, nullptr);
  // Once only: the second scan finds the jukebox.
  EXPECT_EQ(scan(tk_scanjuke).size(), 1u);
}

// A world file that cannot be one fails the start with its name and why,
// at once: a FIFO once made the start wait for ever, /dev/zero or a file of
// gigabytes grew the engine past a gigabyte, and a folder passed for a world
// without devices.
TEST_F(WorldFile, AWorldFileThatIsNoWorldFileFailsTheStartWithItsNameAndWhy) {
  // Builds the bad files: a FIFO, and a file of (4u << 20) + 1 = 4,194,305 bytes, one byte past 4
  // MiB. A file of exactly 4 MiB is not among the cases.
  const auto dir = keln::test::freshFolder("noworld");
  ASSERT_EQ(::mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
  std::ofstream(dir / "huge.ini") << "[engine]\n";
  std::filesystem::resize_file(dir / "huge.ini", (4u << 20) + 1);
  struct Case {
    std::filesystem::path file;
    const char* why;
  } cases[] = {
      {dir / "absent.ini", "does not exist"},
      {dir, "is a folder, not a file"},
      {dir / "fifo.ini", "is a FIFO (a named pipe), not a file"},
      {"/dev/zero", "is a device, not a file"},
      {dir / "huge.ini", "is larger than 4 MiB"},
  };
  // Each start fails, so no ExitKelnToolkit is needed between cases. The text must read "<path>:
  // the world file <why>".
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    ScopedEnv env("KELN_ENGINE_WORLD", c.file.string());
    EXPECT_EQ(InitKelnToolkitEx(nullptr, LANG_ENGLISH, 0x4000000, &err), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_WORLD_FILE);
    EXPECT_NE(std::string(err.ErrorText).find(c.file.string() + ": the world file " + c.why),
              std::string::npos)
        << err.ErrorText;
  }
}

TEST_F(WorldFile, MalformedFilesFailTheStartNamingTheLine) {
  const std::string device = "[device a]\nkind = 102\nvendor = V\naddress = 0:1:0\n";
  struct Case {
    const char* name;
    std::string text;
    int line;
    const char* words;
  };
  const Case cases[] = {
      {"key before section", "kind = 3\n", 1, "before the first section"},
      {"unknown section", "[robot x]\n", 1, "unknown section"},
      {"unknown key", device + "colour = red\n", 5, "colour"},
      {"bad number", device + "writemethods = lots\n", 5, "not an unsigned number"},
      {"unknown kind", "[device a]\nkind = 77\n", 2, "not a device kind"},
      {"vendor too long", "[device a]\nkind = 0\nvendor = ABCDEFGHI\n", 3, "longer than 8"},
      {"drive too long", device + "drive = sr0\n", 5, "longer than 2"},
      {"missing address", "[device a]\nkind = 0\nvendor = V\n", 1, "address is missing"},
      {"same address", device + "[device b]\nkind = 0\nvendor = V\naddress = 0:1:0\n", 5,
       "address taken"},
      {"speeds descending", device + "speeds.cd-read = 8 4\n", 5, "ascending"},
      {"unknown speed list", device + "speeds.dvd-burn = 8\n", 5, "speed list"},
      {"jukebox key on a recorder", device + "slots = 3\n", 5, "does not apply"},
      {"writer is a reader",
       "[device r]\nkind = 20\nvendor = V\naddress = 0:1:0\n"
       "[device j]\nkind = 3\nvendor = V\naddress = 0:2:0\nwriter = r\nslots = 2\n",
       5, "not a recorder"},
      {"slot out of range",
       device + "[device j]\nkind = 3\nvendor = V\naddress = 0:2:0\nwriter = a\nslots = 2\n"
                "slot.3 = d\n",
       11, "slots 1 to 2"},
      {"unknown disc", device + "disc = nothing\n", 1, "no disc"},
      {"disc twice",
       "[disc d]\ncapacity = 10\n" + device +
           "disc = d\n[device b]\nkind = 0\nvendor = V\n"
           "address = 0:2:0\ndisc = d\n",
       8, "two places"},
      {"disc both loaded and in the stack",
       "[disc d]\ncapacity = 10\n" + device + "disc = d\nstack = d\n", 3, "two places"},
      {"unknown disc in a stack", device + "stack = nothing\n", 1, "no disc"},
      {"stack on a tape unit", "[device t]\nkind = 10\nvendor = V\nstack = d\n", 4,
       "does not apply"},
      {"blank disc with content", "[disc d]\ncapacity = 10\ncontent = data\n", 1, "blank"},
      {"pressed disc not closed", "[disc d]\ncapacity = 10\ntype = rom\n", 1, "closed"},
      {"image with a path", "[disc d]\ncapacity = 10\nimage = ../x\n", 3, "plain file name"},
      {"written disc without used sectors",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = data\n", 1, "sectors used"},
      {"audio on a DVD",
       "[disc d]\nmedium = dvd\ncapacity = 10\nstate = closed\ncontent = audio\nused = 5\n", 1,
       "CDs only"},
      {"more sessions than tracks",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = data\nused = 5\nsessions = 3\n"
       "tracks = 2\n",
       1, "at least one track"},
      {"mixed disc of one track",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = mixed\nused = 5\ntracks = 1\n", 1,
       "audio track"},
      {"tracks without sectors",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = audio\nused = 2\ntracks = 3\n", 1,
       "one sector"},
      {"sessions on a blank disc", "[disc d]\ncapacity = 10\nsessions = 1\n", 1, "blank"},
      {"CD-Text on a data disc",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = data\nused = 5\ntitle = T\n", 1,
       "audio tracks"},
      {"ISRC of the data track of a mixed disc",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = mixed\nused = 5\n"
       "track.1.isrc = ABCDE1234567\n",
       1, "not an audio track"},
      {"ISRC too short",
       "[disc d]\ncapacity = 10\nstate = closed\ncontent = audio\nused = 5\n"
       "track.1.isrc = ABC\n",
       6, "12 letters and digits"},
      {"unknown track text", "[disc d]\ncapacity = 10\ntrack.1.composer = X\n", 3, "track.N.title"},
      {"fault without target", "[fault f]\nop = scan\n", 1, "target is missing"},
      {"fault on an unknown device", "[fault f]\nop = open\ntarget = ghost\n", 1, "ghost"},
      {"key twice", device + "vendor = W\n", 5, "given twice"},
      {"drive on a tape unit", "[device t]\nkind = 10\nvendor = V\ndrive = T:\n", 4,
       "does not apply"},
      {"section twice", device + device, 5, "given twice"},
      {"not key value", "[engine]\njust words\n", 2, "not key = value"},
      {"real drives neither on nor off", "[engine]\nrealdrives = 2\n", 2, "realdrives"},
      {"pseudo-drive by a relative path", device + "stdio = media/disc.iso\n", 5,
       "not an absolute path"},
      {"pseudo-drive with a disc too",
       "[disc d]\ncapacity = 10\n" + device + "disc = d\nstdio = /tmp/disc.iso\n", 3,
       "its stdio file"},
      {"pseudo-drive that only reads",
       "[device r]\nkind = 20\nvendor = V\naddress = 0:1:0\n"
       "stdio = /tmp/disc.iso\n",
       5, "does not apply"},
      // Ids name folders under the state folder.
      {"device id of the state folder", "[device .]\nkind = 10\n", 1, "needs one name"},
      {"device id of its parent", "[device ..]\nkind = 10\n", 1, "needs one name"},
      {"disc id of the state folder", "[disc ..]\ncapacity = 10\n", 1, "needs one name"},
      {"device id with a slash", "[device a/b]\nkind = 10\n", 1, "needs one name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // err is cleared so a text left from the previous case cannot satisfy the finds below.
    err = TKError_t{};
    EXPECT_EQ(startWith(c.text), 0);
    EXPECT_EQ(field(err.ErrorClass), TK_CLASS_WORLD);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_WORLD_FILE);
    std::string text = err.ErrorText;
    EXPECT_NE(text.find(file_ + " line " + std::to_string(c.line) + ":"), std::string::npos)
        << text;
    EXPECT_NE(text.find(c.words), std::string::npos) << text;
    // A case that wrongly starts the engine is stopped before the next start. started_ is cleared
    // because TearDown runs only once, after the loop.
    if (started_)
      ExitKelnToolkit();
    started_ = false;
  }
}

// "0100" is read as decimal 100, not octal 64, and "0x8c" as hexadecimal 140. Both are listed in
// file order.
TEST_F(WorldFile, NumbersAreDecimalOrHexadecimalNeverOctal) {
  ASSERT_NE(startWith("[device a]\nkind = 0100\nvendor = V\naddress = 0:1:0\n"
                      "[device b]\nkind = 0x8c\nvendor = V\naddress = 0:2:0\n"),
            0)
      << err.ErrorText;
  auto found = scan(tk_scancdr);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].kind, 100u);
  EXPECT_EQ(found[1].kind, 140u);
}

// The duplicate-key check once compared every key with every earlier one:
// a section of many keys took minutes to refuse.
TEST_F(WorldFile, ASectionOfManyKeysIsReadInOnePass) {
  std::string text = "[engine]\n";
  for (int i = 0; i < 300000; ++i)
    text += "k" + std::to_string(i) + " = 1\n";
  text += "k7 = 2\n";
  EXPECT_EQ(startWith(text), 0);
  EXPECT_NE(std::string(err.ErrorText).find("line 300002: key \"k7\" given twice"),
            std::string::npos)
      << err.ErrorText;
}

// A world file holding only a comment gives a world with no devices, instead of the built-in one
// used when no file is set.
TEST_F(WorldFile, AnEmptyWorldHasNoDevices) {
  ASSERT_NE(startWith("# nothing here\n"), 0) << err.ErrorText;
  EXPECT_TRUE(scan(tk_scancdr).empty());
  EXPECT_TRUE(scan(tk_scanjuke).empty());
}

}  // namespace
