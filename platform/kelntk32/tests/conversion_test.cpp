// Physical images over the real engine, read by independent programs: a
// volume built through batch words, closed, reopened and converted to an ISO
// image that pycdlib and isoinfo list exactly; audio tracks as CD audio that
// ffprobe reads.
#include "enginetest.h"

#include <kelnaw32/remover.h>

#include <testsupport/cdwave.h>
#include <testsupport/hermetic.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>

namespace {

using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;
namespace fs = std::filesystem;

// Runs a command line of fixed words (paths quoted) and returns its output.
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

// A WAV file of `seconds` of a tone, PCM 16-bit, in the format given.
void toneWav(const fs::path& file, uint32_t rate, uint16_t channels, double seconds) {
  const uint32_t frames = static_cast<uint32_t>(rate * seconds);
  const uint32_t data = frames * channels * 2;
  std::string w = "RIFF";
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      w += static_cast<char>(v >> (8 * i));
  };
  put(36 + data, 4);
  w += "WAVEfmt ";
  put(16, 4), put(1, 2), put(channels, 2), put(rate, 4), put(rate * channels * 2, 4);
  put(channels * 2, 2), put(16, 2);
  w += "data";
  put(data, 4);
  for (uint32_t i = 0; i < frames * channels; ++i)
    put(static_cast<uint16_t>((i / channels) % 100 * 300), 2);
  writeFile(file, w);
}

// Runs `run` while files may grow to `bytes` only: a write past that fails
// with EFBIG, as a full disk fails with ENOSPC, whoever runs the test.
int withFileSizeLimit(rlim_t bytes, const std::function<int()>& run) {
  struct rlimit old {};
  if (::getrlimit(RLIMIT_FSIZE, &old) != 0)
    return -1;
  auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = bytes;
  const int result = ::setrlimit(RLIMIT_FSIZE, &small) == 0 ? run() : -1;
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  return result;
}

using Conversion = keln::test::EngineInFolder;

TEST_F(Conversion, ABatchBuiltVolumeReopensAndConvertsToAnImageOthersReadExactly) {
  const fs::path host = keln::test::freshFolder("host");
  fs::create_directories(host / "tree" / "Sub Folder");
  writeFile(host / "tree" / "readme.txt", "read me\n");
  writeFile(host / "tree" / "script.sh", "#!/bin/sh\necho hi\n");
  writeFile(host / "tree" / "Sub Folder" / "Überraschung.dat", std::string(70000, 'u'));
  const std::string longName = std::string(60, 'L') + ".txt";
  writeFile(host / "tree" / longName, "long");
  writeFile(host / "boot.img", std::string(2048, 'b'));
  const int built = batch(
      "NEWVOL Disc\n"
      "NEWTRK 2\n"
      "TRKPARM VOLUMEID MYDISC\n"
      "COPYTREE \"" +
      (host / "tree").string() +
      "\" Data\n"
      "CHMOD \\Data\\script.sh 755\n"
      "CHMOD \"\\Data\\Sub Folder\" 700 R\n"
      "BOOTIMAGE \"" +
      (host / "boot.img").string() +
      "\" 0\n"
      "CLOSEVOL\n"
      "OPENVOL Disc\n"
      "SELTRK 1\n"
      "PHYSTRK\n"
      "CLOSEVOL\n");
  ASSERT_NE(built, 0) << err.ErrorText;
  const fs::path image = dir_ / "Disc.images" / "track01.iso";
  ASSERT_TRUE(fs::exists(image));

  std::istringstream listed(output("/usr/bin/python3 " + quoted(KELN_FIXTURES "/isocheck.py") +
                                   " " + quoted(image) + " " + quoted(host / "tree") + " Data"));
  std::map<std::string, std::string> rr;
  std::vector<std::string> joliet;
  bool boot = false;
  for (std::string line; std::getline(listed, line);) {
    if (line.rfind("rr\t", 0) == 0) {
      std::size_t tab = line.find('\t', 3);
      rr[line.substr(3, tab - 3)] = line.substr(tab + 1);
    } else if (line.rfind("joliet\t", 0) == 0) {
      joliet.push_back(line.substr(7));
    } else if (line == "boot catalog") {
      boot = true;
    } else {
      ADD_FAILURE() << line;
    }
  }
  EXPECT_EQ(rr, (std::map<std::string, std::string>{
                    {"readme.txt", "8 644 same"},
                    {"script.sh", "18 755 same"},
                    {longName, "4 644 same"},
                    {"Sub Folder/Überraschung.dat", "70000 700 same"},
                }));
  std::string jolietNames;
  for (const std::string& name : joliet)
    jolietNames += name + "\n";
  EXPECT_NE(std::find(joliet.begin(), joliet.end(), "/Data/" + longName), joliet.end())
      << jolietNames;
  EXPECT_NE(std::find(joliet.begin(), joliet.end(), "/Data/Sub Folder/Überraschung.dat"),
            joliet.end());
  EXPECT_TRUE(boot);
  const std::string info = output("isoinfo -d -i " + quoted(image));
  EXPECT_NE(info.find("Volume id: MYDISC"), std::string::npos) << info;
  EXPECT_NE(info.find("El Torito"), std::string::npos) << info;
  const std::string extracted =
      output("isoinfo -R -x '/Data/Sub Folder/Überraschung.dat' -i " + quoted(image));
  EXPECT_EQ(extracted, std::string(70000, 'u'));
}

TEST_F(Conversion, AFileOfMoreThan4GiBBecomesAMultiExtentFile) {
  if (!std::getenv("KELN_SLOW_TESTS"))
    GTEST_SKIP() << "writes a 4 GiB image; set KELN_SLOW_TESTS=1 to run it";
  const fs::path host = keln::test::freshFolder("big");
  {
    writeFile(host / "big.bin", "");
    fs::resize_file(host / "big.bin", (uint64_t{4} << 30) + 4096);  // sparse
  }
  const int built = batch("NEWVOL Big 0 1\nNEWTRK 2\nCOPY \"" + (host / "big.bin").string() +
                          "\"\nPHYSTRK\nCLOSEVOL\n");
  ASSERT_NE(built, 0) << err.ErrorText;
  // pycdlib reads the file's extents one after the other and counts the
  // bytes (through its ISO 9660 name: its Rock Ridge lookup takes one extent).
  const std::string counted = output(
      "/usr/bin/python3 -c 'import pycdlib, sys\n"
      "class Count:\n    n = 0\n    def write(self, b):\n        Count.n += len(b)\n"
      "iso = pycdlib.PyCdlib()\niso.open(sys.argv[1])\n"
      "iso.get_file_from_iso_fp(Count(), iso_path=\"/BIG.BIN;1\")\nprint(Count.n)' " +
      quoted(dir_ / "Big.images" / "track01.iso"));
  EXPECT_EQ(counted, std::to_string((uint64_t{4} << 30) + 4096) + "\n");
  const std::string listed = output("isoinfo -l -i " + quoted(dir_ / "Big.images" / "track01.iso"));
  EXPECT_NE(listed.find("4294965248"), std::string::npos) << "the first extent: " << listed;
}

