// Tracks with UDF built through the engine's batch words and calls, saved,
// reopened and converted, then read by independent programs: udfinfo and 7z
// for UDF, isoinfo for the ISO 9660 side of a bridge.
#include <testsupport/runtool.h>

#include <regex>
#include <set>

#include "enginetest.h"
#include "udftestsupport.h"

namespace {

using keln::test::field;
using keln::test::runTool;
using keln::test::writeFile;
namespace fs = std::filesystem;

const char* const kPacketText = "Packet-written UDF tracks need UDF revision 1.50 or later";

class UdfConversion : public keln::test::EngineInFolder {
 protected:
  // The UDF revision of the generator parameters, which new tracks take.
  void setUdfVersion(uint16_t revision) {
    GenParams_t gen{};
    ASSERT_NE(tk_getgenparms(1, &err, &gen), 0) << err.ErrorText;
    gen.UDFVersion = revision;
    ASSERT_NE(tk_setgenparms(1, &err, &gen), 0) << err.ErrorText;
  }

  // A host folder "tree" with names beyond ASCII, an empty file and files of
  // one size with bytes of their own; `expected` is what it reads as once
  // copied to the track's folder Data.
  fs::path hostTree(keln::udftest::Expected& expected) {
    const fs::path host = keln::test::freshFolder("host");
    const std::map<std::string, std::string> files = {
        {"Ordner ü/Grüße.txt", keln::udftest::patternBytes(1, 3000)},
        {"Ordner ü/日本語.bin", keln::udftest::patternBytes(2, 3000)},
        {"same.bin", keln::udftest::patternBytes(3, 3000)},
        {"empty.txt", ""},
        {"large.dat", keln::udftest::patternBytes(4, 70000)},
    };
    fs::create_directories(host / "tree" / "Ordner ü");
    for (const auto& [path, bytes] : files) {
      writeFile(host / "tree" / path, bytes);
      expected.files["Data/" + path] = bytes;
    }
    expected.folders = {"Data", "Data/Ordner ü"};
    return host / "tree";
  }
};

// The UDF revision udfinfo reads, or "none" when it finds no UDF.
std::string udfRevision(const fs::path& image) {
  std::string problem;
  auto info = keln::udftest::udfInfo(image, problem);
  return problem.empty() ? info["udfrev"] : "none";
}

bool hasIso9660(const fs::path& image) {
  const keln::test::ToolResult r = runTool({"isoinfo", "-d", "-i", image.string()});
  return r.exitCode == 0 && r.out.find("Volume id:") != std::string::npos;
}

// The files of the Rock Ridge tree as `isoinfo -l` lists them: path to the
// sector of its data.
std::map<std::string, uint32_t> isoinfoSectors(const fs::path& image) {
  std::map<std::string, uint32_t> sectors;
  const keln::test::ToolResult listed = runTool({"isoinfo", "-R", "-l", "-i", image.string()});
  std::istringstream lines(listed.out);
  std::string line, folder;
  static const std::regex file(R"(^-[-rwxsStT]{9}\s.*\[\s*(\d+) \d+\]  (.*?) ?$)");
  for (std::smatch m; std::getline(lines, line);) {
    if (line.rfind("Directory listing of ", 0) == 0)
      folder = line.substr(21);
    else if (std::regex_match(line, m, file))
      sectors[folder + m[2].str()] = static_cast<uint32_t>(std::stoul(m[1].str()));
  }
  return sectors;
}

// What isoinfo reads of the Rock Ridge tree: every file with its bytes.
std::map<std::string, std::string> isoinfoFiles(const fs::path& image) {
  std::map<std::string, std::string> files;
  for (const auto& [path, sector] : isoinfoSectors(image))
    files[path] = runTool({"isoinfo", "-R", "-x", path, "-i", image.string()}).out;
  return files;
}

std::map<std::string, std::string> isoPaths(const keln::udftest::Expected& expected) {
  std::map<std::string, std::string> files;
  for (const auto& [path, bytes] : expected.files)
    files["/" + path] = bytes;
  return files;
}

}  // namespace

