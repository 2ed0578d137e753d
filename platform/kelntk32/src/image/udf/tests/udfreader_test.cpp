// The tests' UDF reader meets damaged images: it must report a problem or
// read what it can, and never read outside the image it was given (the
// sanitizer build proves the second part). The cases here are fixed ones;
// random damage is the fuzz target's (fuzz/udfreader_fuzz.cpp).

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <cstring>

#include "udf/udfimage.h"
#include "udfreader.h"
#include "udftag.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::udftest;
namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> sampleImage(uint16_t revision) {
  const fs::path work = keln::test::freshFolder("sample");
  writeHostFile(work / "a", patternBytes(1, 3000));
  auto root = folderNode("");
  add(*root, fileNode("a", work / "a"));
  ImageNode* dir = add(*root, folderNode("Ünïcode 日本"));
  add(*dir, fileNode("b", work / "a"));
  add(*dir, linkNode("c", "../a"));
  ImageNode* deeper = add(*dir, folderNode("deeper"));
  add(*deeper, fileNode("d", work / "a"));
  ImageOptions options;
  options.udfRevision = revision;
  ImageError error;
  EXPECT_TRUE(writeUdfImage(*root, options, work / "sample.img", {}, error)) << error.text;
  const std::string bytes = readHostFile(work / "sample.img");
  return {bytes.begin(), bytes.end()};
}

uint32_t sectorsOf(const std::vector<uint8_t>& image) {
  return static_cast<uint32_t>(image.size() / 2048);
}

}  // namespace

TEST(UdfReader, ReadsTheSampleItChecksAgainst) {
  const std::vector<uint8_t> image = sampleImage(0x201);
  ReadVolume volume;
  std::string problem;
  ASSERT_TRUE(readUdf(readerForBytes(image), sectorsOf(image), volume, problem)) << problem;
  const ReadEntry* dir = volume.root.child("Ünïcode 日本");
  ASSERT_NE(dir, nullptr);
  EXPECT_EQ(dir->child("c")->linkTarget, "../a");
  std::string data;
  ASSERT_TRUE(readData(readerForBytes(image), *dir->child("deeper")->child("d"), data));
  EXPECT_EQ(data, patternBytes(1, 3000));
}

TEST(UdfReader, TruncatedImagesAreRefusedWithoutReadingPastThem) {
  const std::vector<uint8_t> image = sampleImage(0x102);
  for (uint32_t keep = 0; keep < sectorsOf(image); ++keep) {
    std::vector<uint8_t> cut(image.begin(), image.begin() + uint64_t{keep} * 2048);
    ReadVolume volume;
    std::string problem;
    // Claimed at full size, the reader still gets nothing past the cut; a cut
    // that only loses file data leaves the structures readable.
    const bool read = readUdf(readerForBytes(cut), sectorsOf(image), volume, problem);
    if (keep <= 257) {
      EXPECT_FALSE(read) << keep;
    }
    EXPECT_EQ(read, problem.empty()) << keep;
    if (read) {
      const ReadEntry& a = *volume.root.child("a");
      const bool whole = a.extents.front().sector + 2 <= keep;  // 3000 bytes: two sectors
      std::string data;
      EXPECT_EQ(readData(readerForBytes(cut), a, data), whole) << keep;
    }
    readUdf(readerForBytes(cut), keep, volume, problem);
  }
}

TEST(UdfReader, LoopsAndOverlongIdentifiersAreProblemsNotHangs) {
  std::vector<uint8_t> image = sampleImage(0x102);
  ReadVolume volume;
  std::string problem;
  ASSERT_TRUE(readUdf(readerForBytes(image), sectorsOf(image), volume, problem)) << problem;
  const uint32_t rootDirectory = volume.root.extents.front().sector;
  const ReadEntry* dir = volume.root.child("Ünïcode 日本");
  const uint32_t dirData = dir->extents.front().sector;
  using keln::tk::image::udf::get32;
  using keln::tk::image::udf::put32;

  // A child identifier that names the root's own entry: a loop.
  std::vector<uint8_t> loop = image;
  uint8_t* firstChild = loop.data() + uint64_t{dirData} * 2048 + 40;  // after the parent's
  const uint32_t rootEntry = get32(loop.data() + uint64_t{rootDirectory} * 2048 + 24);
  put32(firstChild + 24, rootEntry);
  EXPECT_FALSE(readUdf(readerForBytes(loop), sectorsOf(loop), volume, problem, false));
  EXPECT_NE(problem.find("loop"), std::string::npos) << problem;

  // A name length that runs past the directory's data.
  std::vector<uint8_t> overlong = image;
  overlong[uint64_t{dirData} * 2048 + 40 + 19] = 255;
  EXPECT_FALSE(readUdf(readerForBytes(overlong), sectorsOf(overlong), volume, problem, false));
  EXPECT_FALSE(problem.empty());
}
