// A CD-ROM XA volume written to a simulated CD: a mode 2 track the drive
// reports as such, kept as MODE2/2336 sectors in the disc's folder and read
// back as the disc holds it. A Video CD's MPEG track goes there as form 2
// sectors whose user data is its stream.
#include "discjobtest.h"

#include <map>
#include <regex>
#include <sstream>

namespace {

using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
namespace fs = std::filesystem;

class XaDisc : public keln::test::DiscJobs {};

// The user data of a track of MODE2/2336 sectors that are all form 1 data
// sectors (the subheader twice): the ISO 9660 volume an XA track carries.
std::string form1UserData(const std::string& sectors) {
  std::string iso;
  for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336) {
    EXPECT_EQ(sectors.compare(at, 4, sectors, at + 4, 4), 0) << "sector " << at / 2336;
    EXPECT_EQ(sectors[at + 2] & 0x28, 0x08) << "sector " << at / 2336;
    iso.append(sectors, at + 8, 2048);
  }
  return iso;
}

TEST_F(XaDisc, AnXaVolumeIsAMode2TrackOfForm1SectorsOnTheDisc) {
  const fs::path tree = hostTree("tree");
  ASSERT_TRUE(run("NEWVOL Xa\nNEWTRK 130\nTRKPARM VOLUMEID XAVOL\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Xa", 16, h, 0, 0), 0) << err.ErrorText;

  auto info = disc(h);
  EXPECT_EQ(field(info->discKind), 4u) << "CD-ROM XA";
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_2);
  // XA, and the ISO 9660 volume with Joliet that the mode 2 sectors carry
  // (its records hold XA fields, no Rock Ridge).
  EXPECT_EQ(field(info->fileSystems), uint64_t{TK_FS_XA | TK_FS_ISO9660 | TK_FS_JOLIET});
  const fs::path folder = discFolder("cdr");
  const fs::path track = folder / "track01.bin";
  EXPECT_EQ(uint64_t(field(info->tracks[1].length)) * 2336, fs::file_size(track));
  EXPECT_NE(readFile(folder / "disc.cue").find("TRACK 01 MODE2/2336"), std::string::npos);

  // Each sector: the subheader twice (data, form 1), then the user data; the
  // user data of all of them is the ISO 9660 volume with its XA mark.
  const std::string iso = form1UserData(readFile(track));
  EXPECT_EQ(iso.substr(16 * 2048 + 1024, 8), "CD-XA001");
  const fs::path userData = work() / "xa.iso";
  keln::test::writeFile(userData, iso);
  std::string out;
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-d", "-i", userData.string()}, out));
  EXPECT_NE(out.find("Volume id: XAVOL"), std::string::npos) << out;

  ASSERT_NE(tk_readtrack(1, &err, "back.bin", 1, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "back.bin"), bytesOf(track));
}

// One line of iso-info's long listing: the XA attributes as it shows them
// ("d---1xrxrxr": folder, CD-DA, interleaved, form 2, form 1, then execute
// and read for others, group and owner) and where the entry's data lies.
struct ListedEntry {
  std::string attributes;
  std::string owners;  // owner and group
  uint32_t sector = 0;
};

// iso-info's listing of `iso` by path, of the Joliet tree (which it reads
// where there is one, as other readers do) or of the ISO 9660 tree.
std::map<std::string, ListedEntry> isoInfoListing(const fs::path& iso, bool joliet) {
  std::vector<std::string> argv{"iso-info", "-l", "-i", iso.string()};
  if (!joliet)
    argv.push_back("--no-joliet");
  const keln::test::ToolResult r = keln::test::runTool(argv);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  static const std::regex entry(
      R"(^  (\S{11}) +(\d+ +\d+) +\[fn \d+\] +\[LSN +(\d+)\] +\d+ +\S+ +\d+ +\d+ +\S+  (.+)$)");
  std::map<std::string, ListedEntry> entries;
  std::string folder;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!line.empty() && line.front() == '/' && line.back() == ':')
      folder = line.substr(0, line.size() - 1);
    else if (std::regex_match(line, m, entry) && m[4] != "." && m[4] != "..")
      entries[folder + m[4].str()] = {m[1], m[2], static_cast<uint32_t>(std::stoul(m[3]))};
  }
  return entries;
}

