// Pure UDF images (track types 40 and 41), checked by independent readers:
// 7z lists and extracts them, udfinfo reads their volume structures. The
// tests' own reader supplements them for what neither reports (attributes,
// extents, links).

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include "udf/udfimage.h"
#include "udfreader.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::udftest;
namespace fs = std::filesystem;

namespace {

// Sizes the image in whole 2048-byte sectors and reads it with the tests' own UDF reader; on
// false, problem holds the reader's reason and volume should not be trusted.
bool readImage(const fs::path& image, keln::udftest::ReadVolume& volume, std::string& problem) {
  // Integer division drops any partial trailing sector, so a 5000-byte file would be read as 2
  // sectors.
  const auto sectors = static_cast<uint32_t>(fs::file_size(image) / 2048);
  return readUdf(readerForFile(image), sectors, volume, problem);
}

}  // namespace

// One tree is built once and written at four revisions, so every difference in what the readers
// report comes from the revision alone.
TEST(UdfImage, EveryRevisionReadsBackTheSameTree) {
  const fs::path work = keln::test::freshFolder("revisions");
  Expected expected;
  auto root = folderNode("");
  // Writes the host file, hangs a node named after the path's last component under the given
  // parent, and records the bytes under the full relative path; parent must be the node of that
  // path's folder or the expectations drift from the tree.
  auto source = [&](const std::string& path, const std::string& bytes, ImageNode& parent) {
    writeHostFile(work / "src" / path, bytes);
    add(parent, fileNode(fs::path(path).filename().string(), work / "src" / path));
    expected.files[path] = bytes;
  };
  source("readme.txt", "Keln writes UDF.\n", *root);
  source("empty.dat", "", *root);
  // Exactly 2048 bytes, so the file ends on a sector boundary with no partial tail.
  source("exact.bin", patternBytes(1, 2048), *root);
  ImageNode* greetings = add(*root, folderNode("Grüße"));
  expected.folders.insert("Grüße");
  source("Grüße/日本語のテキスト.txt", patternBytes(2, 5000), *greetings);
  source("Grüße/emoji 😀.txt", "smile", *greetings);
  ImageNode* docs = add(*root, folderNode("docs"));
  ImageNode* sub = add(*docs, folderNode("sub"));
  expected.folders.insert({"docs", "docs/sub", "empty folder"});
  source("docs/sub/deep.bin", patternBytes(3, 70000), *sub);
  add(*root, folderNode("empty folder"));
  // A file without a source is zeros; a file may be a piece of a larger one.
  ImageNode* zeros = add(*root, fileNode("zeros.bin", work / "src/readme.txt"));
  zeros->source.clear();
  // The size is set by hand here, and the expectation below wants 3000 NUL bytes back from 7z.
  zeros->size = 3000;
  expected.files["zeros.bin"] = std::string(3000, '\0');
  writeHostFile(work / "big.src", patternBytes(4, 1000));
  ImageNode* piece = add(*root, fileNode("piece.bin", work / "big.src"));
  // Offset 100 with size 50 selects bytes 100 to 149 of big.src, which the substr below mirrors.
  piece->sourceOffset = 100;
  piece->size = 50;
  expected.files["piece.bin"] = patternBytes(4, 1000).substr(100, 50);
  // Left out of expected on purpose: the numfiles count and the 7z comparison then show that a
  // node marked hiddenFromUdf is absent from the UDF tree.
  ImageNode* hidden = add(*root, fileNode("iso-only.txt", work / "src/readme.txt"));
  hidden->hiddenFromUdf = true;

  // Revisions are the BCD-like hex values 1.02, 1.50, 2.00 and 2.01 as revisionText prints them.
  for (uint16_t revision : {0x102, 0x150, 0x200, 0x201}) {
    SCOPED_TRACE(revisionText(revision));
    const fs::path image = work / ("udf" + std::to_string(revision) + ".img");
    ImageError error;
    ASSERT_TRUE(writeUdfImage(*root, optionsFor(revision), image, {}, error)) << error.text;

    std::string problem;
    auto info = udfInfo(image, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(info["udfrev"], revisionText(revision));
    EXPECT_EQ(info["label"], "KELN TEST");
    // expected.files holds eight paths here: readme, empty, exact, the two files in Grüße, deep,
    // zeros and piece.
    EXPECT_EQ(info["numfiles"], std::to_string(expected.files.size()));
    // The root directory is counted by udfinfo but not held in expected.folders, so four folders
    // give "5".
    EXPECT_EQ(info["numdirs"], std::to_string(expected.folders.size() + 1));
    EXPECT_EQ(info["integrity"], "closed");
    EXPECT_EQ(info.count("(stderr)"), 0u) << info["(stderr)"];
    // Each revision extracts into its own folder so one run's files cannot satisfy the next run's
    // check.
    expectSevenZipReads(image, expected, work / std::to_string(revision));

    // What the revision itself asks for: NSR03 descriptors, extended file
    // entries and unique ids in the file identifiers from 2.00 on.
    ReadVolume volume;
    ASSERT_TRUE(readImage(image, volume, problem)) << problem;
    // Only 0x200 and 0x201 reach the NSR03 branch; 0x102 and 0x150 expect NSR02 and tag version 2.
    const bool nsr03 = revision >= 0x200;
    EXPECT_EQ(volume.recognition,
              (std::vector<std::string>{"BEA01", nsr03 ? "NSR03" : "NSR02", "TEA01"}));
    EXPECT_EQ(volume.tagVersion, nsr03 ? 3 : 2);
    EXPECT_EQ(volume.domainRevision, revision);
    EXPECT_EQ(volume.minReadRevision, revision);
    // The closing anchor must sit in the image's very last sector, e.g. sector 599 of a 600-sector
    // image.
    EXPECT_EQ(volume.closingAnchor, fs::file_size(image) / 2048 - 1);
    const ReadEntry* deep = volume.root.child("docs")->child("sub")->child("deep.bin");
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->extended, nsr03);
    // Below 2.00 the identifier carries no unique id and reads back as 0; from 2.00 it must equal
    // the one in the file entry.
    EXPECT_EQ(deep->identifierUniqueId, nsr03 ? deep->uniqueId : 0);
    // Requires every file's unique id to be 16 or more, leaving the values below unused.
    EXPECT_GE(deep->uniqueId, 16u);
    // The volume's next id must stay above every id already handed out.
    EXPECT_GT(volume.nextUniqueId, deep->uniqueId);
  }
}

