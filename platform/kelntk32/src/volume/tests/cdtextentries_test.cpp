// CD-Text entries kept with their tracks as tracks come and go, at the
// edges of the block: the first and the last entry, places outside it, and
// the last track number at its limit.
#include "volume/cdtextentries.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

using namespace keln::tk::volume;

constexpr std::size_t kLastEntry = 99;

// Entries 1 to 5 titled A to E, entry 99 Z, five tracks counted.
std::unique_ptr<TKCDTextDiscInfo_t> fiveTitles() {
  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  std::strcpy(block->Disc.Title, "Disc");
  block->LastTrack = 5;
  for (int t = 1; t <= 5; ++t)
    block->Entries[t].Title[0] = static_cast<char>('A' + t - 1);
  std::strcpy(block->Entries[kLastEntry].Title, "Z");
  return block;
}

// The titles of entries 1 to 6, '-' for an empty one.
std::string titles(const TKCDTextDiscInfo_t& block) {
  std::string out;
  for (int t = 1; t <= 6; ++t)
    out += block.Entries[t].Title[0] ? block.Entries[t].Title[0] : '-';
  return out;
}

TEST(CdTextEntries, ADeletedTracksEntryLeavesAndTheLaterOnesFollow) {
  struct Row {
    const char* name;
    std::size_t track;
    const char* order;
    int lastTrack;
    const char* lastEntry;
  } rows[] = {
      {"first", 1, "BCDE--", 4, ""},        {"middle", 3, "ABDE--", 4, ""},
      {"last counted", 5, "ABCD--", 4, ""}, {"the last entry", kLastEntry, "ABCDE-", 5, ""},
      {"none", 0, "ABCDE-", 5, "Z"},        {"past the table", 200, "ABCDE-", 5, "Z"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto block = fiveTitles();
    removeCdTextEntry(*block, r.track);
    EXPECT_EQ(titles(*block), r.order);
    EXPECT_EQ(block->LastTrack, r.lastTrack);
    EXPECT_STREQ(block->Entries[kLastEntry].Title, r.lastEntry);
    EXPECT_STREQ(block->Disc.Title, "Disc");
  }
}

TEST(CdTextEntries, AnInsertedTrackStartsEmptyAndPushesTheLaterOnesUp) {
  struct Row {
    const char* name;
    std::size_t position;
    uint8_t lastTrackBefore;
    const char* order;
    int lastTrack;
  } rows[] = {
      {"first", 1, 5, "-ABCDE", 6},
      {"middle", 3, 5, "AB-CDE", 6},
      {"behind the counted tracks", 6, 5, "ABCDE-", 5},
      {"none", 0, 5, "ABCDE-", 5},
      {"past the table", 200, 5, "ABCDE-", 5},
      {"the count at its limit", 1, 99, "-ABCDE", 99},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    auto block = fiveTitles();
    block->Entries[kLastEntry] = {};  // room for one more track
    block->LastTrack = r.lastTrackBefore;
    insertCdTextEntry(*block, r.position);
    EXPECT_EQ(titles(*block), r.order);
    EXPECT_EQ(block->LastTrack, r.lastTrack);
    EXPECT_STREQ(block->Disc.Title, "Disc");
  }
}

}  // namespace
