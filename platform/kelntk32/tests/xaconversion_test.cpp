// CD-ROM XA tracks converted to images: mode 2 form 1 sectors of 2352 bytes
// whose user data is an ISO 9660 volume with XA attributes, read by
// independent programs (isoinfo, pycdlib).
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <cstdio>

namespace {

using keln::test::readFile;
using keln::test::writeFile;
namespace fs = std::filesystem;

std::string output(const std::string& command) {
  std::string out;
  FILE* p = ::popen((command + " 2>&1").c_str(), "r");
  if (!p)
    return out;
  char buf[4096];
  while (std::size_t n = std::fread(buf, 1, sizeof buf, p))
    out.append(buf, n);
  ::pclose(p);
  return out;
}

std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

// The user data of every mode 2 form 1 sector of `raw` (2352 bytes each, or
// 2336 without sync and header) as an image of 2048-byte sectors.
void userData(const fs::path& raw, std::size_t sectorBytes, const fs::path& iso) {
  const std::string bytes = readFile(raw);
  const std::size_t dataAt = sectorBytes == 2352 ? 24 : 8;
  std::string out;
  for (std::size_t at = 0; at + sectorBytes <= bytes.size(); at += sectorBytes)
    out.append(bytes, at + dataAt, 2048);
  writeFile(iso, out);
}

// Each entry of the folder as pycdlib reads its XA field: name, then the
// attributes (in the byte order the field has on the disc) or "none".
std::string xaListing(const fs::path& iso, const std::string& folder) {
  return output(
      "/usr/bin/python3 -c 'import pycdlib, sys\n"
      "iso = pycdlib.PyCdlib()\niso.open(sys.argv[1])\n"
      "for c in iso.list_children(iso_path=sys.argv[2]):\n"
      "    x = c.xa_record\n"
      "    a = \"none\" if x is None else \"%04x\" % int.from_bytes(x._attributes.to_bytes(2, "
      "\"little\"), \"big\")\n"
      "    print(c.file_identifier().decode(), a)' " +
      quoted(iso) + " " + folder);
}

using XaConversion = keln::test::EngineInFolder;

TEST_F(XaConversion, AnXaTrackBecomesForm1SectorsWhoseIsoVolumeCarriesXaAttributes) {
  const fs::path host = keln::test::freshFolder("xa");
  fs::create_directories(host / "tree" / "bin");
  writeFile(host / "tree" / "readme.txt", "read me\n");
  writeFile(host / "tree" / "bin" / "run.sh", "#!/bin/sh\n");
  writeFile(host / "tree" / "data.bin", std::string(70000, 'd'));
  ASSERT_NE(batch("NEWVOL Xa\nNEWTRK 110\nTRKPARM VOLUMEID XADISC\nCOPYTREE \"" +
                  (host / "tree").string() +
                  "\" Files\nCHMOD \\Files\\bin\\run.sh 750\nCHMOD \\Files\\readme.txt 640\n"
                  "PHYSVOL\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path images = dir_ / "Xa.images";
  const fs::path bin = images / "track01.bin";
  ASSERT_TRUE(fs::exists(bin));
  EXPECT_EQ(fs::file_size(bin) % 2352, 0u);
  const std::string cue = readFile(images / "Xa.cue");
  EXPECT_NE(cue.find("FILE \"track01.bin\" BINARY\n  TRACK 01 MODE2/2352"), std::string::npos)
      << cue;

  const fs::path iso = dir_ / "xa-user-data.iso";
  userData(bin, 2352, iso);
  EXPECT_NE(output("isoinfo -d -i " + quoted(iso)).find("Volume id: XADISC"), std::string::npos);
  EXPECT_TRUE(output("isoinfo -x \"/FILES/DATA.BIN;1\" -i " + quoted(iso)) ==
              std::string(70000, 'd'));
  // Form 1 (0x0800), directory (0x8000), read and execute by owner (0x1,
  // 0x4), group (0x10, 0x40) and others (0x100, 0x400) as the modes give.
  const std::string files = xaListing(iso, "/FILES");
  EXPECT_NE(files.find("BIN 8d55"), std::string::npos) << files;
  EXPECT_NE(files.find("README.TXT;1 0811"), std::string::npos) << files;
  EXPECT_NE(files.find("DATA.BIN;1 0911"), std::string::npos) << files;
  const std::string bins = xaListing(iso, "/FILES/BIN");
  EXPECT_NE(bins.find("RUN.SH;1 0855"), std::string::npos) << bins;
}

TEST_F(XaConversion, AnXaTrackWithoutIso9660IsRefusedNamingTheTrack) {
  ASSERT_NE(batch("NEWVOL Bare\nNEWTRK 110\nACTIVEFS 0 0 1\nCLOSEVOL\n"), 0) << err.ErrorText;
  EXPECT_EQ(batch("OPENVOL Bare\nPHYSVOL\n"), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_FS_UNSUPPORTED);
  EXPECT_NE(std::string(err.ErrorText).find("track 1"), std::string::npos) << err.ErrorText;
}

}  // namespace

namespace {

using HfsConversion = keln::test::EngineInFolder;

// Track types 5 and 6 get an HFS+ side over the ISO 9660 volume's files,
// which an HFS+ reader lists and extracts.
TEST_F(HfsConversion, AnHfsTrackIsReadByAnHfsPlusReaderWithItsIsoSide) {
  const fs::path host = keln::test::freshFolder("hfs");
  fs::create_directories(host / "tree" / "Sub");
  writeFile(host / "tree" / "Read Me.txt", "read me\n");
  writeFile(host / "tree" / "Sub" / "data.bin", std::string(5000, 'h'));
  ASSERT_NE(batch("NEWVOL Mac\nNEWTRK 5\nTRKPARM VOLUMEID MACDISC\nCOPYTREE \"" +
                  (host / "tree").string() + "\" Files\nPHYSTRK\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path iso = dir_ / "Mac.images" / "track01.iso";
  ASSERT_TRUE(fs::exists(iso));
  const std::string listed = output("7z l -thfs " + quoted(iso));
  EXPECT_NE(listed.find("Files/Sub/data.bin"), std::string::npos) << listed;
  EXPECT_NE(listed.find("Files/Read Me.txt"), std::string::npos) << listed;
  const fs::path out = dir_ / "hfs-out";
  output("7z x -thfs -o" + quoted(out) + " " + quoted(iso));
  EXPECT_EQ(readFile(out / "MACDISC" / "Files" / "Sub" / "data.bin"), std::string(5000, 'h'));
  EXPECT_EQ(output("isoinfo -R -x /Files/Sub/data.bin -i " + quoted(iso)), std::string(5000, 'h'));
}

}  // namespace

namespace {

using VideoStreams = keln::test::EngineInFolder;

// Streams made by ffmpeg for each disc, and some that no disc takes: each
// is measured, and refused with a text that names the file and the fault.
TEST_F(VideoStreams, EachDiscTakesItsOwnMpegStreamsAndRefusesOthersSayingWhy) {
  struct Stream {
    const char* name;
    const char* options;
  };
  const Stream streams[] = {
      {"pal.mpg", "-target pal-vcd"},
      {"ntsc.mpg", "-target ntsc-svcd"},
      {"big.mpg", "-target pal-vcd -s 640x480"},
      {"clip.mp4", "-c:v mpeg4 -s 352x288 -r 25"},
  };
  for (const Stream& s : streams)
    output(
        "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=352x288:rate=25 -f lavfi -i "
        "sine=duration=1 -shortest " +
        std::string(s.options) + " " + quoted(dir_ / s.name));
  struct Case {
    const char* file;
    int32_t disc;
    int32_t standard;
    uint32_t kind;  // 0: refused
    const char* why;
  };
  const Case cases[] = {
      {"pal.mpg", 0, 0, 1, ""},
      {"ntsc.mpg", 1, 1, 2, ""},
      {"pal.mpg", 0, 1, 0, "NTSC takes 352x240"},
      {"pal.mpg", 1, 0, 0, "an SVCD takes MPEG-2 video"},
      {"big.mpg", 0, 0, 0, "pictures are 640x480"},
      {"clip.mp4", 0, 0, 0, "not an MPEG program stream"},
      {"pal.mpg", 7, 0, 0, "disc type 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + std::to_string(c.disc) + "/" +
                 std::to_string(c.standard));
    TKMMFileInfo info{};
    const int ok = tk_getmmfileinfo(1, &err, c.file, c.disc, c.standard, &info);
    if (c.kind) {
      ASSERT_NE(ok, 0) << err.ErrorText;
      EXPECT_EQ(info.Kind, c.kind);
      EXPECT_NEAR(info.DurationMs, 1000, 100);
      EXPECT_GT(info.BitRate, 0u);
    } else {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
      EXPECT_NE(std::string(err.ErrorText).find(c.why), std::string::npos) << err.ErrorText;
      EXPECT_NE(std::string(err.ErrorText).find(c.file), std::string::npos) << err.ErrorText;
    }
  }
  TKMMFileInfo info{};
  EXPECT_EQ(tk_getmmfileinfo(1, &err, "ntsc.mpg", 1, 1, &info), 1);
  EXPECT_EQ(info.Width, 480u);
  EXPECT_EQ(info.Height, 480u);
  EXPECT_EQ(tk_getmmfileinfo(1, &err, "missing.mpg", 0, 0, &info), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
}

}  // namespace
