// Images written by writeIsoImage, read back by pycdlib and isoinfo: the
// trees each reader lists, names, attributes, descriptor texts, boot
// entries, start sectors, and the bytes of every file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <set>

#include "iso/isowriter.h"
#include "isotestsupport.h"

using namespace keln::tk::image;
using namespace keln::iso_test;

namespace {

// Each test gets a fresh folder; the host files of its tree live below folder/host.
class IsoImageTest : public testing::Test {
 protected:
  fs::path folder = keln::test::freshFolder("iso");
  HostTree tree{folder / "host"};

  // Failure is reported without stopping the test. The result is kept in lastResult, so tests can
  // check mediumHead and imageBytes afterwards.
  fs::path write(const ImageOptions& options, const std::string& name = "out.iso") {
    const fs::path out = folder / name;
    IsoWriteResult result;
    EXPECT_TRUE(writeIsoImage(tree.root(), options, out, {}, result)) << result.error;
    lastResult = result;
    return out;
  }

  IsoWriteResult lastResult;
};

// The text isoinfo prints, without setuid, setgid or sticky: 0104755 gives "-rwxr-xr-x" and 040750
// gives "drwxr-x---".
std::string permissionText(uint32_t mode) {
  std::string text = S_ISDIR(mode) ? "d" : S_ISLNK(mode) ? "l" : "-";
  const char* letters = "rwxrwxrwx";
  for (int bit = 8; bit >= 0; --bit)
    text += (mode >> bit) & 1 ? letters[8 - bit] : '-';
  return text;
}

// UTF-16 code units of a UTF-8 name, the dot before its extension aside:
// what the Joliet limit of 64 characters counts.
size_t jolietLength(const std::string& utf8) {
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the UTF-8 sequence length, and i jumps over the whole sequence, so
    // continuation bytes are never read as leads. Four-byte sequences need a surrogate pair, which
    // is two units.
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    units += length == 4 ? 2 : 1;
    i += length;
  }
  // Only one dot is discounted, however many there are: "Grüße.txt" is 9 units, giving 8.
  return utf8.find('.') == std::string::npos ? units : units - 1;
}

std::string withoutVersion(const std::string& name) {
  const size_t semicolon = name.rfind(';');
  // Strips the ";1" version; a name without one is returned as it is.
  return semicolon == std::string::npos ? name : name.substr(0, semicolon);
}

std::string leafOf(const std::string& path) {
  // With no '/', rfind gives npos and npos + 1 wraps to 0, returning the whole string.
  return path.substr(path.rfind('/') + 1);
}

}  // namespace

