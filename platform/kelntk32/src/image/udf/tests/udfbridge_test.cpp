// The UDF half of a bridge: the file data lies where another writer put it
// (here the test, standing for the ISO 9660 session), and the UDF structures
// go into the sectors left for them.

#include <gtest/gtest.h>
#include <kelntk32/errors.h>
#include <testsupport/hermetic.h>

#include <cstring>

#include "udf/udfimage.h"
#include "udfreader.h"
#include "udftestsupport.h"

using namespace keln::tk::image;
using namespace keln::udftest;
namespace fs = std::filesystem;

namespace {

// An image in memory with a stand-in for the ISO 9660 volume descriptor set
// (a descriptor at 16 and the terminator at 17) and file data laid out by
// the test behind the UDF front.
struct BridgeImage {
  // The whole image: sector n starts at byte n * 2048. The vector grows as sectors are placed and
  // never shrinks.
  std::vector<uint8_t> bytes;

  // Grows to at least `sectors` whole sectors, zero-filled. A smaller request leaves the image as
  // it is.
  void ensure(uint64_t sectors) {
    if (bytes.size() < sectors * 2048)
      bytes.resize(sectors * 2048, 0);
  }
  void put(uint32_t sector, const std::string& data) {
    // Rounds the data up to whole sectors: 5000 bytes at sector 10 gives (5000 + 2047) / 2048 = 3
    // sectors, so room through sector 12.
    ensure(sector + (data.size() + 2047) / 2048);
    std::memcpy(bytes.data() + uint64_t{sector} * 2048, data.data(), data.size());
  }
  // Each call copies `count` whole sectors in at `sector`, growing the image first. It always
  // reports success, so the image's final length shows how far the bridge wrote.
  UdfSectorSink sink() {
    return [this](uint32_t sector, const uint8_t* data, uint32_t count) {
      ensure(uint64_t{sector} + count);
      std::memcpy(bytes.data() + uint64_t{sector} * 2048, data, size_t{count} * 2048);
      return true;
    };
  }
  // Sector 16 gets a descriptor of type 1 and sector 17 a terminator of type 0xFF, each as a type
  // byte, "CD001" and version 1. Sector 18, right after the terminator, is where layOut puts the
  // recognition sequence.
  BridgeImage() {
    ensure(18);
    const char head[] =
        "\x01"
        "CD001\x01";
    const char end[] =
        "\xFF"
        "CD001\x01";
    std::memcpy(bytes.data() + 16 * 2048, head, 7);
    std::memcpy(bytes.data() + 17 * 2048, end, 7);
  }
};

// Host files are written into `work`, and the nodes read their data from there. The folder name is
// not ASCII, so names must come back through UDF unchanged.
struct BridgeTree {
  std::unique_ptr<ImageNode> root = folderNode("");
  ImageNode* split = nullptr;  // in two pieces, the second before the first
  ImageNode* whole = nullptr;
  ImageNode* empty = nullptr;
  // Shares the host file of `whole` but is hidden from UDF. It gets no data pieces in layOut and
  // is left out of expected(), so UDF holds three files.
  ImageNode* isoOnly = nullptr;
  // Three full sectors plus 100 bytes, so the file's last piece ends inside a sector.
  std::string splitBytes = patternBytes(21, 3 * 2048 + 100);
  // Two full sectors and 904 bytes of a third.
  std::string wholeBytes = patternBytes(22, 5000);

  explicit BridgeTree(const fs::path& work) {
    writeHostFile(work / "split", splitBytes);
    writeHostFile(work / "whole", wholeBytes);
    writeHostFile(work / "empty", "");
    ImageNode* dir = add(*root, folderNode("Ordner ü"));
    split = add(*dir, fileNode("split.bin", work / "split"));
    whole = add(*root, fileNode("whole.bin", work / "whole"));
    empty = add(*root, fileNode("empty", work / "empty"));
    isoOnly = add(*root, fileNode("iso-only", work / "whole"));
    isoOnly->hiddenFromUdf = true;
  }

