// A CD-ROM XA volume written to a simulated CD: a mode 2 track the drive
// reports as such, kept as MODE2/2336 sectors in the disc's folder and read
// back as the disc holds it. A Video CD's MPEG track goes there as form 2
// sectors whose user data is its stream.
#include "discjobtest.h"

namespace {

using keln::test::bytesOf;
using keln::test::field;
using keln::test::readFile;
namespace fs = std::filesystem;

class XaDisc : public keln::test::DiscJobs {};

TEST_F(XaDisc, AnXaVolumeIsAMode2TrackOfForm1SectorsOnTheDisc) {
  const fs::path tree = hostTree("tree");
  ASSERT_TRUE(run("NEWVOL Xa\nNEWTRK 130\nTRKPARM VOLUMEID XAVOL\nCOPYTREE \"" + tree.string() +
                  "\" Files\nCLOSEVOL"));
  const TKHandle h = open(keln::test::kBurner);
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Xa", 16, h, 0, 0), 0) << err.ErrorText;

  auto info = disc(h);
  EXPECT_EQ(field(info->discKind), 4u) << "CD-ROM XA";
  EXPECT_EQ(field(info->tracks[1].trackMode), TK_MODE_2);
  EXPECT_EQ(field(info->fileSystems) & TK_FS_XA, uint64_t{TK_FS_XA});
  const fs::path folder = discFolder("cdr");
  const fs::path track = folder / "track01.bin";
  EXPECT_EQ(uint64_t(field(info->tracks[1].length)) * 2336, fs::file_size(track));
  EXPECT_NE(readFile(folder / "disc.cue").find("TRACK 01 MODE2/2336"), std::string::npos);

  // Each sector: the subheader twice (data, form 1), then the user data; the
  // user data of all of them is the ISO 9660 volume with its XA mark.
  const std::string sectors = readFile(track);
  std::string iso;
  for (std::size_t at = 0; at + 2336 <= sectors.size(); at += 2336) {
    ASSERT_EQ(sectors.compare(at, 4, sectors, at + 4, 4), 0) << "sector " << at / 2336;
    ASSERT_EQ(sectors[at + 2] & 0x28, 0x08) << "sector " << at / 2336;
    iso.append(sectors, at + 8, 2048);
  }
  EXPECT_EQ(iso.substr(16 * 2048 + 1024, 8), "CD-XA001");
  const fs::path userData = work() / "xa.iso";
  keln::test::writeFile(userData, iso);
  std::string out;
  ASSERT_TRUE(keln::test::tool({"isoinfo", "-d", "-i", userData.string()}, out));
  EXPECT_NE(out.find("Volume id: XAVOL"), std::string::npos) << out;

  ASSERT_NE(tk_readtrack(1, &err, "back.bin", 1, 0, 0, 0, h, 0, 0), 0) << err.ErrorText;
  EXPECT_EQ(bytesOf(work() / "back.bin"), bytesOf(track));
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

}  // namespace
