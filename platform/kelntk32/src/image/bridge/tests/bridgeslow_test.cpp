// A bridge over a file of 4 GiB and more, read whole by the independent
// readers of both sides: left out of the quick run.

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include "bridge/bridgeimage.h"
#include "isotestsupport.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using keln::udftest::BigFile;
namespace fs = std::filesystem;

TEST(BridgeImageSlow, BothSidesReadAFileOf4GiBAndMoreExactly) {
  const fs::path work = keln::test::freshFolder("bigbridge");
  BigFile big(work / "big.src");
  auto root = keln::udftest::folderNode("");
  keln::udftest::add(*root, keln::udftest::fileNode("big.bin", work / "big.src"));
  ImageOptions options = keln::udftest::optionsFor(0x150);
  options.udf = true;
  options.isoLevel = 3;
  const fs::path image = work / "big.img";
  ImageError error;
  ASSERT_TRUE(writeBridgeImage(*root, options, false, image, {}, error)) << error.text;

  // Compared as they stream out: the file is too large to hold.
  auto streamed = [&](std::vector<std::string> argv) {
    uint64_t offset = 0;
    bool same = true;
    keln::test::ToolResult r = keln::test::runTool(argv, [&](const char* data, size_t size) {
      same = same && offset + size <= BigFile::kSize && big.matches(offset, data, size);
      offset += size;
    });
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(offset, BigFile::kSize);
    EXPECT_TRUE(same);
  };
  streamed({"7z", "x", "-so", "-tudf", image.string(), "big.bin"});
  // pycdlib follows every extent of the file through its ISO 9660 record
  // (isoinfo and pycdlib's Rock Ridge lookup take one extent only).
  streamed({KELN_SYSTEM_PYTHON, "-c",
            "import pycdlib, sys\n"
            "iso = pycdlib.PyCdlib()\n"
            "iso.open(sys.argv[1])\n"
            "iso.get_file_from_iso_fp(sys.stdout.buffer, iso_path='/BIG.BIN;1')\n",
            image.string()});
}
