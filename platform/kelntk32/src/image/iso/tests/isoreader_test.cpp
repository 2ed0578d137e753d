// Reading written images back: every file's extents lead to its bytes, at
// any start sector and from either kind of image file, and a tree imported
// from one image writes into another with the same files, attributes and
// bytes (as a later session takes over an earlier one).
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/isorecords.h>
#include <testsupport/runtool.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>

#include "iso/isoreader.h"
#include "iso/isowriter.h"
#include "isotestsupport.h"

using namespace keln::tk::image;
using namespace keln::iso_test;

namespace {

class IsoReaderTest : public testing::Test {
 protected:
  fs::path folder = keln::test::freshFolder("isoread");
  HostTree tree{folder / "host"};

  void SetUp() override {
    ImageNode& docs = tree.addFolder(tree.root(), "docs", 040700);
    ImageNode& a = tree.addFile(docs, "a.txt", patterned(5000, 1), 0104750);
    a.uid = 1000;
    a.gid = 50;
    a.mtime = 1700000000;
    tree.addFile(docs, "Grüße.bin", patterned(2 * 1024 * 1024 + 1, 2));
    tree.addFile(tree.root(), "empty", "");
    tree.addFile(tree.root(), "exact.bin", patterned(4096, 3));
    tree.addLink(tree.root(), "link", "docs/a.txt");
  }

  fs::path write(const ImageNode& root, const ImageOptions& options, const std::string& name,
                 IsoWriteResult* keep = nullptr) {
    IsoWriteResult result;
    const fs::path out = folder / name;
    EXPECT_TRUE(writeIsoImage(root, options, out, {}, result)) << result.error;
    if (keep)
      *keep = result;
    return out;
  }

  // The bytes of `file` as its extents give them, from an image file whose
  // first byte is sector `fileStart`.
  static std::string bytesAt(const std::string& image, const IsoFileExtents& file,
                             uint32_t fileStart) {
    std::string bytes;
    for (const IsoExtent& e : file.extents)
      bytes += image.substr((static_cast<size_t>(e.sector) - fileStart) * 2048, e.bytes);
    return bytes;
  }
};

}  // namespace

// The UDF bridge's question: where does each file's data lie? Asked of a
// single-session image, of a session alone, and of a medium holding the
// session behind its head.
TEST_F(IsoReaderTest, EveryFilesExtentsLeadToItsBytes) {
  struct Case {
    const char* name;
    uint32_t start;
    bool withHead;  // the file holds the medium from sector 0
  };
  for (const Case& c : {Case{"single session", 0, false}, Case{"session alone", 100, false},
                        Case{"medium with head", 100, true}}) {
    SCOPED_TRACE(c.name);
    ImageOptions options;
    options.startSector = c.start;
    IsoWriteResult result;
    fs::path image = write(tree.root(), options, std::string(c.name) + ".iso", &result);
    IsoReadOptions read{c.start, c.start};
    if (c.withHead) {
      writeMedium(folder / "medium.iso", result.mediumHead, c.start, image);
      image = folder / "medium.iso";
      read.fileStartSector = 0;
    }

    std::vector<IsoFileExtents> files;
    std::string error;
    ASSERT_TRUE(readIsoExtents(image, read, files, error)) << error;
    std::vector<std::string> paths;
    for (const auto& f : files)
      paths.push_back(f.path);
    EXPECT_EQ(paths,
              (std::vector<std::string>{"/docs/Grüße.bin", "/docs/a.txt", "/empty", "/exact.bin"}));
    const std::string bytes = readFile(image);
    for (const IsoFileExtents& file : files) {
      SCOPED_TRACE(file.path);
      const ImageNode& node = *findNode(tree.root(), file.path);
      EXPECT_EQ(file.size, node.size);
      EXPECT_EQ(file.extents.empty(), node.size == 0);
      for (const IsoExtent& e : file.extents)
        EXPECT_GE(e.sector, c.start);
      EXPECT_EQ(bytesAt(bytes, file, read.fileStartSector), readFile(node.source));
    }
  }
}