TEST_F(Conversion, AudioTracksBecomeCdAudioWholeSectorsAndTheCueSheetTiesThemUp) {
  const fs::path host = keln::test::freshFolder("audio");
  toneWav(host / "mono.wav", 22050, 1, 1.0);
  toneWav(host / "cd.wav", 44100, 2, 0.5);
  ASSERT_NE(batch("NEWVOL Songs\n"
                  "NEWTRK 200\nCOPY \"" +
                  (host / "mono.wav").string() +
                  "\"\n"
                  "TRKPARM ISRC USABC9912345\n"
                  "NEWTRK 200\nCOPY \"" +
                  (host / "cd.wav").string() +
                  "\"\n"
                  "TRKPARM PAUSE 75\n"
                  "CDTEXT 0 TITLE \"The Album\"\nCDTEXT 2 PERFORMER Band\n"
                  "PHYSVOL\n"),
            0)
      << err.ErrorText;
  for (const char* name : {"track01.wav", "track02.wav"}) {
    SCOPED_TRACE(name);
    const fs::path wav = dir_ / "Songs.images" / name;
    const std::string probe = output(
        "ffprobe -v error -show_entries stream=sample_rate,channels,sample_fmt,codec_name "
        "-of default=noprint_wrappers=1 " +
        quoted(wav));
    EXPECT_NE(probe.find("codec_name=pcm_s16le"), std::string::npos) << probe;
    EXPECT_NE(probe.find("sample_rate=44100"), std::string::npos) << probe;
    EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;
    const uint64_t data = fs::file_size(wav) - 44;
    EXPECT_EQ(data % 2352, 0u) << "whole CD sectors";
  }
  // One second of mono at half the rate is one second of CD audio.
  EXPECT_EQ((fs::file_size(dir_ / "Songs.images" / "track01.wav") - 44) / 2352, 75u);
  const std::string cue = readFile(dir_ / "Songs.images" / "Songs.cue");
  EXPECT_EQ(cue,
            "TITLE \"The Album\"\nCDTEXTFILE \"Songs.cdt\"\n"
            "FILE \"track01.wav\" WAVE\n  TRACK 01 AUDIO\n    ISRC USABC9912345\n"
            "    PREGAP 00:02:00\n    INDEX 01 00:00:00\n"
            "FILE \"track02.wav\" WAVE\n  TRACK 02 AUDIO\n    PERFORMER \"Band\"\n"
            "    PREGAP 00:01:00\n    INDEX 01 00:00:00\n");
  // The packs beside the sheet hold the texts whole.
  const std::string packs =
      output("cdrskin textfile_to_v07t=" + quoted(dir_ / "Songs.images" / "Songs.cdt"));
  EXPECT_NE(packs.find("Track 02 Artist     = Band"), std::string::npos) << packs;
}

TEST_F(Conversion, Mp3FilesDecodeToCdWaveInsideTheEngine) {
  const fs::path host = keln::test::freshFolder("mp3");
  const fs::path mp3 = host / "tone.mp3";
  output("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -ar 48000 -ac 1 " +
         quoted(mp3));
  ASSERT_TRUE(fs::exists(mp3)) << "ffmpeg made no MP3";
  ASSERT_NE(tk_mp3towave(1, &err, mp3.c_str(), (host / "tone.wav").c_str()), 0) << err.ErrorText;
  const std::string probe = output(
      "ffprobe -v error -show_entries stream=sample_rate,channels,duration "
      "-of default=noprint_wrappers=1 " +
      quoted(host / "tone.wav"));
  EXPECT_NE(probe.find("sample_rate=44100"), std::string::npos) << probe;
  EXPECT_NE(probe.find("channels=2"), std::string::npos) << probe;
  writeFile(host / "fake.mp3", "this is not audio");
  EXPECT_EQ(tk_mp3towave(1, &err, (host / "fake.mp3").c_str(), (host / "fake.wav").c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
  EXPECT_FALSE(fs::exists(host / "fake.wav")) << "nothing half-written is left";
}

// A source that is not what the track holds of it fails the conversion,
// naming it, before anything is written: gone, of another size than when
// it was added (once written with its new size), or with bytes past the size
// it claims (a kernel file of size 0 once became an empty file). Each writer:
// ISO 9660, UDF, and the bridge of both.
TEST_F(Conversion, ASourceThatIsNotWhatWasAddedFailsTheConversionNamingIt) {
  const fs::path host = keln::test::freshFolder("spoiled");
  const fs::path file = host / "spoiled.txt";
  struct Case {
    const char* name;
    fs::path source;
    std::function<void()> spoil;
    const char* why;
  } cases[] = {
      {"gone", file, [&] { fs::remove(file); }, "is gone"},
      {"grown", file, [&] { writeFile(file, "grown since it was added"); },
       "has changed size since it was added: 24 bytes instead of 1"},
      {"a kernel file", "/proc/self/status", [] {}, "holds more than the 0 bytes its size says"},
  };
  int volume = 0;
  for (const Case& c : cases) {
    for (int type : {2, 41, 25}) {
      SCOPED_TRACE(std::string(c.name) + ", track type " + std::to_string(type));
      writeFile(host / "here.txt", "x");
      writeFile(file, "y");
      ASSERT_NE(batch("NEWVOL Spoiled" + std::to_string(++volume) + "\nNEWTRK " +
                      std::to_string(type) + "\nCOPY \"" + (host / "here.txt").string() +
                      "\"\nCOPY \"" + c.source.string() + "\"\n"),
                0)
          << err.ErrorText;
      c.spoil();
      EXPECT_EQ(batch("PHYSTRK\n"), 0);
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_HOST_PATH);
      EXPECT_NE(std::string(err.ErrorText).find(c.source.string() + " " + c.why), std::string::npos)
          << err.ErrorText;
      ASSERT_NE(batch("CLOSEVOL\n"), 0) << err.ErrorText;
    }
  }
}

}  // namespace

