// A DDP set that does not hold together is refused for what is wrong with
// it, field by field; checksums catch a changed byte; and a write that is
// refused, fails or is stopped leaves nothing under the set's name.
#include "ddptest.h"

#include <functional>

namespace {

namespace fs = std::filesystem;
using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;

// A damage done to a copy of a good set, and the words the refusal names it by.
struct Damage {
  // Labels the damage in failure traces and names its copy "bad-" plus this name, so each damage
  // gets a folder of its own.
  const char* name;
  // Changes the copied set in place, given the copy's folder.
  std::function<void(const fs::path&)> damage;
  // A piece of text the refusal's ErrorText must contain.
  const char* named;
};

// Fixture that runs each damage on a fresh copy of a good set and checks the refusal, plus a plain
// set reader to serve as the check.
class DdpDamage : public keln::test::DdpJobs {
 protected:
  // Each damage, done to a copy of the set `good`, makes `check` fail with
  // `code` and a text that names the damage.
  void expectEachRefused(const std::vector<Damage>& damages,
                         const std::function<int(const fs::path&)>& check, uint32_t code) {
    // Each test must write out("good") before calling this, because every copy starts from that
    // folder.
    for (const Damage& d : damages) {
      SCOPED_TRACE(d.name);
      const fs::path set = out(std::string("bad-") + d.name);
      // The copy is recursive, so the SIDEALAYER0 and SIDEALAYER1 folders of a DVD set come along
      // with the top-level files.
      fs::copy(out("good"), set, fs::copy_options::recursive);
      d.damage(set);
      // Clearing err keeps the code or text left by the previous damage from passing this one.
      err = TKError_t{};
      // A refused set makes the check return 0.
      EXPECT_EQ(check(set), 0);
      EXPECT_EQ(field(err.ErrorCode), code) << err.ErrorText;
      EXPECT_NE(std::string(err.ErrorText).find(d.named), std::string::npos) << err.ErrorText;
    }
  }
  // The flags it reads are thrown away here; only the return value and err matter to these tests.
  // The empty second folder makes the set folder alone describe the set.
  int readSetInfo(const fs::path& set) {
    uint32_t flags = 0;
    return tk_getddpinfo(1, &err, &flags, set.c_str(), "");
  }
};

// Overwrites bytes.size() bytes from offset at and keeps the file's length. If the range runs past
// the end, the file grows. For example, patch(DDPID, 91, "7") changes one byte.
void patch(const fs::path& file, std::size_t at, const std::string& bytes) {
  std::string data = readFile(file);
  data.replace(at, bytes.size(), bytes);
  writeFile(file, data);
}

// Truncates the file to size bytes, or pads it with zeros if it is shorter.
void cut(const fs::path& file, std::size_t size) {
  fs::resize_file(file, size);
}

// Reports whether any entry in the folder itself, not in its subfolders, starts with ".ddp-part-".
// rfind(prefix, 0) == 0 is a prefix test.
bool leftovers(const fs::path& folder) {
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().rfind(".ddp-part-", 0) == 0)
      return true;
  return false;
}