TEST_F(UdfConversion, EveryUdfTrackTypeConvertsToItsFileSystemsInTheRevisionItWasMadeWith) {
  struct Case {
    int type;
    uint16_t revision;   // the generator's when the track is made
    const char* fsLine;  // file systems chosen for the track
    const char* udf;     // the revision udfinfo reads
    bool iso9660;
  };
  const Case cases[] = {
      {30, 0x201, "", "2.01", true},
      {40, 0x150, "", "1.50", false},
      {41, 0x200, "", "2.00", false},
      {25, 0x201, "", "1.02", true},  // video tracks are always 1.02
      {26, 0x150, "", "1.02", true},
      {30, 0x150, "ACTIVEFS 0 0 1\n", "1.50", false},
      {40, 0x200, "ACTIVEFS 1 1 1\n", "2.00", true},
      {30, 0x201, "ACTIVEFS 1 1 0\n", "none", true},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "U" + std::to_string(++n);
    SCOPED_TRACE(name + ": type " + std::to_string(c.type) + " " + c.fsLine);
    keln::udftest::Expected expected;
    const fs::path tree = hostTree(expected);
    setUdfVersion(c.revision);
    ASSERT_NE(batch("NEWVOL " + name + " 0 1\nNEWTRK " + std::to_string(c.type) + "\n" + c.fsLine +
                    "COPYTREE \"" + tree.string() + "\" Data\nCLOSEVOL\n"),
              0)
        << err.ErrorText;
    // The track keeps the revision it was made with.
    setUdfVersion(c.revision == 0x102 ? 0x201 : 0x102);
    ASSERT_NE(batch("OPENVOL " + name + "\nSELTRK 1\nPHYSTRK\nCLOSEVOL\n"), 0) << err.ErrorText;

    const fs::path image = dir_ / (name + ".images") / "track01.iso";
    ASSERT_TRUE(fs::exists(image));
    EXPECT_EQ(udfRevision(image), c.udf);
    if (std::string(c.udf) != "none")
      keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
    EXPECT_EQ(hasIso9660(image), c.iso9660);
    if (c.iso9660) {
      EXPECT_TRUE(isoinfoFiles(image) == isoPaths(expected)) << "the ISO 9660 side differs";
    }
  }
}

// A hard link and a symbolic link to a file of the tree (followed, as every
// link is) share their data with it. On the default DVD type, the ISO/UDF
// bridge, they failed the conversion: the ISO 9660 side stores such data
// once, and the bridge expected a copy for each name. Each file system now
// names the one copy three times.
TEST_F(UdfConversion, ABridgeNamesDataThatLinksShareOnceInEachFileSystem) {
  const fs::path host = keln::test::freshFolder("host");
  fs::create_directories(host / "tree" / "sub");
  const std::string bytes = keln::udftest::patternBytes(7, 5000);
  writeFile(host / "tree" / "file.bin", bytes);
  writeFile(host / "tree" / "other.bin", keln::udftest::patternBytes(8, 5000));
  fs::create_hard_link(host / "tree" / "file.bin", host / "tree" / "sub" / "hard.bin");
  fs::create_symlink("../file.bin", host / "tree" / "sub" / "soft.bin");
  keln::udftest::Expected expected;
  expected.folders = {"Data", "Data/sub"};
  for (const char* name : {"file.bin", "sub/hard.bin", "sub/soft.bin"})
    expected.files[std::string("Data/") + name] = bytes;
  expected.files["Data/other.bin"] = keln::udftest::patternBytes(8, 5000);
  // The type the report named (26), and the program's "DVD-ROM (ISO/UDF)".
  for (const char* type : {"26", "30"}) {
    SCOPED_TRACE(std::string("type ") + type);
    const std::string name = std::string("Links") + type;
    ASSERT_NE(batch("NEWVOL " + name + " 0 1\nNEWTRK " + type + "\nCOPYTREE \"" +
                    (host / "tree").string() + "\" Data\nPHYSTRK\nCLOSEVOL\n"),
              0)
        << err.ErrorText;
    const fs::path image = dir_ / (name + ".images") / "track01.iso";
    keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
    EXPECT_TRUE(isoinfoFiles(image) == isoPaths(expected)) << "the ISO 9660 side differs";
    const std::map<std::string, uint32_t> sectors = isoinfoSectors(image);
    EXPECT_EQ(sectors.at("/Data/sub/hard.bin"), sectors.at("/Data/file.bin"));
    EXPECT_EQ(sectors.at("/Data/sub/soft.bin"), sectors.at("/Data/file.bin"));
    EXPECT_NE(sectors.at("/Data/other.bin"), sectors.at("/Data/file.bin"));
  }
}