TEST(UdfImage, PosixAttributesAndTimesAreRecorded) {
  const fs::path work = keln::test::freshFolder("attributes");
  writeHostFile(work / "src", "x");
  // Octal 040755 is directory type bits with rwxr-xr-x.
  auto root = folderNode("", 040755);
  struct Case {
    const char* name;
    uint32_t mode;
    // Worked example: mode 0644 gives owner rw as 0x1000|0x800 = 0x1800, group r as 4<<5 = 0x80
    // and others r as 0x4.
    uint32_t permissions;  // UDF bits: others from 0, group from 5, owner from 10
    uint16_t icbFlags;     // setuid 0x40, setgid 0x80, sticky 0x100
  };
  // Modes 0750 and 02711 trace the same way: owner rwx is 0x1C00, group r-x is 0xA0, group x alone
  // is 0x20 and others x is 0x1.
  const Case cases[] = {
      {"plain", 0100644, 0x1800 | 0x80 | 0x4, 0},
      {"program", 0100750, 0x1C00 | 0xA0, 0},
      {"setuid", 0104755, 0x1C00 | 0xA0 | 0x5, 0x40},
      {"setgid", 0102711, 0x1C00 | 0x20 | 0x1, 0x80},
      {"nothing", 0100000, 0, 0},
  };
  for (const Case& c : cases) {
    ImageNode* n = add(*root, fileNode(c.name, work / "src", c.mode));
    n->uid = 1000;
    n->gid = 4321;
    n->mtime = 1600000000;
    n->atime = 1600000100;
    n->ctime = 1600000200;
  }
  // 041777 is a directory with rwxrwxrwx plus the sticky bit, expected below as permissions
  // 0x1C00|0xE0|0x7 and ICB flag 0x100.
  ImageNode* shared = add(*root, folderNode("shared", 041777));
  add(*shared, folderNode("a"));
  add(*shared, folderNode("b"));
  add(*shared, fileNode("c", work / "src"));
  // A node that carries no attributes at all gets what the ISO side gives it:
  // read-only for all, and the image's time.
  ImageNode* bare = add(*root, fileNode("bare", work / "src"));
  bare->mode = 0;
  bare->mtime = bare->atime = bare->ctime = 0;

  // Two revisions suffice here: one writing plain file entries and one writing extended ones.
  for (uint16_t revision : {0x102, 0x201}) {
    SCOPED_TRACE(revisionText(revision));
    const fs::path image = work / ("a" + std::to_string(revision) + ".img");
    ImageError error;
    ASSERT_TRUE(writeUdfImage(*root, optionsFor(revision), image, {}, error)) << error.text;
    ReadVolume volume;
    std::string problem;
    ASSERT_TRUE(readImage(image, volume, problem)) << problem;
    for (const Case& c : cases) {
      const ReadEntry* e = volume.root.child(c.name);
      ASSERT_NE(e, nullptr) << c.name;
      // File type 5 is a regular file in the entries' ICB tag, 4 a directory and 12 a symbolic
      // link.
      EXPECT_EQ(e->fileType, 5) << c.name;
      EXPECT_EQ(e->permissions, c.permissions) << c.name;
      // Only the setuid, setgid and sticky bits (0x1C0) are compared; the other ICB flag bits are
      // left to the writer.
      EXPECT_EQ(e->icbFlags & 0x1C0, c.icbFlags) << c.name;
      EXPECT_EQ(e->uid, 1000u) << c.name;
      EXPECT_EQ(e->gid, 4321u) << c.name;
      EXPECT_EQ(e->mtime, 1600000000) << c.name;
      EXPECT_EQ(e->atime, 1600000100) << c.name;
      EXPECT_EQ(e->ctime, 1600000200) << c.name;
      EXPECT_EQ(e->linkCount, 1) << c.name;
    }
    const ReadEntry* dir = volume.root.child("shared");
    EXPECT_EQ(dir->fileType, 4);
    EXPECT_EQ(dir->icbFlags & 0x1C0, 0x100);  // sticky
    EXPECT_EQ(dir->permissions, 0x1C00u | 0xE0 | 0x7);
    // A folder is named by its parent's identifier and by each subfolder's
    // parent identifier.
    EXPECT_EQ(dir->linkCount, 3);
    // The root has a single subfolder, shared, and reads back with a count of 2.
    EXPECT_EQ(volume.root.linkCount, 2);
    const ReadEntry* unset = volume.root.child("bare");
    // Read for owner, group and others only, with no write or execute bit.
    EXPECT_EQ(unset->permissions, 0x1000u | 0x80 | 0x4);
    // Only mtime and ctime are tied to the creation time; atime is not checked for the bare node.
    EXPECT_EQ(unset->mtime, optionsFor(revision).creationTime);
    EXPECT_EQ(unset->ctime, optionsFor(revision).creationTime);
  }
}

