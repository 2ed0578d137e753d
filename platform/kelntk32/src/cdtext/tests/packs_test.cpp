// CD-Text packs: every text of the block survives the packs and the block,
// and packs that were damaged are refused instead of giving wrong texts.
#include "cdtext/packs.h"
#include "cdtext/block.h"
#include "packedit.h"

#include <gtest/gtest.h>

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace keln::tk::cdtext {
namespace {

// A text of every kind, on the disc and on tracks 1 and 3 (track 2 has
// none), in ISO 8859-1 with characters past ASCII, and texts long enough to
// run over several packs.
CdText everyField() {
  CdText t;
  t.set(0, Field::Title, "Äpfel und Birnen – Live");  // the dash is not Latin-1
  t.set(0, Field::Performer, "The Band");
  t.set(0, Field::Songwriter, "Ann Writer");
  t.set(0, Field::Composer, "Bob Composer");
  t.set(0, Field::Arranger, "Cid Arranger");
  t.set(0, Field::Message, std::string(160, 'm'));
  t.set(0, Field::DiscId, "XY-1234");
  t.set(0, Field::Genre, "Jazz fusion");
  t.set(0, Field::Provider, "0123456789012");
  t.genreCode = 14;
  t.language = 0x08;
  t.set(1, Field::Title, "Erste Straße");
  t.set(1, Field::Performer, "Dora");
  t.set(1, Field::Songwriter, "Eve");
  t.set(1, Field::Composer, "Fay");
  t.set(1, Field::Arranger, "Gus");
  t.set(1, Field::Message, "first message");
  t.set(1, Field::Provider, "USABC0912345");
  t.set(3, Field::Title, "Third");
  t.set(3, Field::Provider, "USABC0912347");
  return t;
}

std::vector<uint8_t> packsOf(const CdText& t) {
  std::vector<uint8_t> packs;
  std::string error;
  EXPECT_TRUE(encodePacks(t, 1, 3, packs, error)) << error;
  return packs;
}

TEST(CdTextPacks, EveryTextComesBackFromThePacksAndTheBlock) {
  const CdText sent = everyField();
  const std::vector<uint8_t> packs = packsOf(sent);
  ASSERT_EQ(packs.size() % kPackBytes, 0u);

  CdText read;
  std::string error;
  ASSERT_TRUE(decodePacks(packs.data(), packs.size(), read, error)) << error;
  CdText expected = sent;
  expected.set(0, Field::Title, "Äpfel und Birnen ? Live");
  EXPECT_EQ(read, expected);

  // The pack file of a disc folder has a header; the file decoder takes
  // both forms, the stream decoder only whole packs.
  const std::vector<uint8_t> file = packFile(packs);
  ASSERT_TRUE(decodePackFile(file.data(), file.size(), read, error)) << error;
  EXPECT_EQ(read, expected);
  ASSERT_TRUE(decodePackFile(packs.data(), packs.size(), read, error)) << error;
  EXPECT_EQ(read, expected);
  CdText refused;
  EXPECT_FALSE(decodePacks(file.data(), file.size(), refused, error));

  auto block = std::make_unique<TKCDTextDiscInfo_t>();
  toBlock(read, *block);
  EXPECT_EQ(block->LastTrack, 3);
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_EQ(block->LanguageCode, 0x07) << "German as the block names it";
  EXPECT_STREQ(block->Disc.ProviderInfo, "0123456789012");
  EXPECT_STREQ(block->Entries[3].ProviderInfo, "USABC0912347");
  EXPECT_EQ(fromBlock(*block), expected);
}

// The identifier, the genre text and the codes are ISO 646 whatever the
// block's code: what the disc answers for them is what its packs hold.
TEST(CdTextPacks, IdentifiersAndCodesAreWrittenInAscii) {
  CdText t;
  t.set(0, Field::Title, "Café");
  t.set(0, Field::DiscId, "Café-1");
  t.set(0, Field::Genre, "Musique française");
  t.set(1, Field::Provider, "FRÉ120000001");
  const std::vector<uint8_t> packs = packsOf(t);
  CdText read;
  std::string error;
  ASSERT_TRUE(decodePacks(packs.data(), packs.size(), read, error)) << error;
  EXPECT_EQ(read.text(0, Field::Title), "Café");
  EXPECT_EQ(read.text(0, Field::DiscId), "Caf?-1");
  EXPECT_EQ(read.text(0, Field::Genre), "Musique fran?aise");
  EXPECT_EQ(read.text(1, Field::Provider), "FR?120000001");
}

TEST(CdTextPacks, RefusesDamagedPacks) {
  const std::vector<uint8_t> good = packsOf(everyField());
  const std::size_t count = good.size() / kPackBytes;
  const auto resealed = [&](std::size_t pack, std::size_t at, uint8_t value) {
    std::vector<uint8_t> p = good;
    uint8_t* q = p.data() + pack * kPackBytes;
    q[at] = value;
    test::resealPack(q);
    return p;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> packs;
    const char* says;
  };
  std::vector<Case> cases;
  auto flipped = good;
  flipped[kPackBytes * 2 + 7] ^= 0x20;  // a text byte of the third pack
  cases.push_back({"a text byte changed", flipped, "pack 3 has a wrong CRC"});
  auto badCrc = good;
  badCrc[kPackBytes - 1] ^= 1;
  cases.push_back({"a CRC changed", badCrc, "pack 1 has a wrong CRC"});
  cases.push_back({"a pack cut short", {good.begin(), good.end() - 5}, "whole number"});
  auto swapped = good;
  std::swap_ranges(swapped.begin(), swapped.begin() + kPackBytes, swapped.begin() + kPackBytes);
  cases.push_back({"two packs swapped", swapped, "pack 1 is out of sequence"});
  cases.push_back({"the size information missing",
                   {good.begin(), good.end() - 3 * kPackBytes},
                   "no size information"});
  cases.push_back({"a size information pack missing",
                   {good.begin(), good.end() - kPackBytes},
                   "has 2 packs, not 3"});
  cases.push_back({"a type that is not CD-Text's", resealed(0, 0, 0x7F), "no CD-Text pack type"});
  cases.push_back({"a track past 99", resealed(1, 1, 100), "names track 100"});
  cases.push_back(
      {"size information out of order", resealed(count - 1, 1, 1), "size information's pack 3"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CdText read;
    std::string error;
    EXPECT_FALSE(decodePacks(c.packs.data(), c.packs.size(), read, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }

  // A pack file whose header gives another length than follows.
  std::vector<uint8_t> file = packFile(good);
  file[1] ^= 1;
  CdText read;
  std::string error;
  EXPECT_FALSE(decodePackFile(file.data(), file.size(), read, error));
  EXPECT_NE(error.find("header"), std::string::npos) << error;

  // Every cut of good packs, and every byte of them changed under a CRC
  // that matches, is refused or read, never a crash (the fuzz entry also
  // packs what it read again and reads that back).
  for (std::size_t n = 0; n <= good.size(); ++n)
    LLVMFuzzerTestOneInput(good.data(), n);
  for (std::size_t pack = 0; pack < count; ++pack)
    for (std::size_t at = 0; at < 16; ++at)
      for (uint8_t value : {0x00, 0x09, 0x7F, 0x80, 0xFF}) {
        const std::vector<uint8_t> changed = resealed(pack, at, value);
        LLVMFuzzerTestOneInput(changed.data(), changed.size());
      }
}

TEST(CdTextPacks, ABlockTooLargeForALeadInIsRefused) {
  CdText t;
  for (uint32_t n = 1; n <= 99; ++n)
    for (Field f : {Field::Title, Field::Performer, Field::Message})
      t.set(n, f, std::string(40, 'x'));
  std::vector<uint8_t> packs;
  std::string error;
  EXPECT_FALSE(encodePacks(t, 1, 99, packs, error));
  EXPECT_NE(error.find("256"), std::string::npos) << error;
  EXPECT_TRUE(packs.empty());
}

}  // namespace
}  // namespace keln::tk::cdtext
