// Generator, DVD control data and tape sections.
#include <app/settings/settings.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <app/settings/tests/settings_fixture.h>

namespace app {

using keln::win::ProfileFile;
using namespace settings_test;

namespace {

// With every byte preset to 0xAB, any field the load does not set keeps that value, so CPMI still
// reading 0xAB shows that no default is written for it.
TEST(GenSettings, DefaultsAndUDFVersionMapping) {
  GenParams_t g;
  std::memset(&g, 0xAB, sizeof g);
  ASSERT_TRUE(LoadGenParams(profileWith(""), &g));
  EXPECT_STREQ(g.SystemIdf, "KELN CD-R PREMASTERING");
  EXPECT_STREQ(g.DataPreparerIdf, "KELN SOFTWARE");
  EXPECT_STREQ(g.PublisherIdf, "");
  EXPECT_EQ(val(g.MaxNrDirsInVolume), 65533u);
  EXPECT_EQ(val(g.MaxDirNestingLevel), 24);
  EXPECT_EQ(val(g.IsoJolietHandling), 1u);
  EXPECT_EQ(val(g.UDFVersion), 0x102);
  EXPECT_EQ(val(g.LoadHiddenFiles), 1u);
  EXPECT_EQ(val(g.DefaultFileMode), 365u);
  EXPECT_EQ(val(g.DefaultDirMode), 365u);
  EXPECT_EQ(val(g.DVD9Layer2SplitOffset), 130310u);
  EXPECT_EQ(val(g.DVD18Side2Layer2SplitOffset), 402468u);
  EXPECT_EQ(val(g.DVDPart1Version), 1);
  EXPECT_EQ(val(g.DVDMinimalReadoutRate), 0);
  EXPECT_EQ(val(g.CPMI), 0xAB) << "no key: left as it was";
  // A null record pointer makes the load report failure rather than act on the profile.
  EXPECT_FALSE(LoadGenParams(profileWith(""), nullptr));

  // key is the text put under UDFVersionForData, version is what the load must turn it into, and
  // savedAs is the text the save must write back.
  struct Case {
    const char* key;
    uint16_t version;
    const char* savedAs;
  };
  // Only "0" to "3" pick their own versions; an out-of-range number, a negative one or a
  // non-number all load as 0x102 and are saved back as "0", so a bad key is normalised on the next
  // save.
  for (Case c : {Case{"0", 0x102, "0"},
                 {"1", 0x150, "1"},
                 {"2", 0x200, "2"},
                 {"3", 0x201, "3"},
                 {"7", 0x102, "0"},
                 {"-1", 0x102, "0"},
                 {"x", 0x102, "0"}}) {
    SCOPED_TRACE(c.key);
    // Each case starts from a profile holding just this one key, so no value left by an earlier
    // case can leak in.
    ProfileFile p = profileWith(std::string("[Generator]\nUDFVersionForData=") + c.key + "\n");
    ASSERT_TRUE(LoadGenParams(p, &g));
    EXPECT_EQ(val(g.UDFVersion), c.version);
    // Saving into the same profile replaces the key that was read, which is what the savedAs check
    // reads back.
    ASSERT_TRUE(SaveGenParams(p, &g));
    EXPECT_EQ(p.find("Generator", "UDFVersionForData"), c.savedAs);
  }
}

// Sets fields across the whole record, saves, loads into a zeroed record and expects the two to be
// byte-for-byte equal.
TEST(GenSettings, RoundTripAndDVDControlSection) {
  ProfileFile p = profileWith("");
  // Zero-initialised, and so is `in` below, so bytes the load and save never touch are equal on
  // both sides of the memcmp.
  GenParams_t g{};
  ASSERT_TRUE(LoadGenParams(p, &g));
  std::strcpy(g.PublisherIdf, "PUBLISHER");
  std::strcpy(g.ApplicationIdf, "APP");
  g.MaxNrDirsInVolume = 0x12345;  // only the low 16 bits are kept
  g.AddRockRidgeInfo = 1;
  g.UDFVersion = 0x201;
  g.ParallelLayers = 1;
  g.DefaultUID = 1000;
  g.DVD10Side2SplitOffset = 7;
  g.DVDTrackDensity = 3;
  g.DVDMinimalReadoutRate = 2;
  ASSERT_TRUE(SaveGenParams(p, &g));
  // The DVD Control Data section holds exactly these four keys in this order; split offsets such
  // as DVD10Side2SplitOffset are not among them.
  EXPECT_EQ(p.keyNames("DVD Control Data"),
            (std::vector<std::string>{"DVDPart1Version", "DVDLinearDensity", "DVDTrackDensity",
                                      "DVDMinimalReadoutRate"}));
  GenParams_t in{};
  ASSERT_TRUE(LoadGenParams(p, &in));
  // The expected value is masked the same way the save does: 0x12345 keeps its low 16 bits and
  // becomes 0x2345, so the memcmp can match.
  g.MaxNrDirsInVolume = 0x2345;
  EXPECT_EQ(std::memcmp(&in, &g, sizeof g), 0);
}

// Loading an empty profile must fill in the tape defaults while changing only the DVDOptions bits
// that have their own keys.
TEST(TapeSettings, DefaultsKeepOtherBitsOfTheDVDOptions) {
  // Fill 0 zeroes both blocks and points tape.Interface at iface, which is how the load reaches
  // InterfaceKind.
  TapeRecord t(0);
  t.tape.DVDOptions = 0x22;
  ASSERT_TRUE(LoadTapeParams(profileWith(""), &t.tape));
  const TKTapeParams_t& p = t.tape;
  EXPECT_EQ(val(t.iface.InterfaceKind), 2);
  EXPECT_EQ(val(p.DDP1FormatTapeForCD), 1u);
  EXPECT_EQ(val(p.DDP2FormatTapeForDVD), 1u);
  // 0x22 gains 0x01 and keeps its other bits, giving 0x23.
  EXPECT_EQ(val(p.DVDOptions), 0x23u) << "ControlDat2054 on, AddCSS off, other bits kept";
  EXPECT_EQ(val(p.FileOptionForCD), 2u);
  EXPECT_EQ(val(p.AddDDPChecksum), 1u);
  EXPECT_EQ(val(p.GenerateLog), 1u);
  EXPECT_EQ(val(p.DVDMode1TrackSectorSize), 2048);
  EXPECT_EQ(val(p.DVDMode1TrackBlockingFactor), 16);
  EXPECT_EQ(val(p.CDMode1TrackBlockingFactor), 4);
  EXPECT_EQ(val(p.CDMode2TrackSectorSize), 2336);
  EXPECT_EQ(val(p.VerifyAfterWrite), 1u);
  EXPECT_EQ(val(p.UnloadAfterWrite), 0u);
  EXPECT_EQ(val(p.MSBAudio), 1u);
  EXPECT_STREQ(p.CustomerName, "");
  ProfileFile empty = profileWith("");
  // Both load and save refuse a null record before touching the profile.
  EXPECT_FALSE(LoadTapeParams(empty, nullptr));
  EXPECT_FALSE(SaveTapeParams(empty, nullptr));
}

TEST(TapeSettings, RoundTripWithCustomerKeysInGeneric) {
  ProfileFile p = profileWith("");
  TapeRecord out(0);
  TKTapeParams_t& t = out.tape;
  out.iface.InterfaceKind = 1;
  out.iface.TargetID = 3;
  out.iface.DoubleBuffering = 1;
  t.DDP1FormatTapeForCD = 0;
  t.NoCMFForDVDVideo = 1;
  t.DVDOptions = 0x10;
  t.DDP2ForCDAudio = 1;
  t.AddDDPChecksum = 1;
  t.FileOptionForCD = 4;
  t.FileOptionForDVD = 3;
  t.DVDMode1TrackSectorSize = 2352;
  t.DVDMode1TrackBlockingFactor = 8;
  t.CDMode1TrackSectorSize = 2352;
  t.CDMode1TrackBlockingFactor = 6;
  t.CDMode1TrackWithPregapPostgap = 1;
  t.CDMode2TrackSectorSize = 2352;
  t.CDMode2TrackBlockingFactor = 16;
  t.CDMode2TrackWithPregapPostgap = 1;
  t.CDDATrackWithPause = 1;
  t.ScramblingForCDSectors = 1;
  t.UsePhysicalImageFiles = 1;
  t.UnloadAfterWrite = 1;
  t.WriteIdentTxtOnTape = 1;
  t.MSBAudio = 1;
  // A two-byte UTF-8 character checks that non-ASCII text survives the round trip unchanged.
  std::strcpy(t.CustomerName, "Customer \xC3\xA9");
  std::strcpy(t.CustomerContact, "Contact");
  std::strcpy(t.CustomerPhone, "+31 20 555");
  std::strcpy(t.MasterIDCode, "MID-1");
  std::strcpy(t.ReferenceCode, "REF-2");
  std::strcpy(t.DiscTitle, "Title");
  ASSERT_TRUE(SaveTapeParams(p, &t));
  // The customer keys and MSBAudio are written to Generic, in this order, and not to the Tape
  // section.
  EXPECT_EQ(
      p.keyNames("Generic"),
      (std::vector<std::string>{"MSBAudio", "CustomerName", "CustomerContact", "CustomerPhone",
                                "DiscTitle", "MasterIDCode", "ReferenceCode"}));
  // DVDOptions 0x10 is saved as ControlDat2054 FALSE and AddCSS TRUE.
  EXPECT_EQ(p.find("Tape", "ControlDat2054"), "FALSE");
  EXPECT_EQ(p.find("Tape", "AddCSS"), "TRUE");

  TapeRecord in(0);
  ASSERT_TRUE(LoadTapeParams(p, &in.tape));
  // Each record's Interface points at its own iface block, so the pointers always differ; the
  // load's pointer is copied over and the two interface blocks are compared by content on their
  // own.
  in.tape.Interface = out.tape.Interface;
  EXPECT_EQ(std::memcmp(&in.tape, &out.tape, sizeof t), 0);
  EXPECT_EQ(std::memcmp(&in.iface, &out.iface, sizeof in.iface), 0);
}

// A customer text longer than its 100-byte field is cut at a character.
TEST(TapeSettings, OverlongCustomerTextIsCut) {
  // 50 euro signs of 3 bytes each make 150 bytes, too long for the 100-byte field.
  std::string euros;
  for (int i = 0; i < 50; ++i)
    euros += "\xE2\x82\xAC";
  TapeRecord t(0);
  ASSERT_TRUE(LoadTapeParams(profileWith("[Generic]\nCustomerName=" + euros + "\n"), &t.tape));
  // 99 bytes leave room for the terminator and, being a multiple of 3, hold exactly 33 whole euro
  // signs.
  EXPECT_EQ(std::string(t.tape.CustomerName), euros.substr(0, 99));
}

// A tape record with no interface block makes both load and save fail, yet each still handles the
// tape's other keys.
TEST(TapeSettings, NullInterfaceIsReported) {
  ProfileFile p = profileWith("[Tape]\nFileOptionForCD=3\n");
  TapeRecord t(0);
  t.tape.Interface = nullptr;
  EXPECT_FALSE(LoadTapeParams(p, &t.tape));
  // The load fails but still reads FileOptionForCD from the file.
  EXPECT_EQ(val(t.tape.FileOptionForCD), 3u);
  EXPECT_FALSE(SaveTapeParams(p, &t.tape));
  // The save writes no interface key but still writes the other tape keys, such as GenerateLog
  // from the defaults.
  EXPECT_EQ(p.find("Tape", "TapeInterface"), std::nullopt);
  EXPECT_EQ(p.find("Tape", "GenerateLog"), "TRUE");
}

}  // namespace

}  // namespace app