// The main path: a tree of folders, files of awkward sizes, special mode bits,
// owners, times and a symbolic link comes back the same from both readers.
TEST_F(IsoImageTest, ReadersListTheTreeWithItsAttributesAndBytes) {
  ImageNode& root = tree.root();
  ImageNode& docs = tree.addFolder(root, "docs", 040750);
  ImageNode& hello = tree.addFile(docs, "hello world.txt", patterned(5000, 1), 0104755);
  hello.uid = 1000;
  hello.gid = 100;
  hello.mtime = 1700000000;
  tree.addFile(docs, "Grüße.txt", patterned(10, 2), 0102640).uid = 42;
  tree.addFolder(root, "shared", 041777).gid = 7;
  tree.addFile(root, "empty.bin", "");
  tree.addFile(root, "README", "no extension");
  tree.addFile(root, "exact.bin", patterned(2048, 3));
  tree.addFile(root, "odd.bin", patterned(2049, 4));
  tree.addFile(root, "big.bin", patterned(3 * 1024 * 1024 + 7, 5));
  // A node without a host file: the test expects its 10000 bytes to read back as zeros.
  auto zeros = std::make_unique<ImageNode>();
  zeros->name = "zeros.bin";
  zeros->size = 10000;
  zeros->mode = 0100600;
  zeros->mtime = zeros->atime = zeros->ctime = 1600000000;
  root.children.push_back(std::move(zeros));
  tree.addLink(root, "link", "docs/hello world.txt");

  ImageOptions options;
  const fs::path image = write(options);

  // The extract folder receives every file's bytes, so they can be compared with the host files
  // below.
  const PycdlibListing read = readWithPycdlib(image, folder / "extract");
  ASSERT_TRUE(read.ok) << read.output;
  const std::vector<std::string> expected = {
      "/README",    "/big.bin",   "/docs", "/docs/Grüße.txt", "/docs/hello world.txt",
      "/empty.bin", "/exact.bin", "/link", "/odd.bin",        "/shared",
      "/zeros.bin"};
  // Byte order puts uppercase first, so "/README" sorts before "/big.bin".
  EXPECT_EQ(pathsOf(read.rr), expected);

  const IsoinfoListing isoinfo = readWithIsoinfo(image, {"-R"});
  ASSERT_TRUE(isoinfo.ok) << isoinfo.output;
  for (const std::string& path : expected) {
    SCOPED_TRACE(path);
    const ImageNode& node = *findNode(root, path);
    const ReadEntry& rr = read.rr.at(path);
    // Compares mode, owner, group and modification time of the Rock Ridge entry with the node.
    expectSameAttributes(rr, node);
    ASSERT_TRUE(isoinfo.entries.count(path)) << isoinfo.output;
    const IsoinfoEntry& listed = isoinfo.entries.at(path);
    // isoinfo shows neither setuid, setgid nor sticky; pycdlib checks those.
    EXPECT_EQ(listed.permissions, permissionText(node.mode));
    // Both sides are numbers here, since readWithIsoinfo already converted isoinfo's octal text.
    EXPECT_EQ(listed.uid, node.uid);
    EXPECT_EQ(listed.gid, node.gid);
    if (node.kind == NodeKind::File) {
      EXPECT_EQ(rr.kind, 'f');
      EXPECT_EQ(rr.size, node.size);
      EXPECT_EQ(listed.size, node.size);
      const std::string want =
          node.source.empty() ? std::string(node.size, '\0') : readFile(node.source);
      EXPECT_EQ(readFile(folder / "extract/rr" / path.substr(1)), want);
      // Joliet extraction keeps the ";1" version in the host file name.
      EXPECT_EQ(readFile(folder / "extract/joliet" / (path.substr(1) + ";1")), want);
      ASSERT_TRUE(read.joliet.count(path + ";1"));
      EXPECT_EQ(read.joliet.at(path + ";1").size, node.size);
    }
  }
  EXPECT_EQ(read.rr.at("/link").kind, 'l');
  EXPECT_EQ(read.rr.at("/link").target, "docs/hello world.txt");
  EXPECT_EQ(isoinfo.entries.at("/link").target, "docs/hello world.txt");
  // Joliet cannot hold a symbolic link; the ISO 9660 records carry the
  // files' own modification times.
  EXPECT_FALSE(read.joliet.count("/link;1"));
  // The ISO 9660 name is uppercased with the space mapped to '_', and keeps hello's own time
  // rather than the default one.
  EXPECT_EQ(read.isoDates.at("/DOCS/HELLO_WORLD.TXT;1"), 1700000000);
}

