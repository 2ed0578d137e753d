// The disc copy dialog's rules from tables: the source summary and when a
// source is usable, the read speed by medium, a destination's parameters by
// its write-method flags, OK's refusals with their exact words, the copies
// clamp and the lists by the recorders' kinds.
#include <app/testing/englishtexts.h>

#include <gtest/gtest.h>

#include <discops/copydiscrules.h>
#include <discops/discopsids.h>
#include <discops/tests/discfixtures.h>

namespace discops::test {
namespace {

// Every text the rules build is compared with exact English words, so the fixture loads the
// English texts first. ASSERT_TRUE in SetUp ends each test before its body when they fail to load.
class CopyDiscRulesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(texts_.ok()); }
  apptest::EnglishTexts texts_;
};

TEST_F(CopyDiscRulesTest, SummaryNamesTheDiscAndSumsItsTracks) {
  struct Case {
    const char* name;
    bool valid;
    DiscBuilder disc;
    SummaryState state;
    const char* line;
    const char* size;
    const char* time;
    bool usable;
  };
  // usedZero starts as a blank CD-R and is re-marked as a DVD-RAM, the case whose used size reads
  // 0 yet is usable.
  DiscBuilder usedZero = BlankCdr();
  usedZero.Media(TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDRAM, 1);
  DiscBuilder dvd;
  // 2,000,000 sectors of 2048 bytes are 4,096,000,000 bytes, 3906.25 MiB, shown as 3907. The
  // Blu-ray's 29.2 shows as 30, so the summary's megabytes round up.
  dvd.Media(TK_MEDIA_LO_DVD | TK_MEDIA_LO_DVDR, 4).Space(2295104, -1).Session(0, 1, 1);
  dvd.Track(1, 0, 2000000, 0);
  // A CD with no Session call at all, the case that must read as empty rather than as a disc.
  DiscBuilder noSessions;
  noSessions.Media(TK_MEDIA_LO_CD, 4);
  Case cases[] = {
      {"no disc information", false, ClosedAudioCd(), SummaryState::NoDisc, "No disc loaded", "",
       "", false},
      {"a blank disc", true, BlankCdr(), SummaryState::Empty, "Empty Disc", "", "", false},
      {"no session reads as empty", true, std::move(noSessions), SummaryState::Empty, "Empty Disc",
       "", "", false},
      // 199550 sectors of 2352 bytes: 469,341,600 bytes, 447 MiB and a bit;
      // 2660 seconds.
      {"an audio CD", true, ClosedAudioCd(), SummaryState::Disc,
       "CD, Audio Disc: Sessions: 1, Tracks: 3", "448 MB", "44:20 min", true},
      // A DVD leaves out sessions and tracks; 2,000,000 × 2048 bytes. Only
      // a CD has a playing time.
      {"a DVD", true, std::move(dvd), SummaryState::Disc, "DVD-R, single layer", "3907 MB", "",
       true},
      {"a random-access disc whose used size reads 0 is usable", true, std::move(usedZero),
       SummaryState::Disc, "DVD-RAM, Blank Disc", "1 MB", "", true},
      // 14,928 × 2048 bytes: 29.2 MiB.
      {"a Blu-ray data disc", true, SmallClosedBluRay(), SummaryState::Disc,
       "Blu-ray ROM: Sessions: 1, Tracks: 1", "30 MB", "", true},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dereferencing the builder gives the disc record the rules read.
    const SourceDiscSummary s = SummarizeSourceDisc(c.valid, *c.disc);
    EXPECT_EQ(s.state, c.state);
    // IsStatus is true for every state but Disc.
    EXPECT_EQ(s.IsStatus(), c.state != SummaryState::Disc);
    EXPECT_EQ(s.line, c.line);
    EXPECT_EQ(s.size, c.size);
    EXPECT_EQ(s.time, c.time);
    EXPECT_EQ(s.usable, c.usable);
  }
}

