// Bridge images read by the independent readers of both sides: every name,
// size and byte the same through UDF (7z, udfinfo) and ISO 9660 (pycdlib,
// isoinfo), both trees over one copy of the data.

#include <gtest/gtest.h>
#include <kelntk32/errors.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <fstream>
#include <set>

#include "bridge/bridgeimage.h"
#include "bridgetestsupport.h"
#include "iso/isoreader.h"
#include "isotestsupport.h"
#include "udf/udfimage.h"
#include "udfreader.h"

using namespace keln::tk::image;
using keln::bridgetest::BridgeTree;
using keln::bridgetest::expectBothSidesRead;
using keln::bridgetest::Shown;
using keln::udftest::optionsFor;
using keln::udftest::patternBytes;
namespace fs = std::filesystem;

namespace {

// Each constant picks the trees a node shows in; kIsoOnly is the one the tests give files that
// only the ISO side lists, such as "not-in-udf.txt".
constexpr Shown kIsoOnly{true, true, false};
constexpr Shown kJolietAndUdf{false, true, true};
constexpr Shown kUdfOnly{false, false, true};

// UDF is switched on because writeBridgeImage refuses options without it. ISO 9660 and the start
// sector stay as optionsFor gives them, and the refusal cases rely on that when they switch one
// off.
ImageOptions bridgeOptions(uint16_t revision, bool rockRidge, bool joliet) {
  ImageOptions options = optionsFor(revision);
  options.udf = true;
  options.rockRidge = rockRidge;
  options.joliet = joliet;
  return options;
}

// The UDF file at `path` as our own reader sees it.
const keln::udftest::ReadEntry* udfEntry(const keln::udftest::ReadVolume& volume,
                                         const std::string& path) {
  // The walk takes one '/'-separated name per pass and stops at the first that is missing, which
  // yields nullptr. For "VIDEO_TS/VIDEO_TS.IFO" the first pass finds the slash at 8 and takes
  // "VIDEO_TS". The second finds none and takes the rest. An empty path gives the root, and the
  // paths carry no leading slash.
  const keln::udftest::ReadEntry* entry = &volume.root;
  size_t at = 0;
  while (entry && at < path.size()) {
    const size_t slash = path.find('/', at);
    entry = entry->child(path.substr(at, slash - at));
    // With no slash left, `at` jumps to the end, so the last name ends the loop.
    at = slash == std::string::npos ? path.size() : slash + 1;
  }
  return entry;
}

bool readVolume(const fs::path& image, keln::udftest::ReadVolume& volume, std::string& problem) {
  // The sector count is the file size divided by 2048, rounded down.
  return keln::udftest::readUdf(keln::udftest::readerForFile(image),
                                static_cast<uint32_t>(fs::file_size(image) / 2048), volume,
                                problem);
}

// What our own readers find of an image: its UDF volume and where its ISO
// 9660 files' data lies.
struct ReadBack {
  keln::udftest::ReadVolume udf;
  std::vector<IsoFileExtents> iso;
};

::testing::AssertionResult readBack(const fs::path& image, ReadBack& out) {
  std::string problem;
  // The second reader runs only if the UDF volume was read; `problem` holds the text of whichever
  // failed first.
  if (!readVolume(image, out.udf, problem) ||
      !readIsoExtents(image, IsoReadOptions{}, out.iso, problem))
    return ::testing::AssertionFailure() << problem;
  return ::testing::AssertionSuccess();
}

// Each UDF file of `tree` points at the sectors its ISO 9660 record names.
void expectOneCopyOfTheData(const fs::path& image, const std::string& isoPath,
                            const std::string& udfPath) {
  ReadBack read;
  ASSERT_TRUE(readBack(image, read));
  const keln::udftest::ReadEntry* entry = udfEntry(read.udf, udfPath);
  ASSERT_NE(entry, nullptr) << udfPath;
  ASSERT_FALSE(entry->extents.empty()) << udfPath;
  // ISO paths read back begin with '/', while udfEntry takes them without one, so callers name the
  // same file twice.
  auto iso = std::find_if(read.iso.begin(), read.iso.end(),
                          [&](const IsoFileExtents& f) { return f.path == isoPath; });
  ASSERT_NE(iso, read.iso.end()) << isoPath;
  ASSERT_FALSE(iso->extents.empty());
  // Only the first extent is compared: one copy of the data means both trees start at the same
  // sector.
  EXPECT_EQ(entry->extents.front().sector, iso->extents.front().sector) << udfPath;
}

}  // namespace

