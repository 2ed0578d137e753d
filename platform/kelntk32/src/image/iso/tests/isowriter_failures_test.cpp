// writeIsoImage's refusals and failures: each says what failed (naming the
// file), and none leaves an image, a partial one or a temporary file behind,
// nor touches an image already under the target name.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <functional>

#include "iso/isowriter.h"
#include "isotestsupport.h"

using namespace keln::tk::image;
using namespace keln::iso_test;

namespace {

constexpr char kEarlierImage[] = "the image written before";

class IsoFailureTest : public testing::Test {
 protected:
  fs::path folder = keln::test::freshFolder("isofail");
  fs::path output = folder / "out";
  HostTree tree{folder / "host"};

  void SetUp() override {
    fs::create_directories(output);
    std::ofstream(output / "image.iso") << kEarlierImage;
  }

  // The output folder holds the earlier image, unchanged, and nothing else.
  void expectNothingWritten() {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(output))
      left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"image.iso"});
    EXPECT_EQ(readFile(output / "image.iso"), kEarlierImage);
  }

  // With the caller's word to replace the earlier image, which a failed
  // write leaves as it was all the same.
  IsoWriteResult write(ImageOptions options, const Progress& progress = {}) {
    options.existing = keln::Existing::Replace;
    IsoWriteResult result;
    EXPECT_FALSE(writeIsoImage(tree.root(), options, output / "image.iso", progress, result));
    return result;
  }

  ImageNode& addSized(ImageNode& parent, const std::string& name, uint64_t size) {
    auto node = std::make_unique<ImageNode>();
    node->name = name;
    node->size = size;
    parent.children.push_back(std::move(node));
    return *parent.children.back();
  }
};

struct SourceCase {
  const char* name;
  std::function<void(ImageNode& victim)> spoil;
  IsoWriteError expected;
};

}  // namespace

// A source that is gone, has another size, or is not a file any more fails
// the write with its name, after other files' data may already have gone out.
TEST_F(IsoFailureTest, ASpoiledSourceFailsWithItsNameAndLeavesNoImage) {
  const std::vector<SourceCase> cases = {
      {"vanished", [](ImageNode& v) { fs::remove(v.source); }, IsoWriteError::SourceUnreadable},
      {"grown", [](ImageNode& v) { std::ofstream(v.source, std::ios::app) << "more"; },
       IsoWriteError::SourceChanged},
      {"shrunk", [](ImageNode& v) { fs::resize_file(v.source, v.size - 1); },
       IsoWriteError::SourceChanged},
      {"now a folder",
       [](ImageNode& v) {
         fs::remove(v.source);
         fs::create_directory(v.source);
       },
       IsoWriteError::SourceUnreadable},
      {"too short for its range",
       [](ImageNode& v) {
         v.sourceOffset = 4096;
         fs::resize_file(v.source, 4096 + v.size - 1);
       },
       IsoWriteError::SourceChanged},
  };
  for (const SourceCase& c : cases) {
    SCOPED_TRACE(c.name);
    tree.root().children.clear();
    tree.addFile(tree.root(), "a first file.bin", patterned(6 * 1024 * 1024, 1));
    ImageNode& victim =
        tree.addFile(tree.addFolder(tree.root(), "sub"), "victim.bin", patterned(300000, 2));
    c.spoil(victim);

    const IsoWriteResult result = write(ImageOptions{});
    EXPECT_EQ(result.failure, c.expected);
    EXPECT_NE(result.error.find(victim.source), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("/sub/victim.bin"), std::string::npos) << result.error;
    expectNothingWritten();
    fs::remove_all(victim.source);
  }
}

// A cancel, at the first progress call or after data went out, leaves no
// image behind.
TEST_F(IsoFailureTest, ACancelLeavesNoImage) {
  tree.addFile(tree.root(), "big.bin", patterned(12 * 1024 * 1024, 3));
  for (int answerFalseAt : {1, 2}) {
    SCOPED_TRACE(answerFalseAt);
    int calls = 0;
    uint64_t lastDone = 0;
    const IsoWriteResult result = write(ImageOptions{}, [&](uint64_t done, uint64_t) {
      lastDone = done;
      return ++calls < answerFalseAt;
    });
    EXPECT_EQ(result.failure, IsoWriteError::Cancelled);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(calls, answerFalseAt);
    if (answerFalseAt > 1) {
      EXPECT_GT(lastDone, 0u);
    }
    expectNothingWritten();
  }
}

