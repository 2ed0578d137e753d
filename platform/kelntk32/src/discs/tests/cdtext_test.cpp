// CD-Text packs: every text of the block survives the packs and the block,
// and a pack that was damaged is refused instead of giving wrong texts.
#include "discs/cdtext.h"

#include <gtest/gtest.h>

#include <memory>

namespace keln::tk::discs {
namespace {

// A text of every kind, on the disc and on tracks 1 and 3 (track 2 has
// none), in ISO 8859-1 with characters past ASCII, and texts long enough to
// run over several packs.
CdText everyField() {
  CdText t;
  t.set(0, CdTextField::Title, "Äpfel und Birnen – Live");  // the dash is not Latin-1
  t.set(0, CdTextField::Performer, "The Band");
  t.set(0, CdTextField::Songwriter, "Ann Writer");
  t.set(0, CdTextField::Composer, "Bob Composer");
  t.set(0, CdTextField::Arranger, "Cid Arranger");
  t.set(0, CdTextField::Message, std::string(160, 'm'));
  t.set(0, CdTextField::DiscId, "XY-1234");
  t.set(0, CdTextField::Genre, "Jazz fusion");
  t.set(0, CdTextField::Provider, "0123456789012");
  t.genreCode = 14;
  t.language = 0x09;
  t.set(1, CdTextField::Title, "Erste Straße");
  t.set(1, CdTextField::Performer, "Dora");
  t.set(1, CdTextField::Songwriter, "Eve");
  t.set(1, CdTextField::Composer, "Fay");
  t.set(1, CdTextField::Arranger, "Gus");
  t.set(1, CdTextField::Message, "first message");
  t.set(1, CdTextField::Provider, "USABC0912345");
  t.set(3, CdTextField::Title, "Third");
  t.set(3, CdTextField::Provider, "USABC0912347");
  return t;
}

std::vector<uint8_t> packsOf(const CdText& t) {
  std::vector<uint8_t> packs;
  std::string error;
  EXPECT_TRUE(encodeCdTextPacks(t, 1, 3, packs, error)) << error;
  return packs;
}

TEST(CdTextPacks, EveryTextComesBackFromThePacksAndTheBlock) {
  const CdText sent = everyField();
  const std::vector<uint8_t> packs = packsOf(sent);
  ASSERT_EQ(packs.size() % kCdTextPackBytes, 0u);

  CdText read;
  std::string error;
  ASSERT_TRUE(decodeCdTextPacks(packs.data(), packs.size(), read, error)) << error;
  CdText expected = sent;
  expected.set(0, CdTextField::Title, "Äpfel und Birnen ? Live");
  EXPECT_EQ(read, expected);

  // The pack file of a disc folder has a header; the decoder takes both.
  const std::vector<uint8_t> file = cdTextPackFile(packs);
  ASSERT_TRUE(decodeCdTextPacks(file.data(), file.size(), read, error)) << error;
  EXPECT_EQ(read, expected);

  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  cdTextToBlock(read, *block);
  EXPECT_EQ(block->LastTrack, 3);
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_STREQ(block->Disc.ProviderInfo, "0123456789012");
  EXPECT_STREQ(block->Entries[3].ProviderInfo, "USABC0912347");
  EXPECT_EQ(cdTextFromBlock(*block), expected);
}

TEST(CdTextPacks, RefusesDamagedPacks) {
  const std::vector<uint8_t> good = packsOf(everyField());
  struct Case {
    const char* name;
    std::vector<uint8_t> packs;
  };
  std::vector<Case> cases;
  auto flipped = good;
  flipped[kCdTextPackBytes * 2 + 7] ^= 0x20;  // a text byte of the third pack
  cases.push_back({"a text byte changed", flipped});
  auto badCrc = good;
  badCrc[kCdTextPackBytes - 1] ^= 1;
  cases.push_back({"a CRC changed", badCrc});
  cases.push_back({"a pack cut short", {good.begin(), good.end() - 5}});
  auto swapped = good;
  std::swap_ranges(swapped.begin(), swapped.begin() + kCdTextPackBytes,
                   swapped.begin() + kCdTextPackBytes);
  cases.push_back({"two packs swapped", swapped});
  cases.push_back(
      {"the size information missing", {good.begin(), good.end() - 3 * kCdTextPackBytes}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdText read;
    std::string error;
    EXPECT_FALSE(decodeCdTextPacks(c.packs.data(), c.packs.size(), read, error));
    EXPECT_FALSE(error.empty());
  }
}

TEST(CdTextPacks, ABlockTooLargeForALeadInIsRefused) {
  CdText t;
  for (uint32_t n = 1; n <= 99; ++n)
    for (CdTextField f : {CdTextField::Title, CdTextField::Performer, CdTextField::Message})
      t.set(n, f, std::string(40, 'x'));
  std::vector<uint8_t> packs;
  std::string error;
  EXPECT_FALSE(encodeCdTextPacks(t, 1, 99, packs, error));
  EXPECT_NE(error.find("256"), std::string::npos) << error;
  EXPECT_TRUE(packs.empty());
}

}  // namespace
}  // namespace keln::tk::discs
