// DDP image sets as the tests' own reader sees them, against the disc the
// same project makes: track starts and lengths, pauses, ISRCs, the
// catalogue number, CD-Text and the bytes of the program area; two-layer
// DVD sets with their control data; every source a set is made from; a set
// written to a disc reading back as the set.
#include "ddptest.h"

#include <sys/stat.h>

#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
using keln::test::tool;
using DdpSet = keln::test::DdpJobs;

bool has(const std::string& output, const std::string& line) {
  return output.find(line + "\n") != std::string::npos;
}

TEST_F(DdpSet, AnAudioCdSetHoldsWhatTheDiscOfTheSameProjectHolds) {
  buildAlbum("Album", {300, 151, 200});
  const fs::path set = out("DDP_Album_000");
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "DDP_Album_000", 0), 0)
      << err.ErrorText;
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Album", 16, h, 0, 0), 0) << err.ErrorText;

  const std::string fromSet = readSet(set);
  const std::string fromDisc = readDisc("cdr");
  EXPECT_EQ(discLines(fromSet), discLines(fromDisc)) << fromSet << "\n" << fromDisc;
  // What the disc says, spelled out once.
  EXPECT_TRUE(has(fromDisc, "catalog 4006381333931")) << fromDisc;
  EXPECT_TRUE(has(fromDisc,
                  "track 1 audio start 0 length 300 pregap 0 isrc USABC0912345 title "
                  "Song 1 performer Singer"))
      << fromDisc;
  EXPECT_TRUE(has(fromDisc,
                  "track 2 audio start 375 length 151 pregap 75 isrc - title Song 2 "
                  "performer Singer"))
      << fromDisc;
  EXPECT_TRUE(has(fromDisc,
                  "track 3 audio start 526 length 200 pregap 0 isrc GBXYZ2400001 title "
                  "Song 3 performer Singer"))
      << fromDisc;
  // The set's own form: DDP 2.00 of a CD, the PQ and CD-Text streams and
  // one image of audio from 00:00:00.
  EXPECT_TRUE(has(fromSet, "set level DDP 2.00")) << fromSet;
  EXPECT_TRUE(has(fromSet, "set id 0 CD 1 0 1 0 - - -")) << fromSet;
  EXPECT_TRUE(has(fromSet, "set stream 0 D0 DA 00000000 IMAGE.DAT 876")) << fromSet;
  EXPECT_TRUE(has(fromSet, "set stream 0 S0 PQ DESCR - PQDESCR 384")) << fromSet;
  EXPECT_NE(fromSet.find("set stream 0 S0 CDTEXT - CDTEXT.BIN"), std::string::npos) << fromSet;
  EXPECT_TRUE(has(fromSet, "cdtext 0x82 1 Writer")) << fromSet;

  uint32_t flags = 99;
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
  EXPECT_EQ(flags, 0u) << "a CD";
  ASSERT_NE(tk_verifyfilecrc(1, &err, 1, set.c_str(), ""), 0) << err.ErrorText;
  std::string sfv;
  ASSERT_TRUE(tool({"cksfv", "-q", "-g", (set / "CHECKSUM.SFV").string()}, sfv)) << sfv;

  // The set to a blank disc: the disc reads back as the set.
  const TKHandle spare = open(keln::test::kSpare);
  ASSERT_NE(tk_writecd_ddp(1, &err, 0, set.c_str(), "", 16, spare, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(discLines(readDisc("cdr2")), discLines(fromSet));
}

// The set's folder is the user's: it gets the mode any new folder gets
// under the umask, as the files in it do, not the temporary folder's 0700.
TEST_F(DdpSet, TheSetsFolderTakesTheModeOfNewFolders) {
  buildAlbum("Album", {60});
  for (const mode_t mask : {mode_t{022}, mode_t{027}}) {
    SCOPED_TRACE(mask);
    const std::string name = "DDP_" + std::to_string(mask);
    const mode_t before = ::umask(mask);
    const int written = tk_writeddpdir_vol(1, &err, "Album", out().c_str(), name.c_str(), 0);
    ::umask(before);
    ASSERT_NE(written, 0) << err.ErrorText;
    struct stat st {};
    ASSERT_EQ(::stat(out(name).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0777 & ~mask);
    ASSERT_EQ(::stat((out(name) / "IMAGE.DAT").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }
}

TEST_F(DdpSet, EverySourceOfACdSetMakesTheSameSet) {
  buildAlbum("Album", {200, 76, 120});
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Album", 16, h, 0, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Album", out().c_str(), "volume", 0), 0) << err.ErrorText;
  const std::vector<std::string> expected = discLines(readSet(out("volume")));

  // The open volume behind its handle.
  const TKHandle v = tk_openvol(1, &err, "Album", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  ASSERT_NE(tk_writeddpdir_handle(1, &err, v, out().c_str(), "handle", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v), 0);
  // The disc in the recorder.
  ASSERT_NE(tk_cdtoddpdir(1, &err, out().c_str(), "disc", 0, 0, h), 0) << err.ErrorText;
  // The disc read into a track list, by its description and by its file.
  TKCDDescr_t* descr = nullptr;
  ASSERT_NE(tk_readcd(1, &err, "copy.tlf", "copy", TK_WM_DAO, 0, &descr, h, 0), 0) << err.ErrorText;
  ASSERT_NE(tk_writeddpdir_descr(1, &err, descr, out().c_str(), "descr", 0), 0) << err.ErrorText;
  const std::string list = (work() / "copy" / "copy.tlf").string();
  ASSERT_NE(tk_writeddpdir_ext(1, &err, list.c_str(), 12, out().c_str(), "tracklist", 0), 0)
      << err.ErrorText;

  // The disc and what is read from it carry every CD-Text field, the
  // volume's songwriter too.
  for (const char* name : {"handle", "disc", "descr", "tracklist"}) {
    SCOPED_TRACE(name);
    const std::string got = readSet(out(name));
    EXPECT_EQ(discLines(got), expected) << got;
    EXPECT_NE(got.find("cdtext 0x82 1 Writer"), std::string::npos) << got;
  }
}

TEST_F(DdpSet, ADataAndAudioCdKeepsEachTracksSectorsInAnImageOfItsMode) {
  const fs::path tree = hostTree("mixed");
  const fs::path wave = cdWave("mixed.wav", 300, 7);
  ASSERT_TRUE(run("NEWVOL Mixed\nNEWTRK 2\nCOPYTREE \"" + tree.string() +
                  "\" Files\nNEWTRK 200\nCOPY \"" + wave.string() +
                  "\"\nTRKPARM PAUSE 150\n"
                  "CLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  usePhysicalImages("Mixed", h);
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Mixed", out().c_str(), "mixed", 0), 0) << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Mixed", 16, h, 0, 0), 0) << err.ErrorText;
  const std::string fromSet = readSet(out("mixed"));
  EXPECT_EQ(discLines(fromSet), discLines(readDisc("cdr"))) << fromSet;
  EXPECT_NE(fromSet.find("set stream 0 D0 01 00000000 IMAGE01.DAT"), std::string::npos) << fromSet;
  EXPECT_NE(fromSet.find("D0 DA"), std::string::npos) << fromSet;
  // Written to a disc, the set gives the same disc.
  const TKHandle spare = open(keln::test::kSpare);
  ASSERT_NE(tk_writecd_ddp(1, &err, 0, out("mixed").c_str(), "", 16, spare, 0, 0), 0)
      << err.ErrorText;
  EXPECT_EQ(discLines(readDisc("cdr2")), discLines(fromSet));
}

TEST_F(DdpSet, ATwoLayerDvdSetCarriesItsLayersAndControlDataAndWritesBack) {
  struct Case {
    const char* name;
    bool parallel;
    uint32_t flags;
    const char* path;
    const char* layer1;
  };
  const Case cases[] = {
      {"Opposite", false, 0x1000 | 0x10000, "opposite", "set id 1 DV 1 0 2 1 O B 0"},
      {"Parallel", true, 0x1000 | 0x10000 | 0x20000, "parallel", "set id 1 DV 1 0 2 1 I B 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buildDvd(c.name, true, c.parallel);
    ASSERT_NE(tk_writeddpdir_vol(1, &err, c.name, out().c_str(), c.name, 0), 0) << err.ErrorText;
    const fs::path set = out(c.name);
    ASSERT_TRUE(fs::is_directory(set / "SIDEALAYER0"));
    ASSERT_TRUE(fs::is_directory(set / "SIDEALAYER1"));
    const std::string fromSet = readSet(set);
    EXPECT_TRUE(has(fromSet, "set id 0 DV 1 0 2 0 I B 0")) << fromSet;
    EXPECT_TRUE(has(fromSet, c.layer1)) << fromSet;
    EXPECT_TRUE(has(fromSet, "layers 2")) << fromSet;
    EXPECT_TRUE(has(fromSet, std::string("set path ") + c.path)) << fromSet;
    EXPECT_NE(fromSet.find("set stream 0 D2 DV 00193024 CONTROL.DAT 16"), std::string::npos)
        << fromSet;
    EXPECT_NE(fromSet.find("set stream 0 D0 DV 00196608 IMAGE.DAT"), std::string::npos) << fromSet;
    uint32_t flags = 0;
    ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
    EXPECT_EQ(flags, c.flags);
    // The layer folders given one by one read as the same set.
    ASSERT_NE(tk_getddpinfo(1, &err, &flags, (set / "SIDEALAYER0").c_str(),
                            (set / "SIDEALAYER1").c_str()),
              0)
        << err.ErrorText;
    EXPECT_EQ(flags, c.flags);
    ASSERT_NE(tk_verifyfilecrc(1, &err, 1, set.c_str(), ""), 0) << err.ErrorText;
  }

  // The project on a two-layer disc, and the set on another: one image.
  const TKHandle dl = open(keln::test::kDualLayer);
  usePhysicalImages("Opposite", dl);
  fs::remove_all(out("Opposite"));
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Opposite", out().c_str(), "Opposite", 0), 0)
      << err.ErrorText;
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Opposite", 16, dl, 0, 0), 0) << err.ErrorText;
  const TKHandle dl2 = open(keln::test::kDualLayer2);
  ASSERT_NE(tk_writecd_ddp(1, &err, 0, out("Opposite").c_str(), "", 16, dl2, 0, 0), 0)
      << err.ErrorText;
  const std::vector<std::string> fromSet = discLines(readSet(out("Opposite")));
  EXPECT_EQ(discLines(readDisc("dvd9")), fromSet);
  EXPECT_EQ(discLines(readDisc("dvd9b")), fromSet);
}

// The set is written beneath the chosen folder by descriptor: its folder,
// swapped for a link elsewhere while its first image is written, takes the
// rest of the set all the same, and the link is never put in place as the
// set.
std::function<bool()> g_swapWhenDue;

int32_t swapWhenDue(void*) {
  if (g_swapWhenDue && g_swapWhenDue())
    g_swapWhenDue = nullptr;
  return 0;
}

TEST_F(DdpSet, ALinkSwappedInForTheSetsFolderMovesNoFile) {
  buildDvd("Swapped", true, false);
  ExitKelnToolkit();
  SUserFunc callbacks = keln::test::LineSink::callbacks();
  callbacks.GetUserInterrupt = swapWhenDue;
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, work().c_str()), 0);
  const fs::path chosen = out();
  const fs::path elsewhere = work() / "elsewhere";
  fs::create_directories(elsewhere);
  fs::path moved;
  g_swapWhenDue = [&] {
    for (const auto& e : fs::directory_iterator(chosen)) {
      if (e.path().filename().string().rfind(".ddp-part-", 0) != 0 || e.is_symlink())
        continue;
      moved = chosen / "moved";
      fs::rename(e.path(), moved);
      fs::create_directory_symlink(elsewhere, e.path());
      return true;
    }
    return false;
  };
  EXPECT_EQ(tk_writeddpdir_vol(1, &err, "Swapped", chosen.c_str(), "Swapped", 0), 0);
  g_swapWhenDue = nullptr;
  EXPECT_NE(std::string(err.ErrorText).find("was replaced while the set was written"),
            std::string::npos)
      << err.ErrorText;
  ASSERT_FALSE(moved.empty()) << "the set's folder was swapped";
  EXPECT_TRUE(fs::is_empty(elsewhere)) << "nothing went through the link";
  EXPECT_FALSE(fs::exists(fs::symlink_status(chosen / "Swapped")));
  EXPECT_TRUE(fs::exists(moved / "SIDEALAYER1" / "IMAGE.DAT"));
}

TEST_F(DdpSet, ACssDvdSetOfOneLayerKeepsItsSectorsWithCopyrightBytes) {
  // Control data and image in 2054-byte sectors, CSS for the plant (SSCRST 3).
  TKTapeParams_t* params = nullptr;
  ASSERT_NE(tk_allocate_tapeparams(&params), 0);
  ASSERT_NE(tk_gettapedefaults(1, &err, params), 0) << err.ErrorText;
  params->DVDOptions = 0x11;
  params->SSCRSTForCSS = 3;
  ASSERT_NE(tk_settapedefaults(1, &err, params), 0) << err.ErrorText;
  tk_free_tapeparams(params);
  buildDvd("Single", false);
  const TKHandle dvd = open(keln::test::kDvd);
  usePhysicalImages("Single", dvd);
  ASSERT_NE(tk_writeddpdir_vol(1, &err, "Single", out().c_str(), "single", 0), 0) << err.ErrorText;
  const fs::path set = out("single");
  EXPECT_FALSE(fs::exists(set / "SIDEALAYER0"));
  EXPECT_EQ(fs::file_size(set / "IMAGE.DAT") % (16 * 2054), 0u);
  EXPECT_EQ(fs::file_size(set / "CONTROL.DAT"), 16u * 2054);
  const std::string fromSet = readSet(set);
  EXPECT_TRUE(has(fromSet, "set id 0 DV 1 0 1 0 I B 3")) << fromSet;
  uint32_t flags = 0;
  ASSERT_NE(tk_getddpinfo(1, &err, &flags, set.c_str(), ""), 0) << err.ErrorText;
  EXPECT_EQ(flags, 0x1000u | 0x80000u);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Single", 16, dvd, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(discLines(readDisc("dvdr")), discLines(readSet(set)));
}

TEST_F(DdpSet, TheWordsWriteCheckAndBurnASetInABatch) {
  buildAlbum("Batch", {100, 80, 90});
  open(keln::test::kBurner);  // INITCDR opens the recorder of the defaults
  out();
  ASSERT_NE(batch("WRITEDDPDIR Batch out DDP_Batch\n"
                  "VERIFYFILECRC out/DDP_Batch\n"
                  "INITCDR\n"
                  "WRITECD out/DDP_Batch\n"
                  "EXITCDR\n"),
            0)
      << err.ErrorText;
  EXPECT_EQ(discLines(readDisc("cdr")), discLines(readSet(out("DDP_Batch"))));
  EXPECT_EQ(batch("WRITEDDPDIR Batch out\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_COMMAND_SYNTAX);
}

}  // namespace