TEST(UdfImage, SymbolicLinksKeepTheirTargets) {
  // 7z refuses UDF images that hold symbolic links at all, so udfinfo checks
  // the volume and the tests' reader the links themselves.
  const fs::path work = keln::test::freshFolder("links");
  writeHostFile(work / "src", "target");
  auto root = folderNode("");
  add(*root, fileNode("file", work / "src"));
  ImageNode* sub = add(*root, folderNode("sub"));
  struct Case {
    const char* name;
    const char* target;
  };
  const Case cases[] = {
      {"relative", "../file"},        {"absolute", "/usr/share/dict/words"}, {"here", "./x"},
      {"non-ASCII", "../Grüße/日本"}, {"doubled slashes", "a//b/"},
  };
  for (const Case& c : cases)
    add(*sub, linkNode(c.name, c.target));
  const fs::path image = work / "links.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x201), image, {}, error)) << error.text;
  std::string problem;
  auto info = udfInfo(image, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  // One regular file plus the five links makes six.
  EXPECT_EQ(info["numfiles"], "6");

  ReadVolume volume;
  ASSERT_TRUE(readImage(image, volume, problem)) << problem;
  for (const Case& c : cases) {
    const ReadEntry* e = volume.root.child("sub")->child(c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_EQ(e->fileType, 12) << c.name;
    // The empty component and the trailing slash of "a//b/" do not survive: the target reads back
    // as "a/b".
    const std::string expected = std::string(c.name) == "doubled slashes" ? "a/b" : c.target;
    EXPECT_EQ(e->linkTarget, expected) << c.name;
  }

  // The root already written above gains a link with an empty target; the whole write must then
  // fail with a name error.
  auto broken = linkNode("empty", "");
  add(*root, std::move(broken));
  EXPECT_FALSE(writeUdfImage(*root, optionsFor(0x201), work / "bad.img", {}, error));
  EXPECT_EQ(error.code, TK_ERR_UDF_NAME);
}

TEST(UdfImage, LongestNamesInBothForms) {
  const fs::path work = keln::test::freshFolder("long");
  writeHostFile(work / "src", "long");
  std::string cjk127;
  // Each pass appends the three UTF-8 bytes of one CJK character, so the name is 127 characters in
  // 381 bytes.
  for (int i = 0; i < 127; ++i)
    cjk127 += "\xE6\x97\xA5";
  // 254 one-byte characters and 127 two-byte characters each fill 254 bytes, which with the
  // leading compression id byte reaches the 255-byte identifier limit.
  const std::string ascii254(254, 'n');
  auto root = folderNode("");
  add(*root, fileNode(ascii254, work / "src"));
  add(*root, fileNode(cjk127, work / "src"));
  const fs::path image = work / "long.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x102), image, {}, error)) << error.text;
  // Linux file names end at 255 bytes, so 7z lists the longest names and
  // extracts the one a host can hold.
  std::string problem;
  const auto listed = sevenZipList(image, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  // Both files hold "long", hence size 4.
  EXPECT_EQ(listed, (std::map<std::string, uint64_t>{{ascii254, 4}, {cjk127, 4}}));

  // One character more in each form overflows the identifier; the error must name the parent path
  // "/sub/" and no image may be left behind.
  for (const std::string& tooLong : {std::string(255, 'n'), cjk127 + "\xE6\x97\xA5"}) {
    auto again = folderNode("");
    ImageNode* sub = add(*again, folderNode("sub"));
    add(*sub, fileNode(tooLong, work / "src"));
    EXPECT_FALSE(writeUdfImage(*again, optionsFor(0x102), work / "too-long.img", {}, error));
    EXPECT_EQ(error.code, TK_ERR_UDF_NAME);
    EXPECT_NE(error.text.find("/sub/"), std::string::npos) << error.text;
    EXPECT_FALSE(fs::exists(work / "too-long.img"));
  }
}

TEST(UdfImage, AFailedWriteLeavesThePreviousImageAlone) {
  struct Case {
    const char* label;
    // spoil damages one of the tree, the options or the progress callback just before the write,
    // so each case needs only the part it breaks.
    std::function<void(ImageNode& root, ImageOptions& options, Progress& progress)> spoil;
    uint32_t code;
  };
  const Case cases[] = {
      {"revision 2.50", [](ImageNode&, ImageOptions& o, Progress&) { o.udfRevision = 0x250; },
       TK_ERR_UDF_REVISION},
      {"revision 0", [](ImageNode&, ImageOptions& o, Progress&) { o.udfRevision = 0; },
       TK_ERR_UDF_REVISION},
      {"two files of one name",
       [](ImageNode& root, ImageOptions&, Progress&) {
         // The twin has no source, but the duplicate name "small" is meant to stop the write
         // first.
         auto twin = std::make_unique<ImageNode>();
         twin->name = root.children.front()->name;
         root.children.push_back(std::move(twin));
       },
       TK_ERR_UDF_NAME},
      {"a source that is gone",
       [](ImageNode& root, ImageOptions&, Progress&) {
         // back() is the "large" node, so its source now points at a path that does not exist.
         root.children.back()->source = "/nonexistent/keln/source";
       },
       TK_ERR_FILE_IO},
      {"a source shorter than the file",
       [](ImageNode& root, ImageOptions&, Progress&) { root.children.back()->size += 1; },
       TK_ERR_FILE_IO},
      {"cancelled before the data",
       [](ImageNode&, ImageOptions&, Progress& p) { p = [](uint64_t, uint64_t) { return false; }; },
       TK_ERR_INTERRUPTED},
      {"cancelled part-way",
       [](ImageNode&, ImageOptions&, Progress& p) {
         // Allows reports until 1 MiB is done; the 3 MiB "large" file guarantees the cut falls
         // inside the data.
         p = [](uint64_t done, uint64_t) { return done < (1u << 20); };
       },
       TK_ERR_INTERRUPTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path work = keln::test::freshFolder("failures");
    writeHostFile(work / "sources/small", "small");
    // 3 << 20 is 3 MiB, large enough to be cut part-way by the case above.
    writeHostFile(work / "sources/large", patternBytes(9, 3 << 20));
    fs::create_directories(work / "out");
    writeHostFile(work / "out/disc.img", "the previous image");
    auto root = folderNode("");
    add(*root, fileNode("small", work / "sources/small"));
    add(*root, fileNode("large", work / "sources/large"));
    ImageOptions options = optionsFor(0x150);
    // The caller's word to replace it, which a failed write keeps all the same.
    options.existing = keln::Existing::Replace;
    Progress progress;
    c.spoil(*root, options, progress);
    ImageError error;
    EXPECT_FALSE(writeUdfImage(*root, options, work / "out/disc.img", progress, error));
    EXPECT_EQ(error.code, c.code) << error.text;
    EXPECT_FALSE(error.text.empty());
    // The target keeps its old bytes even though Replace was asked for.
    EXPECT_EQ(readHostFile(work / "out/disc.img"), "the previous image");
    // Exactly one entry in out means no temporary file survives the failure.
    EXPECT_EQ(std::distance(fs::directory_iterator(work / "out"), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
  }

  const fs::path work = keln::test::freshFolder("failures");
  ImageError error;
  // The parent folders do not exist, so the write fails with a file error.
  EXPECT_FALSE(writeUdfImage(*folderNode(""), optionsFor(0x102), work / "missing/folder/disc.img",
                             {}, error));
  EXPECT_EQ(error.code, TK_ERR_FILE_IO);

  // A target whose name is as long as a name may be is still written: the
  // temporary file beside it has a short name of its own.
  const fs::path longest = work / (std::string(251, 'n') + ".img");
  EXPECT_TRUE(writeUdfImage(*folderNode(""), optionsFor(0x102), longest, {}, error)) << error.text;
  EXPECT_TRUE(fs::exists(longest));
}

TEST(UdfImage, ProgressCountsEveryFileByteOnce) {
  const fs::path work = keln::test::freshFolder("progress");
  writeHostFile(work / "a", patternBytes(1, 3 << 20));
  writeHostFile(work / "b", "bytes");
  auto root = folderNode("");
  add(*root, fileNode("a", work / "a"));
  ImageNode* dir = add(*root, folderNode("dir"));
  add(*dir, fileNode("b", work / "b"));
  ImageNode* zeros = add(*dir, fileNode("zeros", work / "b"));
  zeros->source.clear();
  // A sourceless file still counts: its 10000 zero bytes are part of the total.
  zeros->size = 10000;
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  Progress progress = [&](uint64_t done, uint64_t total) {
    calls.emplace_back(done, total);
    return true;
  };
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x200), work / "p.img", progress, error))
      << error.text;
  // 3145728 + 5 + 10000 = 3155733 bytes, the sum of the three file sizes and nothing of the
  // metadata.
  const uint64_t total = (3u << 20) + 5 + 10000;
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), std::make_pair(uint64_t{0}, total));
  EXPECT_EQ(calls.back(), std::make_pair(total, total));
  // done may repeat but never goes back, and total stays fixed on every call.
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].first, calls[i - 1].first);
    EXPECT_EQ(calls[i].second, total);
  }
}