// CD-ROM XA tracks converted to images: mode 2 form 1 sectors of 2352 bytes
// whose user data is an ISO 9660 volume with XA attributes, read by
// isoinfo and pycdlib.
namespace {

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

// A CD-I track is the XA track of a CD-I bridge disc: ISO 9660 with XA
// fields in form 1 sectors, which ISO 9660 readers open.
TEST_F(XaConversion, ACdiTrackIsWrittenAsTheXaTrackOfABridgeDisc) {
  const fs::path host = keln::test::freshFolder("cdi");
  fs::create_directories(host / "tree");
  writeFile(host / "tree" / "app.bin", std::string(3000, 'c'));
  ASSERT_NE(batch("NEWVOL Cdi\nNEWTRK 150\nCOPYTREE \"" + (host / "tree").string() +
                  "\" CDI\nPHYSVOL\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path iso = dir_ / "cdi-user-data.iso";
  userData(dir_ / "Cdi.images" / "track01.bin", 2352, iso);
  EXPECT_EQ(readFile(iso).substr(16 * 2048 + 1024, 8), "CD-XA001");
  EXPECT_TRUE(output("isoinfo -x \"/CDI/APP.BIN;1\" -i " + quoted(iso)) == std::string(3000, 'c'));
  EXPECT_NE(xaListing(iso, "/CDI").find("APP.BIN;1 0"), std::string::npos);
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

// Makes one-second streams of a test picture and a tone in `dir`, each file
// with the ffmpeg output options given beside its name.
void makeStreams(const fs::path& dir,
                 std::initializer_list<std::pair<const char*, const char*>> streams) {
  for (const auto& [name, options] : streams)
    output(
        "ffmpeg -v error -f lavfi -i testsrc=duration=1:size=352x288:rate=25 -f lavfi -i "
        "sine=duration=1 -shortest " +
        std::string(options) + " " + quoted(dir / name));
}

// Streams made by ffmpeg for each disc, and some that no disc takes: each
// is measured, and refused with a text that names the file and the fault.
TEST_F(VideoStreams, EachDiscTakesItsOwnMpegStreamsAndRefusesOthersSayingWhy) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"},
                     {"ntsc.mpg", "-target ntsc-svcd"},
                     {"big.mpg", "-target pal-vcd -s 640x480"},
                     {"clip.mp4", "-c:v mpeg4 -s 352x288 -r 25"}});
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

// A Video CD converted to images: its data track an XA volume, its MPEG
// track the stream in form 2 sectors; a track whose stream no Video CD or
// SVCD takes is refused with a text naming the file and the fault.
TEST_F(VideoStreams, AVideoCdBecomesMode2ImagesAndForeignStreamsAreRefused) {
  makeStreams(dir_, {{"ntsc.mpg", "-target ntsc-svcd"},
                     {"pal.mpg", "-target pal-vcd"},
                     {"big.mpg", "-target pal-vcd -s 640x480"},
                     {"clip.mp4", "-c:v mpeg4 -s 352x288 -r 25"}});
  writeFile(dir_ / "notes.txt", "not a stream");

  ASSERT_NE(batch("NEWVOL Svcd\nNEWTRK 115\nNEWTRK 116\nCOPY \"" + (dir_ / "ntsc.mpg").string() +
                  "\"\nPHYSVOL\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path images = dir_ / "Svcd.images";
  const std::string cue = readFile(images / "Svcd.cue");
  EXPECT_NE(cue.find("TRACK 01 MODE2/2352"), std::string::npos) << cue;
  EXPECT_NE(cue.find("TRACK 02 MODE2/2352"), std::string::npos) << cue;
  const fs::path iso = dir_ / "svcd-user-data.iso";
  userData(images / "track01.bin", 2352, iso);
  EXPECT_EQ(readFile(iso).substr(16 * 2048 + 1024, 8), "CD-XA001");
  const std::string mpeg = readFile(images / "track02.bin");
  const uint64_t streamSectors = (fs::file_size(dir_ / "ntsc.mpg") + 2323) / 2324;
  // The gap before the track, as on a disc, then the track.
  EXPECT_EQ(mpeg.size(), (150 + 30 + streamSectors + 45) * 2352);
  EXPECT_NE(cue.find("TRACK 02 MODE2/2352\n    INDEX 00 00:00:00\n    INDEX 01 00:02:00"),
            std::string::npos)
      << cue;
  // The first stream sector: mode 2, form 2 and real time, its data the
  // stream's first bytes.
  const std::size_t first = (150 + 30) * 2352;
  EXPECT_EQ(mpeg[first + 15], 2);
  EXPECT_EQ(mpeg[first + 18] & 0x60, 0x60);
  EXPECT_TRUE(mpeg.compare(first + 24, 2324, readFile(dir_ / "ntsc.mpg"), 0, 2324) == 0);

  // Each case a volume of a data track and MPEG tracks of the files given,
  // "|" starting the next track; its last MPEG track is refused.
  const struct {
    const char* files;
    const char* named;  // the file the text names
    const char* why;
  } refused[] = {
      {"clip.mp4", "clip.mp4", "not an MPEG program stream"},
      {"big.mpg", "big.mpg", "pictures are 640x480"},
      {"notes.txt", "notes.txt", ""},
      {"ntsc.mpg big.mpg", "", "holds 2 entries"},
      {"pal.mpg | ntsc.mpg", "ntsc.mpg",
       "track 2, the first MPEG track, makes the disc a Video CD"},
  };
  int n = 0;
  for (const auto& r : refused) {
    SCOPED_TRACE(r.files);
    const std::string name = "Bad" + std::to_string(n++);
    std::string tracks = "NEWTRK 116\n";
    int last = 2;
    std::istringstream names(r.files);
    for (std::string file; names >> file;) {
      if (file == "|")
        tracks += "NEWTRK 116\n", ++last;
      else
        tracks += "COPY \"" + (dir_ / file).string() + "\"\n";
    }
    ASSERT_NE(batch("NEWVOL " + name + "\nNEWTRK 115\n" + tracks + "CLOSEVOL\n"), 0)
        << err.ErrorText;
    EXPECT_EQ(batch("OPENVOL " + name + "\nPHYSVOL\n"), 0);
    EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find("track " + std::to_string(last) + ": "), std::string::npos) << text;
    EXPECT_NE(text.find(r.named), std::string::npos) << text;
    EXPECT_NE(text.find(r.why), std::string::npos) << text;
    batch("CLOSEVOL\n");
  }
}

// An MPEG track longer than the longest CD, as audio tracks may not be
// either: a stream grown (sparse) past it after it was added is refused by
// the conversion before any image is written, naming the track and the
// file, and such a stream is refused when it is added.
TEST_F(VideoStreams, AnMpegTrackLongerThanACdIsRefusedBeforeAnyImage) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"}});
  const fs::path stream = dir_ / "long.mpg";
  fs::copy_file(dir_ / "pal.mpg", stream);
  ASSERT_NE(
      batch("NEWVOL Long\nNEWTRK 115\nNEWTRK 116\nCOPY \"" + stream.string() + "\"\nCLOSEVOL\n"), 0)
      << err.ErrorText;
  // A sector's stream bytes for each sector of the longest CD.
  fs::resize_file(stream, uint64_t{450000} * 2324);
  // Were the track written, it would stop at the limit, not fill a gigabyte.
  EXPECT_EQ(withFileSizeLimit(64 << 20, [&] { return batch("OPENVOL Long\nPHYSVOL\n"); }), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
  const std::string text = err.ErrorText;
  EXPECT_NE(text.find("track 2: " + stream.string()), std::string::npos) << text;
  EXPECT_NE(text.find("more than a CD can hold"), std::string::npos) << text;
  EXPECT_FALSE(fs::exists(dir_ / "Long.images" / "track01.bin"));
  EXPECT_FALSE(fs::exists(dir_ / "Long.images" / "track02.bin"));
  batch("CLOSEVOL\n");

  EXPECT_EQ(batch("NEWVOL Added\nNEWTRK 115\nNEWTRK 116\nCOPY \"" + stream.string() + "\"\n"), 0);
  EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
  EXPECT_NE(std::string(err.ErrorText).find(stream.string()), std::string::npos) << err.ErrorText;
}

// The images a CUE sheet of binary files names, joined end to end in one
// file with a sheet of one file whose indexes move with them: the form Video
// CD readers take.
fs::path joinedImage(const fs::path& cue) {
  std::istringstream sheet(readFile(cue));
  std::string raw;
  std::string joined = "FILE \"joined.bin\" BINARY\n";
  std::size_t offset = 0;
  for (std::string line; std::getline(sheet, line);) {
    if (line.rfind("FILE \"", 0) == 0) {
      offset = raw.size() / 2352;
      raw += readFile(cue.parent_path() / line.substr(6, line.find('"', 6) - 6));
      continue;
    }
    unsigned m = 0, s = 0, f = 0, index = 0;
    if (std::sscanf(line.c_str(), " INDEX %u %u:%u:%u", &index, &m, &s, &f) == 4) {
      const std::size_t at = offset + (m * 60 + s) * 75 + f;
      char text[64];
      std::snprintf(text, sizeof text, "    INDEX %02u %02zu:%02zu:%02zu\n", index, at / 4500,
                    at / 75 % 60, at % 75);
      joined += text;
    } else if (line.find("TRACK") != std::string::npos) {
      joined += line + "\n";
    }
  }
  writeFile(cue.parent_path() / "joined.bin", raw);
  writeFile(cue.parent_path() / "joined.cue", joined);
  return cue.parent_path() / "joined.cue";
}

// The raw sectors of a Video CD's or SVCD's images, laid end to end as their
// CUE sheet lays them (each MPEG track behind its gap, as on a disc): each
// sector's header carries its address there, an independent Video CD reader
// takes the sheet without a warning, and the stream read out of the last
// track's image is what ffprobe reads.
TEST_F(VideoStreams, AVideoCdsImagesCarryTheirAddressesEndToEnd) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"}, {"ntsc.mpg", "-target ntsc-svcd"}});
  const struct {
    const char* stream;
    const char* detected;
    const char* codec;
  } discs[] = {{"pal.mpg", "VCD 2.0 detected", "mpeg1video"},
               {"ntsc.mpg", "SVCD detected", "mpeg2video"}};
  for (const auto& d : discs) {
    SCOPED_TRACE(d.stream);
    const std::string name = std::string("EndToEnd") + d.detected[0];
    const std::string mpeg = "NEWTRK 116\nCOPY \"" + (dir_ / d.stream).string() + "\"\n";
    ASSERT_NE(batch("NEWVOL " + name + "\nNEWTRK 115\n" + mpeg + mpeg + "PHYSVOL\nCLOSEVOL\n"), 0)
        << err.ErrorText;
    const fs::path images = dir_ / (name + ".images");
    uint32_t lba = 0;
    std::string lastTrack;
    for (const char* track : {"track01.bin", "track02.bin", "track03.bin"}) {
      lastTrack = readFile(images / track);
      ASSERT_FALSE(lastTrack.empty()) << track;
      for (std::size_t at = 0; at + 2352 <= lastTrack.size(); at += 2352, ++lba) {
        const uint32_t frames = lba + 150;
        auto bcd = [](uint32_t n) { return static_cast<char>((n / 10) << 4 | n % 10); };
        const std::string header{bcd(frames / 4500), bcd(frames / 75 % 60), bcd(frames % 75), 2};
        ASSERT_EQ(lastTrack.substr(at + 12, 4), header) << track << " sector " << at / 2352;
      }
    }
    const std::string info =
        output("vcd-info --cue-file " + quoted(joinedImage(images / (name + ".cue"))) +
               " -f -I -E -L -p -F");
    EXPECT_NE(info.find(d.detected), std::string::npos) << info;
    EXPECT_NE(info.find("entries: 2"), std::string::npos) << info;
    EXPECT_EQ(info.find("WARN"), std::string::npos) << info;
    EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;

    // A track converted alone lies where the volume's images would put it,
    // the tracks before it measured and gone again.
    const std::string lone = name + "Lone";
    ASSERT_NE(batch("NEWVOL " + lone + "\nNEWTRK 115\n" + mpeg + mpeg + "PHYSTRK\nCLOSEVOL\n"), 0)
        << err.ErrorText;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir_ / (lone + ".images")))
      if (e.path().filename() != keln::kMadeMark)  // the folder is the engine's own
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"track03.bin"});
    EXPECT_TRUE(readFile(dir_ / (lone + ".images") / "track03.bin") == lastTrack);

    std::string stream;
    for (std::size_t at = 0; at + 2352 <= lastTrack.size(); at += 2352)
      if (lastTrack[at + 18] & 0x40)
        stream.append(lastTrack, at + 24, 2324);
    writeFile(dir_ / "extracted.mpg", stream);
    EXPECT_NE(output("ffprobe -v error -show_entries stream=codec_name -of csv=p=0 " +
                     quoted(dir_ / "extracted.mpg"))
                  .find(d.codec),
              std::string::npos);
  }
}