TEST_F(DdpDamage, EachDamagedFieldOfACdSetIsRefusedByName) {
  buildAlbum("Album", {120, 80, 60});
  // ASSERT, not EXPECT, because every damage below copies this set.
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "good", 0), 0) << err.ErrorText;
  // DDPMS: the PQ and CD-Text packets, then the image's at byte 256.
  const std::vector<Damage> damages = {
      {"level", [](auto& s) { patch(s / "DDPID", 0, "DDP 9.99"); }, "DDPID (level)"},
      {"upc", [](auto& s) { patch(s / "DDPID", 8, "12345678901AB"); }, "UPC (UPC/EAN code)"},
      {"type", [](auto& s) { patch(s / "DDPID", 87, "XX"); }, "TYPE (disc type)"},
      {"layers", [](auto& s) { patch(s / "DDPID", 91, "7"); }, "NLAYER (number of layers)"},
      {"id byte", [](auto& s) { patch(s / "DDPID", 100, std::string(1, '\x01')); }, "byte 100"},
      {"id size", [](auto& s) { cut(s / "DDPID", 127); }, "not 128"},
      {"packet valid", [](auto& s) { patch(s / "DDPMS", 256, "XXXM"); }, "MPV (map packet valid)"},
      {"stream type", [](auto& s) { patch(s / "DDPMS", 260, "Q9"); }, "DST (data stream type)"},
      {"length text", [](auto& s) { patch(s / "DDPMS", 270, "00x00500"); },
       "DSL (data stream length) is not a number"},
      {"length", [](auto& s) { patch(s / "DDPMS", 270, "00000001"); },
       "DSL (data stream length) says 1 sectors"},
      {"start", [](auto& s) { patch(s / "DDPMS", 278, "        "); }, "DSS (data stream start)"},
      {"cd mode", [](auto& s) { patch(s / "DDPMS", 294, "ZZ"); }, "CDM (CD mode)"},
      {"identifier size", [](auto& s) { patch(s / "DDPMS", 327, "099"); },
       "SIZ (size of the data stream identifier)"},
      {"identifier", [](auto& s) { patch(s / "DDPMS", 74, "../PQDE"); },
       "DSI (data stream identifier)"},
      {"map size", [](auto& s) { cut(s / "DDPMS", 300); }, "whole packets of 128"},
      {"pq valid", [](auto& s) { patch(s / "PQDESCR", 64, "VVVX"); }, "SPV (subcode packet valid)"},
      {"pq track", [](auto& s) { patch(s / "PQDESCR", 132, "07"); }, "TRK (track number) is 7"},
      {"pq frames", [](auto& s) { patch(s / "PQDESCR", 78, "80"); }, "FRM (frames)"},
      {"pq seconds", [](auto& s) { patch(s / "PQDESCR", 76, "61"); }, "SEC (seconds)"},
      {"pq control", [](auto& s) { patch(s / "PQDESCR", 80, "ZZ"); }, "CB1 (control byte 1)"},
      {"pq isrc", [](auto& s) { patch(s / "PQDESCR", 84, "usabc0912345"); },
       "ISRC (recording code)"},
      {"pq order", [](auto& s) { patch(s / "PQDESCR", 202, "000001"); }, "not after"},
      {"pq lead-out", [](auto& s) { cut(s / "PQDESCR", 5 * 64); }, "lead-out"},
      {"pq data track",
       [](auto& s) {
         // Offset 16 and offset 80 (64 + 16) are the same field in the first and second 64-byte PQ
         // descriptors, so both entries mark the track as data.
         patch(s / "PQDESCR", 16, "41");
         patch(s / "PQDESCR", 80, "41");
       },
       "is data in the PQ descriptors"},
      {"cd-text crc", [](auto& s) { patch(s / "CDTEXT.BIN", 5, "#"); }, "CRC"},
      {"image short", [](auto& s) { cut(s / "IMAGE.DAT", fs::file_size(s / "IMAGE.DAT") - 1); },
       "IMAGE.DAT holds"},
      {"image gone", [](auto& s) { fs::remove(s / "IMAGE.DAT"); }, "the file is missing"},
      {"image link",
       [](auto& s) {
         // The image is kept whole under another name and linked back, so only the file's type is
         // wrong.
         fs::rename(s / "IMAGE.DAT", s / "elsewhere");
         fs::create_symlink(s / "elsewhere", s / "IMAGE.DAT");
       },
       "is not a regular file"},
  };
  // Every damage here is reported as the same error code; only the text tells the damages apart.
  expectEachRefused(
      damages, [&](const fs::path& set) { return readSetInfo(set); }, TK_ERR_DDP_SET);
  // A damaged set is never written to a disc.
  const TKHandle h = open(keln::test::kBurner);
  // The folder "bad-pq order" is left behind by the loop above, so this step relies on the loop
  // running first.
  EXPECT_EQ(tk_writecd_ddp(1, &err, 0, out("bad-pq order").c_str(), "", 16, h, 0, 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_DDP_SET) << err.ErrorText;
  // A refused set must not start a burn, so the disc still has no tracks.
  EXPECT_EQ(field(disc(h)->trackCount), 0) << "the disc stays blank";
}

