// The track property sheet's rules: pages by track kind, the audio control
// bits, the pause range and the identifiers' byte limit.
#include <gtest/gtest.h>

#include <cstring>

#include <project/dialogs/tracksheetrules.h>

namespace project {
namespace {

// The pairs give a track kind and whether the settings pages apply. Audio gets both audio pages
// either way, while physical ISO and VCD data tracks get only DataInfo.
TEST(TrackSheetRules, PagesByKind) {
  using P = TrackPage;
  const struct {
    const char* name;
    int32_t kind;
    bool settings;
    std::vector<TrackPage> pages;
  } cases[] = {
      {"ISO, virtual", 2, true, {P::DataInfo, P::VolumeDescriptor, P::Formatting}},
      {"ISO, physical", 2, false, {P::DataInfo}},
      {"pure UDF, virtual", 40, true, {P::DataInfo, P::VolumeDescriptor, P::Formatting}},
      {"ISO/UDF, virtual", 41, true, {P::DataInfo, P::VolumeDescriptor, P::Formatting}},
      {"video", 25, true, {P::DataInfo, P::VolumeDescriptor, P::Formatting}},
      {"VCD data, virtual", 115, true, {P::VolumeDescriptor, P::DataInfo}},
      {"VCD data, physical", 115, false, {P::DataInfo}},
      {"VCD video", 116, true, {P::DataInfo}},
      {"audio", 200, true, {P::AudioInfo, P::AudioSettings}},
      {"audio, physical", 200, false, {P::AudioInfo, P::AudioSettings}},
  };
  // The vectors are compared whole, so the order of the pages is checked too: VCD data puts
  // VolumeDescriptor before DataInfo.
  for (const auto& c : cases)
    EXPECT_EQ(TrackPagesFor(c.kind, c.settings), c.pages) << c.name;
  // Kind 40 takes only the volume identifier while 41 does not, but both UDF kinds use UDF names
  // and ISO kind 2 does not.
  EXPECT_TRUE(VolumeIdentifierOnly(40));
  EXPECT_FALSE(VolumeIdentifierOnly(41));
  EXPECT_TRUE(UdfNames(40));
  EXPECT_TRUE(UdfNames(41));
  EXPECT_FALSE(UdfNames(2));
}

// Copy protection is the "copy permitted" bit inverted; the other bits of
// the control byte are kept.
TEST(TrackSheetRules, AudioControlBits) {
  // Traced: 0x20 sets copy permitted, so protect is off; 0x10 gives pre-emphasis; 0xB0 is 0x80,
  // 0x20 and 0x10, so all but protect.
  const struct {
    uint8_t in;
    bool protect, emphasis, four;
  } loads[] = {
      {0x00, true, false, false},
      {0x20, false, false, false},
      {0x10, true, true, false},
      {0xB0, false, true, true},
  };
  for (const auto& l : loads) {
    const AudioControl c = AudioControlOf(l.in);
    EXPECT_EQ(c.copyProtection, l.protect) << int(l.in);
    EXPECT_EQ(c.preEmphasis, l.emphasis) << int(l.in);
    EXPECT_EQ(c.fourChannels, l.four) << int(l.in);
    // Loading a byte and storing its unchanged boxes must give back every bit, including the low
    // nibble the boxes do not cover.
    EXPECT_EQ(WithAudioControl(l.in, c), l.in) << "unchanged boxes give the byte back";
  }
  EXPECT_EQ(WithAudioControl(0x2F, {true, false, false}), 0x0F) << "protecting clears 0x20";
  // 0x0F with copy allowed and emphasis on gains 0x20 and 0x10, giving 0x3F.
  EXPECT_EQ(WithAudioControl(0x0F, {false, true, false}), 0x3F);
  EXPECT_EQ(WithAudioControl(0x8F, {true, false, true}), 0x8F) << "four channels kept";
}

// Track 1 takes 150 to 225 frames, and every later track takes 0 to 4500.
TEST(TrackSheetRules, PauseRangeAndEditability) {
  EXPECT_EQ(PauseRangeFor(1).minimum, 150u);
  EXPECT_EQ(PauseRangeFor(1).maximum, 225u);
  EXPECT_EQ(PauseRangeFor(2).minimum, 0u);
  EXPECT_EQ(PauseRangeFor(2).maximum, 4500u);
  EXPECT_TRUE(PauseEditable(true, 1));
  EXPECT_FALSE(PauseEditable(true, 0));
  EXPECT_FALSE(PauseEditable(false, 1)) << "an unreadable volume keeps the pause as it is";
}

TEST(TrackSheetRules, IdentifiersKeepTheirBytesAndAreCutBetweenCharacters) {
  TrackParams_t p;
  // Every byte, including padding past each terminator and reserved fields, starts as 'z', so any
  // stray write shows in the memcmp.
  std::memset(&p, 'z', sizeof p);
  for (char* f : {p.VolumeIdentifier, p.SystemIdentifier, p.PublisherIdentifier,
                  p.DataPreparerIdentifier, p.ApplicationIdentifier, p.CopyrightFileIdentifier,
                  p.AbstractFileIdentifier, p.BibliographicFileIdentifier})
    std::strcpy(f, "ID");
  const TrackParams_t before = p;
  TrackIdentifiers ids = IdentifiersOf(p);
  StoreIdentifiers(ids, p);
  EXPECT_EQ(std::memcmp(&before, &p, sizeof p), 0) << "unchanged fields keep every byte";

  // 128 ASCII bytes and a two-byte character: 130 bytes, one too many.
  ids.text[2] = std::string(128, 'p') + "\xC3\xA9";
  ids.text[7] = "Bib";
  StoreIdentifiers(ids, p);
  // Cutting one byte would split the two-byte character, so the whole character goes and 128 bytes
  // remain.
  EXPECT_EQ(std::string(p.PublisherIdentifier), std::string(128, 'p'));
  EXPECT_STREQ(p.BibliographicFileIdentifier, "Bib");
  EXPECT_STREQ(p.VolumeIdentifier, "ID");
  // Storing identifiers leaves the reserved field untouched.
  EXPECT_EQ(std::memcmp(p.Reserved1040, before.Reserved1040, sizeof p.Reserved1040), 0);
}

}  // namespace
}  // namespace project
