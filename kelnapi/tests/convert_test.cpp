// Mode texts, sector times and the medium classes of engine flag words.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>

namespace {

TEST(StringToFileMode, ReadsOctalAndSymbolicTexts) {
  struct Case {
    const char* name;
    const char* text;
    int ok;
    uint32_t mode;
  } cases[] = {
      {"setuid, sticky without x", "rwsr-x--T", 1, 3048},
      {"octal", "0755", 1, 493},
      {"octal with sticky", "1755", 1, 01755},
      {"digit 8 fails, the rest counts", "0855", 0, 45},
      {"empty", "", 0, 0},
      {"octal too short", "755", 0, 0},
      {"octal too long", "00755", 0, 0},
      {"plain symbolic", "rwxr-xr-x", 1, 0755},
      {"setgid and sticky with x", "rwxrwsrwt", 1, 03777},
      {"setgid without x", "rw-r-lr--", 1, 02644},
      {"setuid without x", "rwSr--r--", 1, 04644},
      {"letter in the wrong place", "wr-r--r--", 0, 0044},
      {"S where the group x is", "rw-r-Sr--", 0, 0644},
      {"symbolic too short", "rwxr-xr-", 0, 0},
      {"symbolic too long", "rwxr-xr-xx", 0, 0},
  };
  for (const auto& c : cases) {
    // 0xDEAD matches no expected value, so each case also proves the mode is written on success
    // and on failure alike.
    uint32_t mode = 0xDEAD;
    EXPECT_EQ(CKELNApi::mf_StringToFileMode(c.text, &mode), c.ok) << c.name;
    EXPECT_EQ(mode, c.mode) << c.name;
  }
}

// All 4096 combinations of permission, setuid, setgid and sticky bits are checked.
TEST(FileModeToString, EveryModeSurvivesTheRoundTripThroughItsText) {
  // Setuid, setgid and sticky must come back, or an edit of the owner alone
  // would clear them.
  for (uint32_t mode = 0; mode <= 07777; ++mode) {
    char text[10];
    ASSERT_TRUE(CKELNApi::mf_FileModeToString(mode, text, sizeof text));
    uint32_t back = 0;
    ASSERT_TRUE(CKELNApi::mf_StringToFileMode(text, &back)) << text;
    ASSERT_EQ(back, mode) << text;
  }
  char text[10];
  ASSERT_TRUE(CKELNApi::mf_FileModeToString(0755, text, sizeof text));
  EXPECT_STREQ(text, "rwxr-xr-x");
  // Nine characters plus a terminator need 10 bytes. With 9 the call fails and leaves the buffer
  // as it was.
  char small[9] = "keep";
  EXPECT_FALSE(CKELNApi::mf_FileModeToString(0755, small, sizeof small));
  EXPECT_STREQ(small, "keep");
}

// With absolute 0 the 150-frame lead-in is added, so address 0 becomes 0:02:00. With 1, sectors
// count as a length at 75 frames per second and 60 seconds per minute. For example, 4499 gives
// 0:59:74 and 333000 gives 74:00:00.
TEST(SectorsToATime, AddsTheLeadInOnlyForAddresses) {
  struct Case {
    const char* name;
    uint32_t sectors;
    int absolute;
    uint16_t min;
    uint8_t sec;
    uint8_t frame;
  } cases[] = {
      {"zero address", 0, 0, 0, 2, 0},
      {"zero length", 0, 1, 0, 0, 0},
      {"one frame short of a minute", 4499, 1, 0, 59, 74},
      {"74 minutes", 333000, 1, 74, 0, 0},
      {"address of 74 minutes", 333000, 0, 74, 2, 0},
      {"no overflow near the top", UINT32_MAX - 10, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    uint16_t min = 99;
    uint8_t sec = 99;
    uint8_t frame = 99;
    const int ok = CKELNApi::mf_SectorsToATime(c.sectors, c.absolute, &min, &sec, &frame);
    // UINT32_MAX - 10 sectors would be about 954437 minutes, well past 65535.
    if (c.sectors > 0xFFFF0000u) {
      // Minutes beyond 16 bits cannot be shown: refused, outputs untouched.
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(min, 99) << c.name;
      continue;
    }
    EXPECT_TRUE(ok) << c.name;
    EXPECT_EQ(min, c.min) << c.name;
    EXPECT_EQ(sec, c.sec) << c.name;
    EXPECT_EQ(frame, c.frame) << c.name;
  }
}

// Modes 0 and 20 both give a data track. Modes 4 and -1 are refused and leave the type as it was.
TEST(TrackModeToTrackType, MapsTheKnownModesOnly) {
  struct Case {
    int mode;
    int ok;
    TKTrackType type;
  } cases[] = {{0, 1, TK_TRACK_DATA},     {20, 1, TK_TRACK_DATA},    {1, 1, TK_TRACK_AUDIO},
               {2, 1, TK_TRACK_CDI},      {3, 1, TK_TRACK_CDROM_XA}, {4, 0, TK_TRACK_DATA_UDF},
               {-1, 0, TK_TRACK_DATA_UDF}};
  for (const auto& c : cases) {
    TKTrackType type = TK_TRACK_DATA_UDF;
    EXPECT_EQ(CKELNApi::mf_TrackModeToTrackType(&type, static_cast<TKTrackMode>(c.mode)), c.ok)
        << c.mode;
    EXPECT_EQ(type, c.type) << c.mode;
  }
}

// When several medium bits are set, Blu-ray wins over HD DVD and HD DVD over DVD. The DVD flag
// with the CD flag still gives DVD.
TEST(MediaType, EachFlagWordGivesItsMediumClassWithBluRayFirst) {
  EXPECT_EQ(CKELNApi::mf_VolFlagsToPrjMediaType(0x8 | 0x4 | 0x10), PRJ_MEDIA_BD);
  EXPECT_EQ(CKELNApi::mf_VolFlagsToPrjMediaType(0x4 | 0x10), PRJ_MEDIA_HDDVD);
  EXPECT_EQ(CKELNApi::mf_VolFlagsToPrjMediaType(0x10 | 0x800), PRJ_MEDIA_DVD);
  EXPECT_EQ(CKELNApi::mf_VolFlagsToPrjMediaType(0x800), PRJ_MEDIA_CD);

  EXPECT_EQ(CKELNApi::mf_CDDescrFlagsToPrjMediaType(0x100000 | 0x2000), PRJ_MEDIA_BD);
  EXPECT_EQ(CKELNApi::mf_CDDescrFlagsToPrjMediaType(0x2000 | 0x1000), PRJ_MEDIA_HDDVD);
  EXPECT_EQ(CKELNApi::mf_CDDescrFlagsToPrjMediaType(0x1000), PRJ_MEDIA_DVD);
  EXPECT_EQ(CKELNApi::mf_CDDescrFlagsToPrjMediaType(0x10000), PRJ_MEDIA_CD);

  struct Case {
    uint64_t flags;
    PrjMediaType_t type;
  } disc[] = {
      {uint64_t{0x1000} << 32, PRJ_MEDIA_BD},
      {(uint64_t{0x10} << 32) | 0x02000000u, PRJ_MEDIA_HDDVD},
      {0x02000000u, PRJ_MEDIA_DVD},
      {0x80000000u, PRJ_MEDIA_DVD},
      {uint64_t{1} << 32, PRJ_MEDIA_DVD},
      {0x01000000u, PRJ_MEDIA_CD},
      {0, PRJ_MEDIA_CD},
  };
  for (const auto& c : disc) {
    EXPECT_EQ(CKELNApi::mf_DiscInfoFlagsToPrjMediaType(c.flags), c.type) << std::hex << c.flags;
  }
}

}  // namespace