  // What a reader of the UDF side must find: one folder and three files with their bytes, and no
  // iso-only.
  Expected expected() const {
    Expected e;
    e.folders = {"Ordner ü"};
    e.files = {{"Ordner ü/split.bin", splitBytes}, {"whole.bin", wholeBytes}, {"empty", ""}};
    return e;
  }
};

// Lays the tree's data out from `first` like an ISO writer might: the split
// file's second piece first, then the whole file, then the first piece.
UdfBridgeRequest layOut(BridgeTree& tree, BridgeImage& image, uint32_t first) {
  UdfBridgeRequest request;
  // Follows the terminator BridgeImage puts at sector 17.
  request.recognitionSector = 18;
  const uint32_t second = first + 20;  // as if ISO structures lay in between
  // The split file's 100-byte tail takes the single sector `second`.
  image.put(second, tree.splitBytes.substr(3 * 2048));
  // 5000 bytes take sectors second + 1 to second + 3.
  image.put(second + 1, tree.wholeBytes);
  // The first 6144 bytes take three full sectors from second + 4.
  image.put(second + 4, tree.splitBytes.substr(0, 3 * 2048));
  // Pieces are listed in file order, not disc order. Their lengths add up to the file size, 6244.
  request.fileData[tree.split] = {{second + 4, 3 * 2048}, {second, 100}};
  request.fileData[tree.whole] = {{second + 1, tree.wholeBytes.size()}};
  // An empty file still needs an entry; the refused "file without data" case shows that a missing
  // entry fails.
  request.fileData[tree.empty] = {{second + 9, 0}};
  // The sector right after the last data sector, second + 6. The first test expects the partition
  // to end here and the image to hold one more sector.
  request.tailSector = second + 7;
  return request;
}

}  // namespace