// Each directory record of an XA volume carries its XA field: in the
// Joliet tree that readers take first as in the ISO 9660 tree, the same
// attributes for the same entry. A folder whose records then need more
// sectors than libisofs gave them lists every entry, and the files come
// out whole.
TEST_F(XaDisc, EveryDirectoryRecordOfBothTreesCarriesItsXaField) {
  const fs::path tree = hostTree("tree");
  // More records than one sector holds, with or without their fields.
  std::vector<std::string> many;
  fs::create_directories(tree / "many");
  for (int n = 10; n < 45; ++n) {
    many.push_back("a file with a rather long name " + std::to_string(n) + ".txt");
    keln::test::writeFile(tree / "many" / many.back(), std::to_string(n));
  }
  ASSERT_TRUE(run("NEWVOL Xa\nNEWTRK 130\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCHMOD \\Files\\readme.txt 600\nCHOWN \\Files\\readme.txt 1000\n"
                  "CHGRP \\Files\\readme.txt 100\nCHMOD \\Files\\docs 700\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Xa", 16, h, 0, 0), 0) << err.ErrorText;
  ASSERT_EQ(field(disc(h)->fileSystems), uint64_t{TK_FS_XA | TK_FS_ISO9660 | TK_FS_JOLIET});
  const std::string iso = form1UserData(readFile(discFolder("cdr") / "track01.bin"));
  const fs::path image = work() / "xa.iso";
  keln::test::writeFile(image, iso);

  const auto joliet = isoInfoListing(image, true);
  const auto iso9660 = isoInfoListing(image, false);
  ASSERT_EQ(joliet.size(), 6u + many.size());
  EXPECT_EQ(iso9660.size(), joliet.size());
  std::map<uint32_t, std::string> filesInIso9660;
  for (const auto& [path, e] : iso9660)
    if (e.attributes.front() != 'd')
      filesInIso9660[e.sector] = e.attributes + " " + e.owners;
  for (const auto& [path, e] : joliet) {
    EXPECT_EQ(e.attributes[4], '1') << path << ": " << e.attributes << " (form 1 data)";
    if (e.attributes.front() != 'd') {
      EXPECT_EQ(e.attributes + " " + e.owners, filesInIso9660[e.sector]) << path;
    }
  }
  for (const std::string& name : many)
    EXPECT_EQ(joliet.count("/Files/many/" + name), 1u) << name;
  EXPECT_EQ(joliet.at("/Files/readme.txt").attributes, "----1-----r");
  EXPECT_EQ(joliet.at("/Files/readme.txt").owners, "1000 100");
  EXPECT_EQ(joliet.at("/Files/docs").attributes, "d---1----xr");
  EXPECT_EQ(joliet.at("/Files/docs/notes.txt").attributes, "----1-r-r-r");
  EXPECT_EQ(joliet.at("/Files/many").attributes, iso9660.at("/files/many").attributes);

  // The volume's size takes in the Joliet folders behind the data.
  std::string out;
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-d", "-i", image.string()}, out));
  EXPECT_NE(out.find("Volume size is: " + std::to_string(iso.size() / 2048) + "\n"),
            std::string::npos)
      << out;
  const fs::path extracted = work() / "extracted";
  ASSERT_TRUE(keln::test::tool({"7z", "x", "-y", "-o" + extracted.string(), image.string()}, out))
      << out;
  std::size_t files = 0;
  for (const auto& e : fs::recursive_directory_iterator(tree)) {
    if (!e.is_regular_file())
      continue;
    ++files;
    const fs::path copy = extracted / "Files" / fs::relative(e.path(), tree);
    EXPECT_TRUE(fs::exists(copy) && bytesOf(copy) == bytesOf(e.path())) << copy;
  }
  EXPECT_EQ(files, 3u + many.size());
}

TEST_F(XaDisc, TheBinCueImageOfAnXaVolumeIsWrittenWithoutItsSyncAndHeaders) {
  const fs::path tree = hostTree("tree");
  ASSERT_TRUE(
      run("NEWVOL Image\nNEWTRK 110\nCOPYTREE \"" + tree.string() + "\" Files\nPHYSVOL\nCLOSEVOL"));
  const fs::path images = work() / "Image.images";
  const TKHandle h = open(keln::test::kSpare);
  ASSERT_NE(tk_writecd_ext(1, &err, 0, (images / "Image.cue").c_str(), 13, 16, 0, h, 0), 0)
      << err.ErrorText;
  const std::string raw = readFile(images / "track01.bin");
  std::string expected;
  for (std::size_t at = 0; at + 2352 <= raw.size(); at += 2352)
    expected.append(raw, at + 16, 2336);
  EXPECT_TRUE(readFile(discFolder("cdr2") / "track01.bin") == expected);
  EXPECT_EQ(field(disc(h)->discKind), 4u);
}