// Still pictures in the data track's SEGMENT folder become the disc's
// segment play items: each in whole segments of form 2 sectors from the
// segment area's first sector, a whole second, and named ITEMnnnn.MPG in
// their names' order; an independent Video CD reader lists them with
// their kinds without a warning, and a file there that is no still the disc
// takes is refused naming it.
TEST_F(VideoStreams, StillsInTheSegmentFolderBecomeSegmentPlayItems) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"}});
  output("ffmpeg -v error -f lavfi -i testsrc=size=640x480 -frames:v 1 " +
         quoted(dir_ / "picture.jpg"));
  const fs::path stills = dir_ / "stills";
  fs::create_directories(stills);
  ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, "picture.jpg", "stills/b-high.mpg", 0, 0, 1), 1)
      << err.ErrorText;
  ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, "picture.jpg", "stills/a-plain.mpg", 0, 0, 0), 1)
      << err.ErrorText;
  ASSERT_NE(batch("NEWVOL Stills\nNEWTRK 115\nCOPYTREE \"" + stills.string() +
                  "\" SEGMENT\nNEWTRK 116\nCOPY \"" + (dir_ / "pal.mpg").string() +
                  "\"\nPHYSVOL\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const fs::path images = dir_ / "Stills.images";
  const std::string info = output(
      "vcd-info --cue-file " + quoted(joinedImage(images / "Stills.cue")) + " -f -I -E -L -p -F");
  EXPECT_NE(info.find("VCD 2.0 detected"), std::string::npos) << info;
  EXPECT_EQ(info.find("WARN"), std::string::npos) << info;
  EXPECT_EQ(info.find("ERROR"), std::string::npos) << info;
  EXPECT_NE(info.find("first segment addr: 00:05:00"), std::string::npos) << info;
  EXPECT_NE(info.find("number of segments: 2"), std::string::npos) << info;
  // The items in their names' order, each of its kind, shown in turn.
  const std::size_t plainItem = info.find("LSN    225 (MSF 00:05:00), 150 sectors");
  ASSERT_NE(plainItem, std::string::npos) << info;
  EXPECT_EQ(info.find("video: PAL still, continuation no", plainItem),
            info.find("video: PAL still", plainItem))
      << info;
  EXPECT_NE(info.find("LSN    375 (MSF 00:07:00), 150 sectors\n   audio: no audio, video: PAL "
                      "still (lo+hires)"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("wait: 5s | autowait: 0s\n  play-item[0]: SEGMENT[0] (0x03e8)\n  "
                      "play-item[1]: SEGMENT[1]"),
            std::string::npos)
      << info;

  // The ISO 9660 records: each item over its segments, in form 2.
  const fs::path iso = dir_ / "stills-user-data.iso";
  userData(images / "track01.bin", 2352, iso);
  const std::string listing = output("isoinfo -l -i " + quoted(iso));
  EXPECT_NE(listing.find("[    225 00]  ITEM0001.MPG;1"), std::string::npos) << listing;
  EXPECT_NE(listing.find("[    375 00]  ITEM0002.MPG;1"), std::string::npos) << listing;
  EXPECT_EQ(listing.find("a-plain"), std::string::npos) << listing;

  // The first item's sectors: its stream in real-time video sectors, then
  // empty form 2 sectors to the segment's end.
  const std::string track = readFile(images / "track01.bin");
  const std::string plain = readFile(stills / "a-plain.mpg");
  const std::size_t pieces = (plain.size() + 2323) / 2324;
  std::string stream;
  std::size_t video = 0;
  for (std::size_t n = 225; n < 375; ++n) {
    const char submode = track[n * 2352 + 18];
    if (n < 225 + pieces)
      ASSERT_EQ(submode & 0x60, 0x60) << "sector " << n;
    else
      ASSERT_EQ(submode, 0x20) << "sector " << n;
    video += (submode & 0x02) ? 1 : 0;
    stream.append(track, n * 2352 + 24, 2324);
  }
  EXPECT_GT(video, 0u);
  EXPECT_TRUE(stream.compare(0, plain.size(), plain) == 0);

  // A file there that no still of the disc is, refused naming it.
  ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, "picture.jpg", "svcd.mpg", 1, 0, 0), 1)
      << err.ErrorText;
  int n = 0;
  for (const char* foreign : {"pal.mpg", "svcd.mpg", "picture.jpg"}) {
    SCOPED_TRACE(foreign);
    EXPECT_EQ(batch("NEWVOL Foreign" + std::to_string(++n) +
                    "\nNEWTRK 115\nMKDIR SEGMENT\nCD SEGMENT\nCOPY \"" + (dir_ / foreign).string() +
                    "\"\nNEWTRK 116\nCOPY \"" + (dir_ / "pal.mpg").string() + "\"\nPHYSVOL\n"),
              0);
    EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
    EXPECT_NE(std::string(err.ErrorText).find(std::string("SEGMENT/") + foreign), std::string::npos)
        << err.ErrorText;
    batch("CLOSEVOL\n");
  }
}