// Names too long or outside an ISO level's characters are mapped, and names
// that collide once mapped are numbered: every file stays, in every tree.
TEST_F(IsoImageTest, EveryLevelAndJolietKeepEveryFileUnderNamesTheyAllow) {
  // 66 characters already pass Joliet's 64 and every level's limit, and the two names share them,
  // so cutting makes them collide.
  const std::string prefix(66, 'n');
  const std::vector<std::string> names = {
      prefix + " one.txt",
      prefix + " two.txt",
      "Grüße – ünïcödé.txt",
      "日本語のファイル名.txt",
      "longfilename1.txt",
      "longfilename2.txt",
      "UPPER.TXT",
      "upper.txt",
      "archive.multiple.dots.tar.gz",
      std::string(200, 'r') + ".txt",
  };
  ImageNode* deep = &tree.root();
  for (int depth = 0; depth < 10; ++depth)
    deep = &tree.addFolder(*deep, "level" + std::to_string(depth));
  tree.addFile(*deep, "deep.txt", "at the bottom");
  unsigned seed = 10;
  for (const auto& name : names)
    tree.addFile(tree.root(), name, patterned(100 + seed, seed)), ++seed;
  std::multiset<std::string> contents;
  // Only root-level files count; level0 is a folder, so deep.txt is left out.
  for (const auto& child : tree.root().children)
    if (child->kind == NodeKind::File)
      contents.insert(readFile(child->source));

  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("ISO level " + std::to_string(level));
    ImageOptions options;
    options.isoLevel = level;
    const std::string name = "level" + std::to_string(level);
    const fs::path image = write(options, name + ".iso");
    const PycdlibListing read = readWithPycdlib(image, folder / name);
    ASSERT_TRUE(read.ok) << read.output;

    size_t isoFiles = 0;
    for (const auto& [path, entry] : read.iso) {
      // Skips folders and anything below the root, leaving the ten named files.
      if (entry.kind != 'f' || path.find('/', 1) != std::string::npos)
        continue;
      ++isoFiles;
      const std::string leaf = withoutVersion(leafOf(path));
      const size_t dot = leaf.find('.');
      if (level == 1) {
        // Level 1 allows 8 characters before the dot and 3 after it; a name without a dot has an
        // empty extension.
        EXPECT_LE(dot == std::string::npos ? leaf.size() : dot, 8u) << leaf;
        EXPECT_LE(dot == std::string::npos ? 0 : leaf.size() - dot - 1, 3u) << leaf;
      } else {
        // Levels 2 and 3 allow 31 characters, counted without the version.
        EXPECT_LE(leaf.size(), 31u) << leaf;
      }
      // Only d-characters and the dot are allowed in ISO 9660 names.
      EXPECT_EQ(leaf.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_."), std::string::npos)
          << leaf;
    }
    // All ten files survive as separate entries, so colliding names were numbered and none merged.
    EXPECT_EQ(isoFiles, names.size());
    EXPECT_TRUE(read.iso.count(
        "/LEVEL0/LEVEL1/LEVEL2/LEVEL3/LEVEL4/LEVEL5/LEVEL6/LEVEL7/LEVEL8/LEVEL9/DEEP.TXT;1"));

    std::multiset<std::string> jolietContents;
    for (const auto& [path, entry] : read.joliet) {
      if (entry.kind != 'f' || path.find('/', 1) != std::string::npos)
        continue;
      const std::string leaf = withoutVersion(leafOf(path));
      EXPECT_LE(jolietLength(leaf), 64u) << leaf;
      jolietContents.insert(readFile(folder / name / "joliet" / path.substr(1)));
    }
    // Names differ from the host names, so contents are compared as a multiset; equality shows no
    // file lost or doubled.
    EXPECT_EQ(jolietContents, contents);
    EXPECT_TRUE(read.joliet.count("/Grüße – ünïcödé.txt;1"));
    EXPECT_TRUE(read.joliet.count("/日本語のファイル名.txt;1"));

    for (const auto& child : tree.root().children) {
      if (child->kind != NodeKind::File)
        continue;
      // Rock Ridge extraction uses the original names, so each file is looked up by its host tree
      // name.
      EXPECT_EQ(readFile(folder / name / "rr" / child->name), readFile(child->source))
          << child->name;
    }
  }
}

