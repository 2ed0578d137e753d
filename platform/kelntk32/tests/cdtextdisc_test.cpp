// A disc's CD-Text: every text of the block that a volume carries is on the
// written disc, comes back from it whole, and is in the lead-in packs that
// an independent reader decodes.
#include "discjobtest.h"

#include <cstring>

namespace {

using keln::test::field;
using keln::test::readFile;
using keln::test::tool;
namespace fs = std::filesystem;

void put(char (&field)[161], const char* text) {
  std::strncpy(field, text, sizeof field - 1);
}

// A block with the disc's title and track 1's, switched on.
std::unique_ptr<TKCDTextDiscInfo_t> titled(const char* album, const char* track) {
  auto b = std::make_unique<TKCDTextDiscInfo_t>();
  put(b->Disc.Title, album);
  put(b->Entries[1].Title, track);
  b->LastTrack = 1;
  b->Enabled = 1;
  return b;
}

class DiscCdText : public keln::test::DiscJobs {
 protected:
  // A volume `name` of one audio track of `wav` that holds `text`.
  ::testing::AssertionResult oneTrackVolume(const std::string& name, const fs::path& wav,
                                            const TKCDTextDiscInfo_t& text) {
    if (auto made = run("NEWVOL " + name + "\nNEWTRK 200\nCOPY \"" + wav.string() + "\"\nCLOSEVOL");
        !made)
      return made;
    const TKHandle v = tk_openvol(1, &err, name.c_str(), 0);
    if (v == 0 || !tk_addcdtext(1, &err, v, &text) || !tk_closevol(1, &err, v))
      return ::testing::AssertionFailure() << name << ": " << err.ErrorText;
    return ::testing::AssertionSuccess();
  }
};

// An independent decoder's report of a pack file, with its column padding
// taken out ("Language Code = German").
std::string readerReport(const fs::path& packs) {
  std::string out;
  EXPECT_TRUE(tool({"cdrskin", "textfile_to_v07t=" + packs.string()}, out)) << out;
  std::string lines;
  for (char c : out)
    if (c != ' ' || lines.empty() || lines.back() != ' ')
      lines += c;
  return lines;
}

std::unique_ptr<TKCDTextDiscInfo_t> everyField() {
  auto b = std::make_unique<TKCDTextDiscInfo_t>();
  put(b->Disc.Title, "Album");
  put(b->Disc.Performer, "The Band");
  put(b->Disc.Songwriter, "Ann Writer");
  put(b->Disc.Composer, "Bob Composer");
  put(b->Disc.Arranger, "Cid Arranger");
  put(b->Disc.Message, "Played loud");
  put(b->Disc.Identifier, "XY-1234");
  put(b->Disc.GenreText, "Jazz fusion");
  put(b->Disc.ProviderInfo, "0123456789012");
  for (int n = 1; n <= 2; ++n) {
    TKCDTextEntry_t& e = b->Entries[n];
    const std::string s = std::to_string(n);
    put(e.Title, ("Title " + s).c_str());
    put(e.Performer, ("Performer " + s).c_str());
    put(e.Songwriter, ("Songwriter " + s).c_str());
    put(e.Composer, ("Composer " + s).c_str());
    put(e.Arranger, ("Arranger " + s).c_str());
    put(e.Message, ("Message " + s).c_str());
    put(e.ProviderInfo, n == 1 ? "USABC0912345" : "USABC0912346");
  }
  b->LastTrack = 2;
  b->Enabled = 1;
  b->GenreCode = 14;
  b->CharacterSet = 0;
  b->LanguageCode = 9;
  return b;
}

TEST_F(DiscCdText, EveryFieldOfTheBlockIsOnTheWrittenDiscAndComesBackWhole) {
  const fs::path a = cdWave("a.wav", 300, 1);
  const fs::path b = cdWave("b.wav", 150, 2);
  ASSERT_TRUE(run("NEWVOL Music\nNEWTRK 200\nCOPY \"" + a.string() + "\"\nNEWTRK 200\nCOPY \"" +
                  b.string() + "\"\nCLOSEVOL"));
  const TKHandle v = tk_openvol(1, &err, "Music", 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  const auto sent = everyField();
  ASSERT_NE(tk_addcdtext(1, &err, v, sent.get()), 0) << err.ErrorText;
  ASSERT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  const TKHandle h = open(keln::test::kCopier);  // a CD-RW, erased at the end
  ASSERT_NE(tk_writecd_vol(1, &err, 0, "Music", 16, h, 0, 0), 0) << err.ErrorText;

  auto back = std::make_unique<TKCDTextDiscInfo_t>();
  ASSERT_NE(tk_getdisccdtext(1, &err, back.get(), h), 0) << err.ErrorText;
  EXPECT_EQ(std::memcmp(back.get(), sent.get(), sizeof *back), 0)
      << "title " << back->Disc.Title << ", message " << back->Disc.Message << ", genre "
      << back->GenreCode << ", track 2 message " << back->Entries[2].Message;

  // The disc information shows the five texts it has room for.
  auto info = disc(h);
  EXPECT_STREQ(info->discCdText[2], "Ann Writer");
  EXPECT_STREQ(info->discCdText[4], "Cid Arranger");
  EXPECT_STREQ(info->tracks[2].composer, "Composer 2");
  EXPECT_STREQ(info->tracks[1].songwriter, "Songwriter 1");

  // The lead-in packs, read by an independent decoder.
  const fs::path folder = discFolder("cdrw");
  const std::string lines = readerReport(folder / "disc.cdt");
  for (const char* text :
       {"Album Title = Album", "Artist Name = The Band", "Songwriter = Ann Writer",
        "Composer = Bob Composer", "Arranger = Cid Arranger", "Album Message = Played loud",
        "Catalog Number = XY-1234", "Genre Code = Jazz", "Genre Information = Jazz fusion",
        "UPC / EAN = 0123456789012", "Text Code = 8859", "Language Code = English",
        "Track 01 Title = Title 1", "Track 02 Message = Message 2",
        "Track 02 Arranger = Arranger 2", "ISRC 01 = USABC0912345", "ISRC 02 = USABC0912346",
        "Last Track Number = 2"})
    EXPECT_NE(lines.find(text), std::string::npos) << text << "\n" << lines;
  EXPECT_NE(readFile(folder / "disc.cue").find("CDTEXTFILE \"disc.cdt\""), std::string::npos);

  // A direct copy carries it to the other disc whole.
  const TKHandle copy = open(keln::test::kSpare);
  ASSERT_NE(tk_copycddirect(1, &err, 0, h, copy, 0), 0) << err.ErrorText;
  auto copied = std::make_unique<TKCDTextDiscInfo_t>();
  ASSERT_NE(tk_getdisccdtext(1, &err, copied.get(), copy), 0) << err.ErrorText;
  EXPECT_EQ(std::memcmp(copied.get(), sent.get(), sizeof *copied), 0);

  // Erasing the disc takes its CD-Text with it.
  ASSERT_NE(tk_erasecd(1, &err, 1, 0, 0, h), 0) << err.ErrorText;
  ASSERT_NE(tk_getdisccdtext(1, &err, back.get(), h), 0) << err.ErrorText;
  EXPECT_EQ(back->Enabled, 0);
  EXPECT_FALSE(fs::exists(folder / "disc.cdt"));
}

// The language the editor chose reaches the disc's packs and a DDP set's
// CD-Text stream as the CD-Text code an independent decoder names (the
// editor's own id once went in, which the decoder refused for "Default" and
// read as Danish for German), and the disc answers it as the editor's id.
// The editor's 255 for a character set and a genre left without a choice
// goes as codes the decoder takes.
TEST_F(DiscCdText, TheChosenLanguageIsTheOneAnIndependentReaderNames) {
  const fs::path a = cdWave("a.wav", 300, 1);
  const fs::path sets = keln::test::freshFolder("language-sets");
  const struct {
    const char* name;
    uint8_t language;   // the editor's Windows id
    uint8_t codes;      // the editor's character set and genre
    const char* named;  // the decoder's name of the code written
    uint8_t readBack;   // the id the disc answers
  } rows[] = {
      {"Default", 0xFF, 0, "English", 0x09},
      {"English", 0x09, 0, "English", 0x09},
      {"German", 0x07, 0, "German", 0x07},
      {"French", 0x0C, 0, "French", 0x0C},
      {"Japanese", 0x11, 0, "Japanese", 0x11},
      {"Danish, without a code", 0x06, 0, "English", 0x09},
      {"nothing chosen", 0xFF, 255, "English", 0x09},
  };
  const TKHandle h = open(keln::test::kCopier);
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    const std::string volume = "Lang" + std::to_string(++n);
    auto sent = titled("Album", "One");
    sent->LanguageCode = r.language;
    sent->CharacterSet = r.codes;
    sent->GenreCode = r.codes;
    ASSERT_TRUE(oneTrackVolume(volume, a, *sent));
    ASSERT_NE(tk_writecd_vol(1, &err, 0, volume.c_str(), 16, h, 0, 0), 0) << err.ErrorText;

    const std::string disc = readerReport(discFolder("cdrw") / "disc.cdt");
    EXPECT_NE(disc.find(std::string("Language Code = ") + r.named + "\n"), std::string::npos)
        << disc;
    EXPECT_NE(disc.find("Text Code = 8859"), std::string::npos) << disc;
    EXPECT_NE(disc.find("Track 01 Title = One"), std::string::npos) << disc;
    EXPECT_EQ(disc.find("Genre Code"), std::string::npos) << disc;
    auto back = std::make_unique<TKCDTextDiscInfo_t>();
    ASSERT_NE(tk_getdisccdtext(1, &err, back.get(), h), 0) << err.ErrorText;
    EXPECT_EQ(back->LanguageCode, r.readBack);

    const std::string set = "SET" + std::to_string(n);
    ASSERT_NE(tk_writeddpdir_vol(1, &err, volume.c_str(), sets.c_str(), set.c_str(), 0), 0)
        << err.ErrorText;
    const std::string stream = readerReport(sets / set / "CDTEXT.BIN");
    EXPECT_NE(stream.find(std::string("Language Code = ") + r.named + "\n"), std::string::npos)
        << stream;
    ASSERT_NE(tk_erasecd(1, &err, 1, 0, 0, h), 0) << err.ErrorText;
  }
}

// Characters the block's character code cannot hold reach the lead-in as
// '?': the written disc answers what its packs hold, as an independent
// decoder reads them (it once answered the texts as given), and the write
// tells the user which texts lost characters.
TEST_F(DiscCdText, CharactersTheCodeCannotHoldAreAnsweredAsTheDiscHoldsThem) {
  const fs::path a = cdWave("a.wav", 300, 1);
  const struct {
    const char* name;
    uint8_t characterSet;
    const char* album;    // given
    const char* written;  // as the disc holds it
    const char* track;
    const char* trackWritten;
  } cases[] = {
      {"ISO 646", 0x01, "Caf\xC3\xA9", "Caf?",
       "\xC3\x9C"
       "ber",
       "?ber"},
      {"ISO 8859-1", 0x00, "Caf\xC3\xA9 \xE6\x9D\xB1", "Caf\xC3\xA9 ?", "Plain", "Plain"},
  };
  const TKHandle h = open(keln::test::kCopier);
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string volume = "Text" + std::to_string(++n);
    auto sent = titled(c.album, c.track);
    sent->CharacterSet = c.characterSet;
    ASSERT_TRUE(oneTrackVolume(volume, a, *sent));
    keln::test::LineSink::instance().clear();
    ASSERT_NE(tk_writecd_vol(1, &err, 0, volume.c_str(), 16, h, 0, 0), 0) << err.ErrorText;

    auto back = std::make_unique<TKCDTextDiscInfo_t>();
    ASSERT_NE(tk_getdisccdtext(1, &err, back.get(), h), 0) << err.ErrorText;
    EXPECT_STREQ(back->Disc.Title, c.written);
    EXPECT_STREQ(back->Entries[1].Title, c.trackWritten);
    EXPECT_STREQ(disc(h)->discCdText[0], c.written);
    std::string out;
    ASSERT_TRUE(
        tool({"cdrskin", "textfile_to_v07t=" + (discFolder("cdrw") / "disc.cdt").string()}, out));
    EXPECT_NE(out.find(c.trackWritten), std::string::npos) << out;

    std::string told;
    for (const std::string& line : keln::test::LineSink::instance().lines())
      if (line.find("cannot hold every character") != std::string::npos)
        told = line;
    EXPECT_NE(told.find(std::string("the disc's title \"") + c.album + "\" as \"" + c.written),
              std::string::npos)
        << told;
    const bool trackChanged = std::string(c.track) != c.trackWritten;
    EXPECT_EQ(told.find("track 1 title") != std::string::npos, trackChanged) << told;
    ASSERT_NE(tk_erasecd(1, &err, 1, 0, 0, h), 0) << err.ErrorText;
  }
}

TEST_F(DiscCdText, ADiscWithoutCdTextAnswersAnEmptyBlockAndNoDiscAnError) {
  const TKHandle h = open(keln::test::kBurner);
  auto back = std::make_unique<TKCDTextDiscInfo_t>();
  back->Enabled = 7;
  ASSERT_NE(tk_getdisccdtext(1, &err, back.get(), h), 0) << err.ErrorText;
  EXPECT_EQ(back->Enabled, 0);
  ASSERT_NE(tk_eject(1, &err, h), 0);
  EXPECT_EQ(tk_getdisccdtext(1, &err, back.get(), h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NO_DISC);
  EXPECT_EQ(tk_getdisccdtext(1, &err, nullptr, h), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

}  // namespace