TEST(BridgeImage, BothSidesReadTheSameTreeInEveryRevision) {
  struct Case {
    uint16_t revision;
    bool rockRidge;
    bool joliet;
  };
  // Without Rock Ridge the ISO side names files otherwise than the tree;
  // without both, by ISO 9660 names alone.
  const Case cases[] = {
      {0x102, true, true}, {0x150, false, true}, {0x200, true, false}, {0x201, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(keln::udftest::revisionText(c.revision) + (c.rockRidge ? " RR" : "") +
                 (c.joliet ? " Joliet" : ""));
    BridgeTree tree(keln::test::freshFolder("bridge"));
    ImageNode& root = tree.root();
    // Spaces, dots and characters outside ASCII make the ISO side convert names while UDF keeps
    // them.
    ImageNode& ordner = tree.folder(root, "Ordner ü");
    ImageNode& deep = tree.folder(tree.folder(ordner, "a.b c"), "日本語");
    // Files of one size with their own bytes: data given to the wrong file
    // shows.
    tree.file(root, "same-1.bin", patternBytes(1, 3000));
    tree.file(ordner, "same-2.bin", patternBytes(2, 3000));
    tree.file(deep, "same-3.bin", patternBytes(3, 3000));
    tree.file(deep, "Grüße – ünïcödé.txt", patternBytes(4, 4096));
    // 70000 bytes fill 35 sectors, the last one partly.
    tree.file(root, "archive.tar.gz", patternBytes(5, 70000));
    // A file of size 0 gets no data in the plan, so it must still read as empty on both sides.
    tree.file(root, "empty", "");
    // 2048 bytes end on a sector boundary: (2048 + 2047) / 2048 is one sector, with no slack after
    // it.
    tree.file(ordner, "exactly-a-sector", patternBytes(6, 2048));
    const ImageOptions options = bridgeOptions(c.revision, c.rockRidge, c.joliet);
    const fs::path image = tree.work() / "bridge.img";
    ImageError error;
    // ASSERT ends the whole test, so a failed case skips the cases after it.
    ASSERT_TRUE(writeBridgeImage(root, options, false, image, {}, error)) << error.text;
    expectBothSidesRead(image, tree, options);
    // Only with Rock Ridge do the ISO paths read back match the tree's own names.
    if (c.rockRidge)
      expectOneCopyOfTheData(image, "/Ordner ü/a.b c/日本語/same-3.bin",
                             "Ordner ü/a.b c/日本語/same-3.bin");
  }
}

TEST(BridgeImage, FilesHiddenFromOneSideStayOnTheOther) {
  for (bool rockRidge : {true, false}) {
    SCOPED_TRACE(rockRidge ? "Rock Ridge" : "no Rock Ridge");
    BridgeTree tree(keln::test::freshFolder("hidden"));
    ImageNode& root = tree.root();
    tree.file(root, "everywhere.txt", patternBytes(10, 5000));
    // Its data is a piece only the ISO trees show, which the plan weighs heaviest and places in
    // the session before the UDF files.
    tree.file(root, "not-in-udf.txt", patternBytes(11, 5000), kIsoOnly);
    tree.file(root, "joliet-and-udf.txt", patternBytes(12, 5000), kJolietAndUdf);
    // UDF alone points at this file, so its data is written behind the ISO session.
    tree.file(root, "udf-only.txt", patternBytes(13, 5000), kUdfOnly);
    // Hiding a folder hides what it holds, so inside.bin below inherits kUdfOnly.
    ImageNode& secret = tree.folder(root, "UDF only", kUdfOnly);
    tree.file(secret, "inside.bin", patternBytes(14, 9000));
    tree.file(secret, "empty", "");
    // This folder holds a file of the same name as the UDF-only folder, so each side must keep its
    // own inside.bin.
    ImageNode& plain = tree.folder(root, "ISO only", kIsoOnly);
    tree.file(plain, "inside.bin", patternBytes(15, 9000));
    const ImageOptions options = bridgeOptions(0x201, rockRidge, true);
    const fs::path image = tree.work() / "hidden.img";
    ImageError error;
    ASSERT_TRUE(writeBridgeImage(root, options, false, image, {}, error)) << error.text;
    expectBothSidesRead(image, tree, options);
  }
}

// Hard links, a symbolic link the tree followed and one host file added
// twice are one piece of data: ISO 9660 and UDF both name it twice, and the
// bridge points every name of both file systems at the one extent.
TEST(BridgeImage, NamesThatShareTheirDataAreOneExtentNamedInBothFileSystems) {
  using Reach = BridgeTree::Reach;
  // A default Shown puts both names in every tree.
  constexpr Shown kEverywhere{};
  struct Case {
    const char* label;
    Reach reach;
    Shown first;
    Shown second;
  };
  // When one name is ISO-only and the other UDF-only, the merged piece shows in both and so lies
  // in the session. When both names are UDF-only, one copy goes behind the session and the second
  // name points at it. When both are ISO-only, the piece counts among the ISO-only data.
  const Case cases[] = {
      {"a hard link in another folder", Reach::HardLink, kEverywhere, kEverywhere},
      {"a symbolic link that was followed", Reach::SymbolicLink, kEverywhere, kEverywhere},
      {"one host file added twice", Reach::SamePath, kEverywhere, kEverywhere},
      {"one name in ISO 9660 only, the other in UDF only", Reach::HardLink, kIsoOnly, kUdfOnly},
      {"both names in UDF only", Reach::HardLink, kUdfOnly, kUdfOnly},
      {"both names in ISO 9660 only", Reach::HardLink, kIsoOnly, kIsoOnly},
  };
  for (const Case& c : cases) {
    for (bool rockRidge : {true, false}) {
      SCOPED_TRACE(std::string(c.label) + (rockRidge ? ", Rock Ridge" : ", no Rock Ridge"));
      BridgeTree tree(keln::test::freshFolder("shared"));
      ImageNode& root = tree.root();
      // Files of one size around the shared one: data given to the wrong
      // name shows.
      tree.file(root, "before.bin", patternBytes(70, 5000));
      const ImageNode& data = tree.file(root, "data.bin", patternBytes(71, 5000), c.first);
      ImageNode& sub = tree.folder(root, "Sub");
      // The second name lies in another folder, so the shared data is named from two places.
      tree.sameData(sub, "again.bin", data, c.reach, c.second);
      tree.file(sub, "after.bin", patternBytes(72, 5000));
      const ImageOptions options = bridgeOptions(0x102, rockRidge, true);
      const fs::path image = tree.work() / "shared.img";
      ImageError error;
      ASSERT_TRUE(writeBridgeImage(root, options, false, image, {}, error)) << error.text;
      expectBothSidesRead(image, tree, options);

      // One extent, whichever file system names it.
      ReadBack read;
      ASSERT_TRUE(readBack(image, read));
      std::set<uint32_t> sectors;
      for (const char* path : {"data.bin", "Sub/again.bin"}) {
        // A name hidden from UDF is simply not found, and only the names UDF shows add a sector.
        if (const keln::udftest::ReadEntry* entry = udfEntry(read.udf, path))
          sectors.insert(entry->extents.at(0).sector);
      }
      // Rock Ridge names, or Joliet's where the image has no Rock Ridge.
      for (const IsoFileExtents& file : read.iso) {
        if (file.path == "/data.bin" || file.path == "/Sub/again.bin")
          sectors.insert(file.extents.at(0).sector);
      }
      // The set collects the first sector of every name from both sides; two entries mean the data
      // was written twice.
      EXPECT_EQ(sectors.size(), 1u) << "the shared data lies in more than one place";
    }
  }
}

TEST(BridgeImage, TheDvdFilesLieOneAfterTheOtherInPlayerOrder) {
  for (bool rockRidge : {true, false}) {
    SCOPED_TRACE(rockRidge ? "Rock Ridge" : "no Rock Ridge");
    BridgeTree tree(keln::test::freshFolder("dvd"));
    ImageNode& root = tree.root();
    // README.TXT is no DVD file, so its data follows the DVD files, whose order the stable sort
    // keeps.
    tree.file(root, "README.TXT", patternBytes(30, 100));
    ImageNode& video = tree.folder(root, "VIDEO_TS");
    tree.folder(root, "AUDIO_TS");
    // Added out of order, sizes that are not whole sectors.
    const char* names[] = {"VTS_01_2.VOB", "VIDEO_TS.BUP", "VTS_01_0.BUP", "VTS_01_1.VOB",
                           "VIDEO_TS.IFO", "VTS_01_0.IFO", "VIDEO_TS.VOB"};
    unsigned seed = 40;
    for (const char* name : names) {
      // The seeds run from 40 to 46, so the sizes run from 9000 to 9600 bytes. None is a multiple
      // of 2048, so each file ends inside a sector and the next must start at the following whole
      // sector.
      tree.file(video, name, patternBytes(seed, 5000 + seed * 100));
      ++seed;
    }
    const ImageOptions options = bridgeOptions(0x102, rockRidge, true);
    const fs::path image = tree.work() / "dvd.img";
    ImageError error;
    // With dvdVideo on, an image whose DVD files would not lie one after the other is refused, so
    // success already says something.
    ASSERT_TRUE(writeBridgeImage(root, options, true, image, {}, error)) << error.text;
    expectBothSidesRead(image, tree, options);

    ReadBack read;
    ASSERT_TRUE(readBack(image, read));
    const keln::udftest::ReadVolume& volume = read.udf;
    const std::vector<IsoFileExtents>& isoFiles = read.iso;
    // The expected player order, unlike the order the files were added in.
    const char* order[] = {"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                           "VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_0.BUP"};
    // Zero stands for no file before. File data never lies in sector 0, which the medium head
    // occupies.
    uint32_t next = 0;
    for (const char* name : order) {
      SCOPED_TRACE(name);
      const keln::udftest::ReadEntry* entry = udfEntry(volume, std::string("VIDEO_TS/") + name);
      ASSERT_NE(entry, nullptr);
      // A file split into several extents would not lie in one run.
      ASSERT_EQ(entry->extents.size(), 1u);
      if (next != 0) {
        EXPECT_EQ(entry->extents[0].sector, next) << "not right after the file before";
      }
      // VIDEO_TS.IFO has seed 44, so it holds 9400 bytes: (9400 + 2047) / 2048 gives 5 sectors,
      // and the next file must start 5 sectors on.
      next = entry->extents[0].sector + (entry->extents[0].length + 2047) / 2048;
      // The ISO 9660 record names the same sectors.
      const bool found = std::any_of(isoFiles.begin(), isoFiles.end(), [&](const auto& f) {
        // The match goes by sector and size, not by name, because without Rock Ridge the ISO names
        // differ from the tree's.
        return !f.extents.empty() && f.extents[0].sector == entry->extents[0].sector &&
               f.size == entry->length;
      });
      EXPECT_TRUE(found);
    }
  }
}

TEST(BridgeImage, ABootImageReadsTheSameOnBothSides) {
  struct Case {
    const char* label;
    bool rockRidge;
    bool bootInfoTable;  // libisofs writes the table into the image's copy
  };
  const Case cases[] = {{"Rock Ridge, boot information table", true, true},
                        {"no Rock Ridge", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BridgeTree tree(keln::test::freshFolder("boot"));
    ImageNode& root = tree.root();
    tree.file(root, "data.bin", patternBytes(50, 6000));
    // Four whole sectors, so the image's copy and the source have the same length.
    const std::string bootBytes = patternBytes(51, 4 * 2048);
    ImageNode& boot = tree.file(root, "boot.img", bootBytes);
    ImageOptions options = bridgeOptions(0x150, c.rockRidge, true);
    BootEntry entry;
    entry.imagePath = "boot.img";
    entry.bootInfoTable = c.bootInfoTable;
    options.boot.push_back(entry);
    const fs::path image = tree.work() / "boot.iso";
    ImageError error;
    ASSERT_TRUE(writeBridgeImage(root, options, false, image, {}, error)) << error.text;

    const fs::path isoSide = tree.work() / "iso";
    const keln::iso_test::PycdlibListing read = keln::iso_test::readWithPycdlib(image, isoSide);
    ASSERT_TRUE(read.ok) << read.output;
    ASSERT_EQ(read.boot.size(), 1u);
    // pycdlib's Joliet tree names the file with its ";1" version.
    const std::string isoBoot = keln::iso_test::readFile(isoSide / "joliet" / "boot.img;1");
    ASSERT_EQ(isoBoot.size(), bootBytes.size());
    // The copy differs from the source exactly when the information table was written into it.
    EXPECT_EQ(isoBoot != bootBytes, c.bootInfoTable) << "the table is in the image's copy";
    std::string problem;
    const fs::path udfSide = tree.work() / "udf";
    ASSERT_TRUE(keln::udftest::sevenZipExtract(image, udfSide, problem)) << problem;
    // UDF reads the image's copy, table included, because both trees point at the one extent.
    EXPECT_TRUE(keln::udftest::readHostFile(udfSide / "boot.img") == isoBoot);
    EXPECT_TRUE(keln::udftest::readHostFile(udfSide / "data.bin") == patternBytes(50, 6000));
    EXPECT_FALSE(fs::exists(udfSide / "boot.catalog")) << "the catalogue is ISO 9660's own";
    // The boot entry loads the sectors both trees point at.
    keln::udftest::ReadVolume volume;
    ASSERT_TRUE(readVolume(image, volume, problem)) << problem;
    const keln::udftest::ReadEntry* udfBoot = volume.root.child(boot.name);
    ASSERT_NE(udfBoot, nullptr);
    // The boot entry's load address is the sector where UDF finds the boot file.
    EXPECT_EQ(udfBoot->extents.at(0).sector, read.boot[0].rba);
  }
}

TEST(BridgeImage, AFileOf4GiBAndMoreKeepsItsPiecesAndTheImageStaysSparse) {
  const fs::path work = keln::test::freshFolder("big");
  keln::udftest::BigFile big(work / "big.src");
  auto root = keln::udftest::folderNode("");
  keln::udftest::add(*root, keln::udftest::fileNode("big.bin", work / "big.src"));
  keln::udftest::writeHostFile(work / "small", "small");
  keln::udftest::add(*root, keln::udftest::fileNode("small.txt", work / "small"));
  ImageOptions options = bridgeOptions(0x150, true, true);
  // The test needs ISO level 3 for a file of 4 GiB or more; the refusal test expects the same size
  // to fail at level 2.
  options.isoLevel = 3;
  const fs::path image = work / "big.img";
  ImageError error;
  ASSERT_TRUE(writeBridgeImage(*root, options, false, image, {}, error)) << error.text;
  struct stat st {};
  ASSERT_EQ(::stat(image.c_str(), &st), 0);
  // 32u << 20 is 32 MiB. Blocks actually allocated beyond that would mean the big file's zeros
  // were written rather than left as holes.
  EXPECT_LT(uint64_t(st.st_blocks) * 512, 32u << 20) << "the image's zeros were written out";

  std::string problem;
  const auto listed = keln::udftest::sevenZipList(image, problem);
  ASSERT_TRUE(problem.empty()) << problem;
  // 7-Zip reads the UDF side; it must list both files at their full sizes.
  EXPECT_EQ(listed, (std::map<std::string, uint64_t>{{"big.bin", keln::udftest::BigFile::kSize},
                                                     {"small.txt", 5}}));
  const keln::iso_test::PycdlibListing read = keln::iso_test::readWithPycdlib(image);
  ASSERT_TRUE(read.ok) << read.output;
  EXPECT_EQ(read.rr.at("/big.bin").size, keln::udftest::BigFile::kSize);

  // Both trees lead through the same sectors, where every piece of the
  // source is in place.
  keln::udftest::ReadVolume volume;
  ASSERT_TRUE(readVolume(image, volume, problem)) << problem;
  const keln::udftest::ReadEntry* entry = volume.root.child("big.bin");
  ASSERT_NE(entry, nullptr);
  std::vector<IsoFileExtents> isoFiles;
  ASSERT_TRUE(readIsoExtents(image, IsoReadOptions{}, isoFiles, problem)) << problem;
  ASSERT_EQ(isoFiles.at(0).path, "/big.bin");
  // UDF splits the file into more extents than ISO 9660, while both start at the same sector.
  EXPECT_GT(entry->extents.size(), isoFiles[0].extents.size());
  EXPECT_EQ(entry->extents.front().sector, isoFiles[0].extents.front().sector);
  std::ifstream in(image, std::ios::binary);
  uint64_t offset = 0;
  // `offset` is the file offset where the current extent begins. Each known piece that lies wholly
  // within the extent is read at sector * 2048 + (at - offset). Pieces that cross into the next
  // extent are skipped.
  for (const auto& extent : entry->extents) {
    for (const auto& [at, bytes] : big.pieces) {
      if (at < offset || at + bytes.size() > offset + extent.length)
        continue;
      std::string got(bytes.size(), '\0');
      in.seekg(static_cast<std::streamoff>(uint64_t{extent.sector} * 2048 + (at - offset)));
      in.read(got.data(), static_cast<std::streamsize>(got.size()));
      EXPECT_TRUE(got == bytes) << "the piece at " << at;
    }
    offset += extent.length;
  }
  // The UDF extents together cover exactly the file's size.
  EXPECT_EQ(offset, keln::udftest::BigFile::kSize);
}

// A later session of the bridge: both file systems begin at the session's
// first sector, the new files lie in the session and the earlier ones stay
// where the first session put them, each file system pointing there.
TEST(BridgeImage, ALaterSessionKeepsBothFileSystemsAndTheEarlierFilesWhereTheyLie) {
  for (bool rockRidge : {true, false}) {
    SCOPED_TRACE(rockRidge ? "Rock Ridge" : "no Rock Ridge");
    const fs::path work = keln::test::freshFolder("later");
    BridgeTree first(work / "first");
    fs::create_directories(first.work());
    first.file(first.root(), "a.txt", patternBytes(80, 3000));
    first.file(first.folder(first.root(), "Old"), "b.bin", patternBytes(81, 9000));
    const ImageOptions options = bridgeOptions(0x102, rockRidge, true);
    const fs::path firstImage = work / "first.img";
    ImageError error;
    ASSERT_TRUE(writeBridgeImage(first.root(), options, false, firstImage, {}, error))
        << error.text;
    // The first session's length in sectors; its data lies below this.
    const auto firstSectors = static_cast<uint32_t>(fs::file_size(firstImage) / 2048);

    // The earlier session as a medium reads it, its files left on it.
    const keln::udftest::SectorReader medium = keln::udftest::readerForFile(firstImage);
    // The reader fails past the first image, as a medium would end there.
    IsoSectorReader read = [&medium](uint32_t sector, uint8_t* into, std::string& why) {
      return medium(sector, into) || (why = "past the first session", false);
    };
    IsoReadOptions earlierRead;
    std::string problem;
    // The tree imported from the first session holds its files, which the later session keeps
    // where they lie.
    std::unique_ptr<ImageNode> tree = importSessionTree(read, earlierRead, "the disc", problem);
    ASSERT_TRUE(tree) << problem;
    BridgeTree added(work / "added");
    fs::create_directories(added.work());
    const std::string cBytes = patternBytes(82, 5000);
    const ImageNode& c = added.file(added.root(), "c.txt", cBytes);
    // A hard link, so the new session's data is also shared between two names.
    added.sameData(added.root(), "c-again.txt", c, BridgeTree::Reach::HardLink);
    for (auto& child : added.root().children)
      tree->children.push_back(std::move(child));

    // The start rounds the first session up to a multiple of 16 and adds 16 more: 400 sectors give
    // 416, and 403 give 432.
    const uint32_t start = (firstSectors + 15) / 16 * 16 + 16;
    ImageOptions later = options;
    later.startSector = start;
    const fs::path session = work / "session.img";
    // The earlier session is given as its start sector 0, the reader that stops past it, and the
    // range of sectors its data lies in.
    ASSERT_TRUE(
        writeBridgeSession(*tree, later, {0, read, {{0, firstSectors}}}, session, {}, error))
        << error.text;
    // The medium: the first session, a gap, the new one.
    const fs::path disc = work / "disc.img";
    fs::copy_file(firstImage, disc);
    // resize_file fills the gap up to the new session's start with zeros.
    fs::resize_file(disc, uint64_t{start} * 2048);
    {
      std::ofstream out(disc, std::ios::binary | std::ios::app);
      out << keln::udftest::readHostFile(session);
    }

    const std::map<std::string, std::string> expected = {{"a.txt", patternBytes(80, 3000)},
                                                         {"Old/b.bin", patternBytes(81, 9000)},
                                                         {"c.txt", cBytes},
                                                         {"c-again.txt", cBytes}};
    // UDF from the session's anchor: every file, the earlier ones read from
    // the first session's sectors.
    keln::udftest::ReadVolume volume;
    const keln::udftest::SectorReader discRead = keln::udftest::readerForFile(disc);
    const auto discSectors = static_cast<uint32_t>(fs::file_size(disc) / 2048);
    // UDF is read from the anchor of the session that starts at `start`, not from the first one's.
    ASSERT_TRUE(keln::udftest::readUdf(discRead, discSectors, volume, problem, true, start))
        << problem;
    // The closing anchor is the disc's last sector, so the second session ends the medium.
    EXPECT_EQ(volume.closingAnchor, discSectors - 1);
    for (const auto& [path, bytes] : expected) {
      SCOPED_TRACE(path);
      const keln::udftest::ReadEntry* entry = udfEntry(volume, path);
      ASSERT_NE(entry, nullptr);
      std::string data;
      ASSERT_TRUE(keln::udftest::readData(discRead, *entry, data));
      EXPECT_TRUE(data == bytes);
      const bool earlier = path == "a.txt" || path == "Old/b.bin";
      // Earlier files must point below firstSectors and new ones at or past it.
      EXPECT_EQ(entry->extents.at(0).sector < firstSectors, earlier);
    }
    const std::string info =
        keln::test::runTool({"udfinfo", "--startblock=" + std::to_string(start), disc.string()})
            .out;
    // udfinfo, given the session's start block, must count all four files, the kept ones and the
    // new ones together.
    EXPECT_NE(info.find("numfiles=4"), std::string::npos) << info;
    // ISO 9660 from the session's descriptors, as a reader of the last
    // session finds them.
    std::vector<IsoFileExtents> isoFiles;
    IsoReadOptions latest;
    latest.sessionStart = start;
    ASSERT_TRUE(readIsoExtents(disc, latest, isoFiles, problem)) << problem;
    std::map<std::string, uint32_t> isoSectors;
    for (const IsoFileExtents& file : isoFiles)
      isoSectors[file.path.substr(1)] = file.extents.at(0).sector;
    for (const auto& [path, bytes] : expected) {
      SCOPED_TRACE(path);
      ASSERT_EQ(isoSectors.count(path), 1u);
      EXPECT_EQ(isoSectors[path], udfEntry(volume, path)->extents.at(0).sector)
          << "one copy of the data for both file systems";
    }
    std::string out;
    // Joliet names carry their version.
    ASSERT_EQ(keln::iso_test::runProgram({KELN_ISOINFO, rockRidge ? "-R" : "-J", "-x",
                                          rockRidge ? "/Old/b.bin" : "/Old/b.bin;1", "-T",
                                          std::to_string(start), "-i", disc.string()},
                                         out),
              0);
    EXPECT_TRUE(out == patternBytes(81, 9000));
  }
}

TEST(BridgeImage, ARefusedOrFailedWriteLeavesTheTargetAsItWas) {
  struct Case {
    const char* label;
    std::function<void(ImageNode& root, ImageOptions&, Progress&)> spoil;
    uint32_t code;
  };
  // Tree children are a.txt, b.txt and udf-only.txt, in that order. The first three cases are
  // refused before anything is written; the rest fail inside the UDF or ISO writers, or at the
  // UDF-only copy.
  const Case cases[] = {
      {"UDF switched off", [](ImageNode&, ImageOptions& o, Progress&) { o.udf = false; },
       TK_ERR_INVALID_ARGUMENT},
      {"ISO 9660 switched off", [](ImageNode&, ImageOptions& o, Progress&) { o.iso9660 = false; },
       TK_ERR_INVALID_ARGUMENT},
      {"a later session", [](ImageNode&, ImageOptions& o, Progress&) { o.startSector = 1000; },
       TK_ERR_INVALID_ARGUMENT},
      {"a revision the module does not write",
       [](ImageNode&, ImageOptions& o, Progress&) { o.udfRevision = 0x250; }, TK_ERR_UDF_REVISION},
      {"a name UDF cannot hold",
       [](ImageNode& r, ImageOptions&, Progress&) { r.children[0]->name = std::string(300, 'n'); },
       TK_ERR_UDF_NAME},
      {"a file of 4 GiB at ISO level 2",
       [](ImageNode& r, ImageOptions&, Progress&) {
         // Clearing the source lets the size alone say 5 GiB, with no host file that large.
         r.children[1]->source.clear();
         r.children[1]->size = 5ull << 30;
       },
       TK_ERR_CONVERSION},
      {"a source that is gone",
       [](ImageNode& r, ImageOptions&, Progress&) { r.children[0]->source = "/nonexistent/x"; },
       TK_ERR_FILE_IO},
      {"a UDF-only source that is gone",
       [](ImageNode& r, ImageOptions&, Progress&) { r.children[2]->source = "/nonexistent/y"; },
       TK_ERR_FILE_IO},
      {"stopped at once",
       [](ImageNode&, ImageOptions&, Progress& p) { p = [](uint64_t, uint64_t) { return false; }; },
       TK_ERR_INTERRUPTED},
      {"stopped at the UDF-only data",
       [](ImageNode&, ImageOptions&, Progress& p) {
         // The UDF-only file's 3000 bytes keep every report during the ISO session below the
         // total. The last UDF-only report brings done up to the total, and the answer false stops
         // the write there.
         p = [](uint64_t done, uint64_t total) { return done < total; };
       },
       TK_ERR_INTERRUPTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BridgeTree tree(keln::test::freshFolder("refused"));
    tree.file(tree.root(), "a.txt", patternBytes(60, 3000));
    tree.file(tree.root(), "b.txt", patternBytes(61, 3000));
    tree.file(tree.root(), "udf-only.txt", patternBytes(62, 3000), kUdfOnly);
    ImageOptions options = bridgeOptions(0x150, true, true);
    // The caller's word to replace it, which a failed write keeps all the same.
    options.existing = keln::Existing::Replace;
    Progress progress;
    c.spoil(tree.root(), options, progress);
    const fs::path image = tree.work() / "out" / "image.iso";
    fs::create_directories(image.parent_path());
    // The target already exists, so the test can see whether a failure touched it.
    keln::udftest::writeHostFile(image, "what was there");
    ImageError error;
    EXPECT_FALSE(writeBridgeImage(tree.root(), options, false, image, progress, error));
    EXPECT_EQ(error.code, c.code) << error.text;
    EXPECT_FALSE(error.text.empty());
    // A failed write leaves the old contents in place.
    EXPECT_EQ(keln::udftest::readHostFile(image), "what was there");
    // The folder must hold the target alone: the temporary file the write used is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(image.parent_path()), fs::directory_iterator()),
              1)
        << "a temporary file was left behind";
  }
}
