// The codes packs carry: the block's Windows language ids as CD-Text
// language codes and back, the editor's 255 for a list left without a
// choice, and packs that earlier versions wrote with the block's own bytes.
#include "cdtext/codes.h"
#include "cdtext/block.h"
#include "cdtext/packs.h"
#include "packedit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace keln::tk::cdtext {
namespace {

std::unique_ptr<TKCDTextDiscInfo_t> blockWith(uint8_t language, uint8_t characterSet,
                                              uint16_t genre) {
  auto b = std::make_unique<TKCDTextDiscInfo_t>();
  std::memset(b.get(), 0, sizeof *b);
  std::strcpy(b->Disc.Title, "Album");
  std::strcpy(b->Entries[1].Title, "One");
  b->LastTrack = 1;
  b->Enabled = 1;
  b->LanguageCode = language;
  b->CharacterSet = characterSet;
  b->GenreCode = genre;
  return b;
}

std::vector<uint8_t> packsOf(const CdText& t) {
  std::vector<uint8_t> packs;
  std::string error;
  EXPECT_TRUE(encodePacks(t, 1, 1, packs, error)) << error;
  return packs;
}

// The size information's bytes (the last three packs' texts).
std::vector<uint8_t> sizeInfo(const std::vector<uint8_t>& packs) {
  std::vector<uint8_t> out;
  for (std::size_t k = 3; k >= 1; --k)
    out.insert(out.end(), packs.end() - k * kPackBytes + 4, packs.end() - k * kPackBytes + 16);
  return out;
}

// Gives the size information's byte `at` the value `value`, with the CRC
// of its pack made to match.
void setSizeByte(std::vector<uint8_t>& packs, std::size_t at, uint8_t value) {
  uint8_t* p = packs.data() + packs.size() - (3 - at / 12) * kPackBytes;
  p[4 + at % 12] = value;
  test::resealPack(p);
}

// What the editor stores goes into the packs as the CD-Text language code,
// and what a disc says comes back into the block as the editor's id.
TEST(CdTextCodes, BlockLanguagesArePackedAsCdTextCodesAndReadBack) {
  const struct {
    const char* name;
    uint8_t block;     // the editor's Windows id
    uint8_t packed;    // the CD-Text code in the size information
    uint8_t readBack;  // the block's id after a disc is read
  } rows[] = {
      {"Default", 0xFF, 0x09, 0x09},
      {"English", 0x09, 0x09, 0x09},
      {"German", 0x07, 0x08, 0x07},
      {"Spanish", 0x0A, 0x0A, 0x0A},
      {"French", 0x0C, 0x0F, 0x0C},
      {"Italian", 0x10, 0x15, 0x10},
      {"Japanese", 0x11, 0x69, 0x11},
      {"Dutch and Flemish", 0x13, 0x1D, 0x13},
      {"Danish, without a code", 0x06, 0x09, 0x09},
      {"Greek, whose id is German's code", 0x08, 0x09, 0x09},
      {"a zeroed block", 0x00, 0x09, 0x09},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::vector<uint8_t> packs = packsOf(fromBlock(*blockWith(r.block, 0x00, 0)));
    EXPECT_EQ(sizeInfo(packs)[28], r.packed);
    CdText read;
    std::string error;
    ASSERT_TRUE(decodePacks(packs.data(), packs.size(), read, error)) << error;
    auto back = std::make_unique<TKCDTextDiscInfo_t>();
    toBlock(read, *back);
    EXPECT_EQ(back->LanguageCode, r.readBack);
  }
}

// The editor stores 255 for a list left without a choice: the packs then
// carry ISO 8859-1, English and no genre code, which readers take.
TEST(CdTextCodes, TheEditorsNoChoiceIsWrittenAsSoundCodes) {
  const struct {
    const char* name;
    uint8_t characterSet;
    uint16_t genre;
    uint8_t packedSet;
    uint16_t packedGenre;
  } rows[] = {
      {"nothing chosen", 0xFF, 255, 0x00, 0},
      {"a code of no table", 0x05, 300, 0x00, 0},
      {"ISO 646 and Jazz", 0x01, 14, 0x01, 14},
      {"Music Shift-JIS and World Music", 0x80, 27, 0x80, 27},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const CdText text = fromBlock(*blockWith(0xFF, r.characterSet, r.genre));
    EXPECT_EQ(text.genreCode, r.packedGenre);
    const std::vector<uint8_t> packs = packsOf(text);
    EXPECT_EQ(sizeInfo(packs)[0], r.packedSet);
    CdText read;
    std::string error;
    ASSERT_TRUE(decodePacks(packs.data(), packs.size(), read, error)) << error;
    EXPECT_EQ(read.characterSet, r.packedSet);
    EXPECT_EQ(read.genreCode, r.packedGenre);
    EXPECT_EQ(read.text(1, Field::Title), "One");
  }
  // A block that holds nothing but the editor's genre without a choice has
  // nothing for a lead-in to carry.
  auto genreOnly = blockWith(0xFF, 0xFF, 255);
  std::memset(&genreOnly->Disc, 0, sizeof genreOnly->Disc);
  std::memset(&genreOnly->Entries[1], 0, sizeof genreOnly->Entries[1]);
  EXPECT_TRUE(fromBlock(*genreOnly).empty());
}

// Discs written by earlier versions carry the block's own bytes in the size
// information: its language id and, for "Default", 0xFF as the character
// code with the texts' UTF-8 bytes as they were. A byte that is no code of
// CD-Text reads as what the same block is written with today; a byte that
// is a code reads as that code.
TEST(CdTextCodes, PacksOfEarlierVersionsReadAsTheirWriterMeantThem) {
  const struct {
    const char* name;
    uint8_t written;  // the size information's language byte
    uint8_t code;     // the language code read
    uint8_t blockId;  // the block's id after the read
  } rows[] = {
      {"Default (0xFF)", 0xFF, 0x09, 0x09},
      {"Azeri's id, a reserved code", 44, 0x09, 0x09},
      {"Tatar's id, a reserved code", 68, 0x09, 0x09},
      {"German's id, Danish's code", 0x07, 0x07, 0xFF},
      {"English's id and code", 0x09, 0x09, 0x09},
      {"unknown language", 0x00, 0x00, 0xFF},
  };
  CdText text;
  text.set(0, Field::Title, "Caf\xC3\xA9 \xE6\x9D\xB1");  // UTF-8 past ISO 8859-1
  text.characterSet = 0x80;  // texts go as their bytes, as the old writer's 0xFF did
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    std::vector<uint8_t> packs = packsOf(text);
    setSizeByte(packs, 0, 0xFF);
    setSizeByte(packs, 28, r.written);
    CdText read;
    std::string error;
    ASSERT_TRUE(decodePacks(packs.data(), packs.size(), read, error)) << error;
    EXPECT_EQ(read.language, r.code);
    EXPECT_EQ(read.characterSet, 0x00);
    EXPECT_EQ(read.text(0, Field::Title), "Caf\xC3\xA9 \xE6\x9D\xB1");
    auto back = std::make_unique<TKCDTextDiscInfo_t>();
    toBlock(read, *back);
    EXPECT_EQ(back->LanguageCode, r.blockId);
    // Written again, the disc's packs carry codes readers take.
    const std::vector<uint8_t> again = packsOf(read);
    EXPECT_EQ(sizeInfo(again)[0], 0x00);
    EXPECT_EQ(sizeInfo(again)[28], r.code);
  }
}

}  // namespace
}  // namespace keln::tk::cdtext