// A name longer than Joliet holds was refused on a track with Joliet: UDF
// and Rock Ridge now keep it whole, Joliet shows it shortened with its
// extension.
TEST_F(UdfConversion, ANameLongerThanJolietHoldsStaysWholeInUdfAndRockRidge) {
  const fs::path host = keln::test::freshFolder("host");
  const std::string file = std::string(96, 'f') + ".txt";
  const std::string folder = std::string(80, 'd');
  keln::udftest::Expected expected;
  for (const std::string& path : {file, folder + "/inner.txt"}) {
    fs::create_directories((host / "tree" / path).parent_path());
    const std::string bytes = keln::udftest::patternBytes(static_cast<uint32_t>(path.size()), 3000);
    writeFile(host / "tree" / path, bytes);
    expected.files["Data/" + path] = bytes;
  }
  expected.folders = {"Data", "Data/" + folder};
  ASSERT_NE(batch("NEWVOL Long 0 1\nNEWTRK 30\nCOPYTREE \"" + (host / "tree").string() +
                  "\" Data\nCLOSEVOL\nOPENVOL Long\nSELTRK 1\nPHYSTRK\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path image = dir_ / "Long.images" / "track01.iso";
  ASSERT_TRUE(fs::exists(image));
  keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
  EXPECT_TRUE(isoinfoFiles(image) == isoPaths(expected)) << "Rock Ridge keeps the names";
  const std::string joliet = runTool({"isoinfo", "-J", "-l", "-i", image.string()}).out;
  EXPECT_NE(joliet.find("  " + std::string(60, 'f') + ".txt;1"), std::string::npos) << joliet;
  EXPECT_NE(joliet.find("Directory listing of /Data/" + std::string(64, 'd') + "/"),
            std::string::npos)
      << joliet;
}

TEST_F(UdfConversion, PacketWrittenUdfTracksNeedRevision150OrLater) {
  struct Case {
    int type;
    int writeKind;  // 1 variable packets, 2 fixed packets
    uint16_t revision;
    bool converts;
  };
  const Case cases[] = {
      {30, 1, 0x102, false}, {40, 2, 0x102, false}, {30, 1, 0x150, true},
      {41, 2, 0x201, true},  {25, 2, 0x201, false},  // video tracks are 1.02
      {2, 1, 0x102, true},                           // no UDF
  };
  const fs::path host = keln::test::freshFolder("packets");
  writeFile(host / "a.txt", "a");
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "P" + std::to_string(++n);
    SCOPED_TRACE(name);
    setUdfVersion(c.revision);
    ASSERT_NE(batch("NEWVOL " + name + " 0 1\nNEWTRK " + std::to_string(c.type) + " 0 " +
                    std::to_string(c.writeKind) + "\nCOPY \"" + (host / "a.txt").string() + "\"\n"),
              0)
        << err.ErrorText;
    const fs::path image = dir_ / (name + ".images") / "track01.iso";
    if (c.converts) {
      EXPECT_NE(batch("PHYSTRK\n"), 0) << err.ErrorText;
      EXPECT_TRUE(fs::exists(image));
    } else {
      EXPECT_EQ(batch("PHYSTRK\n"), 0);
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_UDF_REVISION);
      EXPECT_NE(std::string(err.ErrorText).find(kPacketText), std::string::npos) << err.ErrorText;
      EXPECT_FALSE(fs::exists(image));
    }
    ASSERT_NE(batch("CLOSEVOL\n"), 0) << err.ErrorText;
  }
}

