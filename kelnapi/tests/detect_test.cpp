// The guess of a foreign image's track type, sector size and medium flags.
// Fixture files are sparse: ftruncate gives them their length without data.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Makes a file of the given length without writing data. A failed open or truncate is recorded,
// but the test goes on.
fs::path sparseFile(const fs::path& dir, const std::string& name, int64_t length) {
  fs::path path = dir / name;
  int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(ftruncate(fd, length), 0);
  ::close(fd);
  return path;
}

// This is a value no detection writes, so seeing it afterwards proves the sector size was left
// untouched.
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
    // Each case expects a value other than 0xFFFF, so the medium flags are always written.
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

// An image with an ISO 9660 file system is a data image whatever its name
// and length say: cut short, named as audio or not named as an image at
// all. The descriptor is looked for at sector 16 in each sector layout.
TEST(AutoDetectForeignImage, AnIsoVolumeDescriptorWinsTheGuess) {
  // These bytes open an ISO 9660 volume descriptor: type 1, the identifier, version 1.
  const std::string descriptor(
      "\x01"
      "CD001"
      "\x01",
      7);
  // This is the 12-byte sync field that starts a raw 2352-byte CD sector.
  const std::string sync("\x00\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x00", 12);
  // `sectors` of `size` bytes, sector 16 made of `head` and the descriptor,
  // then `extra` bytes more (negative: cut short).
  auto image = [&](int size, const std::string& head, int sectors = 20, int extra = 0,
                   const std::string& what = "") {
    std::string bytes(static_cast<size_t>(sectors) * size, '\0');
    const std::string sector16 = head + (what.empty() ? descriptor : what);
    // The descriptor lands at sector 16, for example at byte 32768 when sectors are 2048 bytes.
    bytes.replace(16 * static_cast<size_t>(size), sector16.size(), sector16);
    if (extra < 0)
      bytes.resize(bytes.size() + extra);
    else
      bytes.append(static_cast<size_t>(extra), '\0');
    return bytes;
  };
  struct Case {
    const char* name;
    const char* file;
    std::string bytes;
    int ok;
    TKTrackType type;
    int32_t sectorSize;
    uint32_t media;
  } cases[] = {
      {"cut short", "cut.iso", image(2048, "", 20, -1000), 1, TK_TRACK_DATA, 2048, 0},
      {"of an odd length", "odd.img", image(2048, "", 20, 100), 1, TK_TRACK_DATA, 2048, 1},
      {"named as something else", "disc.bin", image(2048, ""), 1, TK_TRACK_DATA, 2048, 0},
      {"named as audio", "disc.wav", image(2048, ""), 1, TK_TRACK_DATA, 2048, 0},
      {"raw sectors of mode 1", "raw.wav", image(2352, sync + std::string("\0\0\0\x01", 4)), 1,
       TK_TRACK_DATA, 2352, 0},
      {"raw sectors of mode 2", "xa.bin",
       image(2352, sync + std::string("\0\0\0\x02", 4) + std::string(8, '\0')), 1,
       TK_TRACK_CDROM_XA, 2352, 0},
      {"mode 2 sectors without sync", "xa.bin", image(2336, std::string(8, '\0')), 1,
       TK_TRACK_CDROM_XA, 2336, 0},
      {"no descriptor but its name", "disc.wav",
       image(2048, "", 20, 0,
             std::string("\x01"
                         "CD001"
                         "\x02",
                         7)),
       1, TK_TRACK_AUDIO, 2048, 0},
  };
  auto dir = keln::test::freshFolder("detect");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / c.file;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    TKTrackType type = TK_TRACK_DATA_UDF;
    int32_t sectorSize = kUntouched;
    uint32_t media = 0xFFFF;
    EXPECT_EQ(
        CKELNApi::mf_AutoDetectForeignTrackImageFile(path.c_str(), &type, &sectorSize, &media),
        c.ok);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(sectorSize, c.sectorSize);
    EXPECT_EQ(media, c.media);
  }
}

// A dot in the parent folder's name gives no extension: the file "image" has none, so the guess
// fails.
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

// Only the medium flags are cleared before the failure; the sector size stays untouched.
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