TEST_F(DdpDamage, EachDamagedFieldOfADvdSetIsRefusedByName) {
  buildDvd("Movie", true);
  // The DVD set is written as a whole and damaged per layer folder below.
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Movie", out().c_str(), "good", 0), 0) << err.ErrorText;
  const std::vector<Damage> damages = {
      {"data zone", [](auto& s) { patch(s / "SIDEALAYER0" / "CONTROL.DAT", 5, "\x04"); },
       "the data zone starts"},
      {"direction", [](auto& s) { patch(s / "SIDEALAYER1" / "DDPID", 93, "I"); },
       "DIR (direction of translation)"},
      {"layer number", [](auto& s) { patch(s / "SIDEALAYER1" / "DDPID", 92, "0"); },
       "LAYER (layer)"},
      {"layer gone", [](auto& s) { fs::remove_all(s / "SIDEALAYER1"); },
       "NLAYER (number of layers)"},
      {"control size", [](auto& s) { patch(s / "SIDEALAYER0" / "DDPMS", 14, "00000015"); },
       "DSL (data stream length) of the control data"},
      {"layer 1 start", [](auto& s) { patch(s / "SIDEALAYER1" / "DDPMS", 150, "00196608"); },
       "DSS (data stream start) of the image"},
  };
  expectEachRefused(
      damages, [&](const fs::path& set) { return readSetInfo(set); }, TK_ERR_DDP_SET);
}

TEST_F(DdpDamage, TheChecksumFileCatchesAChangedFileAndCoversTheWholeSet) {
  buildAlbum("Album", {120, 80, 60});
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "good", 0), 0) << err.ErrorText;
  // The good set is checked first, so each later refusal can only come from its damage.
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, out("good").c_str(), ""), 0) << err.ErrorText;
  const std::vector<Damage> damages = {
      {"changed byte", [](auto& s) { patch(s / "IMAGE.DAT", 400000, "\x7f"); }, "IMAGE.DAT ("},
      {"no list", [](auto& s) { fs::remove(s / "CHECKSUM.SFV"); }, "checksum file is missing"},
      {"outside",
       [](auto& s) {
         // Appends a line whose path climbs out of the set through "..".
         writeFile(s / "CHECKSUM.SFV", readFile(s / "CHECKSUM.SFV") + "../x 00000000\n");
       },
       "leaves the set's folder"},
      {"not covered",
       [](auto& s) {
         // Removes the PQDESCR line and its newline. If the name starts at 20 and the next '\n' is
         // at 37, the erase removes 37 - 20 + 1 = 18 characters.
         std::string list = readFile(s / "CHECKSUM.SFV");
         list.erase(list.find("PQDESCR"),
                    list.find('\n', list.find("PQDESCR")) - list.find("PQDESCR") + 1);
         writeFile(s / "CHECKSUM.SFV", list);
       },
       "PQDESCR is not in the checksum file"},
      {"no crc", [](auto& s) { writeFile(s / "CHECKSUM.SFV", "DDPID\n"); }, "line 1"},
  };
  expectEachRefused(
      damages, [&](const fs::path& set) { return tk_verifyfilecrc(1, &err, 1, set.c_str(), ""); },
      TK_ERR_CHECKSUM);
}

