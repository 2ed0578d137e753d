// The image output skips blocks of zeros as holes: a block with a single
// byte that is not zero, wherever that byte lies, is still written.
#include "imageoutput.h"

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <string>

using namespace keln::tk::image;

namespace {

TEST(ImageOutput, ABlockWithOneByteSetIsWrittenWhereverTheByteLies) {
  constexpr size_t kBlock = 4096;
  struct Case {
    uint64_t offset;  // where the buffer goes in the file
    size_t set;       // the one byte that is not zero, or npos for none
  } cases[] = {
      {0, 0},
      {0, 1},
      {0, kBlock - 1},
      {0, kBlock},
      {0, 3 * kBlock - 1},
      {100, 0},
      {100, kBlock - 101},
      {100, kBlock - 100},
      {100, 3 * kBlock - 1},
      {0, std::string::npos},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("offset " + std::to_string(c.offset) + ", byte " + std::to_string(c.set));
    std::string bytes(3 * kBlock, '\0');
    if (c.set != std::string::npos)
      bytes[c.set] = '\x5a';
    const auto target = keln::test::freshFolder("imageoutput") / "out.img";
    ImageOutput out;
    ImageError error;
    ASSERT_TRUE(out.open(target, error)) << error.text;
    ASSERT_TRUE(out.write(c.offset, bytes.data(), bytes.size(), error)) << error.text;
    ASSERT_TRUE(out.commit(c.offset + bytes.size(), error)) << error.text;
    EXPECT_EQ(keln::test::readFile(target), std::string(c.offset, '\0') + bytes);
  }
}

}  // namespace