TEST(UdfImage, SparseSourcesStaySparse) {
  const fs::path work = keln::test::freshFolder("sparse");
  // 1 MiB of data, a 16 MiB hole, and a tail of data.
  const std::string head = patternBytes(5, 1 << 20);
  const std::string tail = patternBytes(6, 10000);
  {
    writeHostFile(work / "sparse.src", head);
    FILE* f = std::fopen((work / "sparse.src").c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    // Seeking to 17 MiB past a 1 MiB file leaves a 16 MiB gap that the host file system can keep
    // as a hole.
    std::fseek(f, (17 << 20), SEEK_SET);
    std::fwrite(tail.data(), 1, tail.size(), f);
    std::fclose(f);
  }
  auto root = folderNode("");
  add(*root, fileNode("sparse.bin", work / "sparse.src"));
  const fs::path image = work / "sparse.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x102), image, {}, error)) << error.text;

  struct stat st {};
  ASSERT_EQ(::stat(image.c_str(), &st), 0);
  EXPECT_GT(st.st_size, 17 << 20);
  // st_blocks counts 512-byte units, so this bounds the space really allocated, well under the 17
  // MiB apparent size.
  EXPECT_LT(st.st_blocks * 512, 4 << 20) << "the hole was written out";
  Expected expected;
  // The hole must read back as 16 MiB of zeros between head and tail.
  expected.files["sparse.bin"] = head + std::string((16 << 20), '\0') + tail;
  expectSevenZipReads(image, expected, work);
}

TEST(UdfImage, FilesOf4GiBAndMoreLieInSeveralExtentsAndStaySparse) {
  const fs::path work = keln::test::freshFolder("big");
  BigFile big(work / "big.src");
  ASSERT_EQ(fs::file_size(work / "big.src"), BigFile::kSize);
  auto root = folderNode("");
  add(*root, fileNode("big.bin", work / "big.src"));
  const fs::path image = work / "big.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*root, optionsFor(0x201), image, {}, error)) << error.text;
  struct stat st {};
  ASSERT_EQ(::stat(image.c_str(), &st), 0);
  // More than 16 MiB allocated would mean the file's data was written out rather than left as
  // holes.
  EXPECT_LT(st.st_blocks * 512, 16 << 20) << "the image is not sparse";

  std::string problem;
  EXPECT_TRUE(udfInfo(image, problem).count("udfrev")) << problem;
  EXPECT_EQ(sevenZipList(image, problem),
            (std::map<std::string, uint64_t>{{"big.bin", BigFile::kSize}}))
      << problem;

  ReadVolume volume;
  ASSERT_TRUE(readImage(image, volume, problem)) << problem;
  const ReadEntry* e = volume.root.child("big.bin");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->length, BigFile::kSize);
  ASSERT_EQ(e->extents.size(), 5u);
  for (size_t i = 0; i + 1 < e->extents.size(); ++i) {
    // 0x3FFFF800 is 2^30 − 2048, the largest multiple of 2048 below 2^30; each full extent spans
    // 524287 sectors.
    EXPECT_EQ(e->extents[i].length, 0x3FFFF800u);
    // Each extent starts where the last ended, so the file's data is contiguous in the image.
    EXPECT_EQ(e->extents[i + 1].sector, e->extents[i].sector + 0x3FFFF800u / 2048);
  }
  // Five extents means the file is longer than four full extents; the last holds what remains.
  EXPECT_EQ(e->extents.back().length, BigFile::kSize - 4 * 0x3FFFF800ull);
  FILE* f = std::fopen(image.c_str(), "rb");
  for (const auto& [offset, bytes] : big.pieces) {
    std::string read(bytes.size(), '\0');
    // Offsets count from the first extent's sector, which works only because the extents were
    // shown contiguous above.
    fseeko(f, static_cast<off_t>(uint64_t{e->extents.front().sector} * 2048 + offset), SEEK_SET);
    ASSERT_EQ(std::fread(read.data(), 1, read.size(), f), read.size());
    EXPECT_TRUE(read == bytes) << "data at " << offset;
  }
  std::fclose(f);
}

