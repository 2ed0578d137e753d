// The record bytes of a Video CD's and an SVCD's structure files, where an
// independent reader would take them apart: binary-coded addresses, the
// play list's offsets, the PAL bits and the fixed sectors.
#include "xa/vcdfiles.h"

#include <gtest/gtest.h>

#include <string>

namespace keln::tk::image {
namespace {

VcdDisc threeTracks(bool svcd) {
  VcdDisc disc;
  disc.svcd = svcd;
  disc.album = "ALBUM";
  // Entry points on either side of a minute and at 10 minutes, 9 seconds.
  disc.tracks = {{300, 1000, 4349, true, 3000},
                 {1450, 3200, 4350, false, 1500},
                 {45000, 900, 10 * 4500 + 9 * 75 + 5 - 150, true, 999}};
  return disc;
}

std::string bytes(const std::vector<uint8_t>& b, std::size_t at, std::size_t n) {
  return std::string(b.begin() + static_cast<std::ptrdiff_t>(at),
                     b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

TEST(VcdFiles, EntriesHoldEachTracksNumberAndEntryAddressInBcd) {
  const std::vector<uint8_t> e = vcdEntries(threeTracks(false));
  ASSERT_EQ(e.size(), 2048u);
  EXPECT_EQ(bytes(e, 0, 8), "ENTRYVCD");
  EXPECT_EQ(e[8], 2);
  EXPECT_EQ(e[10] << 8 | e[11], 3);
  // Sector 4349 is 00:59:74 on the disc (150 frames before it), 4350 01:00:00.
  EXPECT_EQ(bytes(e, 12, 4), std::string("\x02\x00\x59\x74", 4));
  EXPECT_EQ(bytes(e, 16, 4), std::string("\x03\x01\x00\x00", 4));
  EXPECT_EQ(bytes(e, 20, 4), std::string("\x04\x10\x09\x05", 4));
  EXPECT_EQ(e[24], 0) << "nothing after the last entry";
}

TEST(VcdFiles, InfoNamesTheDiscItsPalTracksAndThePlaySequencesSize) {
  const struct {
    bool svcd;
    const char* id;
    uint8_t version;
  } discs[] = {{false, "VIDEO_CD", 2}, {true, "SUPERVCD", 1}};
  for (const auto& d : discs) {
    SCOPED_TRACE(d.id);
    const VcdDisc disc = threeTracks(d.svcd);
    const std::vector<uint8_t> info = vcdInfo(disc);
    EXPECT_EQ(bytes(info, 0, 8), d.id);
    EXPECT_EQ(info[8], d.version);
    EXPECT_EQ(bytes(info, 10, 16), "ALBUM           ");
    EXPECT_EQ(info[30], 0b101) << "tracks 2 and 4 are PAL";
    const uint32_t psdSize = info[44] << 24 | info[45] << 16 | info[46] << 8 | info[47];
    EXPECT_EQ(psdSize, vcdPsd(disc).size());
    EXPECT_EQ(info[51], kVcdPsdOffsetUnit);
    EXPECT_EQ(info[52] << 8 | info[53], 1) << "one list";
  }
}

TEST(VcdFiles, ThePlayListPlaysEveryTrackThenEndsAndTheLotPointsAtIt) {
  const VcdDisc disc = threeTracks(false);
  const std::vector<uint8_t> psd = vcdPsd(disc);
  // 14 bytes and three items, 20, rounded up to 24; the end list after it.
  ASSERT_EQ(psd.size(), 32u);
  EXPECT_EQ(psd[0], 0x10);
  EXPECT_EQ(psd[1], 3);
  EXPECT_EQ(psd[2] << 8 | psd[3], 1);
  EXPECT_EQ(psd[4] << 8 | psd[5], 0xFFFF) << "no previous list";
  EXPECT_EQ(psd[6] << 8 | psd[7], 3) << "the end list, in units of 8 bytes";
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(psd[14 + 2 * i] << 8 | psd[15 + 2 * i], i + 2);
  EXPECT_EQ(psd[24], 0x1F);

  const std::vector<uint8_t> lot = vcdLot(disc);
  ASSERT_EQ(lot.size(), 32u * 2048);
  EXPECT_EQ(lot[2] << 8 | lot[3], 0) << "list 1 at the sequence's start";
  EXPECT_EQ(lot[4] << 8 | lot[5], 0xFFFF) << "no list 2";
}

TEST(VcdFiles, TheFilesLieAtTheFormatsSectorsAndAnSvcdAddsItsTracksAndScanPoints) {
  const VcdDisc vcd = threeTracks(false);
  std::string layout;
  for (const VcdFile& f : vcdFiles(vcd))
    layout += f.folder + "/" + f.name + "@" + std::to_string(f.sector) + " ";
  EXPECT_EQ(layout, "VCD/INFO.VCD@150 VCD/ENTRIES.VCD@151 VCD/LOT.VCD@152 VCD/PSD.VCD@184 ");
  EXPECT_EQ(vcdFilesEnd(vcd), 185u);

  const VcdDisc svcd = threeTracks(true);
  layout.clear();
  for (const VcdFile& f : vcdFiles(svcd))
    layout += f.folder + "/" + f.name + "@" + std::to_string(f.sector) + " ";
  EXPECT_EQ(layout,
            "SVCD/INFO.SVD@150 SVCD/ENTRIES.SVD@151 SVCD/LOT.SVD@152 SVCD/PSD.SVD@184 "
            "SVCD/TRACKS.SVD@185 SVCD/SEARCH.DAT@186 ");
  EXPECT_EQ(vcdFilesEnd(svcd), 187u);

  const std::vector<uint8_t> tracks = svcdTracks(svcd);
  EXPECT_EQ(bytes(tracks, 0, 8), "TRACKSVD");
  EXPECT_EQ(tracks[10], 3);
  EXPECT_EQ(bytes(tracks, 11, 3), std::string("\x00\x03\x00", 3)) << "three seconds";
  const std::vector<uint8_t> search = svcdSearch(svcd);
  EXPECT_EQ(bytes(search, 0, 8), "SEARCHSV");
  // A point each half second: 6, 3 and 1 (less than a second still has one).
  EXPECT_EQ(search[10] << 8 | search[11], 10);
  EXPECT_EQ(bytes(search, 13, 3), std::string("\x00\x59\x74", 3)) << "the first entry point";
}

uint16_t be16(const std::vector<uint8_t>& b, std::size_t at) {
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}

// Stills before the tracks: INFO counts their segments from the area's first
// sector, each with its content byte and the continued bit on an item's
// later segments; the PSD shows them in a list of their own, waiting after
// each, before the tracks' list, and the LOT points at both.
TEST(VcdFiles, SegmentItemsAreCountedInInfoAndShownInAListBeforeTheTracks) {
  VcdDisc disc = threeTracks(false);
  disc.items = {{1, kVcdSegmentPalStill}, {2, kVcdSegmentNtscHighResolution}};
  disc.firstSegment = vcdSegmentArea(disc);
  ASSERT_EQ(disc.firstSegment, 225u) << "no earlier than 225, a whole second";

  const std::vector<uint8_t> info = vcdInfo(disc);
  EXPECT_EQ(bytes(info, 48, 3), std::string("\x00\x05\x00", 3)) << "sector 225 is 00:05:00";
  EXPECT_EQ(be16(info, 52), 2) << "two lists";
  EXPECT_EQ(be16(info, 54), 3) << "segments, not items";
  EXPECT_EQ(bytes(info, 56, 4), std::string("\x14\x08\x28\x00", 4));

  const std::vector<uint8_t> psd = vcdPsd(disc);
  // The stills' list: 14 bytes and two items, 18 rounded up to 24.
  EXPECT_EQ(psd[0], 0x10);
  EXPECT_EQ(psd[1], 2);
  EXPECT_EQ(be16(psd, 2), 1);
  EXPECT_EQ(be16(psd, 6), 3) << "next: the tracks' list";
  EXPECT_EQ(psd[12], kVcdStillSeconds);
  EXPECT_EQ(be16(psd, 14), 1000) << "segment 1";
  EXPECT_EQ(be16(psd, 16), 1001) << "segment 2, the second item's first";
  // The tracks' list at 24, then the end list at 48.
  EXPECT_EQ(psd[24], 0x10);
  EXPECT_EQ(psd[25], 3);
  EXPECT_EQ(be16(psd, 26), 2);
  EXPECT_EQ(be16(psd, 28), 0) << "previous: the stills' list";
  EXPECT_EQ(be16(psd, 30), 6);
  EXPECT_EQ(psd[36], 0) << "no wait between tracks";
  EXPECT_EQ(be16(psd, 38), 2);
  EXPECT_EQ(psd[48], 0x1F);
  EXPECT_EQ(psd.size(), 56u);
  const uint32_t psdSize = info[44] << 24 | info[45] << 16 | info[46] << 8 | info[47];
  EXPECT_EQ(psdSize, psd.size());

  const std::vector<uint8_t> lot = vcdLot(disc);
  EXPECT_EQ(be16(lot, 2), 0);
  EXPECT_EQ(be16(lot, 4), 3);
  EXPECT_EQ(be16(lot, 6), 0xFFFF);
  EXPECT_EQ(vcdSegmentName(0), "ITEM0001.MPG");
}

// A list holds at most 255 items: more stills go on in the next list.
TEST(VcdFiles, MoreStillsThanAListHoldsGoOnInTheNextList) {
  VcdDisc disc = threeTracks(false);
  disc.items.assign(300, {1, kVcdSegmentPalStill});
  const std::vector<uint8_t> psd = vcdPsd(disc);
  const std::vector<uint8_t> lot = vcdLot(disc);
  EXPECT_EQ(be16(vcdInfo(disc), 52), 3);
  const std::size_t second = be16(lot, 4) * std::size_t{kVcdPsdOffsetUnit};
  const std::size_t third = be16(lot, 6) * std::size_t{kVcdPsdOffsetUnit};
  EXPECT_EQ(psd[1], 255);
  EXPECT_EQ(psd[second + 1], 45);
  EXPECT_EQ(be16(psd, second + 14), 1255);
  EXPECT_EQ(be16(psd, second + 4), 0);
  EXPECT_EQ(be16(psd, second + 6) * std::size_t{kVcdPsdOffsetUnit}, third);
  EXPECT_EQ(psd[third + 1], 3);
  EXPECT_EQ(be16(psd, third + 14), 2);
}

// The segment area starts at a whole second behind an SVCD's scan points
// when they reach past sector 225.
TEST(VcdFiles, TheSegmentAreaStartsAtTheNextWholeSecondBehindTheFiles) {
  VcdDisc svcd = threeTracks(true);
  // Five and a half hours: 40000 scan points of 3 bytes, 59 sectors from 186.
  svcd.tracks = {{300, 1000000, 330, false, 20000000}};
  ASSERT_EQ(vcdFilesEnd(svcd), 245u);
  EXPECT_EQ(vcdSegmentArea(svcd), 300u);
}

}  // namespace
}  // namespace keln::tk::image
