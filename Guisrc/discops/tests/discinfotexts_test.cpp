// The record's texts from tables over fixture records: the medium
// description's precedence, track byte sizes in 64 bits, the capacity and
// time texts, the file-system list and the clamps on a damaged record.
#include <app/testing/englishtexts.h>

#include <gtest/gtest.h>

#include <discops/discinfotexts.h>
#include <discops/tests/discfixtures.h>

namespace discops::test {
namespace {

class DiscTextsTest : public ::testing::Test {
 protected:
  // Every expected text below is English, so the fixture stops before any comparison when its
  // English texts fail to load.
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }
  apptest::EnglishTexts texts_;
};

// The rows give the order Blu-ray, then HD DVD, then removable disk, then the DVD family: a lower
// family's name shows only when no higher bit is set, though the DVD bit still adds its layer
// text.
TEST_F(DiscTextsTest, MediumDescriptionFollowsItsPrecedence) {
  struct Case {
    const char* name;
    uint64_t flags;
    uint32_t kind;
    uint8_t layers;  // layerCount
    bool detailed;
    const char* media;
  };
  const uint64_t dvd = TK_MEDIA_LO_DVD;
  const uint64_t rw = TK_MEDIA_LO_ERASABLE;
  // For a CD the kind picks the suffix: 0 Audio Disc, 1 Blank Disc, 2 CD-I, 4 CD ROM XA, 7 none;
  // kind 1 also drops the DVD layer text unless the overwritable bit is set.
  const Case cases[] = {
      // The DVD bit still brings the DVD family's layer text.
      {"Blu-ray wins over every other bit", Hi(TK_MEDIA_HI_BD_R | TK_MEDIA_HI_HDDVD_R) | dvd, 4, 1,
       false, "Blu-ray recordable, single layer"},
      {"Blu-ray ROM before recordable", Hi(TK_MEDIA_HI_BD_ROM | TK_MEDIA_HI_BD_R), 4, 1, false,
       "Blu-ray ROM"},
      {"dual-layer Blu-ray", Hi(TK_MEDIA_HI_BD_RE), 4, 2, false, "Blu-ray rewritable (dual layer)"},
      {"HD DVD before the removable disk", Hi(TK_MEDIA_HI_HDDVD_RW) | TK_MEDIA_LO_REMOVABLE_DISK, 4,
       1, false, "HD DVD-RW"},
      {"removable disk before the DVD family", TK_MEDIA_LO_REMOVABLE_DISK | dvd, 4, 1, false,
       "Removable hard disk, single layer"},
      {"removable disk", TK_MEDIA_LO_REMOVABLE_DISK, 4, 1, false, "Removable hard disk"},
      {"DVD-RAM before DVD+RW", dvd | TK_MEDIA_LO_DVDRAM | TK_MEDIA_LO_DVDPRW, 4, 1, false,
       "DVD-RAM, single layer"},
      {"DVD+R", dvd | TK_MEDIA_LO_DVDPR, 4, 1, false, "DVD+R, single layer"},
      {"DVD-RW from the erasable bit alone", dvd | rw, 4, 1, false, "DVD-RW, single layer"},
      {"plain DVD", dvd, 4, 1, false, "DVD, single layer"},
      {"dual-layer DVD", dvd | TK_MEDIA_LO_DVDR, 4, 2, false, "DVD-R (dual layer), single layer"},
      {"a CD never counts as dual layer", TK_MEDIA_LO_CD, 0, 2, false, "CD, Audio Disc"},
      {"rewritable audio CD", TK_MEDIA_LO_CD | rw, 0, 1, false, "CD-RW, Audio Disc"},
      {"CD-ROM XA", TK_MEDIA_LO_CD, 4, 1, false, "CD, CD ROM XA"},
      {"CD-I", TK_MEDIA_LO_CD, 2, 1, false, "CD, CD-I"},
      {"unknown kind has no text", TK_MEDIA_LO_CD, 7, 1, false, "CD"},
      {"blank CD-R", TK_MEDIA_LO_CD, 1, 1, false, "CD, Blank Disc"},
      {"blank DVD shows no layer", dvd | TK_MEDIA_LO_DVDR, 1, 1, true, "DVD-R, Blank Disc"},
      {"an overwritable disc is never blank", dvd | TK_MEDIA_LO_DVDPRW | TK_MEDIA_LO_OVERWRITABLE,
       1, 1, false, "DVD+RW, single layer"},
      {"region only when detailed", dvd | TK_MEDIA_LO_DVDR, 4, 1, true,
       "DVD-R, single layer, region 02h"},
  };
  for (const Case& c : cases) {
    DiscBuilder b;
    // Every row gets the same Dvd(0, 0) fields, so the layer and region parts change only with
    // flags, kind, layerCount and detailed.
    b.Media(c.flags, c.kind).Dvd(0, 0);
    // A layerCount of 2 adds "(dual layer)" after a DVD or Blu-ray name but never after a CD's,
    // and the ", single layer" suffix stays.
    b.disc->layerCount = c.layers;
    // With no tracks the detailed text carries no packet kind, which only a one-track disc gets.
    b.disc->trackCount = 0;
    EXPECT_EQ(GetDiscMediaDescription(*b, c.detailed).media, c.media) << c.name;
    // The type name equals the short description, so it is compared only on rows without detail.
    if (!c.detailed) {
      EXPECT_EQ(GetDiscMediaTypeName(*b), c.media) << c.name;
    }
  }
}

TEST_F(DiscTextsTest, DvdLayerTextsAndPacketKind) {
  EXPECT_EQ(GetDiscMediaTypeName(*DvdOtp()), "DVD+R (dual layer), dual layer OTP");
  EXPECT_EQ(GetDiscMediaTypeName(*DvdPtp()), "DVD (dual layer), dual layer PTP");
  DiscBuilder packets = DvdSingleLayer();
  // Track numbers start at 1; a non-zero packetSize on the one track reads as fixed packets, zero
  // as variable.
  packets.disc->tracks[1].packetSize = 16;
  EXPECT_EQ(GetDiscMediaDescription(*packets, true).media,
            "DVD-R, single layer, region 02h, Fixed packets");
  packets.disc->tracks[1].packetSize = 0;
  EXPECT_EQ(GetDiscMediaDescription(*packets, true).media,
            "DVD-R, single layer, region 02h, Variable packets");
  EXPECT_EQ(GetDiscMediaDescription(*packets, false).media, "DVD-R, single layer")
      << "the packet kind only in the detailed text";
  // A second track takes the packet kind out of the detailed text while the region stays.
  packets.Track(2, 100, 100, 0, 0);
  EXPECT_EQ(GetDiscMediaDescription(*packets, true).media, "DVD-R, single layer, region 02h")
      << "the packet kind only for a one-track disc";
}

TEST_F(DiscTextsTest, ErasableOverwritableAndBlank) {
  // Erasable and overwritable come as Yes/No texts, blank as a bool.
  const MediaDescription mixed = GetDiscMediaDescription(*MixedCdrw(), false);
  EXPECT_EQ(mixed.erasable, "Yes");
  EXPECT_EQ(mixed.overwritable, "No");
  EXPECT_FALSE(mixed.blank);
  const MediaDescription blank = GetDiscMediaDescription(*BlankCdr(), false);
  EXPECT_EQ(blank.erasable, "No");
  EXPECT_TRUE(blank.blank);
}

// Bytes per sector by mode, from the table: 0 gives 2048, 1 gives 2352, 2 and 3 give 2336; any
// other mode, and zero or negative sectors, give 0.
TEST(DiscTrackSizes, ByModeIn64Bits) {
  const struct {
    int64_t sectors;
    int mode;
    uint64_t bytes;
  } cases[] = {{1000, 0, 2048000},
               {1000, 1, 2352000},
               {1000, 2, 2336000},
               {1000, 3, 2336000},
               {1000, 7, 0},
               {1000, -1, 0},
               // Past 4 GiB: a 32-bit product would wrap.
               {12219392, 0, 25025314816ull},
               {0, 1, 0},
               {-5, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(GetTrackByteSize(c.sectors, c.mode), c.bytes) << c.sectors << " mode " << c.mode;
}

// 75 sectors make a second and 4500 a minute, so 4577 = 4500 + 75 + 2 reads 01:01.02; for an
// address, -150 lands exactly on zero, and minutes are not capped at two digits.
TEST(DiscTimes, AddressAndLengthForms) {
  EXPECT_EQ(LengthTime(0), "00:00.00");
  EXPECT_EQ(LengthTime(4500 + 75 + 2), "01:01.02");
  EXPECT_EQ(AddressTime(0), "00:02.00") << "an address counts the 150-sector lead-in";
  EXPECT_EQ(AddressTime(-150), "00:00.00");
  EXPECT_EQ(AddressTime(-1000), "00:00.00") << "a damaged value never shows a negative time";
  EXPECT_EQ(LengthTime(100 * 4500), "100:00.00");
}

// Byte texts count 2048 bytes a sector in MiB: 12219392 sectors give 23866.00. A CD's byte texts
// take its 150 lead-in sectors off, so a size of 44:26.50 (200000 sectors) shows 199850 × 2048
// bytes, 390.33 MB, and a used time of 00:00.00 shows -00.29 MB.
TEST_F(DiscTextsTest, CapacityTextsPerMedium) {
  struct Case {
    const char* name;
    DiscBuilder disc;
    // Index 0 is the byte text and index 1 the time or sector text; "- -" stands for no free
    // space.
    const char* size[2];
    const char* used[2];
    const char* free[2];
  };
  Case cases[] = {
      {"closed CD: no free space",
       ClosedAudioCd(),
       {"390.33 MB", "44:26.50 mm:ss.ff"},
       {"-00.29 MB", "00:00.00 mm:ss.ff"},
       {"- -", "- -"}},
      {"blank CD-R: all of it free",
       BlankCdr(),
       {"702.54 MB", "79:57.74 mm:ss.ff"},
       {"-00.29 MB", "00:00.00 mm:ss.ff"},
       {"702.83 MB", "79:57.74 mm:ss.ff"}},
      {"appendable CD-RW",
       MixedCdrw(),
       {"585.64 MB", "66:40.00 mm:ss.ff"},
       {"390.33 MB", "44:26.50 mm:ss.ff"},
       {"195.31 MB", "22:13.25 mm:ss.ff"}},
      // A DVD's and a Blu-ray disc's addresses start at 0: no lead-in is
      // taken off their sizes.
      {"DVD: sectors, seven digits",
       DvdSingleLayer(),
       {"4482.62 MB", "2295104 sectors"},
       {"-000.00 MB", "-1 sectors"},
       {"- -", "- -"}},
      {"Blu-ray past 4 GiB",
       BluRay(),
       {"23866.00 MB", "12219392 sectors"},
       {"1953.12 MB", "1000000 sectors"},
       {"21912.88 MB", "11219392 sectors"}},
      {"closed Blu-ray: as large as its one track",
       SmallClosedBluRay(),
       {"0029.16 MB", "14928 sectors"},
       {"-000.00 MB", "-1 sectors"},
       {"- -", "- -"}},
      {"a closed 57-second CD-R: as large as what it holds",
       ShortClosedAudioCd(),
       {"008.06 MB", "00:57.00 mm:ss.ff"},
       {"-00.29 MB", "00:00.00 mm:ss.ff"},
       {"- -", "- -"}},
      {"appendable CD-R: free from the next session to the medium's end",
       AppendableDataCd(),
       {"702.53 MB", "79:57.72 mm:ss.ff"},
       {"061.04 MB", "06:58.50 mm:ss.ff"},
       {"641.50 MB", "72:59.22 mm:ss.ff"}},
      {"lead-out before the first writable address",
       Damaged(),
       {"001.66 MB", "00:13.25 mm:ss.ff"},
       {"009.47 MB", "01:06.50 mm:ss.ff"},
       {"- -", "- -"}},
  };
  for (Case& c : cases) {
    const TKDiscInfoEx_t& d = *c.disc;
    EXPECT_EQ(FormatDiscSizeBytes(d), c.size[0]) << c.name;
    EXPECT_EQ(FormatDiscSizeTime(d), c.size[1]) << c.name;
    EXPECT_EQ(FormatUsedSpaceBytes(d), c.used[0]) << c.name;
    EXPECT_EQ(FormatUsedSpaceTime(d), c.used[1]) << c.name;
    EXPECT_EQ(FormatFreeSpaceBytes(d), c.free[0]) << c.name;
    EXPECT_EQ(FormatFreeSpaceTime(d), c.free[1]) << c.name;
  }
}

// Names follow one fixed order whatever bits are set, joined by ", " with nothing after the last;
// CDDA shows only when both its bit and the cdda argument are set.
TEST(DiscFileSystems, OrderAndTrailingSeparator) {
  const struct {
    uint64_t bits;
    bool cdda;
    const char* text;
  } cases[] = {
      {0, true, ""},
      {TK_FS_CDDA, false, ""},
      {TK_FS_CDDA, true, "CDDA"},
      {TK_FS_UDF, false, "UDF"},
      {TK_FS_ISO9660 | TK_FS_XA | TK_FS_APPLE_EXT | TK_FS_ROCK_RIDGE | TK_FS_JOLIET | TK_FS_UDF |
           TK_FS_APPLE_HFS | TK_FS_CDDA,
       true, "ISO 9660, XA, Joliet, Rock Ridge, Apple ext, UDF, Apple HFS, CDDA"},
      {TK_FS_ROCK_RIDGE | TK_FS_JOLIET | TK_FS_ISO9660, false, "ISO 9660, Joliet, Rock Ridge"},
  };
  for (const auto& c : cases) {
    DiscBuilder b;
    b.disc->fileSystems = c.bits;
    EXPECT_EQ(FormatFileSystems(*b, c.cdda), c.text) << std::hex << c.bits;
  }
}

// The damaged record's counts are cut to 49 sessions and 99 tracks; sessions outside 1..49 give an
// empty range, tracks outside 1..99 give null, and its lead-out lying before the first writable
// address gives -1 free sectors.
TEST(DiscClamps, DamagedCountsStayInsideTheTables) {
  DiscBuilder damaged = Damaged();
  EXPECT_EQ(SessionCount(*damaged), 49);
  EXPECT_EQ(TrackCount(*damaged), 99);
  const TrackRange r = SessionTracks(*damaged, 49);
  EXPECT_EQ(r.first, 90);
  EXPECT_EQ(r.last, 99);
  EXPECT_TRUE(SessionTracks(*damaged, 50).empty());
  EXPECT_TRUE(SessionTracks(*damaged, 0).empty());
  EXPECT_EQ(Track(*damaged, 100), nullptr);
  EXPECT_EQ(Track(*damaged, 0), nullptr);
  EXPECT_EQ(FreeSectors(*damaged), -1);

  // Session 2 of this fixture holds two tracks; session 3 is still open and holds none.
  DiscBuilder mixed = MixedCdrw();
  EXPECT_EQ(SessionTracks(*mixed, 2).count(), 2);
  EXPECT_TRUE(SessionTracks(*mixed, 3).empty()) << "an unfinished session has no tracks";
}

}  // namespace
}  // namespace discops::test