TEST_F(XaDisc, AVideoCdsMpegTrackIsItsStreamInForm2SectorsOnTheDisc) {
  const fs::path stream = work() / "pal.mpg";
  std::string out;
  ASSERT_TRUE(keln::test::tool(
      {"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=duration=1:size=352x288:rate=25",
       "-f", "lavfi", "-i", "sine=duration=1", "-shortest", "-target", "pal-vcd", stream.string()},
      out));
  ASSERT_TRUE(
      run("NEWVOL Vcd\nNEWTRK 115\nNEWTRK 116\nCOPY \"" + stream.string() + "\"\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Vcd", 16, h, 0, 0), 0) << err.ErrorText;
  auto info = disc(h);
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_2);
  EXPECT_EQ(field(info->tracks[2].trackMode), TK_MODE_2);

  // The stream's sectors are real-time form 2 sectors between empty margins;
  // their user data, less the zeros that fill the last, is the stream.
  const std::string sectors = readFile(discFolder("cdr") / "track02.bin");
  ASSERT_EQ(sectors.size() % 2336, 0u);
  std::string data;
  std::size_t margins = 0;
  for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336) {
    ASSERT_EQ(sectors[at + 2] & 0x20, 0x20) << "sector " << at / 2336;
    if (sectors[at + 2] & 0x40)
      data.append(sectors, at + 8, 2324);
    else
      ++margins;
  }
  EXPECT_EQ(margins, 75u);
  const std::string original = readFile(stream);
  ASSERT_GE(data.size(), original.size());
  EXPECT_TRUE(data.compare(0, original.size(), original) == 0);
  const fs::path extracted = work() / "extracted.mpg";
  keln::test::writeFile(extracted, data);
  ASSERT_TRUE(keln::test::tool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                "-of", "csv=p=0", extracted.string()},
                               out));
  EXPECT_NE(out.find("mpeg1video"), std::string::npos) << out;
}

// The disc as a drive reads it whole: one file of raw 2352-byte sectors
// (sync and header before each 2336 bytes the disc's folder keeps, the gaps
// between tracks as empty form 2 sectors) and its CUE sheet.
fs::path rawDiscImage(const fs::path& folder, std::size_t tracks, const fs::path& into) {
  auto bcd = [](uint32_t n) { return static_cast<char>((n / 10) << 4 | n % 10); };
  auto msf = [](uint32_t lba) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", lba / 4500, lba / 75 % 60, lba % 75);
    return std::string(text);
  };
  std::string raw;
  std::string cue = "FILE \"disc.bin\" BINARY\n";
  uint32_t lba = 0;
  auto sector = [&](std::string_view body) {
    const uint32_t frames = lba++ + 150;
    raw += std::string("\0\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\0", 12);
    raw += {bcd(frames / 4500), bcd(frames / 75 % 60), bcd(frames % 75), 2};
    raw += body;
  };
  for (std::size_t n = 1; n <= tracks; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "track%02zu.bin", n);
    const std::string sectors = readFile(folder / name);
    std::snprintf(name, sizeof name, "  TRACK %02zu MODE2/2352\n", n);
    cue += name;
    if (n > 1) {
      cue += "    INDEX 00 " + msf(lba) + "\n";
      std::string gap(2336, '\0');
      gap[2] = gap[6] = 0x20;
      for (int i = 0; i < 150; ++i)
        sector(gap);
    }
    cue += "    INDEX 01 " + msf(lba) + "\n";
    for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336)
      sector(std::string_view(sectors).substr(at, 2336));
  }
  keln::test::writeFile(into / "disc.bin", raw);
  keln::test::writeFile(into / "disc.cue", cue);
  return into / "disc.cue";
}

// The user data of a mode 2 track's form 1 sectors in the disc's folder.
std::string form1UserData(const fs::path& track) {
  const std::string sectors = readFile(track);
  std::string data;
  for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336)
    data.append(sectors, at + 8, 2048);
  return data;
}

struct VideoDisc {
  const char* name;
  const char* target;  // ffmpeg's preset for the streams
  const char* size;
  const char* rate;
  const char* detected;  // what the independent reader calls the disc
  const char* folder;    // the structure's folder, its files' extension
  const char* extension;
  const char* streams;
  const char* codec;
  int discType;  // and the standard, for the still of the SEGMENT folder
  int standard;
};

class VideoCdDisc : public XaDisc, public ::testing::WithParamInterface<VideoDisc> {};

