// What a tape unit offers, read from the flag words of its information: the
// capability queries and the sector-size and blocking-factor tables.
#include <kelnapi/tape.h>

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace {

// Builds unit information that is zero except for the three flag words. Each test sets only the
// word it checks, so bits in the other words cannot change the answer.
TapeUnitInfo_t unitWith(uint32_t capabilities, uint32_t sectorSizes, uint32_t blockFactors) {
  TapeUnitInfo_t info{};
  info.CapabilityFlags = capabilities;
  info.SectorSizeFlags = sectorSizes;
  info.BlockFactorFlags = blockFactors;
  return info;
}

using Sizes = std::vector<std::pair<uint32_t, uint16_t>>;

// The entries up to the end entry.
Sizes sizesOf(const tagTapeSectorSizeSupport* table) {
  // Stops at the first entry whose Raw and SectorSize are both zero, which is the end entry. The
  // walk also stops after index KELN_TAPE_TABLE_SIZE, so a table without an end entry still gives
  // a bounded list.
  Sizes out;
  for (int i = 0; i <= KELN_TAPE_TABLE_SIZE && (table[i].Raw || table[i].SectorSize); ++i)
    out.emplace_back(table[i].Raw, table[i].SectorSize);
  return out;
}

std::vector<uint16_t> factorsOf(const uint16_t* table) {
  std::vector<uint16_t> out;
  // A zero factor ends the table. The bound of KELN_TAPE_TABLE_SIZE works the same way as in
  // sizesOf.
  for (int i = 0; i <= KELN_TAPE_TABLE_SIZE && table[i]; ++i)
    out.push_back(table[i]);
  return out;
}

TEST(TapeSectorSizes, OfferWhatTheFlagsAllowForTheTrackMode) {
  struct Case {
    const char* name;
    int ddp2;
    TKTrackMode mode;
    uint32_t flags;
    Sizes expected;
  };
  // The cases pin the bit layout of SectorSizeFlags. For DDP 1 in mode 0, bit 0x1 offers (0,
  // 2048), bit 0x2 offers (0, 2352) and bit 0x8 offers (1, 2352), so 0xB gives three entries and
  // bit 0x4 gives none. Mode 2 reads the next nibble up: 0xB0 offers 2336 in place of 2048. DDP 2
  // reads the same bits shifted left by 16, so 0xB0000 in mode 20 matches 0xB in mode 0. Audio
  // always offers (0, 2352), whatever the flags.
  const Case cases[] = {
      {"DDP 1 mode 0, flags 0xB", 0, TK_MODE_DATA1, 0xB, {{0, 2048}, {0, 2352}, {1, 2352}}},
      {"DDP 1 knows no mode 20", 0, TK_MODE_DATA1_20, 0xB, {}},
      {"DDP 2 mode 20 reads the shifted bits",
       1,
       TK_MODE_DATA1_20,
       0xB0000,
       {{0, 2048}, {0, 2352}, {1, 2352}}},
      {"DDP 2 ignores the DDP 1 bits", 1, TK_MODE_DATA1, 0xB, {}},
      {"DDP 1 ignores the DDP 2 bits", 0, TK_MODE_DATA1, 0xB0000, {}},
      {"bit 0x4 offers nothing", 0, TK_MODE_DATA1, 0x4, {}},
      {"audio always 2352", 0, TK_MODE_AUDIO, 0, {{0, 2352}}},
      {"audio always 2352 under DDP 2", 1, TK_MODE_AUDIO, 0xFFFFFFFF, {{0, 2352}}},
      {"mode 2, flags 0xB0", 0, TK_MODE_2, 0xB0, {{0, 2336}, {0, 2352}, {1, 2352}}},
      {"mode 2 XA, flag 0x20", 0, TK_MODE_2_XA, 0x20, {{0, 2352}}},
      {"DDP 2 mode 2, flags 0x800000", 1, TK_MODE_2, 0x800000, {{1, 2352}}},
      {"unknown mode", 0, static_cast<TKTrackMode>(7), 0xFFFFFFFF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only SectorSizeFlags is set, so capability and blocking-factor bits cannot add offers.
    const TapeUnitInfo_t info = unitWith(0, c.flags, 0);
    EXPECT_EQ(sizesOf(CTape::mf_GetSupportedSectorSizes(&info, c.ddp2, c.mode)), c.expected);
  }
}

// This shows that the table is cleared between calls. The first call, with 0xBB in mode 2, fills
// (0, 2336), (0, 2352) and (1, 2352). If that data were left over, table[1] would still read (0,
// 2352) after the second call, which only offers (0, 2048).
TEST(TapeSectorSizes, EachCallStartsFromAnEmptyTable) {
  const TapeUnitInfo_t all = unitWith(0, 0xBB, 0);
  ASSERT_EQ(sizesOf(CTape::mf_GetSupportedSectorSizes(&all, 0, TK_MODE_2)).size(), 3u);
  const TapeUnitInfo_t one = unitWith(0, 0x1, 0);
  const tagTapeSectorSizeSupport* table = CTape::mf_GetSupportedSectorSizes(&one, 0, TK_MODE_DATA1);
  EXPECT_EQ(sizesOf(table), (Sizes{{0, 2048}}));
  EXPECT_EQ(table[1].Raw, 0u) << "the end entry follows the last offer";
  EXPECT_EQ(table[1].SectorSize, 0);
}

TEST(TapeBlockingFactors, OfferWhatTheFlagsAllowForTheTrackMode) {
  struct Case {
    const char* name;
    int ddp2;
    TKTrackMode mode;
    uint32_t flags;
    std::vector<uint16_t> expected;
  };
  // Blocking factors use the same nibble scheme. In mode 0 the bits 0x1, 0x2, 0x4 and 0x8 offer 4,
  // 6, 8 and 16. Mode 2 and mode 2 XA share the next nibble, so 0x50 offers 4 and 8. DDP 2 shifts
  // these bits by 16, so 0xA0000 offers 6 and 16, and under DDP 2 mode 20 reads the bits of mode
  // 0. Audio always offers 6.
  const Case cases[] = {
      {"mode 0, all four", 0, TK_MODE_DATA1, 0xF, {4, 6, 8, 16}},
      {"mode 0 reads the low nibble only", 0, TK_MODE_DATA1, 0xF0, {}},
      {"audio only 6, flags 0", 0, TK_MODE_AUDIO, 0, {6}},
      {"audio only 6, all flags", 1, TK_MODE_AUDIO, 0xFFFFFFFF, {6}},
      {"mode 2 reads bits 0x10 to 0x80", 0, TK_MODE_2, 0x50, {4, 8}},
      {"mode 2 XA", 0, TK_MODE_2_XA, 0x80, {16}},
      {"DDP 2 mode 0 shifted by 16", 1, TK_MODE_DATA1, 0xA0000, {6, 16}},
      {"DDP 2 mode 20 shifted by 16", 1, TK_MODE_DATA1_20, 0x10000, {4}},
      {"DDP 2 ignores the DDP 1 bits", 1, TK_MODE_DATA1, 0xF, {}},
      {"DDP 2 mode 2 shifted by 16", 1, TK_MODE_2, 0xF00000, {4, 6, 8, 16}},
      {"DDP 1 knows no mode 20", 0, TK_MODE_DATA1_20, 0xF, {}},
      {"unknown mode", 1, static_cast<TKTrackMode>(5), 0xFFFFFFFF, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TapeUnitInfo_t info = unitWith(0, 0, c.flags);
    EXPECT_EQ(factorsOf(CTape::mf_GetSupportedTapeBlFactors(&info, c.ddp2, c.mode)), c.expected);
  }
}

// Both pointers are read after the other thread has filled its own tables from different flags.
// The test expects each thread to get tables that the other thread's calls do not touch.
TEST(TapeTables, ATableOnOneThreadIsNotOverwrittenByAnotherThread) {
  const TapeUnitInfo_t mine = unitWith(0, 0x1, 0x1);
  const tagTapeSectorSizeSupport* sizes =
      CTape::mf_GetSupportedSectorSizes(&mine, 0, TK_MODE_DATA1);
  // The factors come from BlockFactorFlags 0x1, which offers only 4.
  const uint16_t* factors = CTape::mf_GetSupportedTapeBlFactors(&mine, 0, TK_MODE_DATA1);
  std::thread other([] {
    const TapeUnitInfo_t theirs = unitWith(0, 0xBB, 0xFF);
    CTape::mf_GetSupportedSectorSizes(&theirs, 0, TK_MODE_2);
    CTape::mf_GetSupportedTapeBlFactors(&theirs, 0, TK_MODE_2);
  });
  // Joining first makes sure the other thread's calls have finished before the pointers from this
  // thread are read.
  other.join();
  EXPECT_EQ(sizesOf(sizes), (Sizes{{0, 2048}}));
  EXPECT_EQ(factorsOf(factors), (std::vector<uint16_t>{4}));
}

TEST(TapeCapabilities, EachQueryReadsItsBitForTheDdpVariant) {
  using Query = int (*)(const TapeUnitInfo_t*, int);
  struct Case {
    const char* name;
    Query query;
    uint32_t ddp1Bit;
  };
  // Each query reads one bit of CapabilityFlags, and its DDP 2 form reads the same bit shifted
  // left by 16. For example, one file is 0x40 under DDP 1 and 0x400000 under DDP 2.
  const Case cases[] = {
      {"one file", &CTape::mf_CanUseOneFile, 0x40},
      {"separate files", &CTape::mf_CanUseSepFiles, 0x20},
      {"separate tapes", &CTape::mf_CanUseSepTapes, 0x10},
      {"contiguous image", &CTape::mf_CanUseContImg, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TapeUnitInfo_t ddp1 = unitWith(c.ddp1Bit, 0, 0);
    const TapeUnitInfo_t ddp2 = unitWith(c.ddp1Bit << 16, 0, 0);
    // Every bit is set except the two that belong to the query, which proves that no other bit
    // answers it.
    const TapeUnitInfo_t others = unitWith(~(c.ddp1Bit | c.ddp1Bit << 16), 0, 0);
    EXPECT_TRUE(c.query(&ddp1, 0));
    EXPECT_FALSE(c.query(&ddp1, 1));
    EXPECT_TRUE(c.query(&ddp2, 1));
    EXPECT_FALSE(c.query(&ddp2, 0));
    EXPECT_FALSE(c.query(&others, 0));
    EXPECT_FALSE(c.query(&others, 1));
  }
  // DDP 1 support is bit 0x1, and DDP 2 support is the same bit shifted by 16, which is 0x10000.
  const TapeUnitInfo_t ddp1Only = unitWith(0x1, 0, 0);
  EXPECT_TRUE(CTape::mf_IsDDP1Supported(&ddp1Only));
  EXPECT_FALSE(CTape::mf_IsDDP2Supported(&ddp1Only));
  const TapeUnitInfo_t ddp2Only = unitWith(0x10000, 0, 0);
  EXPECT_FALSE(CTape::mf_IsDDP1Supported(&ddp2Only));
  EXPECT_TRUE(CTape::mf_IsDDP2Supported(&ddp2Only));
}

TEST(TapeCapabilities, GapsAndPausesByTrackMode) {
  struct Case {
    const char* name;
    int ddp2;
    TKTrackMode mode;
    uint32_t bit;  // the one bit that allows it; 0: never allowed
  };
  // Mode 2 and mode 2 XA share one bit. Under DDP 2, mode 20 uses the bit of mode 0. DDP 1 with
  // mode 20 and unknown modes have no bit, which is shown as 0.
  const Case cases[] = {
      {"DDP 1 mode 0", 0, TK_MODE_DATA1, 0x1},
      {"DDP 1 mode 20", 0, TK_MODE_DATA1_20, 0},
      {"DDP 1 audio", 0, TK_MODE_AUDIO, 0x4},
      {"DDP 1 mode 2", 0, TK_MODE_2, 0x2},
      {"DDP 1 mode 2 XA", 0, TK_MODE_2_XA, 0x2},
      {"DDP 2 mode 0", 1, TK_MODE_DATA1, 0x10000},
      {"DDP 2 mode 20", 1, TK_MODE_DATA1_20, 0x10000},
      {"DDP 2 audio", 1, TK_MODE_AUDIO, 0x40000},
      {"DDP 2 mode 2 XA", 1, TK_MODE_2_XA, 0x20000},
      {"unknown mode", 0, static_cast<TKTrackMode>(4), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TapeUnitInfo_t with = unitWith(c.bit, 0, 0);
    // When the case bit is 0, `without` has every bit set. The query must still answer false, so a
    // mode with no bit can never be allowed.
    const TapeUnitInfo_t without = unitWith(~c.bit, 0, 0);
    EXPECT_EQ(CTape::mf_CanIncludeGapsAndPauses(&with, c.ddp2, c.mode), c.bit != 0);
    EXPECT_FALSE(CTape::mf_CanIncludeGapsAndPauses(&without, c.ddp2, c.mode));
  }
}

// With no information, every query answers false and every table comes back empty.
TEST(TapeCapabilities, NoInformationOffersNothing) {
  EXPECT_FALSE(CTape::mf_IsDDP1Supported(nullptr));
  EXPECT_FALSE(CTape::mf_CanUseOneFile(nullptr, 1));
  EXPECT_TRUE(sizesOf(CTape::mf_GetSupportedSectorSizes(nullptr, 0, TK_MODE_DATA1)).empty());
  EXPECT_TRUE(factorsOf(CTape::mf_GetSupportedTapeBlFactors(nullptr, 0, TK_MODE_2)).empty());
}

}  // namespace