// What the writer cannot write is refused before anything is written, with
// the entry or option named.
TEST_F(IsoFailureTest, RequestsItCannotWriteAreRefusedUpFront) {
  struct Case {
    const char* name;
    std::function<void(ImageNode& root, ImageOptions& options)> set;
    std::string named;
  };
  const std::vector<Case> cases = {
      {"a file over 4 GiB at level 2",
       [this](ImageNode& root, ImageOptions&) { addSized(root, "huge.bin", 4ull << 30); },
       "/huge.bin"},
      {"a file over 4 GiB at level 1, seen in Joliet only",
       [this](ImageNode& root, ImageOptions& o) {
         o.isoLevel = 1;
         addSized(root, "huge.bin", (4ull << 30) + 1).hiddenFromIso = true;
       },
       "/huge.bin"},
      {"UDF asked for", [](ImageNode&, ImageOptions& o) { o.udf = true; }, "UDF"},
      {"ISO 9660 switched off", [](ImageNode&, ImageOptions& o) { o.iso9660 = false; }, "ISO 9660"},
      {"a level that does not exist", [](ImageNode&, ImageOptions& o) { o.isoLevel = 4; },
       "level 4"},
      {"two entries of one name",
       [this](ImageNode& root, ImageOptions&) {
         ImageNode& sub = tree.addFolder(root, "sub");
         tree.addFile(sub, "same", "1");
         tree.addFolder(sub, "same");
       },
       "/sub"},
      {"an entry without a name",
       [this](ImageNode& root, ImageOptions&) {
         tree.addFile(tree.addFolder(root, "sub"), "", "x");
       },
       "/sub"},
      {"a boot image not in the tree",
       [](ImageNode&, ImageOptions& o) { o.boot.push_back(BootEntry{"boot/none.img"}); },
       "/boot/none.img"},
      {"a boot image that is a folder",
       [this](ImageNode& root, ImageOptions& o) {
         tree.addFolder(root, "boot");
         o.boot.push_back(BootEntry{"boot"});
       },
       "/boot"},
      {"a floppy image of the wrong size",
       [this](ImageNode& root, ImageOptions& o) {
         tree.addFile(root, "floppy.img", patterned(1200 * 1024, 4));
         BootEntry entry{"floppy.img"};
         entry.emulation = BootEntry::Emulation::Floppy144;
         o.boot.push_back(entry);
       },
       "/floppy.img"},
      {"a hard disk image without a master boot record",
       [this](ImageNode& root, ImageOptions& o) {
         tree.addFile(root, "disk.img", patterned(4096, 6));
         BootEntry entry{"disk.img"};
         entry.emulation = BootEntry::Emulation::HardDisk;
         o.boot.push_back(entry);
       },
       "/disk.img"},
      {"a boot catalogue over a file of the tree",
       [this](ImageNode& root, ImageOptions& o) {
         tree.addFile(root, "loader.bin", patterned(2048, 5));
         tree.addFile(root, "boot.catalog", "mine");
         o.boot.push_back(BootEntry{"loader.bin"});
       },
       "/boot.catalog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tree.root().children.clear();
    tree.addFile(tree.root(), "ordinary.txt", "text");
    ImageOptions options;
    c.set(tree.root(), options);
    const IsoWriteResult result = write(options);
    EXPECT_EQ(result.failure, IsoWriteError::InvalidRequest);
    EXPECT_NE(result.error.find(c.named), std::string::npos) << result.error;
    expectNothingWritten();
  }
}

// An image that cannot be put where it was asked fails with that place
// named, and leaves no temporary file.
TEST_F(IsoFailureTest, AnOutputThatCannotBeWrittenFailsWithItsName) {
  tree.addFile(tree.root(), "a.txt", "text");
  IsoWriteResult result;
  const fs::path missing = folder / "no such folder" / "image.iso";
  EXPECT_FALSE(writeIsoImage(tree.root(), ImageOptions{}, missing, {}, result));
  EXPECT_EQ(result.failure, IsoWriteError::OutputFailed);
  EXPECT_NE(result.error.find(missing.string()), std::string::npos) << result.error;

  // A folder in the image's place: the image is made, then cannot replace it.
  const fs::path taken = output / "taken.iso";
  fs::create_directories(taken / "inside");
  EXPECT_FALSE(writeIsoImage(tree.root(), ImageOptions{}, taken, {}, result));
  EXPECT_EQ(result.failure, IsoWriteError::OutputFailed);
  EXPECT_NE(result.error.find(taken.string()), std::string::npos) << result.error;
  fs::remove_all(taken);
  expectNothingWritten();
}