// A Video CD or SVCD volume written to a CD is a disc an independent Video
// CD reader recognises: its structure files at their fixed sectors, an entry
// and a stream file for each MPEG track at the track's sectors, a segment
// play item of the still in its SEGMENT folder, and the play lists through
// the still and the tracks.
TEST_P(VideoCdDisc, IsRecognisedWithItsStructureAtTheFormatsSectors) {
  const VideoDisc& d = GetParam();
  const fs::path stream = work() / "clip.mpg";
  std::string out;
  ASSERT_TRUE(keln::test::tool(
      {"ffmpeg", "-v", "error", "-f", "lavfi", "-i",
       std::string("testsrc=duration=1:size=") + d.size + ":rate=" + d.rate, "-f", "lavfi", "-i",
       "sine=duration=1", "-shortest", "-target", d.target, stream.string()},
      out));
  ASSERT_TRUE(
      keln::test::tool({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc=size=640x480",
                        "-frames:v", "1", (work() / "picture.jpg").string()},
                       out));
  const fs::path still = work() / "still.mpg";
  ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, (work() / "picture.jpg").c_str(), still.c_str(),
                                   d.discType, d.standard, 0),
            1)
      << err.ErrorText;
  ASSERT_TRUE(
      run("NEWVOL Video\nNEWTRK 115\nTRKPARM VOLUMEID ALBUM\nMKDIR SEGMENT\nCD SEGMENT\nCOPY \"" +
          still.string() + "\"\nNEWTRK 116\nCOPY \"" + stream.string() + "\"\nNEWTRK 116\nCOPY \"" +
          stream.string() + "\"\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Video", 16, h, 0, 0), 0) << err.ErrorText;
  auto info = disc(h);
  const uint32_t track2 = static_cast<uint32_t>(field(info->tracks[2].startSector));
  const uint32_t track3 = static_cast<uint32_t>(field(info->tracks[3].startSector));

  const fs::path cue = rawDiscImage(discFolder("cdr"), 3, work());
  ASSERT_TRUE(keln::test::tool(
      {"vcd-info", "--cue-file", cue.string(), "-f", "-I", "-E", "-L", "-p", "-F"}, out));
  EXPECT_NE(out.find(d.detected), std::string::npos) << out;
  EXPECT_EQ(out.find("WARN"), std::string::npos) << out;
  EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
  EXPECT_NE(out.find("album id: `ALBUM"), std::string::npos) << out;
  EXPECT_NE(out.find("entries: 2"), std::string::npos) << out;
  // Each entry point is its track's first stream sector, behind the margin.
  EXPECT_NE(out.find("LSN    " + std::to_string(track2 + 30)), std::string::npos) << out;
  EXPECT_NE(out.find("LSN    " + std::to_string(track3 + 30)), std::string::npos) << out;
  EXPECT_NE(out.find("play-item[1]: SEQUENCE[1]"), std::string::npos) << out;
  EXPECT_NE(out.find("number of segments: 1"), std::string::npos) << out;
  EXPECT_NE(out.find("play-item[0]: SEGMENT[0]"), std::string::npos) << out;
  EXPECT_NE(out.find("end list descriptor"), std::string::npos) << out;

  // The ISO 9660 view: the structure's files where players read them, each
  // stream file over its MPEG track.
  const fs::path userData = work() / "track1.iso";
  keln::test::writeFile(userData, form1UserData(discFolder("cdr") / "track01.bin"));
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-l", "-i", userData.string()}, out));
  const std::string ext = d.extension;
  auto extent = [](uint32_t sector) {
    char text[16];
    std::snprintf(text, sizeof text, "[%7u ", sector);
    return std::string(text);
  };
  for (const auto& [file, sector] : {std::pair{"INFO" + ext, 150u},
                                     {"ENTRIES" + ext, 151u},
                                     {"LOT" + ext, 152u},
                                     {"PSD" + ext, 184u}}) {
    const std::size_t at = out.find(file + ";1");
    ASSERT_NE(at, std::string::npos) << file << "\n" << out;
    EXPECT_NE(out.rfind(extent(sector), at), std::string::npos) << file << "\n" << out;
  }
  for (const char* name : {"CDI", "EXT", "SEGMENT", d.streams, d.folder})
    EXPECT_NE(out.find(std::string("Directory listing of /") + name + "/"), std::string::npos)
        << name << "\n"
        << out;
  for (const uint32_t start : {track2, track3})
    EXPECT_NE(out.find(extent(start)), std::string::npos) << start << out;

  // The streams stay what ffprobe reads.
  const std::string sectors = readFile(discFolder("cdr") / "track03.bin");
  std::string data;
  for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336)
    if (sectors[at + 2] & 0x40)
      data.append(sectors, at + 8, 2324);
  const fs::path extracted = work() / "extracted.mpg";
  keln::test::writeFile(extracted, data);
  ASSERT_TRUE(keln::test::tool({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name",
                                "-of", "csv=p=0", extracted.string()},
                               out));
  EXPECT_NE(out.find(d.codec), std::string::npos) << out;
}

INSTANTIATE_TEST_SUITE_P(
    Discs, VideoCdDisc,
    ::testing::Values(VideoDisc{"VideoCdPal", "pal-vcd", "352x288", "25", "VCD 2.0 detected", "VCD",
                                ".VCD", "MPEGAV", "mpeg1video", 0, 0},
                      VideoDisc{"SvcdNtsc", "ntsc-svcd", "480x480", "30000/1001", "SVCD detected",
                                "SVCD", ".SVD", "MPEG2", "mpeg2video", 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