TEST_F(UdfConversion, ATrackThatCannotHaveItsFileSystemsStopsTheVolumeBeforeAnyImage) {
  struct Case {
    const char* label;
    uint16_t revision;
    const char* track2;  // lines after NEWTRK 30 for the second track
    uint32_t code;
    const char* says;
  };
  const fs::path host = keln::test::freshFolder("refused");
  writeFile(host / "a.txt", "a");
  writeFile(host / "boot.img", std::string(2048, 'b'));
  const std::string boot = "BOOTIMAGE \"" + (host / "boot.img").string() + "\"\nACTIVEFS 0 0 1\n";
  const Case cases[] = {
      {"a revision the engine does not write", 0x250, "", TK_ERR_UDF_REVISION, "2.50"},
      {"a boot image without ISO 9660", 0x102, boot.c_str(), TK_ERR_FS_UNSUPPORTED, "El Torito"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "R" + std::to_string(++n);
    SCOPED_TRACE(c.label);
    setUdfVersion(c.revision);
    ASSERT_NE(batch("NEWVOL " + name + " 0 1\nNEWTRK 2\nCOPY \"" + (host / "a.txt").string() +
                    "\"\nNEWTRK 30\nCOPY \"" + (host / "a.txt").string() + "\"\n" + c.track2),
              0)
        << err.ErrorText;
    EXPECT_EQ(batch("PHYSVOL\n"), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code);
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find("track 2"), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(dir_ / (name + ".images") / "track01.iso"))
        << "track 1 was written before track 2 was checked";
    ASSERT_NE(batch("CLOSEVOL\n"), 0) << err.ErrorText;
  }
}

TEST_F(UdfConversion, AnImportedDvdVideoLiesInPlayerOrderWithOrWithoutIso9660) {
  const fs::path host = keln::test::freshFolder("dvd");
  fs::create_directories(host / "VIDEO_TS");
  fs::create_directories(host / "AUDIO_TS");
  keln::udftest::Expected expected;
  // Sizes that are not whole sectors, so each file's end shows.
  const char* video[] = {"VTS_01_2.VOB", "VIDEO_TS.BUP", "VTS_01_0.BUP", "VTS_01_1.VOB",
                         "VIDEO_TS.IFO", "VTS_01_0.IFO", "VIDEO_TS.VOB"};
  unsigned seed = 20;
  for (const char* file : video) {
    const std::string bytes = keln::udftest::patternBytes(seed, 4000 + 300 * seed);
    ++seed;
    writeFile(host / "VIDEO_TS" / file, bytes);
    expected.files[std::string("VIDEO_TS/") + file] = bytes;
  }
  const std::string audio = keln::udftest::patternBytes(40, 2500);
  writeFile(host / "AUDIO_TS" / "AUDIO_TS.IFO", audio);
  expected.files["AUDIO_TS/AUDIO_TS.IFO"] = audio;
  writeFile(host / "README.TXT", "read me");
  expected.files["README.TXT"] = "read me";
  expected.folders = {"VIDEO_TS", "AUDIO_TS"};

  setUdfVersion(0x201);
  ASSERT_NE(batch("NEWVOL Movie 0 1\nNEWTRK 26\nCOPY \"" + (host / "README.TXT").string() +
                  "\"\nIMPORTAUDIOTS \"" + (host / "AUDIO_TS").string() + "\"\nIMPORTVIDEOTS \"" +
                  (host / "VIDEO_TS").string() + "\"\nPHYSTRK\n"),
            0)
      << err.ErrorText;
  const fs::path image = dir_ / "Movie.images" / "track01.iso";
  EXPECT_EQ(udfRevision(image), "1.02");
  keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
  EXPECT_TRUE(isoinfoFiles(image) == isoPaths(expected));
  // The manager, then the title set: IFO, VOBs by number, BUP, each file in
  // the sector after the one before, behind the AUDIO_TS files.
  const auto sectors = isoinfoSectors(image);
  const char* order[] = {"VIDEO_TS.IFO", "VIDEO_TS.VOB", "VIDEO_TS.BUP", "VTS_01_0.IFO",
                         "VTS_01_1.VOB", "VTS_01_2.VOB", "VTS_01_0.BUP"};
  uint32_t next = sectors.at("/AUDIO_TS/AUDIO_TS.IFO") + (2500 + 2047) / 2048;
  for (const char* file : order) {
    const std::string path = std::string("VIDEO_TS/") + file;
    SCOPED_TRACE(path);
    ASSERT_EQ(sectors.count("/" + path), 1u);
    EXPECT_EQ(sectors.at("/" + path), next);
    next += static_cast<uint32_t>((expected.files.at(path).size() + 2047) / 2048);
  }

  // A DVD-Video project of UDF alone, as the document sets it after the
  // import; a batch line replaces no image, so the first one goes first.
  fs::remove(image);
  ASSERT_NE(batch("ACTIVEFS 0 0 1\nPHYSTRK\nCLOSEVOL\n"), 0) << err.ErrorText;
  EXPECT_EQ(udfRevision(image), "1.02");
  EXPECT_FALSE(hasIso9660(image));
  keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
}