namespace {

// A DVD-Video tree: the files of VIDEO_TS added in a scrambled order, sizes
// that end inside sectors, and other files that sort before them by name.
struct DvdTree {
  std::unique_ptr<ImageNode> root = folderNode("");
  std::vector<std::pair<std::string, std::string>> inPlayerOrder;  // path, bytes
  Expected expected;

  explicit DvdTree(const fs::path& work) {
    const std::vector<std::pair<std::string, size_t>> files = {
        {"VIDEO_TS.IFO", 12288}, {"VIDEO_TS.VOB", 5000},  {"VIDEO_TS.BUP", 12288},
        {"VTS_01_0.IFO", 30000}, {"VTS_01_0.VOB", 2048},  {"VTS_01_1.VOB", 100001},
        {"VTS_01_2.VOB", 777},   {"VTS_01_0.BUP", 30000}, {"VTS_02_0.IFO", 4096},
        {"VTS_02_1.VOB", 9999},  {"VTS_02_0.BUP", 4096}};
    // A permutation of the eleven indices, so the writer gets the VIDEO_TS files out of player
    // order.
    const int scrambled[] = {7, 2, 10, 0, 5, 9, 1, 3, 8, 6, 4};
    writeHostFile(work / "dvd/A.TXT", "first by name");
    add(*root, fileNode("A.TXT", work / "dvd/A.TXT"));
    expected.files["A.TXT"] = "first by name";
    add(*root, folderNode("AUDIO_TS"));
    ImageNode* video = add(*root, folderNode("VIDEO_TS"));
    expected.folders = {"AUDIO_TS", "VIDEO_TS"};
    for (int i : scrambled) {
      const auto& [name, size] = files[static_cast<size_t>(i)];
      // Seed 100 + i belongs to the file's index, not to its place in the scrambled order, so the
      // loop below rebuilds the same bytes.
      const std::string bytes = patternBytes(100 + static_cast<uint32_t>(i), size);
      writeHostFile(work / "dvd" / name, bytes);
      add(*video, fileNode(name, work / "dvd" / name));
    }
    for (size_t i = 0; i < files.size(); ++i) {
      const std::string bytes = patternBytes(100 + static_cast<uint32_t>(i), files[i].second);
      // inPlayerOrder follows the files list, which is the order the image must lay them out in.
      inPlayerOrder.emplace_back("VIDEO_TS/" + files[i].first, bytes);
      expected.files["VIDEO_TS/" + files[i].first] = bytes;
    }
  }
};

// Finds each file's bytes in the raw image, without any file system: the
// sector where it starts (its first sector is unique to it), checking that
// all of its bytes follow there. -1 when it is not there whole.
std::vector<int64_t> sectorsInImage(const fs::path& image,
                                    const std::vector<std::pair<std::string, std::string>>& files) {
  // The whole image is read into memory and searched only at 2048-byte boundaries.
  const std::string raw = readHostFile(image);
  std::vector<int64_t> found;
  for (const auto& [path, bytes] : files) {
    const std::string first = bytes.substr(0, 2048);
    int64_t at = -1;
    for (size_t s = 0; s + first.size() <= raw.size(); s += 2048) {
      // The cheap compare of the first sector runs first; a full match that would run past the
      // image's end fails because compare clamps to what remains.
      if (raw.compare(s, first.size(), first) == 0 && raw.compare(s, bytes.size(), bytes) == 0) {
        at = static_cast<int64_t>(s / 2048);
        break;
      }
    }
    found.push_back(at);
  }
  return found;
}

}  // namespace