// Rock Ridge holds names of 255 bytes; Joliet 64 characters. A longer name
// was cut the same in both, its extension lost: Rock Ridge now keeps it
// whole and Joliet shows it shortened with its extension, each name of a
// folder its own, over the one copy of the file's data.
TEST_F(IsoImageTest, LongNamesStayWholeInRockRidgeAndKeepTheirExtensionInJoliet) {
  // 251 + 4 is 255 bytes, the Rock Ridge maximum. The twins match for 100 characters, so cut for
  // Joliet they collide: 60 b's + ".txt" and 58 b's + "~1.txt", both 64.
  const std::string full = std::string(251, 'a') + ".txt";
  const std::string twinA = std::string(100, 'b') + "1.txt";
  const std::string twinB = std::string(100, 'b') + "2.txt";
  // 75 characters, so Joliet has to cut the name before its five-character extension.
  const std::string picture = std::string(70, 'c') + ".jpeg";
  // An 80-character folder name, expected in Joliet as 64 d's.
  const std::string folderName = std::string(80, 'd');
  const std::string inner = "inner " + std::string(70, 'i') + ".html";
  size_t bytes = 0;
  unsigned seed = 30;
  for (const std::string& name : {full, twinA, twinB, picture}) {
    tree.addFile(tree.root(), name, patterned(64 * 1024, seed++));
    bytes += 64 * 1024;
  }
  ImageNode& longFolder = tree.addFolder(tree.root(), folderName);
  tree.addFile(longFolder, inner, patterned(64 * 1024, seed++));
  tree.addFile(longFolder, "small.txt", "short name, long folder");
  // The 23 is the length of "short name, long folder".
  bytes += 64 * 1024 + 23;

  const fs::path image = write(ImageOptions{});
  const IsoinfoListing rr = readWithIsoinfo(image, {"-R"});
  ASSERT_TRUE(rr.ok) << rr.output;
  for (const std::string& path : {"/" + full, "/" + twinA, "/" + twinB, "/" + picture,
                                  "/" + folderName, "/" + folderName + "/" + inner})
    EXPECT_TRUE(rr.entries.count(path)) << path;

  const IsoinfoListing joliet = readWithIsoinfo(image, {"-J"});
  ASSERT_TRUE(joliet.ok) << joliet.output;
  // Equal counts show no entry was dropped from the Joliet tree.
  EXPECT_EQ(joliet.entries.size(), rr.entries.size()) << joliet.output;
  std::set<std::string> extensions;
  for (const auto& [path, entry] : joliet.entries) {
    const std::string leaf = withoutVersion(leafOf(path));
    EXPECT_LE(leaf.size(), 64u) << leaf;
    // Folders have no extension; for files the text from the last dot is taken.
    if (entry.permissions[0] != 'd')
      extensions.insert(leaf.substr(leaf.rfind('.')));
  }
  EXPECT_EQ(extensions, (std::set<std::string>{".txt", ".jpeg", ".html"}));
  for (const std::string& path :
       {"/" + std::string(60, 'a') + ".txt;1", "/" + std::string(60, 'b') + ".txt;1",
        "/" + std::string(58, 'b') + "~1.txt;1", "/" + std::string(64, 'd') + "/small.txt;1"})
    EXPECT_TRUE(joliet.entries.count(path)) << path << "\n" << joliet.output;

  // Both trees read the same bytes, which the image holds once.
  const PycdlibListing read = readWithPycdlib(image, folder / "extract");
  ASSERT_TRUE(read.ok) << read.output;
  std::multiset<std::string> fromRr, fromJoliet;
  for (const auto& [path, entry] : read.rr)
    if (entry.kind == 'f')
      fromRr.insert(readFile(folder / "extract" / "rr" / path.substr(1)));
  for (const auto& [path, entry] : read.joliet)
    if (entry.kind == 'f')
      fromJoliet.insert(readFile(folder / "extract" / "joliet" / path.substr(1)));
  EXPECT_EQ(fromJoliet, fromRr);
  // Five 64 KiB files plus small.txt.
  EXPECT_EQ(fromRr.size(), 6u);
  EXPECT_LT(lastResult.imageBytes, bytes + 512 * 1024) << "the data is in the image once";
}

// Each tree leaves out what is hidden from it, and only that.
TEST_F(IsoImageTest, HiddenEntriesAreLeftOutOfTheirTreeOnly) {
  tree.addFile(tree.root(), "everywhere.txt", "a");
  tree.addFile(tree.root(), "not-in-iso.txt", "b").hiddenFromIso = true;
  tree.addFile(tree.root(), "not-in-joliet.txt", "c").hiddenFromJoliet = true;
  ImageNode& folderHidden = tree.addFolder(tree.root(), "joliet-less");
  folderHidden.hiddenFromJoliet = true;
  tree.addFile(folderHidden, "inside.txt", "d");
  tree.addFile(tree.root(), "udf-only.txt", "e").hiddenFromUdf = true;

  const PycdlibListing read = readWithPycdlib(write(ImageOptions{}));
  ASSERT_TRUE(read.ok) << read.output;
  // /not-in-iso.txt is missing here too, since Rock Ridge entries come with the ISO 9660 records.
  // The Joliet-hidden entries stay.
  EXPECT_EQ(pathsOf(read.rr),
            (std::vector<std::string>{"/everywhere.txt", "/joliet-less", "/joliet-less/inside.txt",
                                      "/not-in-joliet.txt", "/udf-only.txt"}));
  // Hiding a folder from Joliet also leaves out everything inside it.
  EXPECT_EQ(
      pathsOf(read.joliet),
      (std::vector<std::string>{"/everywhere.txt;1", "/not-in-iso.txt;1", "/udf-only.txt;1"}));
  EXPECT_FALSE(read.iso.count("/NOT_IN_ISO.TXT;1"));
}

