// The disc command words: from a batch file alone a user builds a volume,
// writes it, appends a session, reads the disc back, copies it to another
// recorder and erases the rewritable disc; every file produced is opened by
// independent programs.
#include "discjobtest.h"

namespace {

using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
using keln::test::tool;
using keln::test::writeFile;
namespace fs = std::filesystem;

// Uses the standard disc world. defaultRecorder changes the engine's recorder defaults, and these
// are what the INITCDR line of a batch file opens.
class DiscCommands : public keln::test::DiscJobs {
 protected:
  // Names the recorder that INITCDR opens.
  void defaultRecorder(uint8_t target) {
    // The defaults are read first and only bus and target are changed, so every other default
    // stays as the engine had it.
    ASSERT_NE(tk_getcdrdefaults_ex(1, &err, rec), 0);
    rec->Interface->BusID = 0;
    rec->Interface->TargetID = target;
    ASSERT_NE(tk_setcdrdefaults_ex(1, &err, rec), 0);
  }
};

// Tool outputs are checked for a path or line anywhere in them.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(DiscCommands, ABatchWritesAppendsReadsCopiesAndErasesADisc) {
  const fs::path first = hostTree("first");
  const fs::path second = hostTree("second");
  defaultRecorder(keln::test::kCopier);  // a CD-RW
  // The CD-RW recorder with MultiSessionCD on lets SESSION append a second session and lets
  // ERASECD blank the disc afterwards. WRITECD First TEST comes before the real write, and COPYCD
  // 0:7 copies to the spare recorder, whose disc is cdr2.
  writeFile(work() / "disc.kbf",
            "# one disc from start to end\n"
            "INITCDR\n"
            "SETCDRPARMS MultiSessionCD TRUE\n"
            "NEWVOL First\n"
            "NEWTRK 2\n"
            "TRKPARM VOLUMEID FIRST\n"
            "COPYTREE \"" +
                first.string() +
                "\" Files\n"
                "CLOSEVOL\n"
                "ESTIMATE First\n"
                "WRITECD First TEST\n"
                "WRITECD First\n"
                "SESSION Second\n"
                "COPYTREE \"" +
                second.string() +
                "\" More\n"
                "CLOSEVOL\n"
                "WRITECD Second\n"
                "READCD whole.iso\n"
                "READCD copy.cue tracks\n"
                "READTRACK 2 second.iso\n"
                "READSECTOR 16 pvd.bin\n"
                "COPYCD 0:7\n"
                "ERASECD QUICK\n"
                "EXITCDR\n");
  // The whole batch must succeed before any of its output is checked.
  ASSERT_NE(tk_batch(1, &err, "disc.kbf", 1), 0) << err.ErrorText;

  // The whole disc: both sessions at their sectors, the latest tree holding
  // the files of both.
  const std::string cue = readFile(work() / "tracks" / "copy.cue");
  // The search starts at REM SESSION 02, so the REM START found belongs to the second session.
  // isoinfo's -T reads the tree from that sector, which is the latest tree.
  const std::size_t at = cue.find("REM START ", cue.find("REM SESSION 02"));
  ASSERT_NE(at, std::string::npos) << cue;
  // 10 is the length of "REM START ", so "REM START 12345" gives "12345".
  const std::string start = cue.substr(at + 10, cue.find('\n', at) - at - 10);
  std::string out;
  const std::string whole = (work() / "whole.iso").string();
  ASSERT_TRUE(tool({"isoinfo", "-R", "-f", "-T", start, "-i", whole}, out));
  EXPECT_TRUE(has(out, "/Files/docs/data.bin")) << out;
  EXPECT_TRUE(has(out, "/More/readme.txt")) << out;
  ASSERT_TRUE(
      tool({"isoinfo", "-R", "-x", "/Files/docs/notes.txt", "-T", start, "-i", whole}, out));
  EXPECT_EQ(out, readFile(first / "docs" / "notes.txt"));
  // pycdlib reads the size from the Rock Ridge record; 14 is the length of "read me first\n"
  // written by hostTree.
  ASSERT_TRUE(tool({"/usr/bin/python3", "-c",
                    "import pycdlib, sys\niso = pycdlib.PyCdlib()\niso.open(sys.argv[1])\n"
                    "print(iso.get_record(rr_path='/Files/readme.txt').get_data_length())\n",
                    whole},
                   out));
  EXPECT_EQ(out, "14\n");