TEST(UdfImage, DvdVideoFilesLieContiguousInPlayerOrder) {
  const fs::path work = keln::test::freshFolder("dvd");
  DvdTree dvd(work);
  const fs::path image = work / "dvd.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*dvd.root, optionsFor(0x102), image, {}, error)) << error.text;
  expectSevenZipReads(image, dvd.expected, work);

  // sectorsInImage finds each file by its bytes alone, so the check does not trust any directory
  // structure.
  const std::vector<int64_t> sectors = sectorsInImage(image, dvd.inPlayerOrder);
  for (size_t i = 0; i < sectors.size(); ++i) {
    ASSERT_GE(sectors[i], 0) << dvd.inPlayerOrder[i].first << " is not in the image whole";
    if (i == 0)
      continue;
    // Rounds up to whole sectors: VIDEO_TS.VOB at 5000 bytes takes 3, so VIDEO_TS.BUP must start 3
    // sectors later.
    const auto previousSectors =
        static_cast<int64_t>((dvd.inPlayerOrder[i - 1].second.size() + 2047) / 2048);
    EXPECT_EQ(sectors[i], sectors[i - 1] + previousSectors)
        << dvd.inPlayerOrder[i].first << " does not follow " << dvd.inPlayerOrder[i - 1].first;
  }

  // The file entries say the same: each DVD file in one extent, where its
  // bytes are.
  ReadVolume volume;
  std::string problem;
  ASSERT_TRUE(readImage(image, volume, problem)) << problem;
  const ReadEntry* video = volume.root.child("VIDEO_TS");
  ASSERT_NE(video, nullptr);
  for (size_t i = 0; i < dvd.inPlayerOrder.size(); ++i) {
    // substr(9) drops the "VIDEO_TS/" prefix, leaving the name inside the folder.
    const ReadEntry* e = video->child(dvd.inPlayerOrder[i].first.substr(9));
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->extents.size(), 1u);
    EXPECT_EQ(e->extents.front().sector, sectors[i]);
  }
}