TEST_F(DdpDamage, ARefusedWriteLeavesEverythingAsItWas) {
  buildAlbum("Album", {60, 60, 60});
  // An existing folder with a file in it, so the "taken" case can show it is neither replaced nor
  // added to.
  fs::create_directories(out("taken"));
  writeFile(out("taken") / "mine.txt", "keep me");
  // A volume of a medium that a DDP set is not made from, for the "hd dvd" case.
  ASSERT_TRUE(run("NEWVOL HdDvd 0 16\nNEWTRK 2\nCLOSEVOL"));
  struct Case {
    const char* name;
    std::function<int()> write;
    uint32_t code;
  };
  // Each case that could create a set asks for the name "x", so a single check covers them all.
  const std::string dest = out().string();
  const Case cases[] = {
      {"taken", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "taken", 0); },
       TK_ERR_SET_EXISTS},
      {"empty name", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "", 0); },
       TK_ERR_INVALID_ARGUMENT},
      {"dot dot", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "..", 0); },
       TK_ERR_INVALID_ARGUMENT},
      {"separator", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "a/b", 0); },
       TK_ERR_INVALID_ARGUMENT},
      {"control", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "a\tb", 0); },
       TK_ERR_INVALID_ARGUMENT},
      {"no folder",
       [&] { return tk_writeddpdir_vol(1, &err, "Album", (dest + "/nowhere").c_str(), "x", 0); },
       TK_ERR_FOLDER_NOT_FOUND},
      {"no volume", [&] { return tk_writeddpdir_vol(1, &err, "Nothing", dest.c_str(), "x", 0); },
       TK_ERR_VOLUME_NOT_FOUND},
      {"hd dvd", [&] { return tk_writeddpdir_vol(1, &err, "HdDvd", dest.c_str(), "x", 0); },
       TK_ERR_WRONG_MEDIUM},
      {"subcode",
       [&] { return tk_cdtoddpdir(1, &err, dest.c_str(), "x", 0, 1, open(keln::test::kReader)); },
       TK_ERR_FS_UNSUPPORTED},
      {"blank disc",
       [&] { return tk_cdtoddpdir(1, &err, dest.c_str(), "x", 0, 0, open(keln::test::kSpare)); },
       TK_ERR_DISC_EMPTY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must fail with 0 and set its own code.
    EXPECT_EQ(c.write(), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
    EXPECT_FALSE(fs::exists(out("x")));
    // No work folder may be left behind, not even one from an earlier case.
    EXPECT_FALSE(leftovers(out()));
  }
  EXPECT_EQ(readFile(out("taken") / "mine.txt"), "keep me");
  // The taken folder still holds exactly its one original file.
  EXPECT_EQ(std::distance(fs::directory_iterator(out("taken")), fs::directory_iterator()), 1);
}

// Read by the interrupt callback installed below; atomic because the toolkit may call the callback
// from any thread.
std::atomic<bool> g_interrupt{false};

TEST_F(DdpDamage, AStoppedWriteLeavesNoSetUnderItsName) {
  buildAlbum("Album", {60, 60, 60});
  const TKHandle h = open(keln::test::kBurner);
  // Burns the album once, so the disc and its cue file can serve as sources later.
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Album", 16, h, 0, 0), 0) << err.ErrorText;
  const std::string cue = (discFolder("cdr") / "disc.cue").string();
  // The toolkit is shut down and started again because the callbacks, including GetUserInterrupt,
  // are given only at start-up.
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.GetUserInterrupt = [](void*) -> int32_t { return g_interrupt ? 1 : 0; };
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  // The new session gets the working folder again before any job runs.
  ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
  // The recorder is opened again, since the handle from before the restart belongs to the old
  // session.
  const TKHandle source = open(keln::test::kBurner);
  const std::string dest = out().string();
  struct Case {
    const char* name;
    std::function<int()> write;
  };
  const Case cases[] = {
      {"volume", [&] { return tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "set", 0); }},
      {"image",
       [&] { return tk_writeddpdir_ext(1, &err, cue.c_str(), 13, dest.c_str(), "set", 0); }},
      {"disc", [&] { return tk_cdtoddpdir(1, &err, dest.c_str(), "set", 0, 0, source); }},
  };
  // Set before any case runs, so every write is asked to stop from its first check.
  g_interrupt = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
    // A stopped write leaves nothing under the set's name.
    EXPECT_FALSE(fs::exists(out("set")));
    EXPECT_FALSE(leftovers(out()));
  }
  g_interrupt = false;
  // With the interrupt cleared, the same name is written and verified, which shows that the
  // stopped writes left nothing in its way.
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", dest.c_str(), "set", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, out("set").c_str(), ""), 0) << err.ErrorText;
}

}  // namespace