  // The track list: a sheet cueprint reads, the tracks' images.
  ASSERT_TRUE(tool({"cueprint", (work() / "tracks" / "copy.cue").string()}, out));
  EXPECT_TRUE(has(out, "no. of tracks:\t2")) << out;
  // READTRACK 2 wrote track 2 alone, so it must match the second track image of READCD byte for
  // byte.
  EXPECT_EQ(bytesOf(work() / "tracks" / "copy02.iso"), bytesOf(work() / "second.iso"));
  ASSERT_TRUE(tool({"isoinfo", "-d", "-i", (work() / "tracks" / "copy01.iso").string()}, out));
  EXPECT_TRUE(has(out, "Volume id: FIRST")) << out;
  // Sector 16 at 2048 bytes a sector starts at byte 32768 of the whole image, where READSECTOR 16
  // read from.
  EXPECT_EQ(bytesOf(work() / "pvd.bin"), bytesOf(work() / "whole.iso", 16 * 2048, 2048));

  // The copy holds every session where the original had it.
  const fs::path copy = discFolder("cdr2");
  // The copy must hold each track image unchanged, and its cue must give the second session the
  // same start sector as the original.
  EXPECT_EQ(bytesOf(copy / "track01.iso"), bytesOf(work() / "tracks" / "copy01.iso"));
  EXPECT_EQ(bytesOf(copy / "track02.iso"), bytesOf(work() / "tracks" / "copy02.iso"));
  EXPECT_TRUE(has(readFile(copy / "disc.cue"), "REM START " + start));

  // And the rewritable disc is blank again.
  const TKHandle h = open(keln::test::kCopier);
  // These tests read discKind 1 as blank; the erased disc has also lost its first track file.
  EXPECT_EQ(field(disc(h)->discKind), 1u);
  EXPECT_FALSE(fs::exists(discFolder("cdrw") / "track01.iso"));
}

// Each line is malformed for its word, so each must give the syntax code. COPYCD 9:9 is well
// formed but names no recorder, so it gets a different code.
TEST_F(DiscCommands, EachWordSaysWhatItTakes) {
  const TKHandle h = open(keln::test::kBurner);
  for (const char* line :
       {"WRITECD", "WRITECD a b", "ESTIMATE", "READCD", "READTRACK x f", "READTRACK 1 f MP3",
        "READSECTOR", "READSECTOR -1", "COPYCD", "ERASECD SOFT", "ERASESESSION now", "ERASETRACK 1",
        "FORMAT all", "FIXATION 1", "SESSION", "SESSION N 2 1"}) {
    SCOPED_TRACE(line);
    EXPECT_EQ(ParseCommandHandle(line, 1, &err, 0, h), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX) << err.ErrorText;
  }
  EXPECT_EQ(ParseCommandHandle("COPYCD 9:9", 1, &err, 0, h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_RECORDER);
}

// 1474560 bytes is the size of a 1.44 MB floppy image. A file source is copied unchanged into the
// working folder.
TEST_F(DiscCommands, ABootImageComesFromTheRemovableDriveOrAFile) {
  const fs::path image = keln::test::freshFolder("boot") / "floppy.img";
  writeFile(image, std::string(1474560, 'b'));
  ASSERT_NE(tk_createbootimage(1, &err, image.c_str(), "boot.kbt"), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "boot.kbt"), bytesOf(image));
  // The world's removable drive holds a disk with no data.
  EXPECT_EQ(tk_createbootimage(1, &err, "H:", "disk.kbt"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_BOOT_DISK);
  // Once the image is written next to the floppy disc's folder, the drive reads; "h" names the
  // same drive in lower case and without the colon.
  writeFile(discFolder("floppy").parent_path() / "floppy.img", std::string(1474560, 'f'));
  ASSERT_NE(tk_createbootimage(1, &err, "h", "disk.kbt"), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "disk.kbt"), std::string(1474560, 'f'));
  // A source that is neither a file nor a drive fails with the same code and writes no output
  // file.
  EXPECT_EQ(tk_createbootimage(1, &err, "nothing", "x.kbt"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_BOOT_DISK);
  EXPECT_FALSE(fs::exists(work() / "x.kbt"));
}

}  // namespace