TEST(UdfImage, LargeFoldersSpanSeveralBlocks) {
  // File identifiers run across block boundaries; each is tagged with the
  // block it starts in.
  const fs::path work = keln::test::freshFolder("large");
  auto root = folderNode("");
  ImageNode* many = add(*root, folderNode("many"));
  Expected expected;
  expected.folders = {"many"};
  for (int i = 0; i < 300; ++i) {
    // Long names make 300 identifiers too big for one 2048-byte block.
    const std::string name = "file number " + std::to_string(i) + " with a longer name Ä";
    const std::string bytes = std::to_string(i);
    writeHostFile(work / "src" / name, bytes);
    add(*many, fileNode(name, work / "src" / name));
    expected.files["many/" + name] = bytes;
  }
  for (uint16_t revision : {0x102, 0x201}) {
    SCOPED_TRACE(revisionText(revision));
    const fs::path image = work / ("large" + std::to_string(revision) + ".img");
    ImageError error;
    ASSERT_TRUE(writeUdfImage(*root, optionsFor(revision), image, {}, error)) << error.text;
    expectSevenZipReads(image, expected, work / std::to_string(revision));
    ReadVolume volume;
    std::string problem;
    ASSERT_TRUE(readImage(image, volume, problem)) << problem;
    EXPECT_EQ(volume.root.child("many")->children.size(), 300u);
    // A directory longer than ten blocks proves its identifiers really cross block boundaries.
    EXPECT_GT(volume.root.child("many")->length, 10u * 2048);
  }
}

