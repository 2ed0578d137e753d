// Long runs over images of several GiB, left out of the quick run.

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include "udf/udfimage.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::udftest;
namespace fs = std::filesystem;

TEST(UdfImageSlow, SevenZipExtractsAFileOf4GiBAndMoreExactly) {
  const fs::path work = keln::test::freshFolder("big");
  BigFile big(work / "big.src");
  auto root = folderNode("");
  add(*root, fileNode("big.bin", work / "big.src"));
  const fs::path image = work / "big.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x102), image, {}, error)) << error.text;

  // Compared as it streams out: the file is too large to hold.
  uint64_t offset = 0;
  bool same = true;
  keln::test::ToolResult r = keln::test::runTool(
      {"7z", "x", "-so", "-tudf", image.string(), "big.bin"}, [&](const char* data, size_t size) {
        same = same && offset + size <= BigFile::kSize && big.matches(offset, data, size);
        offset += size;
      });
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(offset, BigFile::kSize);
  EXPECT_TRUE(same);
}