TEST(UdfBridge, StructuresPointAtTheDataWhereItLies) {
  struct Case {
    const char* label;
    uint16_t revision;
    uint32_t frontFirst;  // 32: behind a 64 KiB head; 256: only from the anchor on
  };
  const Case cases[] = {{"1.02 behind the head", 0x102, 32},
                        {"2.01 behind the head", 0x201, 32},
                        {"1.50 from the anchor on", 0x150, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const fs::path work = keln::test::freshFolder("bridge");
    BridgeTree tree(work);
    uint32_t frontEnd = 0;
    ImageError error;
    // Given where the UDF structures may start, reports in `frontEnd` where they end. Data may be
    // laid out only from there.
    ASSERT_TRUE(
        udfBridgeFrontEnd(*tree.root, optionsFor(c.revision), 0, c.frontFirst, frontEnd, error))
        << error.text;
    EXPECT_EQ(frontEnd % 16, 0u);
    // Holds even for the case that starts at 256.
    EXPECT_GT(frontEnd, 257u);
    BridgeImage image;
    UdfBridgeRequest request = layOut(tree, image, frontEnd);
    // The sectors from frontFirst up to frontEnd are handed to the UDF structures.
    request.front = {c.frontFirst, frontEnd - c.frontFirst};
    uint32_t sectors = 0;
    ASSERT_TRUE(
        udfBridge(*tree.root, optionsFor(c.revision), request, image.sink(), sectors, error))
        << error.text;
    // Sector numbers start at 0, so an image ending with the tail sector has tail + 1 sectors.
    EXPECT_EQ(sectors, request.tailSector + 1);
    // The sink reached exactly that far: nothing is written past the count the bridge reports.
    EXPECT_EQ(image.bytes.size(), uint64_t{sectors} * 2048);
    const fs::path file = work / "bridge.img";
    writeHostFile(file, std::string(image.bytes.begin(), image.bytes.end()));

    std::string problem;
    auto info = udfInfo(file, problem);
    ASSERT_TRUE(problem.empty()) << problem;
    EXPECT_EQ(info["udfrev"], revisionText(c.revision));
    // The hidden file is not counted.
    EXPECT_EQ(info["numfiles"], "3");
    expectSevenZipReads(file, tree.expected(), work);

    ReadVolume volume;
    ASSERT_TRUE(readUdf(readerForBytes(image.bytes), sectors, volume, problem)) << problem;
    // The two ISO descriptors from BridgeImage come first, then the UDF sequence. Revisions from
    // 2.00 on give NSR03.
    EXPECT_EQ(volume.recognition,
              (std::vector<std::string>{"CD001", "CD001", "BEA01",
                                        c.revision >= 0x200 ? "NSR03" : "NSR02", "TEA01"}));
    const ReadEntry* split = volume.root.child("Ordner ü")->child("split.bin");
    ASSERT_NE(split, nullptr);
    // The split file keeps two extents in file order, each at the sector layOut gave it, although
    // the second lies earlier on disc.
    ASSERT_EQ(split->extents.size(), 2u);
    EXPECT_EQ(split->extents[0].sector, request.fileData[tree.split][0].sector);
    EXPECT_EQ(split->extents[1].sector, request.fileData[tree.split][1].sector);
    EXPECT_LE(volume.partitionStart, frontEnd);
    // The partition may begin inside the front but ends exactly at the tail sector.
    EXPECT_EQ(volume.partitionStart + volume.partitionLength, request.tailSector);
  }
}

// Each case starts from the layout the first test accepts and spoils one thing. A refusal must
// come before any sector is written.
TEST(UdfBridge, LayoutsThatCannotHoldUdfAreRefused) {
  struct Case {
    const char* label;
    std::function<void(BridgeTree&, UdfBridgeRequest&)> spoil;
    uint32_t code;
  };
  // Recognition at 31 takes 31, 32 and 33, running into a front that starts at 32. Sector 258 lies
  // below frontEnd, which is past 257.
  const Case cases[] = {
      {"front shorter than asked for",  // the front end is the structures' end rounded up to 16
       [](BridgeTree&, UdfBridgeRequest& r) { r.front.count -= 16; }, TK_ERR_UDF_LAYOUT},
      {"front past the anchor", [](BridgeTree&, UdfBridgeRequest& r) { r.front.first = 257; },
       TK_ERR_UDF_LAYOUT},
      {"recognition over the descriptor sequences",
       [](BridgeTree&, UdfBridgeRequest& r) { r.recognitionSector = 31; }, TK_ERR_UDF_LAYOUT},
      {"a file without data", [](BridgeTree& t, UdfBridgeRequest& r) { r.fileData.erase(t.whole); },
       TK_ERR_UDF_LAYOUT},
      {"a piece ending inside a sector before the last",
       [](BridgeTree& t, UdfBridgeRequest& r) {
         // Lengths still add up to the file size, but the first piece now ends one byte into its
         // last sector while another piece follows it.
         r.fileData[t.split][0].length -= 1;
         r.fileData[t.split][1].length += 1;
       },
       TK_ERR_UDF_LAYOUT},
      {"sizes that do not add up",
       [](BridgeTree& t, UdfBridgeRequest& r) { r.fileData[t.whole][0].length -= 1; },
       TK_ERR_UDF_LAYOUT},
      {"data inside the UDF structures",
       [](BridgeTree& t, UdfBridgeRequest& r) { r.fileData[t.whole][0].sector = 258; },
       TK_ERR_UDF_LAYOUT},
      {"data past the closing anchor",
       [](BridgeTree& t, UdfBridgeRequest& r) { r.fileData[t.whole][0].sector = r.tailSector; },
       TK_ERR_UDF_LAYOUT},
      {"a name UDF cannot hold",
       [](BridgeTree& t, UdfBridgeRequest&) { t.whole->name = std::string(300, 'x'); },
       TK_ERR_UDF_NAME},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BridgeTree tree(keln::test::freshFolder("refused"));
    ImageError error;
    uint32_t frontEnd = 0;
    ASSERT_TRUE(udfBridgeFrontEnd(*tree.root, optionsFor(0x102), 0, 32, frontEnd, error));
    BridgeImage image;
    UdfBridgeRequest request = layOut(tree, image, frontEnd);
    request.front = {32, frontEnd - 32};
    // Spoiled after the layout, so only one thing differs from an accepted request.
    c.spoil(tree, request);
    bool wrote = false;
    // The assignment yields true, so a bridge that wrote would not be stopped by the sink.
    auto sink = [&](uint32_t, const uint8_t*, uint32_t) { return wrote = true; };
    uint32_t sectors = 0;
    EXPECT_FALSE(udfBridge(*tree.root, optionsFor(0x102), request, sink, sectors, error));
    EXPECT_EQ(error.code, c.code) << error.text;
    EXPECT_FALSE(wrote) << "a refused layout wrote sectors";
  }

  BridgeTree tree(keln::test::freshFolder("refused"));
  uint32_t frontEnd = 0;
  ImageError error;
  // Revision 0x260 is already refused when the front is sized, before any layout exists.
  EXPECT_FALSE(udfBridgeFrontEnd(*tree.root, optionsFor(0x260), 0, 32, frontEnd, error));
  EXPECT_EQ(error.code, TK_ERR_UDF_REVISION);

  // A sink that fails stops the bridge with its error, or a file error.
  BridgeImage image;
  ASSERT_TRUE(udfBridgeFrontEnd(*tree.root, optionsFor(0x102), 0, 32, frontEnd, error));
  UdfBridgeRequest request = layOut(tree, image, frontEnd);
  request.front = {32, frontEnd - 32};
  uint32_t sectors = 0;
  EXPECT_FALSE(udfBridge(
      *tree.root, optionsFor(0x102), request,
      [](uint32_t, const uint8_t*, uint32_t) { return false; }, sectors, error));
  // The code is the file error, since this sink reports no error of its own.
  EXPECT_EQ(error.code, TK_ERR_FILE_IO);
}

TEST(UdfBridge, VideoTracksNeedTheDvdFilesInPlayerOrder) {
  const fs::path work = keln::test::freshFolder("dvdbridge");
  auto root = folderNode("");
  ImageNode* video = add(*root, folderNode("VIDEO_TS"));
  std::vector<ImageNode*> files;
  for (const char* name : {"VIDEO_TS.IFO", "VIDEO_TS.BUP", "VTS_01_0.IFO", "VTS_01_1.VOB"}) {
    // 3000 bytes: one full sector and 952 bytes of a second.
    writeHostFile(work / name, patternBytes(7, 3000));
    files.push_back(add(*video, fileNode(name, work / name)));
  }
  ImageError error;
  uint32_t frontEnd = 0;
  ASSERT_TRUE(udfBridgeFrontEnd(*root, optionsFor(0x102), 0, 32, frontEnd, error));
  // Each file takes two sectors; `order` gives the sector pairs in turn.
  auto request = [&](std::vector<int> order) {
    UdfBridgeRequest r;
    r.recognitionSector = 18;
    r.front = {32, frontEnd - 32};
    // Well past the data: the last pair ends at frontEnd + 17.
    r.tailSector = frontEnd + 100;
    r.dvdVideo = true;
    for (size_t i = 0; i < files.size(); ++i)
      r.fileData[files[i]] = {{frontEnd + 10 + 2 * static_cast<uint32_t>(order[i]), 3000}};
    return r;
  };
  auto ignore = [](uint32_t, const uint8_t*, uint32_t) { return true; };
  uint32_t sectors = 0;
  // The player's order is IFO, BUP of the manager, then the title set.
  EXPECT_TRUE(udfBridge(*root, optionsFor(0x102), request({0, 1, 2, 3}), ignore, sectors, error))
      << error.text;

  // Places the VOB ahead of the title set's IFO. The refusal must name the file found out of
  // order.
  UdfBridgeRequest swapped = request({0, 1, 3, 2});
  EXPECT_FALSE(udfBridge(*root, optionsFor(0x102), swapped, ignore, sectors, error));
  EXPECT_EQ(error.code, TK_ERR_UDF_LAYOUT);
  EXPECT_NE(error.text.find("VTS_01_0.IFO"), std::string::npos) << error.text;

  UdfBridgeRequest gap = request({0, 1, 2, 3});
  // Moves the VOB one sector on, leaving a gap after the IFO; the run must also be unbroken.
  gap.fileData[files[3]][0].sector += 1;
  EXPECT_FALSE(udfBridge(*root, optionsFor(0x102), gap, ignore, sectors, error));
  EXPECT_EQ(error.code, TK_ERR_UDF_LAYOUT);

  // A data track with a VIDEO_TS folder takes the files wherever they are.
  swapped.dvdVideo = false;
  // The same swapped layout is taken once the track is not DVD-Video.
  EXPECT_TRUE(udfBridge(*root, optionsFor(0x102), swapped, ignore, sectors, error)) << error.text;
}

TEST(UdfBridge, AnIsoExtentOfMoreThanAGibibyteBecomesSeveralUdfExtents) {
  // An ISO 9660 level 3 file's sections may each hold almost 4 GiB; a UDF
  // extent ends below 1 GiB.
  auto root = folderNode("");
  auto big = std::make_unique<ImageNode>();
  big->name = "big.bin";
  // 4 GiB - 2048 + 1000 = 4,294,966,248 bytes, spread over two ISO sections.
  big->size = (4ull << 30) - 2048 + 1000;
  ImageNode* file = add(*root, std::move(big));
  ImageError error;
  uint32_t frontEnd = 0;
  ASSERT_TRUE(udfBridgeFrontEnd(*root, optionsFor(0x201), 0, 32, frontEnd, error));
  UdfBridgeRequest request;
  request.recognitionSector = 18;
  request.front = {32, frontEnd - 32};
  const uint32_t first = frontEnd + 50;
  // 2,097,151 sectors, so the 1000-byte section starts right after the first.
  const uint32_t section = ((4u << 30) - 2048) / 2048;
  request.fileData[file] = {{first, (4ull << 30) - 2048}, {first + section, 1000}};
  request.tailSector = first + section + 1;
  // Only sectors the bridge wrote are kept, so 4 GiB of file data is never held in memory.
  std::map<uint32_t, std::vector<uint8_t>> written;
  auto sink = [&](uint32_t sector, const uint8_t* bytes, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i)
      written[sector + i].assign(bytes + i * 2048, bytes + (i + 1) * 2048);
    return true;
  };
  uint32_t sectors = 0;
  ASSERT_TRUE(udfBridge(*root, optionsFor(0x201), request, sink, sectors, error)) << error.text;
  // Nothing is written at or past the reported sector count.
  EXPECT_LT(written.rbegin()->first, sectors);

  SectorReader reader = [&](uint32_t n, uint8_t* out) {
    auto it = written.find(n);
    if (it == written.end())
      std::memset(out, 0, 2048);
    else
      std::memcpy(out, it->second.data(), 2048);
    // Sectors never written read as zeros, and reads at or past the end fail.
    return n < sectors;
  };
  ReadVolume volume;
  std::string problem;
  ASSERT_TRUE(readUdf(reader, sectors, volume, problem)) << problem;
  const ReadEntry* e = volume.root.child("big.bin");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->length, file->size);
  // Four extents hold at most 4 × 0x3FFFF800 = 4,294,959,104 bytes, 7,144 short of the size. Five
  // is the fewest, and five is only possible if one extent runs across the border of the two
  // adjacent ISO sections.
  ASSERT_EQ(e->extents.size(), 5u);
  uint64_t sum = 0;
  for (size_t i = 0; i < e->extents.size(); ++i) {
    // 0x3FFFF800 is 1 GiB less 2048: the largest whole-sector length below 1 GiB.
    EXPECT_LE(e->extents[i].length, 0x3FFFF800u);
    // Each extent starts where the last ended, which needs every length before the last to be a
    // whole number of sectors.
    EXPECT_EQ(e->extents[i].sector, first + sum / 2048);
    sum += e->extents[i].length;
  }
  EXPECT_EQ(sum, file->size);
}

