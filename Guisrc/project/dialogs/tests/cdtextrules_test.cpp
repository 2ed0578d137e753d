// The CD-Text editor's tables and its store rules, without the window.
#include <project/dialogs/cdtextrules.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace project {
namespace {

// Zeroes the whole record byte by byte so every text starts empty and each comparison starts from
// a known block.
std::unique_ptr<TKCDTextDiscInfo_t> zeroBlock() {
  auto b = std::make_unique<TKCDTextDiscInfo_t>();
  std::memset(b.get(), 0, sizeof *b);
  return b;
}

// Rows are checked by position. The Flemish row sits at index 19 with code 19. The last language
// row is Default with code 255. The 26 genre rows run from code 2 to code 27.
TEST(CDTextRulesTest, TablesHoldTheirRowsInOrder) {
  ASSERT_EQ(CDTextLanguages().size(), 78u);
  EXPECT_STREQ(CDTextLanguages()[19].text, "Flemish");
  EXPECT_EQ(CDTextLanguages()[19].code, 19);
  EXPECT_STREQ(CDTextLanguages()[77].text, "Default");
  EXPECT_EQ(CDTextLanguages()[77].code, 255);
  ASSERT_EQ(CDTextCharacterSets().size(), 6u);
  EXPECT_EQ(CDTextCharacterSets()[2].code, 0x80);
  ASSERT_EQ(CDTextGenres().size(), 26u);
  EXPECT_EQ(CDTextGenres().front().code, 2);
  EXPECT_EQ(CDTextGenres().back().code, 27);
}

// Selection 0 is the disc and N is track N. The identifier is written to the disc entry whichever
// selection stores it. Track 3's view shows the disc's genre text. A track never stored shows
// empty texts.
TEST(CDTextRulesTest, EachSelectionShowsAndStoresItsOwnTexts) {
  auto block = zeroBlock();
  CDTextEdits disc;
  disc.fill("disc");
  disc[kCDTextIdentifier] = "ID";
  disc[kCDTextGenreText] = "Genre";
  StoreCDTextEdits(*block, 0, disc);
  CDTextEdits three = disc;
  three[kCDTextTitle] = "Third";
  three[kCDTextProviderInfo] = "Provider";
  three[kCDTextIdentifier] = "ID2";
  StoreCDTextEdits(*block, 3, three);

  EXPECT_STREQ(block->Disc.Title, "disc");
  EXPECT_STREQ(block->Entries[3].Title, "Third");
  EXPECT_STREQ(block->Entries[3].ProviderInfo, "Provider");
  EXPECT_STREQ(block->Disc.Identifier, "ID2") << "the identifier is the disc's";
  const CDTextEdits shown = ShowCDTextEdits(*block, 0);
  EXPECT_EQ(shown[kCDTextTitle], "disc");
  EXPECT_EQ(shown[kCDTextIdentifier], "ID2");
  EXPECT_EQ(ShowCDTextEdits(*block, 3)[kCDTextGenreText], "Genre");
  EXPECT_EQ(ShowCDTextEdits(*block, 2)[kCDTextTitle], "");

  // A selection past the record's 99 tracks touches no track entry.
  const auto before = *block;
  // Selection 100 has no entry in the record: the track entries stay byte-equal, while disc-wide
  // fields may still be written.
  StoreCDTextEdits(*block, 100, three);
  EXPECT_EQ(std::memcmp(block->Entries, before.Entries, sizeof before.Entries), 0);
}

// A text is cut to 160 bytes without splitting a UTF-8 sequence. With 159 'a's and a two-byte
// character the character would end at byte 161, so 159 bytes are kept. 100 two-byte characters,
// 200 bytes, keep 80 characters, exactly 160 bytes.
TEST(CDTextRulesTest, TextsAreCutTo160BytesOnACharacterBoundary) {
  struct Row {
    const char* name;
    std::string typed;
    std::string stored;
  };
  const std::string e = "\xC3\xA9";  // two bytes
  const Row rows[] = {
      {"ASCII at the bound", std::string(160, 'a'), std::string(160, 'a')},
      {"ASCII past the bound", std::string(200, 'a'), std::string(160, 'a')},
      {"a character across the bound", std::string(159, 'a') + e, std::string(159, 'a')},
      {"two-byte characters",
       [&] {
         std::string s;
         for (int i = 0; i < 100; ++i)
           s += e;
         return s;
       }(),
       [&] {
         std::string s;
         for (int i = 0; i < 80; ++i)
           s += e;
         return s;
       }()},
  };
  for (const Row& r : rows) {
    auto block = zeroBlock();
    CDTextEdits edits;
    edits.fill(r.typed);
    // Stores at track 5 so both a track field (Message) and a disc-wide field (GenreText) get the
    // same cut.
    StoreCDTextEdits(*block, 5, edits);
    EXPECT_EQ(std::string(block->Entries[5].Message), r.stored) << r.name;
    EXPECT_EQ(std::string(block->Disc.GenreText), r.stored) << r.name;
  }
}

// Preparing for a 300-track session caps LastTrack at 99, enables the block and clears the
// reserved field. Language 0 opens as 255, the Default row, and other codes pass through. A combo
// with no selection (-1) stores 255; any real code is stored unchanged.
TEST(CDTextRulesTest, OpeningAndStoringCodes) {
  auto block = zeroBlock();
  block->Reserved114155 = 7;
  PrepareCDTextBlock(*block, 300);
  EXPECT_EQ(block->LastTrack, 99) << "the record holds tracks 1 to 99";
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_EQ(block->Reserved114155, 0);
  EXPECT_EQ(InitialCDTextLanguage(0), 255);
  EXPECT_EQ(InitialCDTextLanguage(9), 9);
  EXPECT_EQ(StoredCDTextCode(-1), 255) << "a combo without a selection stores 255";
  EXPECT_EQ(StoredCDTextCode(23), 23);
  EXPECT_EQ(StoredCDTextCode(0x80), 0x80);
}

}  // namespace
}  // namespace project
