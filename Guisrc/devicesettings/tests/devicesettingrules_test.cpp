// The rules of the device settings sheets, from tables: the pages a device
// or a caller gets, the write methods offered, the nearest speed, the
// buffer texts, the tape lists from the unit's flag bits and the customer
// texts' byte limit.
#include <gtest/gtest.h>

#include <app/common/commonids.h>
#include <devicesettings/devicesettingsids.h>
#include <devicesettings/recsetrules.h>
#include <devicesettings/tapesetrules.h>

namespace devicesettings {
namespace {

using P = RecSetPage;

// Builds multi-byte UTF-8 inputs: a three-byte character repeated 34 times gives 102 bytes.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i)
    out += s;
  return out;
}

TEST(RecorderSheetPages, ByReadinessModeAndFeatures) {
  const RecorderFeatures writerCdDvd{true, true, false, false, true};
  const RecorderFeatures readerCdDvdBd{true, true, false, true, false};
  const RecorderFeatures dvdOnlyWriter{false, true, true, false, true};
  // Each case names its inputs and the full expected page order; SCOPED_TRACE puts the name into
  // any failure message.
  const struct {
    const char* name;
    bool ready, readOnly;
    RecorderFeatures f;
    std::vector<P> pages;
  } cases[] = {
      {"not ready: driver only", false, false, writerCdDvd, {P::Driver}},
      {"not ready wins over read-only", false, true, writerCdDvd, {P::Driver}},
      {"CD and DVD writer",
       true,
       false,
       writerCdDvd,
       {P::CD, P::AdvRead, P::DVD, P::Common, P::Advanced, P::Driver, P::DeviceInfo}},
      {"reader: no Common page",
       true,
       false,
       readerCdDvdBd,
       {P::CD, P::AdvRead, P::DVD, P::BD, P::Advanced, P::Driver, P::DeviceInfo}},
      {"DVD and HD DVD writer without CD",
       true,
       false,
       dvdOnlyWriter,
       {P::DVD, P::HDDVD, P::Common, P::Advanced, P::Driver, P::DeviceInfo}},
      {"read settings only", true, true, readerCdDvdBd, {P::AdvRead}},
      {"read settings only without CD: none", true, true, dvdOnlyWriter, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecorderSheetPages(c.ready, c.readOnly, c.f), c.pages);
  }
}

TEST(MethodLists, CDEntriesFollowTheFlagsAndTheTracksWriteKind) {
  // raw has text id 0 and method 5. The second case shows it placed between DAO and TAO when flag
  // 0x10 is added to 0x3.
  const MethodEntry dao{app::IDS_DISC_AT_ONCE, 1}, raw{0, 5}, tao{app::IDS_TRACK_AT_ONCE, 2},
      fpw{IDS_FIXED_PACKETS, 3}, vpw{IDS_VARIABLE_PACKETS, 4};
  const struct {
    const char* name;
    uint64_t flags;
    int kind;
    std::vector<MethodEntry> entries;
    bool enabled;
  } cases[] = {
      {"DAO and TAO", 0x3, 0, {dao, tao}, true},
      {"raw between DAO and TAO", 0x13, 0, {dao, raw, tao}, true},
      {"fixed packets from the track", 0x3, 3, {dao, tao, fpw}, false},
      {"variable packets from the track", 0x3, 4, {dao, tao, vpw}, false},
      {"one method: fixed list", 0x2, 0, {tao}, false},
      {"a DAO track fixes the list", 0x3, 1, {dao, tao}, false},
      {"no CD methods", 0x10000, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<MethodEntry> got = CDMethodEntries(c.flags, c.kind);
    EXPECT_EQ(got, c.entries);
    // As the cases show, the list is enabled only with more than one entry and a track kind of 0;
    // kind 1 with two entries is still fixed.
    EXPECT_EQ(CDMethodListEnabled(c.kind, got.size()), c.enabled);
  }
  // With a packet-writing track its method is selected; a stored method the
  // list does not hold selects nothing (and so is kept).
  EXPECT_EQ(MethodIndex(CDMethodEntries(0x3, 3), 3), 2);
  EXPECT_EQ(MethodIndex(CDMethodEntries(0x3, 0), 5), -1);
  // The DVD list is read from a different bit: 0x10000 gives one entry and 0x3 gives none.
  EXPECT_EQ(DVDMethodEntries(0x10000), (std::vector<MethodEntry>{{IDS_AT_ONCE, 1}}));
  EXPECT_TRUE(DVDMethodEntries(0x3).empty());
}

// The highest listed speed not above v wins, then the lowest above it, then 0 for an empty list:
// 12 gives 10, 7 gives 8 and 0 gives 4.
TEST(NearestSupportedSpeed, DownFirstThenUpElseZero) {
  const struct {
    uint16_t v;
    std::vector<uint16_t> list;
    uint16_t nearest;
  } cases[] = {
      {40, {4, 10, 16, 24, 32}, 32},
      {2, {4, 10}, 4},
      {10, {4, 10}, 10},
      {12, {4, 10, 16}, 10},
      {5, {}, 0},
      {0, {4, 10}, 4},
      {3, {3}, 3},
      {1, {2, 8}, 2},
      {60, {8, 52}, 52},
      {7, {8, 52}, 8},
  };
  for (const auto& c : cases) {
    std::vector<uint16_t> list = c.list;
    // The list passed in is zero-terminated, so a 0 is appended to each case.
    list.push_back(0);
    EXPECT_EQ(NearestSupportedSpeed(c.v, list.data()), c.nearest) << c.v;
  }
  // Only the first 64 entries count.
  std::vector<uint16_t> full(70);
  // Speeds 1 to 70 with no terminator: because only 64 entries are read, 64 is the nearest speed
  // to 70.
  for (std::size_t i = 0; i < full.size(); ++i)
    full[i] = static_cast<uint16_t>(i + 1);
  EXPECT_EQ(NearestSupportedSpeed(70, full.data()), 64);
}

TEST(BufferSizeText, WholeKilobytes) {
  EXPECT_EQ(BufferSizeText(33554432), "32768 KB");
  EXPECT_EQ(BufferSizeText(32768), "32 KB");
  EXPECT_EQ(BufferSizeText(4194304), "4096 KB");
  // 33791 bytes is 32 KB plus 1023 bytes, and the remainder is dropped rather than rounded.
  EXPECT_EQ(BufferSizeText(33791), "32 KB");
}

// Each case is named after a calling situation. The second shows that turning off current
// parameters drops every page except SCSI.
TEST(TapeSheetPages, ByCaller) {
  using T = TapeSetPage;
  const struct {
    const char* name;
    bool current, cd, dvd, scsi;
    std::vector<T> pages;
  } cases[] = {
      {"tape settings command, tape row",
       true,
       true,
       true,
       true,
       {T::CD, T::DVD, T::General, T::Customer, T::SCSI}},
      {"tape settings command, no tape unit", false, true, true, true, {T::SCSI}},
      {"project to DDP, DVD project", true, false, true, false, {T::DVD, T::General, T::Customer}},
      {"write to tape, CD project", true, true, false, false, {T::CD, T::General, T::Customer}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TapeSheetPages(c.current, c.cd, c.dvd, c.scsi), c.pages);
  }
}

// For example, DVDStrategy with 0x00A00000 has bits 21 and 23 set, giving 2 and 4, while the CD
// bits 0xF0 give nothing on the DVD list.
TEST(TapeListValues, FromTheUnitsFlagBits) {
  using V = std::vector<uint32_t>;
  const struct {
    TapeList list;
    uint32_t flags;
    V values;
  } cases[] = {
      {TapeList::CDStrategy, 0xF0, {1, 2, 3, 4}},
      {TapeList::CDStrategy, 0x40, {3}},
      {TapeList::DVDStrategy, 0xF0, {}},
      {TapeList::DVDStrategy, 0x00A00000, {2, 4}},
      {TapeList::CDMode1Size, 0x3, {2048, 2352}},
      {TapeList::CDMode2Size, 0x30, {2336, 2352}},
      {TapeList::CDMode2Size, 0x3, {}},
      {TapeList::DVDMode1Size, 0x20000, {2352}},
      {TapeList::CDMode1Factor, 0x9, {4, 16}},
      {TapeList::CDMode2Factor, 0xF0, {4, 6, 8, 16}},
      {TapeList::DVDMode1Factor, 0x000C0000, {8, 16}},
  };
  // The cases have no names, so the list enum is printed as an int on failure.
  for (const auto& c : cases)
    EXPECT_EQ(TapeListValues(c.list, c.flags), c.values) << static_cast<int>(c.list);
  EXPECT_EQ(StrategyTextId(1), IDS_STRATEGY_TAPES);
  EXPECT_EQ(StrategyTextId(4), IDS_STRATEGY_CONTIGUOUS);
}

// In the three-byte case, 34 characters are 102 bytes, and 33 of them fill exactly 99.
TEST(CustomerText, NinetyNineBytesOfUtf8WithoutLineBreaks) {
  // After 98 ASCII bytes, a following two-byte character would end at byte 100, past the 99-byte
  // limit.
  const std::string a98(98, 'a');
  const struct {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"short", "ACME", "ACME"},
      {"line breaks removed", "Line\r\nTwo\n", "LineTwo"},
      {"exactly 99", std::string(99, 'x'), std::string(99, 'x')},
      {"100 cut to 99", std::string(100, 'x'), std::string(99, 'x')},
      // A two-byte character at bytes 98 and 99 would be split: it goes.
      {"no split character", a98 + "\xC3\xA9" + "z", a98},
      {"a character ending at 99 stays", std::string(97, 'a') + "\xC3\xA9" + "z",
       std::string(97, 'a') + "\xC3\xA9"},
      {"three-byte characters", Repeat("\xE2\x82\xAC", 34), Repeat("\xE2\x82\xAC", 33)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CustomerText(c.in), c.out);
    // Each case also checks the byte bound directly, apart from the expected string.
    EXPECT_LE(CustomerText(c.in).size(), kCustomerTextBytes);
  }
}

}  // namespace
}  // namespace devicesettings