// A later session's start: the tree of an earlier image, its files reading
// from that image, written into a new image that independent readers find
// the same as the original tree.
TEST_F(IsoReaderTest, AnImportedTreeWritesTheSameFilesIntoANewImage) {
  const fs::path first = write(tree.root(), ImageOptions{}, "first.iso");
  std::string error;
  std::unique_ptr<ImageNode> imported = importIsoTree(first, IsoReadOptions{}, error);
  ASSERT_TRUE(imported) << error;
  const ImageNode* a = findNode(*imported, "docs/a.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->source, first);
  EXPECT_GT(a->sourceOffset, 0u);
  EXPECT_EQ(findNode(*imported, "link")->linkTarget, "docs/a.txt");

  ImageOptions options;
  options.isoLevel = 3;
  options.startSector = 300;
  IsoWriteResult result;
  const fs::path second = write(*imported, options, "second.iso", &result);
  IsoinfoListing listed = readWithIsoinfo(second, {"-R", "-N", "300"});
  ASSERT_TRUE(listed.ok) << listed.output;
  // Assembled as the medium it belongs on, the second image reads in full.
  writeMedium(folder / "medium.iso", result.mediumHead, 300, second);
  const PycdlibListing read = readWithPycdlib(folder / "medium.iso", folder / "extract");
  ASSERT_TRUE(read.ok) << read.output;

  EXPECT_EQ(pathsOf(read.rr), (std::vector<std::string>{"/docs", "/docs/Grüße.bin", "/docs/a.txt",
                                                        "/empty", "/exact.bin", "/link"}));
  for (const std::string& path : pathsOf(read.rr)) {
    SCOPED_TRACE(path);
    const ImageNode& original = *findNode(tree.root(), path);
    expectSameAttributes(read.rr.at(path), original);
    EXPECT_TRUE(listed.entries.count(path)) << listed.output;
    if (original.kind == NodeKind::File) {
      EXPECT_EQ(readFile(folder / "extract/rr" / path.substr(1)), readFile(original.source));
    }
  }
  EXPECT_EQ(read.rr.at("/link").target, "docs/a.txt");
}

// What cannot be read as an ISO image is refused, with the file named.
TEST_F(IsoReaderTest, WhatIsNoImageIsRefusedWithItsName) {
  const fs::path good = write(tree.root(), ImageOptions{}, "good.iso");
  const std::string bytes = readFile(good);
  struct Case {
    const char* name;
    std::string content;
    IsoReadOptions options;
  };
  const std::vector<Case> cases = {
      {"random bytes", patterned(200000, 9), {}},
      {"cut after its descriptors", bytes.substr(0, 18 * 2048), {}},
      {"read at a start sector it was not written at", bytes, {50, 50}},
      {"a session alone read as a whole medium", bytes, {50, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path image = folder / "bad.iso";
    std::ofstream(image, std::ios::binary | std::ios::trunc) << c.content;
    std::vector<IsoFileExtents> files;
    std::string error;
    EXPECT_FALSE(readIsoExtents(image, c.options, files, error));
    EXPECT_NE(error.find(image.string()), std::string::npos) << error;
    EXPECT_TRUE(files.empty());
    EXPECT_FALSE(importIsoTree(image, c.options, error));
  }
  std::vector<IsoFileExtents> files;
  std::string error;
  EXPECT_FALSE(readIsoExtents(folder / "missing.iso", {}, files, error));
  EXPECT_NE(error.find("missing.iso"), std::string::npos) << error;
}

// A crafted image whose folder points back at the root would send libisofs
// into endless recursion: both readers refuse it at once, naming the folder,
// whichever tree holds the loop, also when the Joliet descriptor's "CD001"
// is damaged (libisofs still imports its tree; a fuzzer's image hung).
TEST_F(IsoReaderTest, FoldersThatFormALoopAreRefusedBeforeTheImport) {
  ImageOptions options;
  options.joliet = true;
  options.rockRidge = true;
  const std::string bytes = readFile(write(tree.root(), options, "fine.iso"));
  const struct {
    int type;
    bool damagedId;
    const char* tree;
  } cases[] = {
      {1, false, "ISO 9660 tree"},
      {2, false, "Joliet tree"},
      {2, true, "Joliet tree, its descriptor's CD001 damaged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tree);
    const int type = c.type;
    std::string looped = bytes;
    ASSERT_TRUE(keln::test::loopFirstFolderToRoot(looped, type));
    if (c.damagedId) {
      for (size_t vd = 17 * 2048; static_cast<uint8_t>(looped[vd]) != 255; vd += 2048)
        if (looped[vd] == type)
          looped.replace(vd + 1, 5, std::string("\x18\0\x08\0\0", 5));
    }
    const fs::path image = folder / "looped.iso";
    std::ofstream(image, std::ios::binary | std::ios::trunc) << looped;
    std::string error;
    EXPECT_FALSE(importIsoTree(image, {}, error));
    std::string lower = error;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    EXPECT_NE(lower.find("the folder /docs "), std::string::npos) << error;
    EXPECT_NE(error.find("loop"), std::string::npos) << error;
    std::vector<IsoFileExtents> files;
    EXPECT_FALSE(readIsoExtents(image, {}, files, error));
  }
}

namespace {

std::string both32(uint32_t v) {
  std::string out(8, '\0');
  for (int i = 0; i < 4; ++i) {
    out[i] = static_cast<char>(v >> (8 * i));
    out[7 - i] = static_cast<char>(v >> (8 * i));
  }
  return out;
}

// A directory record; `name` "\0" and "\1" are "." and "..".
std::string isoRecord(const std::string& name, uint32_t extent, uint32_t bytes, bool folder,
                      const std::string& systemUse = "") {
  std::string r(2, '\0');
  r += both32(extent) + both32(bytes) + std::string("\x64\1\1\0\0\0\0", 7);
  r += std::string{static_cast<char>(folder ? 2 : 0), 0, 0, 1, 0, 0, 1};
  r += static_cast<char>(name.size()) + name + (name.size() % 2 ? "" : std::string(1, '\0'));
  r += systemUse;
  if (r.size() % 2)
    r += '\0';
  r[0] = static_cast<char>(r.size());
  return r;
}

// An image whose root starts a chain of `levels` folders, each leading to
// the next through its record "A" and through `fan` further records, which
// carry `furtherMark` in their system use field. With `dotClaimsMore` the
// further records lie in a second sector that only the folder's own "."
// record claims, its parent's record claiming one. `rootMark` goes into the
// root's "." record; `volumeSectors` (0: the image's) into the descriptor.
struct FolderChain {
  int levels = 8;
  int fan = 20;
  bool dotClaimsMore = false;
  std::string furtherMark;
  std::string rootMark;
  uint32_t volumeSectors = 0;
  bool furtherNamedDot = false;  // the further records are named as "." is
};

std::string folderChainImage(const FolderChain& c) {
  const uint32_t first = 18, step = c.dotClaimsMore ? 2 : 1;
  const uint32_t sectors = first + step * static_cast<uint32_t>(c.levels) + 1;
  std::string image(size_t{sectors} * 2048, '\0');
  const auto put = [&image](size_t at, const std::string& bytes) {
    image.replace(at, bytes.size(), bytes);
  };
  put(16 * 2048, "\1CD001\1");
  put(16 * 2048 + 80, both32(c.volumeSectors ? c.volumeSectors : sectors));
  put(16 * 2048 + 120, std::string("\1\0\0\1\1\0\0\1\0\x08\x08\0", 12));
  put(16 * 2048 + 156, isoRecord(std::string(1, '\0'), first, 2048, true));
  put(16 * 2048 + 881, "\1");
  put(17 * 2048,
      "\xff"
      "CD001\1");
  for (int level = 0; level <= c.levels; ++level) {
    const uint32_t at = first + step * static_cast<uint32_t>(level);
    const uint32_t parent = level ? at - step : at;
    const bool last = level == c.levels;
    std::string records =
        isoRecord(std::string(1, '\0'), at, c.dotClaimsMore && !last ? 4096 : 2048, true,
                  level ? "" : c.rootMark) +
        isoRecord(std::string(1, '\1'), parent, 2048, true);
    std::string further;
    if (!last) {
      records += isoRecord("A", at + step, 2048, true);
      for (int n = 0; n < c.fan; ++n)
        further += isoRecord(c.furtherNamedDot ? std::string(1, '\0') : "B" + std::to_string(n),
                             at + step, 2048, true, c.furtherMark);
    }
    put(size_t{at} * 2048, c.dotClaimsMore ? records : records + further);
    if (c.dotClaimsMore)
      put((size_t{at} + 1) * 2048, further);
  }
  return image;
}

}  // namespace

// Folders that libisofs would walk over and over: each folder of a chain
// leads to the next through many records, so the import went down every
// path of the chain (20 to the power of 8) and had not ended after minutes.
// The check reads each folder as libisofs reads it and refuses the image at
// once: records past the sector its parent's record claims are read when
// the folder's own "." record claims them, and a folder marked as
// relocated is a plain folder where Rock Ridge is not in use (its SP entry
// alone does not put it in use; an ER entry naming it does, and then the
// marked records are left where their child links lead). Folders claiming
// more sectors than their volume holds are refused too, and a record named
// as "." is among the entries, on which libisofs failed part-way and kept
// what it had read.
TEST_F(IsoReaderTest, FoldersLibisofsWouldWalkOverAndOverAreRefusedBeforeTheImport) {
  const std::string sp("SP\x07\x01\xbe\xef\0", 7);
  const std::string er = std::string("ER\x12\x01\x0a\0\0\x01", 8) + "RRIP_1991A";
  const std::string relocated("RE\x04\x01", 4);
  struct Case {
    const char* name;
    FolderChain chain;
    const char* refusal;  // nullptr: imported
  };
  const Case cases[] = {
      {"records past the parent's claim",
       {8, 40, true, "", "", 0, false},
       "is a folder met before"},
      {"relocated marks without Rock Ridge",
       {8, 20, false, relocated, "", 0, false},
       "is a folder met before"},
      {"relocated marks with an SP entry alone",
       {8, 20, false, relocated, sp, 0, false},
       "is a folder met before"},
      {"relocated marks with Rock Ridge named",
       {8, 20, false, relocated, sp + er, 0, false},
       nullptr},
      {"a record named as \".\" among the entries",
       {1, 1, false, "", "", 0, true},
       "holds a malformed record"},
      {"folders past the volume's end",
       {2, 0, true, "", "", 3, false},
       "more than the volume holds beside the folders before it"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path image = folder / "chain.iso";
    std::ofstream(image, std::ios::binary | std::ios::trunc) << folderChainImage(c.chain);
    std::string error;
    const std::unique_ptr<ImageNode> tree = importIsoTree(image, {}, error);
    if (!c.refusal) {
      ASSERT_TRUE(tree) << error;
      EXPECT_EQ(tree->children.size(), 1u) << "only A: the relocated records are left out";
      continue;
    }
    EXPECT_FALSE(tree);
    EXPECT_NE(error.find(image.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
  }
}

// Rock Ridge's relocation as another writer makes it: folders nested past
// eight levels are moved to rr_moved, marked as relocated there and linked
// from where they belong. The check follows the links and leaves the marked
// records out, as libisofs does, so the image imports with its whole depth.
TEST_F(IsoReaderTest, FoldersRelocatedByAnotherWriterImportWhole) {
  fs::path deep = folder / "deep";
  for (int level = 1; level <= 10; ++level)
    deep /= "level" + std::to_string(level);
  fs::create_directories(deep);
  std::ofstream(deep / "bottom.txt") << "the bottom";
  const fs::path image = folder / "relocated.iso";
  const keln::test::ToolResult made = keln::test::runTool(
      {"genisoimage", "-quiet", "-R", "-o", image.string(), (folder / "deep").string()});
  ASSERT_EQ(made.exitCode, 0) << made.err;
  std::vector<IsoFileExtents> files;
  std::string error;
  ASSERT_TRUE(readIsoExtents(image, {}, files, error)) << error;
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files[0].path,
            "/level1/level2/level3/level4/level5/level6/level7/level8/level9/level10/bottom.txt");
}

// A stop request ends an import between sectors.
TEST_F(IsoReaderTest, AStopRequestEndsTheImport) {
  const fs::path image = write(tree.root(), ImageOptions{}, "stop.iso");
  IsoReadOptions options;
  int asked = 0;
  options.stop = [&asked] { return ++asked > 3; };
  std::string error;
  EXPECT_FALSE(importIsoTree(image, options, error));
  EXPECT_EQ(error, "stopped");
  options.stop = [] { return false; };
  EXPECT_TRUE(importIsoTree(image, options, error)) << error;
}

// One host file under several names (through a symbolic link, a hard link or
// the same path twice) is stored once, every name pointing at its data; two
// ranges of one file are two files.
TEST_F(IsoReaderTest, AFileReachedUnderSeveralNamesIsStoredOnce) {
  const std::string content = patterned(300000, 7);
  ImageNode& original = tree.addFile(tree.root(), "original.bin", content);
  const fs::path symlink = folder / "through-link";
  const fs::path hardlink = folder / "hard-link";
  fs::create_symlink(original.source, symlink);
  fs::create_hard_link(original.source, hardlink);
  struct Name {
    const char* name;
    fs::path source;
    uint64_t offset, size;
  };
  for (const Name& n : {Name{"same.bin", original.source, 0, content.size()},
                        Name{"symlinked.bin", symlink, 0, content.size()},
                        Name{"hardlinked.bin", hardlink, 0, content.size()},
                        Name{"tail.bin", original.source, 4096, content.size() - 4096}}) {
    ImageNode& copy = tree.addFile(tree.root(), n.name, "");
    copy.source = n.source;
    copy.sourceOffset = n.offset;
    copy.size = n.size;
  }
  const fs::path image = write(tree.root(), ImageOptions{}, "links.iso");
  std::vector<IsoFileExtents> files;
  std::string error;
  ASSERT_TRUE(readIsoExtents(image, IsoReadOptions{}, files, error)) << error;
  std::map<std::string, IsoFileExtents> byPath;
  for (const IsoFileExtents& f : files)
    byPath[f.path] = f;
  const uint32_t at = byPath.at("/original.bin").extents.at(0).sector;
  for (const char* path : {"/same.bin", "/symlinked.bin", "/hardlinked.bin"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(byPath.at(path).extents.at(0).sector, at);
  }
  EXPECT_NE(byPath.at("/tail.bin").extents.at(0).sector, at);
  const std::string bytes = readFile(image);
  EXPECT_EQ(bytesAt(bytes, byPath.at("/tail.bin"), 0), content.substr(4096));
  EXPECT_LT(bytes.size(), 2 * content.size() + 2 * 1024 * 1024 + 64 * 2048)
      << "the data of one file and its tail, beside the tree's other files";
}