// A host file reached under several names (the same path twice, a symbolic
// link, a hard link) takes its bytes once; every name reads them back. A
// different range of the same file is other bytes and stays apart.
TEST(UdfImage, OneHostFileUnderSeveralNamesIsStoredOnce) {
  const fs::path work = keln::test::freshFolder("shared-data");
  // 200 sectors of data, large enough that a second copy would dwarf the metadata of three extra
  // names.
  const std::string bytes = patternBytes(7, 200 * 2048);
  writeHostFile(work / "src/data.bin", bytes);
  fs::create_symlink(work / "src/data.bin", work / "src/via-symlink.bin");
  fs::create_hard_link(work / "src/data.bin", work / "src/via-hardlink.bin");

  // With allNames false only a.bin and piece.bin exist, so the two images differ by just the three
  // extra names.
  auto build = [&](bool allNames) {
    auto root = folderNode("");
    add(*root, fileNode("a.bin", work / "src/data.bin"));
    if (allNames) {
      add(*root, fileNode("b.bin", work / "src/data.bin"));
      add(*root, fileNode("c.bin", work / "src/via-symlink.bin"));
      add(*root, fileNode("d.bin", work / "src/via-hardlink.bin"));
    }
    // piece.bin is present in both images, so its separate 4096 bytes do not affect the size
    // comparison.
    ImageNode* piece = add(*root, fileNode("piece.bin", work / "src/data.bin"));
    piece->sourceOffset = 2048;
    piece->size = 4096;
    return root;
  };
  const fs::path one = work / "one.img";
  const fs::path four = work / "four.img";
  ImageError error;
  ASSERT_TRUE(writeUdfImage(*build(false), optionsFor(0x102), one, {}, error)) << error.text;
  ASSERT_TRUE(writeUdfImage(*build(true), optionsFor(0x102), four, {}, error)) << error.text;
  // Three more names add file entries and identifiers, never the 200 blocks.
  EXPECT_LT(fs::file_size(four), fs::file_size(one) + 8 * 2048);

  Expected expected;
  for (const char* name : {"a.bin", "b.bin", "c.bin", "d.bin"})
    expected.files[name] = bytes;
  expected.files["piece.bin"] = bytes.substr(2048, 4096);
  expectSevenZipReads(four, expected, work / "extracted");
}
