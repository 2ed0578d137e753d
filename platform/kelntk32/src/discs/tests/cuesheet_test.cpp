// The CUE sheet reader: sheets of other programs and of the engine are read
// with their sessions, indexes and texts; malformed and oversized ones are
// refused; what is read writes back to a sheet that reads the same.
#include "discs/cuesheet.h"

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <cstdint>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size);

namespace {

using namespace keln::tk::discs;

TEST(CueSheet, ReadsTheSheetsOfOtherProgramsAndItsOwn) {
  CueSheet s;
  std::string error;
  // A Bin/Cue image: data in raw sectors, audio behind a stored pregap,
  // keywords in any case, CR LF line ends and a byte-order mark.
  ASSERT_TRUE(
      parseCueSheet("\xEF\xBB\xBF"
                    "CATALOG 0123456789012\r\n"
                    "performer \"The Band\"\r\n"
                    "TITLE Album\r\n"
                    "FILE \"image one.bin\" BINARY\r\n"
                    "  TRACK 01 MODE1/2352\r\n"
                    "    INDEX 01 00:00:00\r\n"
                    "  TRACK 02 AUDIO\r\n"
                    "    FLAGS DCP PRE\r\n"
                    "    TITLE \"Song Two\"\r\n"
                    "    ISRC USABC0912345\r\n"
                    "    PREGAP 00:01:00\r\n"
                    "    INDEX 00 10:00:00\r\n"
                    "    INDEX 01 10:02:00\r\n",
                    s, error))
      << error;
  EXPECT_EQ(s.catalog, "0123456789012");
  EXPECT_EQ(s.performer, "The Band");
  EXPECT_EQ(s.title, "Album");
  ASSERT_EQ(s.files.size(), 1u);
  EXPECT_EQ(s.files[0].name, "image one.bin");
  ASSERT_EQ(s.tracks.size(), 2u);
  EXPECT_EQ(s.tracks[0].mode, TrackMode::Mode1Raw);
  const CueTrack& t = s.tracks[1];
  EXPECT_EQ(t.mode, TrackMode::Audio);
  EXPECT_EQ(t.title, "Song Two");
  EXPECT_EQ(t.isrc, "USABC0912345");
  EXPECT_EQ(t.control, 0x3);
  EXPECT_EQ(t.pregap, 75u);
  ASSERT_TRUE(t.index0.has_value());
  EXPECT_EQ(*t.index0, 10u * 4500);
  EXPECT_EQ(t.index1, 10u * 4500 + 150);
  EXPECT_EQ(t.session, 1u);

  // The engine's own: sessions with their first sectors, one file a track.
  ASSERT_TRUE(
      parseCueSheet("REM SESSION 01\n"
                    "REM START 0\n"
                    "FILE \"track01.iso\" BINARY\n"
                    "  TRACK 01 MODE1/2048\n"
                    "    INDEX 01 00:00:00\n"
                    "REM SESSION 02\n"
                    "REM START 31400\n"
                    "FILE \"track02.bin\" BINARY\n"
                    "  TRACK 02 MODE2/2336\n"
                    "    INDEX 01 00:00:00\n",
                    s, error))
      << error;
  ASSERT_EQ(s.sessions.size(), 2u);
  EXPECT_EQ(s.session(2)->start.value_or(0), 31400u);
  EXPECT_EQ(s.tracks[1].session, 2u);
  EXPECT_EQ(s.tracks[1].file, 1u);
  EXPECT_EQ(s.tracks[1].mode, TrackMode::Mode2);
}

TEST(CueSheet, RefusesWhatIsMalformedOrTooLarge) {
  const std::string track = "FILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2048\n    INDEX 01 00:00:00\n";
  std::string hundred = "FILE \"a.bin\" BINARY\n";
  for (int n = 1; n <= 100; ++n)
    hundred += "  TRACK " + std::to_string(n) +
               " AUDIO\n    INDEX 01 00:00:" + (n < 10 ? "0" : "") + std::to_string(n % 75) + "\n";
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"no track", "FILE \"a.bin\" BINARY\n"},
      {"an unknown command", track + "ARRANGER x\n"},
      {"a track before its file", "TRACK 01 AUDIO\n  INDEX 01 00:00:00\n"},
      {"track numbers that skip", track + "  TRACK 03 AUDIO\n    INDEX 01 00:10:00\n"},
      {"a track without INDEX 01",
       "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 00 00:00:00\n"},
      {"two tracks at one place", track + "  TRACK 02 AUDIO\n    INDEX 01 00:00:00\n"},
      {"an index that goes back",
       "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n"
       "  TRACK 02 AUDIO\n    INDEX 01 00:00:50\n"},
      {"75 frames", "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:75\n"},
      {"60 seconds", "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:60:00\n"},
      {"an ISRC of 11 characters", track + "    ISRC USABC091234\n"},
      {"a catalogue number with a letter", "CATALOG 012345678901X\n" + track},
      {"a quote that is not closed", "TITLE \"open\n" + track},
      {"a title longer than CD-Text holds", "TITLE " + std::string(161, 't') + "\n" + track},
      {"a control character in a title", "TITLE \"a\x01b\"\n" + track},
      {"a NUL byte", track + std::string(1, '\0')},
      {"100 tracks", hundred},
      {"a track mode that is not written",
       "FILE \"a.bin\" BINARY\n  TRACK 01 CDG\n    INDEX 01 00:00:00\n"},
      {"a file type that is not read",
       "FILE \"a.mp3\" MP3\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"},
      {"sessions out of order", "REM SESSION 02\n" + track},
      {"a session without tracks", "REM SESSION 01\nREM SESSION 02\n" + track},
      {"a PREGAP after the index", track + "    PREGAP 00:02:00\n"},
      // A sheet the fuzzer found: read, its INDEX 21 fell away on writing
      // and the INDEX 01 written in its place lay before the INDEX 00.
      {"INDEX 00 followed by INDEX 21, no INDEX 01",
       "CATALOG 0123456789012\nFILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n"
       "    INDEX 0 00:02:00\n    INDEX 21 10:00:00\n"},
      {"INDEX 02 as a track's first index",
       "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 02 00:00:00\n"},
      {"index numbers that go back", track + "    INDEX 03 00:01:00\n    INDEX 02 00:02:00\n"},
      {"a later index before INDEX 01's place",
       "FILE \"a.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:01:00\n    INDEX 02 00:00:74\n"},
      {"a track at the place of the last index before it",
       track + "    INDEX 02 00:01:00\n  TRACK 02 AUDIO\n    INDEX 01 00:01:00\n"},
      {"a FILE no track lies in", "FILE \"lost.bin\" BINARY\n" + track},
      {"a FILE name longer than a written line has room for",
       "FILE \"" + std::string(kMaxCueFileName + 1, 'n') +
           "\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"},
      {"a CDTEXTFILE name longer than a written line has room for",
       "CDTEXTFILE \"" + std::string(kMaxCueFileName + 1, 'c') + "\"\n" + track},
      {"a CD-Text file inside a track", track + "CDTEXTFILE \"x.cdt\"\n"},
      {"two CD-Text files", "CDTEXTFILE \"x.cdt\"\nCDTEXTFILE \"y.cdt\"\n" + track},
      {"a POSTGAP, which no layout keeps", track + "    POSTGAP 00:00:30\n"},
      {"a line longer than 4096 bytes", "REM " + std::string(5000, 'r') + "\n" + track},
      {"a sheet larger than 256 KiB", track + std::string(300 * 1024, '\n')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CueSheet s;
    s.title = "left over";
    std::string error;
    EXPECT_FALSE(parseCueSheet(c.text, s, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(s.tracks.empty() && s.title.empty()) << "nothing of a refused sheet is kept";
  }
}

// Every field comes back: index points after INDEX 01 (numbers may skip, up
// to 99) and file names longer than a CD-Text text among them.
TEST(CueSheet, WritesWhatItReadsBackTheSame) {
  const std::string longName(kMaxCueFileName, 'n');
  const std::string text =
      "CATALOG 0123456789012\nTITLE \"A \\\\ B\"\nCDTEXTFILE \"" + longName +
      "\"\n"
      "REM SESSION 01\nFILE \"a.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    FLAGS 4CH\n    ISRC USABC0912345\n    PREGAP 00:02:00\n"
      "    INDEX 00 01:00:00\n    INDEX 01 01:02:00\n    INDEX 2 01:02:00\n"
      "    INDEX 05 02:00:00\n    INDEX 99 03:00:00\n"
      "REM SESSION 02\nREM START 40000\nFILE \"b.wav\" WAVE\n  TRACK 03 AUDIO\n"
      "    PERFORMER \"Ünïcode\"\n    INDEX 01 00:00:00\n"
      "FILE \"" +
      longName + "\" BINARY\n  TRACK 04 MODE1/2048\n    INDEX 01 00:00:00\n";
  CueSheet s;
  std::string error;
  ASSERT_TRUE(parseCueSheet(text, s, error)) << error;
  const std::string written = writeCueSheet(s);
  CueSheet again;
  ASSERT_TRUE(parseCueSheet(written, again, error)) << error << "\n" << written;
  EXPECT_TRUE(again == s) << written;
  EXPECT_EQ(writeCueSheet(again), written);
  EXPECT_EQ(again.tracks[2].performer, "Ünïcode");
  EXPECT_EQ(again.session(2)->start.value_or(0), 40000u);
  EXPECT_EQ(again.tracks[1].control, 0x8);
  EXPECT_TRUE(again.cdTextFile == longName);
  EXPECT_TRUE(again.files[2].name == longName);
  const std::vector<CueIndex> later = {{2, 4650}, {5, 9000}, {99, 13500}};
  EXPECT_EQ(again.tracks[1].laterIndexes, later);
  EXPECT_EQ(again.tracks[1].index1, 4650u);
}

// Beside packs of ISO 8859-1 a sheet's texts are written in that code, as
// other readers take them ("Premi\xE8re", not "Premi\xC3\xA8re"); a
// character the code cannot hold is '?', as in the packs. Texts that are
// not UTF-8, in this program's sheets and other programs', read as
// ISO 8859-1; file names stay as the disk names them.
TEST(CueSheet, TextsGoInTheCodeOfThePacksAndReadBack) {
  const std::string track =
      "  TRACK 01 AUDIO\n    TITLE \"Premi\xC3\xA8re\"\n"
      "    INDEX 01 00:00:00\n";
  const std::string text =
      "PERFORMER \"Stra\xC3\x9F"
      "e \xE2\x80\x94 \xE6\x9D\xB1\"\n"
      "REM SESSION 01\nFILE \"\xC3\xA9t\xC3\xA9.wav\" WAVE\n" +
      track;
  CueSheet s;
  std::string error;
  ASSERT_TRUE(parseCueSheet(text, s, error)) << error;
  EXPECT_EQ(writeCueSheet(s), text) << "UTF-8 unless asked";
  const std::string latin1 = writeCueSheet(s, CueTextCode::Latin1);
  EXPECT_EQ(latin1,
            "PERFORMER \"Stra\xDF"
            "e ? ?\"\nREM SESSION 01\n"
            "FILE \"\xC3\xA9t\xC3\xA9.wav\" WAVE\n"
            "  TRACK 01 AUDIO\n    TITLE \"Premi\xE8re\"\n    INDEX 01 00:00:00\n");
  CueSheet back;
  ASSERT_TRUE(parseCueSheet(latin1, back, error)) << error;
  EXPECT_EQ(back.performer,
            "Stra\xC3\x9F"
            "e ? ?");
  EXPECT_EQ(back.tracks[0].title, "Premi\xC3\xA8re");
  EXPECT_EQ(back.files[0].name, "\xC3\xA9t\xC3\xA9.wav");

  // Another program's sheet: ISO 8859-1 and the letters of its code page
  // (0x80 to 0x9F) as '?'; a text of 160 such bytes is cut to the 160 bytes of
  // UTF-8 a text holds.
  const std::string other = "TITLE \"Caf\xE9 \x93Noir\x94\"\nPERFORMER \"" +
                            std::string(160, '\xE9') + "\"\nFILE \"a.wav\" WAVE\n" + track;
  ASSERT_TRUE(parseCueSheet(other, back, error)) << error;
  EXPECT_EQ(back.title, "Caf\xC3\xA9 ?Noir?");
  EXPECT_EQ(back.performer.size(), 160u) << "80 characters of two bytes each";
}

// The sheet written from one that was read, index points and all, reads the
// same as the original in an independent reader: the same tracks, pregaps
// and index points (in its TOC form) and the same breakpoints.
TEST(CueSheet, AnotherReaderReadsTheWrittenSheetAsTheOneRead) {
  const std::string text =
      "PERFORMER \"The Band\"\nFILE \"image.bin\" BINARY\n"
      "  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n"
      "  TRACK 02 AUDIO\n    TITLE \"Suite\"\n    FLAGS DCP\n    ISRC USABC0912345\n"
      "    INDEX 00 10:00:00\n    INDEX 01 10:02:00\n    INDEX 02 12:00:00\n"
      "    INDEX 03 14:30:10\n"
      "  TRACK 03 AUDIO\n    PREGAP 00:01:00\n    INDEX 01 20:00:00\n"
      "FILE \"last.wav\" WAVE\n  TRACK 04 AUDIO\n    INDEX 01 00:00:00\n    INDEX 02 01:00:00\n";
  CueSheet s;
  std::string error;
  ASSERT_TRUE(parseCueSheet(text, s, error)) << error;
  const std::filesystem::path folder = keln::test::freshFolder("cue");
  const std::filesystem::path original = folder / "original.cue", written = folder / "written.cue";
  std::ofstream(original, std::ios::binary) << text;
  std::ofstream(written, std::ios::binary) << writeCueSheet(s);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"cueconvert", "-i", "cue", "-o", "toc"},
        std::vector<std::string>{"cuebreakpoints", "--split-gaps"}}) {
    SCOPED_TRACE(command[0]);
    std::vector<std::string> a = command, b = command;
    a.push_back(original.string());
    b.push_back(written.string());
    const keln::test::ToolResult fromOriginal = keln::test::runTool(a);
    const keln::test::ToolResult fromWritten = keln::test::runTool(b);
    ASSERT_EQ(fromOriginal.exitCode, 0) << fromOriginal.err;
    ASSERT_EQ(fromWritten.exitCode, 0) << fromWritten.err;
    EXPECT_FALSE(fromOriginal.out.empty());
    EXPECT_EQ(fromWritten.out, fromOriginal.out);
  }
}

TEST(CueSheetFuzzEntry, TakesEveryCutAndEveryByteFlipOfASheet) {
  const std::string text =
      "CATALOG 0123456789012\nREM SESSION 01\nREM START 0\nFILE \"a.bin\" BINARY\n"
      "  TRACK 01 AUDIO\n    TITLE \"T\"\n    ISRC USABC0912345\n    INDEX 00 00:00:00\n"
      "    INDEX 01 00:02:00\n";
  for (std::size_t cut = 0; cut <= text.size(); ++cut)
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(text.data()), cut);
  for (std::size_t i = 0; i < text.size(); ++i)
    for (char c : {'\0', '\n', ' ', '"', '9', ':', 'X'}) {
      std::string mutated = text;
      mutated[i] = c;
      LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(mutated.data()), mutated.size());
    }
}

}  // namespace
