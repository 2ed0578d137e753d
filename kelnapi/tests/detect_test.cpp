// The guess of a foreign image's track type, sector size and medium flags.
// Fixture files are sparse: ftruncate gives them their length without data.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>

namespace fs = std::filesystem;

namespace {

fs::path sparseFile(const fs::path& dir, const std::string& name, int64_t length) {
  fs::path path = dir / name;
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ftruncate(fd, length), 0);
  ::close(fd);
  return path;
}

constexpr int32_t kUntouched = -7;

TEST(AutoDetectForeignImage, TypeSectorSizeAndMediumFromExtensionAndLength) {
  struct Case {
    const char* name;
    const char* file;
    int64_t length;
    int ok;
    TKTrackType type;
    int32_t sectorSize;
    uint32_t media;
  } cases[] = {
      {"DVD-sized iso", "big.iso", 4700000LL * 2048, 1, TK_TRACK_DATA, 2048, 16},
      {"small bd1 keeps its extension's flags", "small.bd1", 300000LL * 2048, 1, TK_TRACK_DATA,
       2048, 4096},
      {"extension compared without case", "BIG.ISO", 4700000LL * 2048, 1, TK_TRACK_DATA, 2048, 16},
      {"CD-sized img", "cd.img", 300000LL * 2048, 1, TK_TRACK_DATA, 2048, 1},
      {"dual-layer-sized dvd", "dl.dvd", 7361601LL * 2048, 1, TK_TRACK_DATA, 2048, 4096},
      {"raw-sector iso counts by 2352", "raw.iso", 1000LL * 2352, 1, TK_TRACK_DATA, 2352, 0},
      {"wav of odd length", "song.wav", 44 + 2352LL * 100 + 1, 1, TK_TRACK_AUDIO, 2352, 0},
      {"raw audio", "track.rba", 2352LL * 3000, 1, TK_TRACK_AUDIO, 2352, 0},
      {"xa prefers 2336", "t.xa", 2336LL * 2340, 1, TK_TRACK_CDROM_XA, 2336, 0},
      {"cdi falls back to 2340", "t.cdi", 2340LL * 7, 1, TK_TRACK_CDI, 2340, 0},
      {"unknown extension keeps the first size", "data.bin", 2048LL * 10, 0, TK_TRACK_DATA_UDF,
       2048, 0},
      {"no size divides", "odd.iso", 2048LL * 10 + 1, 0, TK_TRACK_DATA_UDF, kUntouched, 0},
      {"empty file", "empty.iso", 0, 0, TK_TRACK_DATA_UDF, kUntouched, 0},
  };
  auto dir = keln::test::freshFolder("detect");
  for (const auto& c : cases) {
    fs::path path = sparseFile(dir, c.file, c.length);
    TKTrackType type = TK_TRACK_DATA_UDF;
    int32_t sectorSize = kUntouched;
    uint32_t media = 0xFFFF;
    EXPECT_EQ(
        CKELNApi::mf_AutoDetectForeignTrackImageFile(path.c_str(), &type, &sectorSize, &media),
        c.ok)
        << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(sectorSize, c.sectorSize) << c.name;
    EXPECT_EQ(media, c.media) << c.name;
  }
}

TEST(AutoDetectForeignImage, DottedFolderGivesNoExtensionToAPlainFile) {
  auto dir = keln::test::freshFolder("detect");
  fs::create_directories(dir / "disc.iso");
  fs::path path = sparseFile(dir / "disc.iso", "image", 2048LL * 100);
  TKTrackType type = TK_TRACK_DATA_UDF;
  int32_t sectorSize = kUntouched;
  uint32_t media = 0;
  EXPECT_FALSE(
      CKELNApi::mf_AutoDetectForeignTrackImageFile(path.c_str(), &type, &sectorSize, &media));
  EXPECT_EQ(type, TK_TRACK_DATA_UDF);
}

TEST(AutoDetectForeignImage, MissingFileFailsWithOutputsUntouched) {
  auto dir = keln::test::freshFolder("detect");
  TKTrackType type = TK_TRACK_DATA_UDF;
  int32_t sectorSize = kUntouched;
  uint32_t media = 5;
  EXPECT_FALSE(CKELNApi::mf_AutoDetectForeignTrackImageFile((dir / "missing.iso").c_str(), &type,
                                                            &sectorSize, &media));
  EXPECT_EQ(sectorSize, kUntouched);
  EXPECT_EQ(media, 0u) << "the medium flags are cleared first";
}

}  // namespace