TEST(UdfBridge, TheRecognitionSequenceFollowsTheIsoTerminator) {
  auto head = [](std::vector<uint8_t> types) {
    // 32 sectors, 0 to 31: the area before sector 32.
    std::vector<uint8_t> h(64 * 1024, 0);
    for (size_t i = 0; i < types.size(); ++i) {
      // Descriptor i goes at sector 16 + i as a type byte, "CD001" and version 1.
      uint8_t* d = h.data() + (16 + i) * 2048;
      d[0] = types[i];
      std::memcpy(d + 1, "CD001", 5);
      d[6] = 1;
    }
    return h;
  };
  struct Case {
    const char* label;
    std::vector<uint8_t> types;  // descriptor types from sector 16
    bool ok;
    uint32_t sector;
  };
  // The expected sector is the one after the terminator: 17 gives 18, and 19 gives 20. "nothing at
  // all" has no "CD001" anywhere.
  const Case cases[] = {
      {"primary, terminator", {1, 255}, true, 18},
      {"primary, boot record, Joliet, terminator", {1, 0, 2, 255}, true, 20},
      {"no terminator", {1, 2}, false, 0},
      {"nothing at all", {}, false, 0},
      {"terminator too late for three sectors", std::vector<uint8_t>(14, 2), false, 0},
  };
  // Taken by value, so one case can be changed without touching the const array.
  for (Case c : cases) {
    if (c.label == std::string("terminator too late for three sectors"))
      c.types.back() = 255;  // at sector 29: 30, 31 and 32 would be needed
    std::vector<uint8_t> h = head(c.types);
    uint32_t sector = 0;
    ImageError error;
    EXPECT_EQ(udfRecognitionSector(h.data(), h.size(), sector, error), c.ok) << c.label;
    if (c.ok) {
      EXPECT_EQ(sector, c.sector) << c.label;
    } else {
      EXPECT_EQ(error.code, TK_ERR_UDF_LAYOUT) << c.label;
    }
  }
  // Something written after the terminator is not overwritten.
  std::vector<uint8_t> used = head({1, 255});
  // Sector 19 is one of the three sectors the sequence would take from 18, so a byte set there
  // makes the call refuse rather than write over it.
  used[19 * 2048 + 100] = 1;
  uint32_t sector = 0;
  ImageError error;
  EXPECT_FALSE(udfRecognitionSector(used.data(), used.size(), sector, error));
  EXPECT_EQ(error.code, TK_ERR_UDF_LAYOUT);
}