// The stills a picture conversion makes lay one whole MPEG pack in each form
// 2 sector of their segments, as the discs' standards do (the converter
// once wrote packs of 2048 bytes, so most sectors started inside a pack):
// every sector of an item's stream starts with a pack header, and an
// independent ripper reads the items without a complaint.
TEST_F(VideoStreams, EachSectorOfAStillItemStartsAWholePack) {
  output("ffmpeg -v error -f lavfi -i testsrc=size=640x480 -frames:v 1 " +
         quoted(dir_ / "picture.jpg"));
  const struct {
    const char* name;
    const char* target;  // of the disc's MPEG track
    int disc;            // of the stills
  } discs[] = {{"Vcd", "-target pal-vcd", 0}, {"Svcd", "-target pal-svcd", 1}};
  for (const auto& d : discs) {
    SCOPED_TRACE(d.name);
    const fs::path stills = dir_ / (std::string(d.name) + "-stills");
    fs::create_directories(stills);
    const std::string stream = std::string(d.name) + ".mpg";
    makeStreams(dir_, {{stream.c_str(), d.target}});
    for (int high : {0, 1}) {
      const std::string still = stills.string() + "/still" + std::to_string(high) + ".mpg";
      ASSERT_EQ(tk_ConvertJpegToVCDPic(1, &err, "picture.jpg", still.c_str(), d.disc, 0, high), 1)
          << err.ErrorText;
      const std::string bytes = readFile(still);
      ASSERT_EQ(bytes.size() % 2324, 0u) << still;
      for (std::size_t at = 0; at < bytes.size(); at += 2324)
        ASSERT_EQ(bytes.substr(at, 4), std::string("\0\0\1\xBA", 4)) << still << " at " << at;
    }
    ASSERT_NE(batch(std::string("NEWVOL ") + d.name + "\nNEWTRK 115\nCOPYTREE \"" +
                    stills.string() + "\" SEGMENT\nNEWTRK 116\nCOPY \"" + (dir_ / stream).string() +
                    "\"\nPHYSVOL\nCLOSEVOL\n"),
              0)
        << err.ErrorText;
    const fs::path images = dir_ / (std::string(d.name) + ".images");
    const fs::path joined = joinedImage(images / (std::string(d.name) + ".cue"));
    const std::string track = readFile(images / "track01.bin");
    std::size_t starts = 0;
    for (std::size_t n = 225; n < 525 && (n + 1) * 2352 <= track.size(); ++n) {
      if ((track[n * 2352 + 18] & 0x40) == 0)
        continue;  // an empty sector after the stream
      EXPECT_EQ(track.substr(n * 2352 + 24, 4), std::string("\0\0\1\xBA", 4)) << "sector " << n;
      ++starts;
    }
    EXPECT_GT(starts, 2u);
    const fs::path rip = dir_ / (std::string(d.name) + "-rip");
    fs::create_directories(rip);
    const std::string ripped =
        output("cd " + quoted(rip) + " && vcdxrip --cue-file=" + quoted(joined));
    EXPECT_EQ(ripped.find("pack header code expected"), std::string::npos) << ripped;
    EXPECT_EQ(ripped.find("WARN"), std::string::npos) << ripped;
    EXPECT_TRUE(fs::exists(rip / "item0001.mpg")) << ripped;
  }
}

// A Video CD's data track refuses what would break the disc's structure: a
// file of its own where a folder or file of the structure goes, and a track
// after it that is no MPEG track. Nothing is written for the volume.
TEST_F(VideoStreams, AVideoCdsStructureRefusesFilesInItsPlaceAndTracksOfOtherKinds) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"}});
  const fs::path host = dir_ / "host";
  fs::create_directories(host / "VCD");
  writeFile(host / "vcd", "a file where the folder goes");
  writeFile(host / "VCD" / "LOT.VCD", "a file where the play-list offsets go");
  output("ffmpeg -v error -f lavfi -i sine=duration=1 " + quoted(host / "tone.wav"));
  const std::string mpeg = "NEWTRK 116\nCOPY \"" + (dir_ / "pal.mpg").string() + "\"\n";
  const struct {
    const char* name;
    std::string tracks;
    const char* why;
  } cases[] = {
      {"a file named as a folder", "COPY \"" + (host / "vcd").string() + "\"\n" + mpeg,
       "takes the name of a folder"},
      {"a file named as a structure file",
       "COPYTREE \"" + (host / "VCD").string() + "\" VCD\n" + mpeg, "VCD/LOT.VCD"},
      {"an audio track", mpeg + "NEWTRK 200\nCOPY \"" + (host / "tone.wav").string() + "\"\n",
       "data track and MPEG tracks only"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Refused" + std::to_string(++n);
    EXPECT_EQ(batch("NEWVOL " + name + "\nNEWTRK 115\n" + c.tracks + "PHYSVOL\n"), 0);
    EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_FS_UNSUPPORTED);
    EXPECT_NE(std::string(err.ErrorText).find(c.why), std::string::npos) << err.ErrorText;
    EXPECT_FALSE(fs::exists(dir_ / (name + ".images") / "track01.bin"));
    batch("CLOSEVOL\n");
  }
}

// The first picture of an MPEG stream becomes a BMP file that ffprobe reads,
// its colours those of the picture; a file without video is refused naming
// it.
TEST_F(VideoStreams, AnMpegStillBecomesABmpPictureOfItsColours) {
  output(
      "ffmpeg -v error -f lavfi -i color=c=red:size=352x288:rate=25:duration=1 -target pal-vcd " +
      quoted(dir_ / "red.mpg"));
  output("ffmpeg -v error -f lavfi -i sine=duration=1 " + quoted(dir_ / "tone.wav"));
  ASSERT_EQ(tk_ConvertMpegtoBmp(1, &err, "red.mpg", "red.bmp"), 1) << err.ErrorText;
  const std::string probed =
      output("ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 " +
             quoted(dir_ / "red.bmp"));
  EXPECT_EQ(probed, "bmp,352,288\n");
  // The middle pixel, blue, green, red (rows of 352 * 3 bytes, bottom up).
  const std::string bmp = readFile(dir_ / "red.bmp");
  ASSERT_EQ(bmp.size(), 54u + 352 * 3 * 288);
  const std::size_t middle = 54 + 144 * 352 * 3 + 176 * 3;
  EXPECT_LT(static_cast<uint8_t>(bmp[middle]), 40);
  EXPECT_LT(static_cast<uint8_t>(bmp[middle + 1]), 40);
  EXPECT_GT(static_cast<uint8_t>(bmp[middle + 2]), 215);

  for (const char* file : {"tone.wav", "missing.mpg"}) {
    SCOPED_TRACE(file);
    EXPECT_EQ(tk_ConvertMpegtoBmp(1, &err, file, "out.bmp"), 0);
    EXPECT_EQ(keln::test::field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
    EXPECT_NE(std::string(err.ErrorText).find(file), std::string::npos) << err.ErrorText;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.bmp"));
}

// The colours (blue, green, red) of the BMP pixel at x, y (from the top).
std::array<uint8_t, 3> pixelAt(const std::string& bmp, uint32_t x, uint32_t y) {
  const auto u32 = [&](std::size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bmp[at]) |
                                 static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                 static_cast<uint8_t>(bmp[at + 2]) << 16);
  };
  const uint32_t width = u32(18), height = u32(22);
  const std::size_t at = 54 + (height - 1 - y) * ((width * 3 + 3) / 4 * 4) + x * 3;
  return {static_cast<uint8_t>(bmp[at]), static_cast<uint8_t>(bmp[at + 1]),
          static_cast<uint8_t>(bmp[at + 2])};
}