TEST_F(CopyDiscRulesTest, ReadSpeedFollowsTheMediumAndTheDiscKind) {
  RecParamsEx_t params{};
  // Each read speed field gets a different value, 1 to 6, so the expected speed names the field
  // that was chosen.
  params.ReadCDSpeedData = 1;
  params.ReadCDSpeedAudio = 2;
  params.ReadCDRWSpeedData = 3;
  params.ReadCDRWSpeedAudio = 4;
  params.ReadDVDSpeed = 5;
  params.ReadDVDRWSpeed = 6;
  struct Case {
    const char* name;
    bool usable;
    uint64_t flags;
    uint32_t kind;
    TKSpeedList list;
    uint16_t speed;
  };
  const uint64_t cd = TK_MEDIA_LO_CD, dvd = TK_MEDIA_LO_DVD, rw = TK_MEDIA_LO_ERASABLE;
  const Case cases[] = {
      {"rewritable DVD", true, dvd | rw, 4, TK_SPEEDS_DVDRW_READ, 6},
      {"DVD", true, dvd, 4, TK_SPEEDS_DVD_READ, 5},
      {"rewritable data CD", true, cd | rw, 4, TK_SPEEDS_CDRW_READ, 3},
      {"rewritable audio CD", true, cd | rw, 0, TK_SPEEDS_CDRW_READ, 4},
      {"data CD", true, cd, 4, TK_SPEEDS_CD_READ, 1},
      {"audio CD", true, cd, 0, TK_SPEEDS_CD_READ, 2},
      {"an unusable source reads as a data CD", false, dvd | rw, 0, TK_SPEEDS_CD_READ, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DiscBuilder b;
    b.Media(c.flags, c.kind);
    const ReadSpeedChoice choice = ChooseReadSpeed(c.usable, *b, params);
    EXPECT_EQ(choice.list, c.list);
    EXPECT_EQ(choice.current, c.speed);
  }
}

TEST_F(CopyDiscRulesTest, DestinationParametersFollowTheRecordersFlags) {
  struct Case {
    const char* name;
    bool raw;
    uint64_t flags;
    uint32_t cdMethod;
    uint32_t dvdMethod;  // 7: left as it was
  };
  // The rows' names show the order of choice. A raw copy takes raw DAO, then DAO, then TAO. A
  // plain copy takes DAO, then raw DAO, then TAO. Only the flags 0x10001 also set the DVD method.
  const Case cases[] = {
      {"raw copy, raw offered", true, 0x11, TK_WM_RAW_DAO, 7},
      {"raw copy, only disc at once", true, 0x1, TK_WM_DAO, 7},
      {"raw copy, neither", true, 0x0, TK_WM_TAO, 7},
      {"plain copy, both offered", false, 0x11, TK_WM_DAO, 7},
      {"plain copy, only raw", false, 0x10, TK_WM_RAW_DAO, 7},
      {"plain copy, neither", false, 0x2, TK_WM_TAO, 7},
      {"DVD disc at once offered", false, 0x10001, TK_WM_DAO, TK_WM_DAO},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecParamsEx_t p{};
    // 7 marks the DVD method as untouched; only the last case overwrites it.
    p.WriteMethodDVD = 7;
    ApplyDestinationParams(p, c.flags, {CopyStrategy::OnTheFly, 5, c.raw, false, false});
    // The packed record's fields are read by copy (+): a reference may be misaligned.
    EXPECT_EQ(+p.WriteMethodCD, c.cdMethod);
    EXPECT_EQ(+p.WriteMethodDVD, c.dvdMethod);
    // Whatever the flags, each call also sets WriteEnable and Reserved46 to 1 and the retries to
    // 30.
    EXPECT_EQ(+p.WriteEnable, 1u);
    EXPECT_EQ(+p.Reserved46, 1u);
    EXPECT_EQ(+p.DiscInfoRetries, 30);
  }
}

TEST_F(CopyDiscRulesTest, OnlyASingleDeviceCopyWritesSeveralAndAnOpenSessionStaysOpen) {
  struct Case {
    CopyStrategy strategy;
    int copies;
    bool known;
    bool open;
    uint16_t written;
    uint32_t multisession;  // before: 0b110
  };
  // Only SingleDevice writes the copies, capped at 1000; every other strategy writes 1. Bit 0 of
  // the multisession fields is set only when the disc is both known and open, so 0b110 becomes
  // 0b111.
  const Case cases[] = {
      {CopyStrategy::SingleDevice, 5, true, true, 5, 0b111},
      {CopyStrategy::SingleDevice, 5000, true, false, 1000, 0b110},
      {CopyStrategy::MultipleDevices, 5, false, true, 1, 0b110},
      {CopyStrategy::OnTheFly, 5, true, true, 1, 0b111},
  };
  for (const Case& c : cases) {
    RecParamsEx_t p{};
    p.MultiSessionCD = p.MultiSessionDVD = 0b110;
    ApplyDestinationParams(p, 0x1, {c.strategy, c.copies, false, c.known, c.open});
    EXPECT_EQ(+p.NrOfCopies, c.written);
    EXPECT_EQ(+p.MultiSessionCD, c.multisession);
    EXPECT_EQ(+p.MultiSessionDVD, c.multisession);
  }
  // The unfinished last session of a valid disc is what "open" means.
  DiscBuilder open = ClosedAudioCd();
  // An added Session(200000, 0, 0) after the closed CD's session is what the assertions below
  // treat as an unfinished last session.
  open.Session(200000, 0, 0);
  EXPECT_TRUE(LastSessionUnfinished(true, *open));
  // Disc information marked invalid never counts as an open session.
  EXPECT_FALSE(LastSessionUnfinished(false, *open));
  EXPECT_FALSE(LastSessionUnfinished(true, *ClosedAudioCd()));
}

TEST_F(CopyDiscRulesTest, CopiesAreClampedToOneToAThousand) {
  const std::pair<long long, int> cases[] = {
      {0, 1}, {-3, 1}, {1, 1}, {999, 999}, {1000, 1000}, {1001, 1000}, {1LL << 40, 1000}};
  for (const auto& [typed, kept] : cases)
    EXPECT_EQ(ClampCopies(typed), kept) << typed;
}

TEST_F(CopyDiscRulesTest, OkIsRefusedWithTheDialogsWords) {
  struct Case {
    const char* name;
    CopyRequest request;
    const char* text;  // null: accepted
    const char* caption;
  };
  using M = CopyDiscMode;
  using S = CopyStrategy;
  // In each request the third field is the copies, the fourth the ticked devices and the sixth the
  // DDP folder. The fifth matters for on the fly: false without a destination is refused, true is
  // accepted. The message reads "copy" for 1 and "copies" otherwise.
  const Case cases[] = {
      {"on the fly without a selected destination",
       {M::Disc, S::OnTheFly, 1, 2, false, ""},
       "No destination drive selected",
       "Copy Disc"},
      {"several devices with none ticked",
       {M::Disc, S::MultipleDevices, 3, 0, true, ""},
       "No destination drive selected",
       "Copy Disc"},
      {"single device with none ticked",
       {M::Image, S::SingleDevice, 3, 0, true, ""},
       "No destination drive selected",
       "Copy Disc"},
      {"more ticked devices than copies",
       {M::Disc, S::MultipleDevices, 2, 3, false, ""},
       "Too many destination drives are selected for the number of copies to be made.\n"
       "Only 2 copies but 3 destination devices.",
       "Copy Disc"},
      {"one copy says copy",
       {M::Disc, S::MultipleDevices, 1, 2, false, ""},
       "Too many destination drives are selected for the number of copies to be made.\n"
       "Only 1 copy but 2 destination devices.",
       "Copy Disc"},
      {"a single device may be ticked beyond the copies",
       {M::Disc, S::SingleDevice, 1, 2, false, ""},
       nullptr,
       nullptr},
      {"DDP set without a folder",
       {M::Ddp, S::SingleDevice, 1, 1, false, ""},
       "No DDP source folder selected",
       "Copy DDP"},
      {"DDP set with a folder",
       {M::Ddp, S::MultipleDevices, 2, 2, false, "/sets/DDP000"},
       nullptr,
       nullptr},
      {"on the fly with a selected destination",
       {M::Disc, S::OnTheFly, 1, 0, true, ""},
       nullptr,
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<CopyRefusal> refusal = ValidateCopy(c.request);
    // ASSERT rather than EXPECT, so a missing refusal is never dereferenced below.
    ASSERT_EQ(refusal.has_value(), c.text != nullptr);
    if (refusal) {
      EXPECT_EQ(refusal->text, c.text);
      EXPECT_EQ(refusal->caption, c.caption);
    }
  }
}

// A DVD writer was offered for a Blu-ray image, and the copy failed only
// after the user's disc had been swapped out.
TEST_F(CopyDiscRulesTest, AnImageGoesOnlyToARecorderThatWritesADiscLargeEnough) {
  // Each RecorderMedia extends the one before, so bd writes CD, DVD, dual-layer DVD and Blu-ray,
  // while bdOnly writes Blu-ray alone.
  RecorderMedia cdOnly;
  cdOnly.cd = true;
  RecorderMedia dvd = cdOnly;
  dvd.dvd = true;
  RecorderMedia dvdDual = dvd;
  dvdDual.dvdDualLayer = true;
  RecorderMedia bd = dvdDual;
  bd.bd = true;
  RecorderMedia bdOnly;
  bdOnly.bd = true;
  struct Case {
    const char* name;
    uint32_t volumeFlags;
    uint32_t sectors;
    const char* text;
    bool cdOnly, dvd, dvdDual, bd, bdOnly;
  };
  // At 2048 bytes a sector, 300000 sectors are 614,400,000 bytes, 586 MiB, and 3,000,000 sectors
  // are 6,144,000,000 bytes, shown as 6.1 GB. A CD image too large for a CD goes to no recorder,
  // not even a Blu-ray one. A single-layer DVD image too large for its layer still goes to
  // dual-layer and Blu-ray recorders.
  const Case cases[] = {
      {"a CD image", 0x0, 300000, "CD, 586 MB", true, true, true, true, false},
      {"a CD image past any CD", 0x0, 445009, "CD, 869 MB", false, false, false, false, false},
      {"a DVD image", 0x10, 2000000, "DVD, 4.1 GB", false, true, true, true, false},
      {"a dual-layer DVD image", 0x810, 3000000, "DVD dual layer, 6.1 GB", false, false, true, true,
       false},
      {"a single-layer DVD image past its layer", 0x10, 3000000, "DVD, 6.1 GB", false, false, true,
       true, false},
      {"a Blu-ray image", 0x8, 11000000, "Blu-ray, 22.5 GB", false, false, false, true, true},
      {"a small Blu-ray image", 0x8, 1000, "Blu-ray, 2.0 MB", false, false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ImageDisc image = ImageDiscOf(c.volumeFlags, c.sectors);
    EXPECT_EQ(ImageDiscText(image), c.text);
    EXPECT_EQ(CanHoldImage(cdOnly, image), c.cdOnly);
    EXPECT_EQ(CanHoldImage(dvd, image), c.dvd);
    EXPECT_EQ(CanHoldImage(dvdDual, image), c.dvdDual);
    EXPECT_EQ(CanHoldImage(bd, image), c.bd);
    EXPECT_EQ(CanHoldImage(bdOnly, image), c.bdOnly);
  }
  // The refusal quotes ImageDiscText's words for the image in its parentheses.
  const CopyRefusal refusal = NoRecorderForImage(ImageDiscOf(0x8, 11000000));
  EXPECT_EQ(refusal.text,
            "None of the free recorders writes a disc that holds this image (Blu-ray, 22.5 GB).\n"
            "Connect or free a recorder that writes such discs, or open the image as another disc "
            "type.");
  EXPECT_EQ(refusal.caption, "Disc Image to Disc");
}

TEST_F(CopyDiscRulesTest, ListsFollowTheRecordersAndTheirKinds) {
  // As the three names use them, the first field marks the disk kind and the second a recorder.
  const CopyDevice recorder{false, true};
  const CopyDevice reader{false, false};
  const CopyDevice disk{true, true};
  using S = CopyStrategy;
  using M = CopyDiscMode;

  // One free recorder: only the two multiple-copy strategies.
  const std::vector<CopyDevice> one = {recorder};
  // With no second device to read from, on the fly is neither the first choice nor offered.
  EXPECT_EQ(InitialStrategy(one), S::MultipleDevices);
  EXPECT_EQ(StrategyItems(M::Disc, one), (std::vector<S>{S::MultipleDevices, S::SingleDevice}));

  // A removable disk is counted as no source and offered as no source.
  const std::vector<CopyDevice> withDisk = {recorder, disk};
  EXPECT_EQ(InitialStrategy(withDisk), S::MultipleDevices);
  EXPECT_EQ(SourceIndexes(withDisk), (std::vector<int>{0}));

  const std::vector<CopyDevice> three = {reader, recorder, disk, recorder};
  EXPECT_EQ(InitialStrategy(three), S::OnTheFly);
  EXPECT_EQ(StrategyItems(M::Disc, three),
            (std::vector<S>{S::OnTheFly, S::MultipleDevices, S::SingleDevice}));
  // Images and DDP sets are never copied on the fly.
  EXPECT_EQ(StrategyItems(M::Image, three), (std::vector<S>{S::MultipleDevices, S::SingleDevice}));
  EXPECT_EQ(StrategyItems(M::Ddp, three), (std::vector<S>{S::MultipleDevices, S::SingleDevice}));
  // The disk at index 2 is left out of the sources; the reader and both recorders stay.
  EXPECT_EQ(SourceIndexes(three), (std::vector<int>{0, 1, 3}));

  auto devicesOf = [](const std::vector<DestinationRow>& rows) {
    std::vector<std::pair<int, int>> out;
    for (const DestinationRow& r : rows)
      out.emplace_back(r.device, r.icon);
    return out;
  };
  using Rows = std::vector<std::pair<int, int>>;
  // On the fly leaves out the source; the disk is a destination with its icon.
  EXPECT_EQ(devicesOf(DestinationRows(three, S::OnTheFly, 1)), (Rows{{2, 12}, {3, 0}}));
  EXPECT_EQ(devicesOf(DestinationRows(three, S::OnTheFly, 3)), (Rows{{1, 0}, {2, 12}}));
  // A single device may write the disc it read.
  EXPECT_EQ(devicesOf(DestinationRows(three, S::SingleDevice, 1)), (Rows{{1, 0}, {2, 12}, {3, 0}}));
  // Without a source every writing device is listed, the disk included, and the reader never is.
  EXPECT_EQ(devicesOf(DestinationRows(three, S::MultipleDevices, -1)),
            (Rows{{1, 0}, {2, 12}, {3, 0}}));
}

// A Blu-ray image written by one recorder ran under "Writing to CD": the
// image's medium chooses the window, and Blu-ray, which no kind names, gets
// a caption of its own.
TEST_F(CopyDiscRulesTest, ProgressKindBySourceAndMedium) {
  struct Case {
    CopyDiscMode mode;
    PrjMediaType_t medium;
    uint32_t kind;
    int captionId;
  } cases[] = {
      {CopyDiscMode::Disc, PRJ_MEDIA_CD, 14, 0},
      {CopyDiscMode::Disc, PRJ_MEDIA_DVD, 15, 0},
      {CopyDiscMode::Ddp, PRJ_MEDIA_NOT_SET, 16, 0},
      {CopyDiscMode::Image, PRJ_MEDIA_CD, 3, 0},
      {CopyDiscMode::Image, PRJ_MEDIA_DVD, 5, 0},
      {CopyDiscMode::Image, PRJ_MEDIA_HDDVD, 5, 0},
      {CopyDiscMode::Image, PRJ_MEDIA_BD, 5, IDS_PROGRESS_WRITE_BD},
  };
  for (const Case& c : cases) {
    const SingleCopyProgress look = SingleCopyProgressOf(c.mode, c.medium);
    EXPECT_EQ(look.kind, c.kind) << static_cast<int>(c.mode) << " " << c.medium;
    EXPECT_EQ(look.captionId, c.captionId) << static_cast<int>(c.mode) << " " << c.medium;
  }
  // Without the volume's entry, the image's description names the medium.
  EXPECT_EQ(ImageMediumOf(std::nullopt, "Disc type:  BluRay DL\nTrack type:  Data"), PRJ_MEDIA_BD);
  EXPECT_EQ(ImageMediumOf(std::nullopt, "Disc type:  DVD\nTrack type:  Data"), PRJ_MEDIA_DVD);
  EXPECT_EQ(ImageMediumOf(std::nullopt, "Disc type:  CD"), PRJ_MEDIA_CD);
  // An ImageDisc, when given, wins over the description: flags 8 give Blu-ray even though the text
  // says CD.
  EXPECT_EQ(ImageMediumOf(ImageDiscOf(8, 100), "Disc type:  CD"), PRJ_MEDIA_BD);
}

}  // namespace
}  // namespace discops::test
