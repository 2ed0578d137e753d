// A file of more than 4 GiB at ISO level 3, from a sparse fixture: stored as
// several extents, read back by pycdlib as one file of the right size with
// its bytes in place, and the image itself kept sparse.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <cstdio>

#include "iso/isoreader.h"
#include "iso/isowriter.h"
#include "isotestsupport.h"

using namespace keln::tk::image;
using namespace keln::iso_test;

namespace {

constexpr uint64_t kLargeSize = (4ull << 30) + 10000;
// One ISO 9660 extent holds at most 4 GiB - 2 KiB, so a marker just before
// that boundary shows the pieces joined in the right order.
constexpr uint64_t kExtentEnd = 0xFFFFF800ull;

struct Marker {
  uint64_t offset;
  std::string bytes;
};

const std::vector<Marker>& markers() {
  static const std::vector<Marker> list = {
      {0, "first bytes of the file"},
      {kExtentEnd - 5, "across the extents"},
      {(3ull << 30) + 12345, "somewhere in the middle"},
      {kLargeSize - 8, "the end!"},
  };
  return list;
}

std::string hex(const std::string& bytes) {
  std::string text;
  char pair[3];
  for (unsigned char c : bytes) {
    std::snprintf(pair, sizeof pair, "%02x", c);
    text += pair;
  }
  return text;
}

// A sparse host file: holes except for the markers.
void makeSparseFixture(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  for (const Marker& m : markers())
    ASSERT_EQ(::pwrite(fd, m.bytes.data(), m.bytes.size(), static_cast<off_t>(m.offset)),
              static_cast<ssize_t>(m.bytes.size()));
  ASSERT_EQ(::ftruncate(fd, static_cast<off_t>(kLargeSize)), 0);
  ::close(fd);
}

uint64_t allocatedBytes(const fs::path& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return static_cast<uint64_t>(st.st_blocks) * 512;
}

}  // namespace

TEST(IsoLargeFile, AFileOver4GiBAtLevel3IsOneFileOfSeveralExtentsInASparseImage) {
  const fs::path folder = keln::test::freshFolder("isolarge");
  HostTree tree(folder / "host");
  tree.addFile(tree.root(), "small.txt", "small");
  ImageNode& large = tree.addFile(tree.root(), "large.bin", "");
  makeSparseFixture(large.source);
  large.size = kLargeSize;

  ImageOptions options;
  options.isoLevel = 3;
  const fs::path image = folder / "large.iso";
  IsoWriteResult result;
  ASSERT_TRUE(writeIsoImage(tree.root(), options, image, {}, result)) << result.error;
  EXPECT_GT(fs::file_size(image), kLargeSize);
  EXPECT_LT(allocatedBytes(image), 16u << 20) << "the image's zeros were written out";

  const PycdlibListing read = readWithPycdlib(image);
  ASSERT_TRUE(read.ok) << read.output;
  EXPECT_EQ(pathsOf(read.rr), (std::vector<std::string>{"/large.bin", "/small.txt"}));
  EXPECT_EQ(read.rr.at("/large.bin").size, kLargeSize);
  EXPECT_EQ(read.joliet.at("/large.bin;1").size, kLargeSize);

  std::vector<std::string> argv = {KELN_SYSTEM_PYTHON, KELN_ISOCHECK_SCRIPT, image.string(),
                                   "--sample", "/large.bin;1"};
  for (const Marker& m : markers())
    argv.push_back(std::to_string(m.offset) + ":" + std::to_string(m.bytes.size()));
  std::string samples;
  ASSERT_EQ(runProgram(argv, samples), 0) << samples;
  for (const Marker& m : markers())
    EXPECT_NE(samples.find("sample\t" + std::to_string(m.offset) + "\t" + hex(m.bytes) + "\n"),
              std::string::npos)
        << m.bytes << "\n"
        << samples;
  EXPECT_NE(samples.find("read\t" + std::to_string(kLargeSize) + "\n"), std::string::npos)
      << samples;

  // Our own reader sees the same pieces, one after the other, and can hand
  // the file on as one range of the image.
  std::vector<IsoFileExtents> files;
  std::string error;
  ASSERT_TRUE(readIsoExtents(image, IsoReadOptions{}, files, error)) << error;
  ASSERT_EQ(files.size(), 2u);
  const IsoFileExtents& pieces = files[0];
  EXPECT_EQ(pieces.path, "/large.bin");
  ASSERT_EQ(pieces.extents.size(), 2u);
  EXPECT_EQ(pieces.extents[0].bytes, kExtentEnd);
  EXPECT_EQ(pieces.extents[1].sector, pieces.extents[0].sector + kExtentEnd / 2048);
  EXPECT_EQ(uint64_t{pieces.extents[0].bytes} + pieces.extents[1].bytes, kLargeSize);
  auto imported = importIsoTree(image, IsoReadOptions{}, error);
  ASSERT_TRUE(imported) << error;
  const ImageNode* again = findNode(*imported, "large.bin");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->size, kLargeSize);
  EXPECT_EQ(again->sourceOffset, uint64_t{pieces.extents[0].sector} * 2048);
}