// A BMP or JPEG picture becomes an MPEG still of the disc's picture size
// that ffprobe reads: a track's stream that the disc takes, played for the
// seconds asked, or one picture of a segment item; the picture keeps its
// proportions between black bars unless asked to fill the picture.
TEST_F(VideoStreams, APictureBecomesAnMpegStillOfTheDiscsSize) {
  // Twice as wide as 4:3: kept, it fills half the height.
  output("ffmpeg -v error -f lavfi -i color=c=red:size=640x240 -frames:v 1 " +
         quoted(dir_ / "red.bmp"));
  output("ffmpeg -v error -f lavfi -i color=c=red:size=640x240 -frames:v 1 " +
         quoted(dir_ / "red.jpg"));
  struct Case {
    const char* name;
    std::function<int(const char* out)> convert;
    int32_t disc;  // and the standard below, for tk_getmmfileinfo; -1: a segment still
    int32_t standard;
    const char* probed;  // codec, width, height
    double seconds;
    bool bars;
  };
  const Case cases[] = {
      {"bmp to a Video CD track, PAL, kept",
       [this](const char* out) { return tk_ConvertBmptoMpeg(1, &err, "red.bmp", out, 0, 0, 2, 1); },
       0, 0, "mpeg1video,352,288", 2, true},
      {"jpeg to an SVCD track, NTSC, stretched",
       [this](const char* out) {
         return tk_ConvertJpegtoMpeg(1, &err, "red.jpg", out, 1, 1, 1, 0);
       },
       1, 1, "mpeg2video,480,480", 1, false},
      {"jpeg to a high-resolution Video CD still, NTSC",
       [this](const char* out) { return tk_ConvertJpegToVCDPic(1, &err, "red.jpg", out, 0, 1, 1); },
       -1, 1, "mpeg1video,704,480", 0, true},
      {"bmp to an SVCD still, PAL",
       [this](const char* out) { return tk_ConvertBmpToVCDPic(1, &err, "red.bmp", out, 1, 0, 0); },
       -1, 0, "mpeg2video,480,576", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = dir_ / "still.mpg";
    fs::remove(out);
    fs::remove(dir_ / "back.bmp");
    ASSERT_EQ(c.convert("still.mpg"), 1) << err.ErrorText;
    // ffprobe's first line is the stream's; MPEG-2 adds its side data after it.
    const auto firstLine = [](std::string text) {
      text.resize(std::min(text.size(), text.find('\n')));
      if (!text.empty() && text.back() == ',')
        text.pop_back();
      return text;
    };
    EXPECT_EQ(firstLine(output("ffprobe -v error -show_entries stream=codec_name,width,height -of "
                               "csv=p=0 " +
                               quoted(out))),
              c.probed);
    EXPECT_EQ(
        output("ffprobe -v error -show_entries format=format_name -of csv=p=0 " + quoted(out)),
        "mpeg\n");
    if (c.disc >= 0) {
      TKMMFileInfo info{};
      ASSERT_EQ(tk_getmmfileinfo(1, &err, "still.mpg", c.disc, c.standard, &info), 1)
          << err.ErrorText;
      EXPECT_NEAR(info.DurationMs, c.seconds * 1000, 200);
    } else {
      EXPECT_EQ(firstLine(output("ffprobe -v error -count_frames -show_entries "
                                 "stream=nb_read_frames -of csv=p=0 " +
                                 quoted(out))),
                "1");
    }
    // The picture back: red in the middle; black above and below when kept.
    ASSERT_EQ(tk_ConvertMpegtoBmp(1, &err, "still.mpg", "back.bmp"), 1) << err.ErrorText;
    const std::string bmp = readFile(dir_ / "back.bmp");
    const uint32_t width = static_cast<uint8_t>(bmp[18]) | static_cast<uint8_t>(bmp[19]) << 8;
    const uint32_t height = static_cast<uint8_t>(bmp[22]) | static_cast<uint8_t>(bmp[23]) << 8;
    const auto middle = pixelAt(bmp, width / 2, height / 2);
    EXPECT_GT(middle[2], 200);
    EXPECT_LT(middle[1], 50);
    const auto top = pixelAt(bmp, width / 2, height / 16);
    if (c.bars)
      EXPECT_LT(top[2], 40) << "a black bar above the picture";
    else
      EXPECT_GT(top[2], 200) << "the picture stretched to the top";
  }
  // A file of a target's name stays: no conversion call carries the user's
  // word to replace it.
  const std::string still = readFile(dir_ / "still.mpg");
  const std::string back = readFile(dir_ / "back.bmp");
  EXPECT_EQ(tk_ConvertJpegToVCDPic(1, &err, "red.jpg", "still.mpg", 0, 1, 1), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS) << err.ErrorText;
  EXPECT_EQ(tk_ConvertMpegtoBmp(1, &err, "still.mpg", "back.bmp"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS) << err.ErrorText;
  EXPECT_EQ(readFile(dir_ / "still.mpg"), still);
  EXPECT_EQ(readFile(dir_ / "back.bmp"), back);
}

// A picture conversion asked for a disc or standard there is none of, or
// given a file that is not a picture of the kind it names, fails with the
// code that says so and writes nothing.
TEST_F(VideoStreams, APictureConversionRefusesWhatItCannotMake) {
  output("ffmpeg -v error -f lavfi -i color=c=blue:size=64x48 -frames:v 1 " +
         quoted(dir_ / "blue.bmp"));
  writeFile(dir_ / "notes.txt", "not a picture");
  struct Case {
    const char* name;
    std::function<int(TKError_t*)> convert;
    uint32_t code;
    const char* named;
  };
  const Case cases[] = {
      {"disc type 2",
       [](TKError_t* e) { return tk_ConvertBmptoMpeg(1, e, "blue.bmp", "out.mpg", 2, 0, 0, 1); },
       TK_ERR_INVALID_ARGUMENT, "disc type 2"},
      {"standard 5",
       [](TKError_t* e) { return tk_ConvertBmpToVCDPic(1, e, "blue.bmp", "out.mpg", 0, 5, 0); },
       TK_ERR_INVALID_ARGUMENT, "standard 5"},
      {"a BMP given as JPEG",
       [](TKError_t* e) { return tk_ConvertJpegtoMpeg(1, e, "blue.bmp", "out.mpg", 0, 0, 0, 1); },
       TK_ERR_VIDEO_STREAM, "blue.bmp"},
      {"a text file",
       [](TKError_t* e) { return tk_ConvertJpegToVCDPic(1, e, "notes.txt", "out.mpg", 0, 0, 0); },
       TK_ERR_VIDEO_STREAM, "notes.txt"},
      {"a missing file",
       [](TKError_t* e) { return tk_ConvertBmpToVCDPic(1, e, "gone.bmp", "out.mpg", 0, 0, 0); },
       TK_ERR_VIDEO_STREAM, "gone.bmp"},
      {"a target in a missing folder",
       [](TKError_t* e) {
         return tk_ConvertBmpToVCDPic(1, e, "blue.bmp", "none/out.mpg", 0, 0, 0);
       },
       TK_ERR_FILE_IO, "out.mpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    err = TKError_t{};
    EXPECT_EQ(c.convert(&err), 0);
    EXPECT_EQ(keln::test::field(err.ErrorCode), c.code);
    EXPECT_NE(std::string(err.ErrorText).find(c.named), std::string::npos) << err.ErrorText;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.mpg"));
}

}  // namespace

namespace {

using HostileAudio = keln::test::EngineInFolder;

// Two MP3 files joined end to end, stereo then mono at another rate: the
// decoder's converter set up for the first part would read a channel the
// second part does not have. Both entry points decode it whole.
TEST_F(HostileAudio, AStreamThatTurnsFromStereoToMonoDecodesWhole) {
  const fs::path host = keln::test::freshFolder("joined");
  const fs::path stereo = host / "stereo.mp3", mono = host / "mono.mp3";
  output("ffmpeg -v error -f lavfi -i sine=frequency=440:duration=1 -ac 2 -ar 44100 " +
         quoted(stereo));
  output("ffmpeg -v error -f lavfi -i sine=frequency=660:duration=1 -ac 1 -ar 22050 " +
         quoted(mono));
  ASSERT_TRUE(fs::exists(stereo) && fs::exists(mono)) << "ffmpeg made no MP3";
  writeFile(host / "joined.mp3", readFile(stereo) + readFile(mono));

  ASSERT_NE(tk_mp3towave(1, &err, (host / "joined.mp3").c_str(), (host / "joined.wav").c_str()), 0)
      << err.ErrorText;
  // About two seconds of CD audio: the mono part was not dropped.
  const uint64_t seconds = (fs::file_size(host / "joined.wav") - 44) / (44100 * 4);
  EXPECT_GE(seconds, 1u);
  EXPECT_GE(fs::file_size(host / "joined.wav") - 44, uint64_t{44100 * 4 * 19 / 10});

  ASSERT_NE(batch("NEWVOL Joined\nNEWTRK 200\nCOPY \"" + (host / "joined.mp3").string() +
                  "\"\nPHYSVOL\n"),
            0)
      << err.ErrorText;
  EXPECT_GE(fs::file_size(dir_ / "Joined.images" / "track01.wav") - 44,
            uint64_t{44100 * 4 * 19 / 10});
}

// Sources no CD audio comes from are refused at once with their name,
// before anything is decoded: a FIFO (whose open would block for ever) and
// sample rates that would turn a tiny file into minutes of work and
// gigabytes of output.
TEST_F(HostileAudio, SourcesNoCdAudioComesFromAreRefusedBeforeDecoding) {
  const fs::path host = keln::test::freshFolder("hostile");
  ASSERT_EQ(::mkfifo((host / "pipe.wav").c_str(), 0600), 0);
  toneWav(host / "slow.wav", 1, 2, 2000);
  toneWav(host / "fast.wav", 2000000000, 1, 0.000001);
  int n = 0;
  for (const char* name : {"pipe.wav", "slow.wav", "fast.wav"}) {
    SCOPED_TRACE(name);
    const std::string index = std::to_string(++n);
    const fs::path out = host / (std::string(name) + ".out.wav");
    EXPECT_EQ(tk_mp3towave(1, &err, (host / name).c_str(), out.c_str()), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
    EXPECT_NE(std::string(err.ErrorText).find(name), std::string::npos) << err.ErrorText;
    EXPECT_FALSE(fs::exists(out));
    // The same in a volume: refused when added, and when the file was
    // swapped for such a source after it was added.
    EXPECT_EQ(
        batch("NEWVOL Bad" + index + "\nNEWTRK 200\nCOPY \"" + (host / name).string() + "\"\n"), 0);
    EXPECT_NE(std::string(err.ErrorText).find(name), std::string::npos) << err.ErrorText;
    const fs::path swapped = host / ("swapped" + index + ".wav");
    toneWav(swapped, 44100, 2, 0.1);
    ASSERT_NE(batch("NEWVOL Swap" + index + "\nNEWTRK 200\nCOPY \"" + swapped.string() +
                    "\"\nCLOSEVOL\n"),
              0)
        << err.ErrorText;
    fs::remove(swapped);
    if (fs::is_fifo(host / name))
      ASSERT_EQ(::mkfifo(swapped.c_str(), 0600), 0);
    else
      fs::copy_file(host / name, swapped);
    EXPECT_EQ(batch("OPENVOL Swap" + index + "\nPHYSVOL\n"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
    EXPECT_NE(std::string(err.ErrorText).find(swapped.filename().string()), std::string::npos)
        << err.ErrorText;
  }
}

// A few hundred bytes of the WAV family whose INFO list claims 2 GiB made
// the decoder allocate it, in every form it opens (a batch COPY took
// minutes before refusing the file); the Video CD readers asked malloc for
// the same when such a file was named .mpg, and waited for ever on a FIFO
// so named. Every reader refuses them at once, naming the file.
TEST_F(HostileAudio, FilesClaimingMoreThanTheyHoldAreRefusedByEveryReader) {
  const fs::path host = keln::test::freshFolder("claims");
  for (const char* form : {"RIFF", "RIFX", "RF64", "BW64"}) {
    SCOPED_TRACE(form);
    const fs::path file = host / (std::string(form) + ".wav");
    writeFile(file, keln::test::cdWaveOfForm({form, 0x7d000020}, 441));
    EXPECT_EQ(tk_mp3towave(1, &err, file.c_str(), (host / "out.wav").c_str()), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
    EXPECT_NE(std::string(err.ErrorText).find(file.filename().string() + ": is damaged"),
              std::string::npos)
        << err.ErrorText;
    EXPECT_EQ(batch("NEWVOL Claims" + std::string(form) + "\nNEWTRK 200\nCOPY \"" + file.string() +
                    "\"\n"),
              0);
    EXPECT_NE(std::string(err.ErrorText).find(file.filename().string()), std::string::npos)
        << err.ErrorText;
  }
  EXPECT_FALSE(fs::exists(host / "out.wav"));

  writeFile(dir_ / "claims.mpg", keln::test::cdWaveOfForm({"RIFF", 0x7d000020}, 441));
  ASSERT_EQ(::mkfifo((dir_ / "pipe.mpg").c_str(), 0600), 0);
  for (const char* name : {"claims.mpg", "pipe.mpg"}) {
    SCOPED_TRACE(name);
    TKMMFileInfo info{};
    EXPECT_EQ(tk_getmmfileinfo(1, &err, name, 0, 0, &info), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
    EXPECT_NE(std::string(err.ErrorText).find(name), std::string::npos) << err.ErrorText;
    EXPECT_EQ(tk_ConvertMpegtoBmp(1, &err, name, "out.bmp"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_VIDEO_STREAM);
    EXPECT_NE(std::string(err.ErrorText).find(name), std::string::npos) << err.ErrorText;
  }
  EXPECT_FALSE(fs::exists(dir_ / "out.bmp"));
}

// A write that fails (here: past the file size limit, as on a full disk)
// is reported once, with its own reason and the file it failed on named
// once, not as a stop: MP3TOWAVE, an audio track and a data track.
TEST_F(HostileAudio, AWriteFailureIsReportedAsItselfNotAsAStop) {
  const fs::path host = keln::test::freshFolder("full");
  toneWav(host / "long.wav", 44100, 2, 2.0);
  writeFile(host / "big.bin", std::string(300000, 'b'));
  struct Case {
    const char* what;
    std::function<int()> convert;
    fs::path target;
    uint32_t code;
  } cases[] = {
      {"MP3TOWAVE",
       [&] {
         return tk_mp3towave(1, &err, (host / "long.wav").c_str(), (host / "out.wav").c_str());
       },
       host / "out.wav", TK_ERR_FILE_IO},
      {"an audio track",
       [&] {
         return batch("NEWVOL Songs\nNEWTRK 200\nCOPY \"" + (host / "long.wav").string() +
                      "\"\nPHYSVOL\n");
       },
       dir_ / "Songs.images" / "track01.wav", TK_ERR_FILE_IO},
      {"a data track",
       [&] {
         return batch("NEWVOL Data\nNEWTRK 2\nCOPY \"" + (host / "big.bin").string() +
                      "\"\nPHYSVOL\n");
       },
       dir_ / "Data.images" / "track01.iso", TK_ERR_CONVERSION},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int ok = withFileSizeLimit(64 * 1024, c.convert);
    EXPECT_EQ(ok, 0);
    const std::string text = err.ErrorText;
    EXPECT_EQ(text.find("stopped"), std::string::npos) << text;
    EXPECT_NE(text.find(std::strerror(EFBIG)), std::string::npos) << text;
    const std::size_t named = text.find(c.target.string());
    EXPECT_NE(named, std::string::npos) << text;
    EXPECT_EQ(text.find(c.target.string(), named + 1), std::string::npos)
        << "named twice: " << text;
    EXPECT_EQ(field(err.ErrorCode), c.code) << text;
    EXPECT_FALSE(fs::exists(c.target));
  }
}

}  // namespace

namespace {

using HostileVolume = keln::test::EngineInFolder;

// A volume file from elsewhere that names a path for its CUE sheet or an
// image outside its folder is refused whole; one whose image is a file of
// the folder that the engine did not write for it (another volume) keeps
// that file when its track is deleted.
TEST_F(HostileVolume, AVolumeFromElsewhereWritesAndDeletesNothingOutsideItsOwn) {
  const fs::path host = keln::test::freshFolder("hostilevol");
  writeFile(host / "data.txt", "data");
  writeFile(host / "victim.txt", "mine");
  ASSERT_NE(batch("NEWVOL Host\nNEWTRK 2\nCOPY \"" + (host / "data.txt").string() +
                  "\"\nCLOSEVOL\nNEWVOL Other\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  const std::string good = readFile(dir_ / "Host.VOL");
  const std::string other = readFile(dir_ / "Other.VOL");
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  struct Case {
    const char* name;
    std::string text;
  } refused[] = {
      {"a name that climbs out", replaced("name=Host", "name=../../escape")},
      {"an image outside the folder",
       replaced("track=1\n", "track=1\nimage=" + (host / "victim.txt").string() + "\n")},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    writeFile(dir_ / "Host.VOL", c.text);
    EXPECT_EQ(batch("OPENVOL Host\nPHYSVOL\nDELTRK 1\nCLOSEVOL\n"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_VOLUME_FILE) << err.ErrorText;
    EXPECT_EQ(readFile(dir_ / "Host.VOL"), c.text) << "the refused file is left as it was";
  }
  EXPECT_EQ(readFile(host / "victim.txt"), "mine");
  EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.cue"));

  writeFile(dir_ / "Host.VOL", replaced("track=1\n", "track=1\nimage=Other.VOL\n"));
  ASSERT_NE(batch("OPENVOL Host\nDELTRK 1\nCLOSEVOL\n"), 0) << err.ErrorText;
  EXPECT_EQ(readFile(dir_ / "Other.VOL"), other) << "another volume's file is not the track's";
}

// CD-Text with line breaks and quotes would break the CUE sheet it is
// written into: the sheet holds it as one line that reads back.
TEST_F(HostileVolume, CdTextWithLineBreaksKeepsTheCueSheetReadable) {
  const fs::path host = keln::test::freshFolder("cdtext");
  toneWav(host / "a.wav", 44100, 2, 0.1);
  ASSERT_NE(batch("NEWVOL Texts\nNEWTRK 200\nCOPY \"" + (host / "a.wav").string() +
                  "\"\nCDTEXT 0 TITLE x\nCLOSEVOL\n"),
            0)
      << err.ErrorText;
  // The line break comes from a volume file: a command line cannot hold one.
  std::string text = readFile(dir_ / "Texts.VOL");
  const std::size_t at = text.find("cdtext=");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t value = text.find(' ', at) + 1;
  text.replace(value, text.find('\n', at) - value, "Line%0Abreak%22quoted%22%0D");
  writeFile(dir_ / "Texts.VOL", text);
  ASSERT_NE(batch("OPENVOL Texts\nPHYSVOL\nCLOSEVOL\n"), 0) << err.ErrorText;
  const std::string cue = readFile(dir_ / "Texts.images" / "Texts.cue");
  EXPECT_NE(cue.find("TITLE \"Line break'quoted' \"\n"), std::string::npos) << cue;
}

}  // namespace

namespace {

using ScratchAndUsersFiles = keln::test::EngineInFolder;

// The steps on the way to an image (an XA track's ISO 9660 image, a Video
// CD's empty placeholder, session and user data, an earlier track's image
// measured) once took fixed names beside the image: a link planted there
// had what it points to truncated or replaced, a file of the user's there
// was replaced and then deleted. Whatever has those names now stays as it
// was, and no scratch folder is left once the image is made.
TEST_F(ScratchAndUsersFiles, AConversionTakesNoNameBesideTheImage) {
  makeStreams(dir_, {{"pal.mpg", "-target pal-vcd"}});
  const fs::path tree = keln::test::freshFolder("scratch-tree");
  writeFile(tree / "readme.txt", "read me\n");
  const std::string mpeg = "NEWTRK 116\nCOPY \"" + (dir_ / "pal.mpg").string() + "\"\n";
  const struct {
    const char* name;
    std::string build;  // the volume's batch lines, ending in its conversion
    std::string image;  // the image the conversion makes, in the working folder
    std::vector<std::string> scratch;
  } cases[] = {
      {"an XA track",
       "NEWTRK 110\nCOPYTREE \"" + tree.string() + "\" Files\nPHYSTRK out.bin\n",
       "out.bin",
       {".out.bin.iso"}},
      {"a Video CD's data track",
       "NEWTRK 115\n" + mpeg + "SELTRK 1\nPHYSTRK out.bin\n",
       "out.bin",
       {".out.bin.empty", ".out.bin.session", ".out.bin.iso"}},
      {"an MPEG track after a data track measured",
       "NEWTRK 115\n" + mpeg + mpeg + "PHYSTRK\n",
       "V.images/track03.bin",
       {".track01.bin.measure"}},
  };
  const fs::path own = keln::test::freshFolder("scratch-own");
  for (const auto& c : cases) {
    for (const bool links : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (links ? ", links planted" : ", the user's files"));
      const fs::path image = dir_ / c.image;
      fs::create_directories(image.parent_path());
      std::map<fs::path, std::string> planted;
      for (const std::string& name : c.scratch) {
        const fs::path at = image.parent_path() / name;
        const fs::path thesis = own / (name + ".thesis.txt");
        writeFile(thesis, "the user's thesis " + name);
        if (links)
          fs::create_symlink(thesis, at);
        else
          writeFile(at, "the user's own " + name);
        planted[at] = readFile(at);
        planted[thesis] = readFile(thesis);
      }
      EXPECT_NE(batch("NEWVOL V\n" + c.build), 0) << err.ErrorText;
      EXPECT_NE(batch("CLOSEVOL\n"), 0) << err.ErrorText;
      EXPECT_TRUE(fs::is_regular_file(image) && fs::file_size(image) > 0);
      for (const auto& [file, bytes] : planted)
        EXPECT_EQ(readFile(file), bytes) << file;
      for (const std::string& name : c.scratch)
        EXPECT_EQ(fs::is_symlink(image.parent_path() / name), links) << name;
      for (const auto& e : fs::directory_iterator(image.parent_path()))
        EXPECT_EQ(e.path().filename().string().rfind(".keln-", 0), std::string::npos)
            << e.path() << " is left";
      for (const std::string& name : c.scratch) {
        fs::remove(image.parent_path() / name);
        fs::remove(own / (name + ".thesis.txt"));
      }
      fs::remove(image);
      EXPECT_EQ(tk_delvol_byname(1, &err, "V", 0), 1) << err.ErrorText;
    }
  }
}

// A batch line has nobody to ask: the images, sheet and packs of PHYSTRK
// and PHYSVOL take no name a file of the user's has, as READFILE and the
// other writers of a batch refuse with the file's name; nothing of a
// refused PHYSVOL is written. The program's own word (TK_WRITE_REPLACE)
// replaces a regular file there.
TEST_F(ScratchAndUsersFiles, ABatchLineReplacesNoFileOfTheUsers) {
  const fs::path tree = keln::test::freshFolder("batch-tree");
  writeFile(tree / "readme.txt", "read me\n");
  const std::string files = "COPYTREE \"" + tree.string() + "\" Files\n";
  const struct {
    const char* name;
    std::string build;
    const char* convert;
    std::string taken;   // the user's file, in the working folder
    std::string absent;  // what a refused conversion has not written
  } cases[] = {
      {"a data track's image", "NEWTRK 2\n" + files, "SELTRK 1\nPHYSTRK image.iso", "image.iso",
       ""},
      {"an XA track's image", "NEWTRK 110\n" + files, "SELTRK 1\nPHYSTRK image.bin", "image.bin",
       ""},
      {"a volume's image", "NEWTRK 2\n" + files, "PHYSVOL", "U.images/track01.iso",
       "U.images/U.cue"},
      {"a volume's sheet", "NEWTRK 2\n" + files, "PHYSVOL", "U.images/U.cue",
       "U.images/track01.iso"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path taken = dir_ / c.taken;
    fs::create_directories(taken.parent_path());
    writeFile(taken, "the user's own file");
    ASSERT_NE(batch("NEWVOL U\n" + c.build + "CLOSEVOL\n"), 0) << err.ErrorText;
    EXPECT_EQ(batch("OPENVOL U\n" + std::string(c.convert) + "\nCLOSEVOL\n"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_FILE_EXISTS) << err.ErrorText;
    EXPECT_NE(std::string(err.ErrorText).find(taken.string()), std::string::npos) << err.ErrorText;
    EXPECT_EQ(readFile(taken), "the user's own file");
    if (!c.absent.empty()) {
      EXPECT_FALSE(fs::exists(dir_ / c.absent));
    }

    // The caller's word, as the program gives it for the project's images.
    TKHandle v = tk_openvol(1, &err, "U", 0);
    ASSERT_NE(v, 0u) << err.ErrorText;
    const std::string target = c.absent.empty() ? c.taken : "";
    ASSERT_NE(tk_seltrk(1, &err, v, 1, 0), 0) << err.ErrorText;
    const int converted =
        target.empty() ? tk_physvol(1, &err, v, "", static_cast<int>(TK_WRITE_REPLACE), 0, 0, 0, 0)
                       : tk_phystrk(1, &err, v, target.c_str(), static_cast<int>(TK_WRITE_REPLACE),
                                    0, 0, 0, 0, 0);
    EXPECT_NE(converted, 0) << err.ErrorText;
    ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
    EXPECT_NE(readFile(taken), "the user's own file");
    fs::remove_all(dir_ / "U.images");
    fs::remove(taken);
    ASSERT_EQ(tk_delvol_byname(1, &err, "U", 0), 1) << err.ErrorText;
  }
}

}  // namespace
