// Wrapping a foreign image: the dialog's preset, what its answer makes and
// the layer break of dual-layer media.
#include <project/model/externalimage.h>

#include <gtest/gtest.h>

namespace project {
namespace {

// A copy of a packed record's field, which the test macros cannot bind.
template <class T>
T Value(T v) {
  return v;
}

// Without detection, the left sector size picks the track type and size: 2336 and 2340 both give
// type 110, and 0 falls back to type 200 and size 2352. The medium stays CD in every row.
TEST(PresetExtVolInfo, UndetectedImageTypedBySectorSize) {
  struct Row {
    int32_t leftSize;
    int32_t type;
    int32_t size;
  };
  for (const Row& r : {Row{2048, 1, 2048}, Row{2336, 110, 2336}, Row{2340, 110, 2340},
                       Row{2352, 200, 2352}, Row{0, 200, 2352}}) {
    ExtVolInfo v = PresetExtVolInfo("/i/x.bin", ExtImageGuess{false, 0, r.leftSize, 0});
    EXPECT_EQ(v.trackType, r.type) << r.leftSize;
    EXPECT_EQ(v.sectorSize, r.size) << r.leftSize;
    EXPECT_EQ(v.medium, EXT_MEDIUM_CD);
  }
}

// With detection, each medium has two flag bits, where the first gives 0 layers and the second
// gives 1. No flag leaves the medium as CD. The layer breaks and pregap are the same in every row.
TEST(PresetExtVolInfo, MediumAndLayersFromTheFlags) {
  struct Row {
    uint32_t flags;
    int32_t medium;
    int32_t bd, hd, dvd;
  };
  for (const Row& r : {Row{0x1000, EXT_MEDIUM_BD, 0, 0, 0}, Row{0x2000, EXT_MEDIUM_BD, 1, 0, 0},
                       Row{0x10, EXT_MEDIUM_HDDVD, 0, 0, 0}, Row{0x20, EXT_MEDIUM_HDDVD, 0, 1, 0},
                       Row{0x1, EXT_MEDIUM_DVD, 0, 0, 0}, Row{0x2, EXT_MEDIUM_DVD, 0, 0, 1},
                       Row{0, EXT_MEDIUM_CD, 0, 0, 0}}) {
    ExtVolInfo v = PresetExtVolInfo("/i/x.iso", ExtImageGuess{true, 1, 2048, r.flags});
    EXPECT_EQ(v.medium, r.medium) << r.flags;
    EXPECT_EQ(v.bdLayers, r.bd) << r.flags;
    EXPECT_EQ(v.hddvdLayers, r.hd) << r.flags;
    EXPECT_EQ(v.dvdLayers, r.dvd) << r.flags;
    EXPECT_EQ(v.bdLayerBreak, 11826176u);
    EXPECT_EQ(v.hddvdLayerBreak, 7361600u);
    EXPECT_EQ(v.dvdLayerBreak, 2084960u);
    EXPECT_EQ(v.pregapSize, 150u);
    EXPECT_EQ(v.pregapIncluded, 0);
  }
}

// Off CD, the plan ignores the 2336 preset and the scrambled flag, giving type 1, size 2048,
// pregap -150, mode 0 and capacity 0.
TEST(PlanExternalWrapper, OnlyACdKeepsTheTrackSettings) {
  ExtVolInfo v = PresetExtVolInfo("/i/x.bin", ExtImageGuess{false, 0, 2336, 0});
  v.medium = EXT_MEDIUM_DVD;
  v.dvdLayers = 0;
  v.scrambled = 1;
  ExtWrapperPlan p = PlanExternalWrapper(v);
  EXPECT_EQ(p.trackType, 1);
  EXPECT_EQ(p.sectorSize, 2048);
  EXPECT_EQ(p.pregap, -150);
  EXPECT_EQ(p.trackMode, 0);
  EXPECT_EQ(p.mediumName, "DVD");
  EXPECT_EQ(p.volumeFlags, 1u);
  EXPECT_EQ(p.capacity, 0u);

  // A CD keeps type 110 and size 2336. pregapIncluded makes the pregap +150, and eccEdc gives mode
  // 1.
  ExtVolInfo cd = PresetExtVolInfo("/i/x.bin", ExtImageGuess{false, 0, 2336, 0});
  cd.pregapIncluded = 1;
  cd.eccEdc = 1;
  cd.dvdVideo = 1;
  p = PlanExternalWrapper(cd);
  EXPECT_EQ(p.trackType, 110);
  EXPECT_EQ(p.sectorSize, 2336);
  EXPECT_EQ(p.pregap, 150);
  EXPECT_EQ(p.trackMode, 1);
  EXPECT_EQ(p.mediumName, "CD");
  EXPECT_EQ(p.capacity, 80u);
  // For a CD, the call clears dvdVideo in the caller's own record.
  EXPECT_EQ(cd.dvdVideo, 0);
}

TEST(PlanExternalWrapper, MediumNamesAndFlags) {
  struct Row {
    int32_t medium, layers, video;
    const char* name;
    uint32_t flags;
  };
  for (const Row& r :
       {Row{EXT_MEDIUM_BD, 0, 0, "BluRay", 0x1000}, Row{EXT_MEDIUM_BD, 1, 0, "BluRay DL", 0x2000},
        Row{EXT_MEDIUM_HDDVD, 1, 0, "HDDVD DL", 0x20}, Row{EXT_MEDIUM_DVD, 2, 1, "DVD DL Video", 2},
        Row{EXT_MEDIUM_DVD, 0, 1, "DVD Video", 1}, Row{EXT_MEDIUM_NONE, 0, 0, "CD", 0}}) {
    ExtVolInfo v = PresetExtVolInfo("/i/x.iso", ExtImageGuess{true, 1, 2048, 0});
    v.medium = r.medium;
    v.bdLayers = v.hddvdLayers = v.dvdLayers = r.layers;
    v.dvdVideo = r.video;
    ExtWrapperPlan p = PlanExternalWrapper(v);
    EXPECT_EQ(p.mediumName, r.name);
    EXPECT_EQ(p.volumeFlags, r.flags) << r.name;
  }
}

// BD and HD DVD store the preset break divided by 32, while DVD divides it by 16.
TEST(ApplyLayerBreak, InTheUnitsOfEachMedium) {
  ExtVolInfo v = PresetExtVolInfo("/i/x.iso", ExtImageGuess{true, 1, 2048, 0x2000});
  CurVolumeParamsEx_t p{};
  ASSERT_TRUE(ApplyLayerBreak(v, p));
  EXPECT_EQ(Value(p.BDLayerBreak), 11826176u / 32);
  EXPECT_EQ(Value(p.DVDOptions), 0x10u);

  v = PresetExtVolInfo("/i/x.iso", ExtImageGuess{true, 1, 2048, 0x20});
  p = {};
  ASSERT_TRUE(ApplyLayerBreak(v, p));
  EXPECT_EQ(Value(p.HDDVDLayerBreak), 7361600u / 32);

  v = PresetExtVolInfo("/i/x.iso", ExtImageGuess{true, 1, 2048, 0x2});
  v.dvdLayers = 2;
  p = {};
  ASSERT_TRUE(ApplyLayerBreak(v, p));
  EXPECT_EQ(Value(p.DVD9Layer2SplitOffset), 2084960u / 16);
  EXPECT_EQ(Value(p.DVDOptions), 0x11u);
  v.dvdLayers = 1;  // the opposite track path clears the parallel bit
  // p is reused without clearing, so this shows the call actively drops the 0x01 bit.
  ASSERT_TRUE(ApplyLayerBreak(v, p));
  EXPECT_EQ(Value(p.DVDOptions), 0x10u);

  // With no DVD layers, the call fails and leaves DVDOptions at zero.
  v.dvdLayers = 0;
  p = {};
  EXPECT_FALSE(ApplyLayerBreak(v, p));
  EXPECT_EQ(Value(p.DVDOptions), 0u);
}

}  // namespace
}  // namespace project
