// Physical images over the real engine, read by independent programs: a
// volume built through batch words, closed, reopened and converted to an ISO
// image that pycdlib and isoinfo list exactly; audio tracks as CD audio that
// ffprobe reads.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <sys/resource.h>
#include <sys/stat.h>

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
            "TITLE \"The Album\"\n"
            "FILE \"track01.wav\" WAVE\n  TRACK 01 AUDIO\n    ISRC USABC9912345\n"
            "    PREGAP 00:02:00\n    INDEX 01 00:00:00\n"
            "FILE \"track02.wav\" WAVE\n  TRACK 02 AUDIO\n    PERFORMER \"Band\"\n"
            "    PREGAP 00:01:00\n    INDEX 01 00:00:00\n");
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

TEST_F(Conversion, ASourceThatVanishedFailsTheConversionNamingIt) {
  const fs::path host = keln::test::freshFolder("vanish");
  writeFile(host / "here.txt", "x");
  writeFile(host / "gone.txt", "y");
  ASSERT_NE(batch("NEWVOL Gone\nNEWTRK 2\nCOPY \"" + (host / "here.txt").string() + "\"\nCOPY \"" +
                  (host / "gone.txt").string() + "\"\n"),
            0)
      << err.ErrorText;
  fs::remove(host / "gone.txt");
  EXPECT_EQ(batch("PHYSTRK\n"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_HOST_PATH);
  EXPECT_NE(std::string(err.ErrorText).find((host / "gone.txt").string()), std::string::npos)
      << err.ErrorText;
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
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const int ok = c.convert();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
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