// Users choose the VIDEO_TS folder itself or the folder above it (a copied
// disc's root). Either way the disc holds /VIDEO_TS/VIDEO_TS.IFO, never a
// VIDEO_TS inside VIDEO_TS, and only the DVD files go in; a folder with
// neither is refused with its name before the track changes.
TEST_F(UdfConversion, AVideoTsImportTakesTheDvdFilesOfTheChosenFolderOrOfItsVideoTsFolder) {
  const fs::path host = keln::test::freshFolder("chosen");
  auto put = [](const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    writeFile(file, bytes);
  };
  const std::string ifo = keln::udftest::patternBytes(50, 3000);
  const std::string vob = keln::udftest::patternBytes(51, 5000);
  put(host / "disc" / "VIDEO_TS" / "VIDEO_TS.IFO", ifo);
  put(host / "disc" / "VIDEO_TS" / "VTS_01_1.VOB", vob);
  put(host / "disc" / "VIDEO_TS" / "desktop.ini", "not for a player");
  put(host / "disc" / "VIDEO_TS" / "extras" / "VTS_09_1.VOB", "a folder no player reads");
  fs::create_directories(host / "disc" / "AUDIO_TS");
  put(host / "disc" / "README.TXT", "read me");
  put(host / "lower" / "video_ts" / "VIDEO_TS.IFO", ifo);
  put(host / "lower" / "video_ts" / "VTS_01_1.VOB", vob);
  put(host / "none" / "README.TXT", "read me");
  fs::create_directories(host / "none" / "VIDEO_TS");
  keln::udftest::Expected expected;
  expected.files["VIDEO_TS/VIDEO_TS.IFO"] = ifo;
  expected.files["VIDEO_TS/VTS_01_1.VOB"] = vob;
  expected.folders = {"VIDEO_TS"};

  struct Case {
    const char* label;
    fs::path chosen;
  };
  const Case taken[] = {
      {"the VIDEO_TS folder itself", host / "disc" / "VIDEO_TS"},
      {"the folder above VIDEO_TS", host / "disc"},
      {"the folder above a video_ts in small letters", host / "lower"},
  };
  setUdfVersion(0x201);
  int n = 0;
  for (const Case& c : taken) {
    SCOPED_TRACE(c.label);
    const std::string name = "Dvd" + std::to_string(++n);
    ASSERT_NE(batch("NEWVOL " + name + " 0 1\nNEWTRK 26\nIMPORTVIDEOTS \"" + c.chosen.string() +
                    "\"\nPHYSTRK\nCLOSEVOL\n"),
              0)
        << err.ErrorText;
    const fs::path image = dir_ / (name + ".images") / "track01.iso";
    keln::udftest::expectSevenZipReads(image, expected, keln::test::freshFolder("7z"));
    EXPECT_TRUE(isoinfoFiles(image) == isoPaths(expected));
  }

  // The refusal leaves the track as it was: the next import goes in alone.
  ASSERT_NE(batch("NEWVOL Refused 0 1\nNEWTRK 26\n"), 0) << err.ErrorText;
  EXPECT_EQ(batch("IMPORTVIDEOTS \"" + (host / "none").string() + "\"\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_HOST_PATH);
  const std::string text = err.ErrorText;
  EXPECT_NE(text.find((host / "none").string()), std::string::npos) << text;
  EXPECT_NE(text.find("no DVD files"), std::string::npos) << text;
  ASSERT_NE(batch("IMPORTVIDEOTS \"" + (host / "disc").string() + "\"\nPHYSTRK\nCLOSEVOL\n"), 0)
      << err.ErrorText;
  keln::udftest::expectSevenZipReads(dir_ / "Refused.images" / "track01.iso", expected,
                                     keln::test::freshFolder("7z"));
}