// Each descriptor gets the text cut and mapped to what it allows: d- or
// a-characters in the primary descriptor, the text itself in Joliet.
TEST_F(IsoImageTest, DescriptorTextsAreMappedToWhatEachDescriptorAllows) {
  tree.addFile(tree.root(), "copying.txt", "text");
  ImageOptions options;
  // Longer than 32 characters and not all d-characters: the primary descriptor cuts it and maps
  // 'ü' and spaces.
  options.volumeId = "My Volume ü with a name longer than 32";
  options.volumeSetId = "set 1";
  options.publisherId = "Pub lisher";
  options.preparerId = "Keln";
  options.applicationId = "Keln mastering";
  options.systemId = "LINUX";
  options.copyrightFile = "copying.txt";
  options.creationTime = 1650000000;
  const PycdlibListing read = readWithPycdlib(write(options));
  ASSERT_TRUE(read.ok) << read.output;

  const std::string volume = read.pvd.at("volume_identifier");
  EXPECT_EQ(volume.size(), 32u);
  EXPECT_EQ(volume.rfind("MY_VOLUME_", 0), 0u) << volume;
  EXPECT_EQ(volume.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"), std::string::npos);
  EXPECT_EQ(read.jvd.at("volume_identifier"), "My Volume ü with");  // 16 UCS-2 characters
  EXPECT_EQ(read.pvd.at("volume_set_identifier"), "SET_1");
  // Publisher, preparer and application take a-characters, so the space stays and letters are
  // uppercased.
  EXPECT_EQ(read.pvd.at("publisher_identifier"), "PUB LISHER");
  EXPECT_EQ(read.pvd.at("preparer_identifier"), "KELN");
  EXPECT_EQ(read.pvd.at("application_identifier"), "KELN MASTERING");
  EXPECT_EQ(read.pvd.at("system_identifier"), "LINUX");
  const std::string copyright = read.pvd.at("copyright_file_identifier");
  EXPECT_EQ(copyright.rfind("COPYING", 0), 0u) << copyright;
  EXPECT_EQ(copyright.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_."),
            std::string::npos);
  // The creation time is expected back in seconds, as it was given.
  EXPECT_EQ(read.pvd.at("created"), "1650000000");
}

// Boot entries land in the El Torito catalogue as asked, pointing at their
// image, with the boot information table patched in when asked for.
TEST_F(IsoImageTest, BootEntriesAreInTheElToritoCatalogue) {
  ImageNode& boot = tree.addFolder(tree.root(), "boot");
  const std::string loader = patterned(8192, 20);
  tree.addFile(boot, "loader.bin", loader);
  tree.addFile(boot, "floppy.img", patterned(1440 * 1024, 21));
  tree.addFile(boot, "efi.img", patterned(4096, 22));
  // A disk image whose master boot record has one partition (type 0x83).
  std::string disk(1024 * 1024, '\0');
  // Type byte of the first partition entry, which starts at 446; bytes 510 and 511 are the
  // record's signature.
  disk[446 + 4] = '\x83';
  disk[510] = '\x55';
  disk[511] = '\xAA';
  tree.addFile(boot, "disk.img", disk);
  ImageOptions options;
  BootEntry bios;
  bios.imagePath = "boot/loader.bin";
  // The catalogue's path is taken from the first entry; the later entries leave it unset.
  bios.catalogPath = "boot/boot.cat";
  bios.loadSegment = 0x7C0;
  bios.loadSectors = 4;
  bios.bootInfoTable = true;
  BootEntry floppy;
  // A leading slash is accepted like the relative paths of the other entries.
  floppy.imagePath = "/boot/floppy.img";
  floppy.emulation = BootEntry::Emulation::Floppy144;
  BootEntry efi;
  efi.imagePath = "boot/efi.img";
  efi.platformId = 0xEF;
  BootEntry hardDisk;
  hardDisk.imagePath = "boot/disk.img";
  hardDisk.emulation = BootEntry::Emulation::HardDisk;
  options.boot = {bios, floppy, efi, hardDisk};
  const fs::path image = write(options);

  const PycdlibListing read = readWithPycdlib(image);
  ASSERT_TRUE(read.ok) << read.output;
  ASSERT_EQ(read.boot.size(), 4u) << read.output;
  EXPECT_EQ(read.boot[0].platform, 0);
  // 0x88 marks the entry bootable.
  EXPECT_EQ(read.boot[0].indicator, "0x88");
  EXPECT_EQ(read.boot[0].media, 0);
  EXPECT_EQ(read.boot[0].segment, "0x7c0");
  EXPECT_EQ(read.boot[0].sectors, 4);
  EXPECT_EQ(read.boot[0].imagePath, "/boot/loader.bin");
  EXPECT_EQ(read.boot[1].media, 2);  // 1.44 MB floppy
  EXPECT_EQ(read.boot[1].imagePath, "/boot/floppy.img");
  EXPECT_EQ(read.boot[2].platform, 0xEF);
  EXPECT_EQ(read.boot[2].imagePath, "/boot/efi.img");
  EXPECT_EQ(read.boot[3].media, 4);  // hard disk
  EXPECT_EQ(read.boot[3].imagePath, "/boot/disk.img");
  EXPECT_TRUE(read.rr.count("/boot/boot.cat"));

  // The boot information table: the primary descriptor's sector, the boot
  // image's own sector and its length, at byte 8 of the image's data.
  const std::string data = readFile(image);
  // rba counts 2048-byte sectors, so `at` is the loader's first byte in the image.
  const size_t at = static_cast<size_t>(read.boot[0].rba) * 2048;
  auto word = [&](size_t offset) {
    uint32_t v = 0;
    // Little-endian: the byte at offset + 3 ends up most significant.
    for (int i = 3; i >= 0; --i)
      v = v << 8 | static_cast<unsigned char>(data[at + offset + i]);
    return v;
  };
  EXPECT_EQ(word(8), 16u);
  EXPECT_EQ(word(12), read.boot[0].rba);
  EXPECT_EQ(word(16), loader.size());
  // Bytes from 64 on must be the loader's own, untouched by the patched table.
  EXPECT_EQ(data.substr(at + 64, loader.size() - 64), loader.substr(64));

  std::string isoinfo;
  // -d prints the volume descriptors, where the El Torito record must appear.
  ASSERT_EQ(runProgram({KELN_ISOINFO, "-d", "-i", image.string()}, isoinfo), 0);
  EXPECT_NE(isoinfo.find("El Torito VD version 1 found"), std::string::npos) << isoinfo;
}

// An image for a later session reads at its start sector, alone (isoinfo
// told where it starts) and behind the medium head it hands back (pycdlib
// reading the medium from sector 0).
TEST_F(IsoImageTest, ImageAtAStartSectorReadsAtThatSector) {
  const std::string content = patterned(70000, 30);
  tree.addFile(tree.addFolder(tree.root(), "data"), "file.bin", content);
  // 20 lies below 32 sectors, where no medium head is expected; 100 lies above.
  for (uint32_t start : {20u, 100u}) {
    SCOPED_TRACE("start sector " + std::to_string(start));
    ImageOptions options;
    options.startSector = start;
    const fs::path image = write(options, "session" + std::to_string(start) + ".iso");

    // -N tells isoinfo the sector the session starts at, so it reads the image alone.
    const IsoinfoListing alone = readWithIsoinfo(image, {"-R", "-N", std::to_string(start)});
    ASSERT_TRUE(alone.ok) << alone.output;
    ASSERT_TRUE(alone.entries.count("/data/file.bin")) << alone.output;
    EXPECT_EQ(alone.entries.at("/data/file.bin").size, content.size());
    // For a start under 32, the test expects an empty head and stops there.
    if (start < 32) {
      EXPECT_TRUE(lastResult.mediumHead.empty());
      continue;
    }

    ASSERT_EQ(lastResult.mediumHead.size(), kIsoMediumHeadBytes);
    const fs::path medium = folder / "medium.iso";
    // The medium holds the head, zeros up to sector 100 (204800 bytes), then the session file.
    writeMedium(medium, lastResult.mediumHead, start, image);
    const PycdlibListing read = readWithPycdlib(medium, folder / "medium");
    ASSERT_TRUE(read.ok) << read.output;
    EXPECT_EQ(pathsOf(read.rr), (std::vector<std::string>{"/data", "/data/file.bin"}));
    EXPECT_EQ(readFile(folder / "medium/rr/data/file.bin"), content);
  }
}

// Progress counts the image's bytes up to its size, never backwards.
TEST_F(IsoImageTest, ProgressRunsUpToTheImageSize) {
  // A 9 MiB file, so progress is reported several times while data goes out.
  tree.addFile(tree.root(), "a.bin", patterned(9 * 1024 * 1024, 40));
  std::vector<std::pair<uint64_t, uint64_t>> calls;
  IsoWriteResult result;
  const fs::path out = folder / "progress.iso";
  ASSERT_TRUE(writeIsoImage(
      tree.root(), ImageOptions{}, out,
      [&](uint64_t done, uint64_t total) {
        calls.emplace_back(done, total);
        return true;
      },
      result))
      << result.error;
  ASSERT_GE(calls.size(), 3u);
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_GE(calls[i].first, calls[i - 1].first);
    // The total never changes between calls; only `done` moves, and it never goes down.
    EXPECT_EQ(calls[i].second, calls[0].second);
  }
  // The last call reports completion, with done equal to a total that is the file's size.
  EXPECT_EQ(calls.back().first, calls.back().second);
  EXPECT_EQ(calls.back().second, fs::file_size(out));
  EXPECT_EQ(result.imageBytes, fs::file_size(out));
}
