// The image output skips blocks of zeros as holes: a block with a single
// byte that is not zero, wherever that byte lies, is still written.
#include "imageoutput.h"

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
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
    ASSERT_TRUE(out.open(target, keln::Existing::Keep, error)) << error.text;
    ASSERT_TRUE(out.write(c.offset, bytes.data(), bytes.size(), error)) << error.text;
    ASSERT_TRUE(out.commit(c.offset + bytes.size(), error)) << error.text;
    EXPECT_EQ(keln::test::readFile(target), std::string(c.offset, '\0') + bytes);
  }
}

// A file at the image's name is the user's until the caller says otherwise:
// without the word it stays as it was and the failure names it; with it the
// image replaces it whole.
TEST(ImageOutput, AFileAtTheNameIsReplacedOnlyWithTheCallersWord) {
  struct Case {
    keln::Existing existing;
    bool written;
  } cases[] = {{keln::Existing::Keep, false}, {keln::Existing::Replace, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written ? "replace" : "keep");
    const auto target = keln::test::freshFolder("imageoutput") / "image.iso";
    std::ofstream(target, std::ios::binary) << "the user's own image";
    const std::string image(4096, '\x5a');
    ImageOutput out;
    ImageError error;
    const bool written = out.open(target, c.existing, error) &&
                         out.write(0, image.data(), image.size(), error) &&
                         out.commit(image.size(), error);
    EXPECT_EQ(written, c.written) << error.text;
    EXPECT_EQ(keln::test::readFile(target), c.written ? image : "the user's own image");
    if (!c.written) {
      EXPECT_NE(error.text.find(target.string()), std::string::npos) << error.text;
    }
  }
}

// A whole file is copied only at the size it was planned with: one that has
// another size when the copy starts, or grows while it is read, fails naming
// it, where it was once written cut short. A part of a larger file (a file
// of an earlier session inside that session's image) is copied as it lies.
TEST(ImageOutput, AWholeSourceOfAnotherSizeFailsTheCopyNamingIt) {
  const auto folder = keln::test::freshFolder("copysource");
  const std::filesystem::path source = folder / "source.bin";
  constexpr uint64_t kSize = 3 << 20;  // three pieces of the copy
  struct Case {
    const char* name;
    SourceExtent extent;
    uint64_t planned;
    bool growsWhileRead;
    bool copied;
  } cases[] = {
      {"as planned", SourceExtent::Whole, kSize, false, true},
      {"larger than planned", SourceExtent::Whole, kSize - 10, false, false},
      {"grows while it is read", SourceExtent::Whole, kSize, true, false},
      {"a part of a larger file", SourceExtent::Part, kSize - 10, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(source, std::ios::binary | std::ios::trunc) << std::string(kSize, '\x5a');
    ImageOutput out;
    ImageError error;
    ASSERT_TRUE(out.open(folder / "out.img", keln::Existing::Keep, error)) << error.text;
    bool grown = false;
    auto advance = [&](uint64_t) {
      if (c.growsWhileRead && !grown) {
        grown = true;
        std::filesystem::resize_file(source, kSize + 100);
      }
      return true;
    };
    EXPECT_EQ(copyFileData(out, 0, source, 0, c.planned, c.extent, advance, error), c.copied);
    if (!c.copied) {
      EXPECT_NE(error.text.find(source.string() + ": has changed size"), std::string::npos)
          << error.text;
    }
    out.discard();
  }
}

}  // namespace
