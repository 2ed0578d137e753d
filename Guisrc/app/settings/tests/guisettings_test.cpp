// The settings record: defaults, first start, round trip, language, and
// what a save does with texts it cannot write.
#include <app/settings/settings.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <app/settings/tests/settings_fixture.h>

namespace app {

using keln::win::ProfileError;
using keln::win::ProfileFile;
using namespace settings_test;

namespace {

// Equal texts and values; bytes after a text's terminator do not count.
bool same(const SGuiSettings& a, const SGuiSettings& b) {
  // Builds a copy in which every byte after each text field's terminator is zero, so leftover
  // bytes from an earlier, longer text do not make two equal records compare unequal.
  auto normalised = [](const SGuiSettings& s) {
    SGuiSettings n;
    std::memset(&n, 0, sizeof n);
    std::memcpy(&n, &s, sizeof n);
    for (auto* field : {n.BootImagePath, n.TempDirectory, n.WorkingDirectory, n.TempWaveDirectory,
                        n.EncoderPresets.AudioEncOutputDir}) {
      // strnlen is capped at the field size; for a text that fills its field with no terminator,
      // len equals the size and the memset clears nothing.
      size_t len = strnlen(field, 1025);
      std::memset(field + len, 0, 1025 - len);
    }
    for (auto* field : {n.FreeDBServer, n.FreeDBScript}) {
      size_t len = strnlen(field, 240);
      std::memset(field + len, 0, 240 - len);
    }
    return n;
  };
  // After normalising, a whole-record memcmp compares every number, flag and text at once.
  SGuiSettings na = normalised(a), nb = normalised(b);
  return std::memcmp(&na, &nb, sizeof na) == 0;
}

// Builds the record a load from an empty file should give; all four folder fields default to the
// KELNIMG folder under the sandbox home.
SGuiSettings expectedDefaults() {
  SGuiSettings s{};
  std::string images = (keln::test::sandboxRoot() / "home" / "KELNIMG").string();
  s.LanguageCode = 0;
  s.ProjectType = 0;
  s.DefVolSizeCD = 359504;
  s.DefVolSizeDVD = 2298496;
  s.DefVolSizeHDDVD = 7361600;
  s.DefVolSizeBD = 11826176;
  s.ShowMaximized = true;
  s.AudioAddCDText = true;
  s.AudioPregap = 150;
  s.AudioWriteDAO = true;
  s.BootMediaType = 2;
  // The boot image path defaults to a prompt text, not to a real path.
  std::strcpy(s.BootImagePath, "Create or select a boot image");
  std::strcpy(s.TempDirectory, images.c_str());
  std::strcpy(s.WorkingDirectory, images.c_str());
  std::strcpy(s.TempWaveDirectory, images.c_str());
  s.BatchForcedInitCDR = true;
  s.ConfirmRealWrite = true;
  s.ShowFileAssociationDlg = true;
  s.C2ReadErrorRetries = 25;
  s.ScanIndexes = s.ScanIndexCheckCRC = s.ScanIndexCheckATime = true;
  s.UseFreeDB = true;
  std::strcpy(s.FreeDBServer, "gnudb.gnudb.org");
  std::strcpy(s.FreeDBScript, "/~cddb/cddb.cgi");
  auto& e = s.EncoderPresets;
  e.AudioEncMP3Chan = e.AudioEncMP2Chan = e.AudioEncOGGChan = e.AudioEncPCMChan = 2;
  e.AudioEncMP3Bitr = e.AudioEncMP2Bitr = e.AudioEncOGGBitr = 128;
  e.AudioEncMP3Freq = e.AudioEncMP2Freq = e.AudioEncOGGFreq = e.AudioEncPCMFreq = 44100;
  e.AudioEncWMAProf = 22;
  e.AudioEncPCMBps = 16;
  e.AudioEncFormatSel = 11;
  std::strcpy(e.AudioEncOutputDir, images.c_str());
  return s;
}

SGuiSettings loaded(const ProfileFile& p) {
  SGuiSettings s{};
  EXPECT_TRUE(LoadGuiSettings(p, &s));
  return s;
}

TEST(GuiSettings, EmptyFileGivesEveryDefault) {
  ProfileFile p = profileWith("");
  EXPECT_TRUE(same(loaded(p), expectedDefaults()));
  // A null record makes both the load and the save return false.
  EXPECT_FALSE(LoadGuiSettings(p, nullptr));
  EXPECT_FALSE(SaveGuiSettings(p, nullptr));
}

// After a first start the file holds every key, Language=EN first, and no
// WinSizeWidth, which is read but never written.
TEST(GuiSettings, FirstStartWritesEveryKeyButWinSizeWidth) {
  // Loads defaults from an empty file and saves them, the way a first start would.
  ProfileFile p = profileWith("");
  SGuiSettings s = loaded(p);
  ASSERT_TRUE(SaveGuiSettings(p, &s));
  const std::vector<std::string> generic = {"Language",           "ProjectType",
                                            "DefVolSizeCD",       "DefVolSizeDVD",
                                            "DefVolSizeHDDVD",    "DefVolSizeBD",
                                            "ShowProjectBar",     "ShowDeviceBar",
                                            "ShowLogWindow",      "ShowWelcomeDlg",
                                            "ShowMaximized",      "OverwriteWaveFiles",
                                            "AudioAddCDText",     "ExtAsc",
                                            "AudioPregap",        "AudioWriteDAO",
                                            "BootMediaType",      "BootImagePath",
                                            "TempDirectory",      "WorkingDirectory",
                                            "TempWaveDirectory",  "AutomaticBatchMode",
                                            "BatchForcedInitCDR", "ShowFileAssociationDlg",
                                            "UseFreeDB",          "FreeDBServer",
                                            "FreeDBScript",       "AudioEncMP3Chan",
                                            "AudioEncMP3Bitr",    "AudioEncMP3Freq",
                                            "AudioEncMP2Chan",    "AudioEncMP2Bitr",
                                            "AudioEncMP2Freq",    "AudioEncOGGChan",
                                            "AudioEncOGGBitr",    "AudioEncOGGFreq",
                                            "AudioEncWMAProf",    "AudioEncPCMChan",
                                            "AudioEncPCMFreq",    "AudioEncPCMBps",
                                            "AudioEncFormatSel",  "AudioEncOutputDir"};
  EXPECT_EQ(p.keyNames("Generic"), generic);
  EXPECT_EQ(p.keyNames("Recording"), (std::vector<std::string>{"ConfirmRealWrite"}));
  EXPECT_EQ(p.keyNames("CDROM"),
            (std::vector<std::string>{"C2ReadErrorRetries", "ScanIndexes", "ScanIndexCheckCRC",
                                      "ScanIndexCheckATime", "CorrectPostgap"}));
  auto lines = linesOf(p.path());
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Language=EN");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "ShowMaximized=TRUE"), lines.end());

  ProfileFile again(p.path());
  ASSERT_TRUE(again.load());
  // The file written on first start loads back to exactly the record that was saved.
  EXPECT_TRUE(same(loaded(again), s));
}

TEST(GuiSettings, EveryFieldRoundTrips) {
  ProfileFile p = profileWith("");
  SGuiSettings s = expectedDefaults();
  // Every field away from its default, so a key missing from load or save shows.
  s.ProjectType = 20;
  s.DefVolSizeCD = 1;
  s.DefVolSizeDVD = 2;
  s.DefVolSizeHDDVD = 3;
  // A negative volume size must round trip too, so the signed value survives formatting and
  // parsing.
  s.DefVolSizeBD = -4;
  s.ShowProjectBar = s.ShowDeviceBar = s.ShowLogWindow = s.ShowWelcomeDlg = true;
  s.ShowMaximized = false;
  s.OverwriteWaveFiles = true;
  s.AudioAddCDText = false;
  s.ExtAsc = true;
  s.AudioPregap = 75;
  s.AudioWriteDAO = false;
  s.BootMediaType = 4;
  std::strcpy(s.BootImagePath, "/boot/image.kbt");
  std::strcpy(s.TempDirectory, "/tmp/keln temp");
  std::strcpy(s.WorkingDirectory, "/srv/work");
  std::strcpy(s.TempWaveDirectory, "/srv/wave");
  s.AutomaticBatchMode = true;
  s.BatchForcedInitCDR = false;
  s.ConfirmRealWrite = false;
  s.ShowFileAssociationDlg = false;
  s.C2ReadErrorRetries = 3;
  s.ScanIndexes = s.ScanIndexCheckCRC = s.ScanIndexCheckATime = false;
  s.CorrectPostgap = true;
  s.UseFreeDB = false;
  std::strcpy(s.FreeDBServer, "cddb.example.org");
  std::strcpy(s.FreeDBScript, "/cddb");
  auto& e = s.EncoderPresets;
  // Each of the fourteen encoder fields gets its own value from 1001 to 1014, so two keys swapped
  // between fields would be caught.
  int32_t n = 1000;
  for (int32_t* f : {&e.AudioEncMP3Chan, &e.AudioEncMP3Bitr, &e.AudioEncMP3Freq, &e.AudioEncMP2Chan,
                     &e.AudioEncMP2Bitr, &e.AudioEncMP2Freq, &e.AudioEncOGGChan, &e.AudioEncOGGBitr,
                     &e.AudioEncOGGFreq, &e.AudioEncWMAProf, &e.AudioEncPCMChan, &e.AudioEncPCMFreq,
                     &e.AudioEncPCMBps, &e.AudioEncFormatSel})
    *f = ++n;
  std::strcpy(e.AudioEncOutputDir, "/music/Keln Audio");
  ASSERT_TRUE(SaveGuiSettings(p, &s));

  ProfileFile again(p.path());
  ASSERT_TRUE(again.load());
  EXPECT_TRUE(same(loaded(again), s));
}

// The language chosen is read back as the user wrote it, installed or
// not (start-up picks the session's language); a save rewrites the key only
// when it names another language than the record's.
TEST(GuiSettings, LanguageIsReadBackAndKeptAsWritten) {
  struct Case {
    const char* name;
    const char* file;
    int32_t read;
  };
  // Codes are case-insensitive, DE and de both read as 2; an unknown code and a missing key both
  // read as 0.
  const Case cases[] = {
      {"a language", "[Generic]\nLanguage=DE\n", 2},
      {"code in lower case", "[Generic]\nLanguage=de\n", 2},
      {"unknown code", "[Generic]\nLanguage=XX\n", 0},
      {"no key", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProfileFile p = profileWith(c.file);
    SGuiSettings s = loaded(p);
    EXPECT_EQ(s.LanguageCode, c.read);
    const std::optional<std::string> before = p.find("Generic", "Language");
    ASSERT_TRUE(SaveGuiSettings(p, &s));
    // An existing key is left as written, even XX, which loaded as 0; only a file without the key
    // gets EN.
    EXPECT_EQ(p.find("Generic", "Language"), before ? *before : "EN");
  }

  struct Code {
    int32_t code;
    const char* text;
  };
  // Codes 1 to 6 map to their language texts, while 0 and any out-of-range code such as 7 or -1
  // write EN.
  for (Code c : {Code{1, "NL"},
                 {2, "DE"},
                 {3, "FR"},
                 {4, "ES"},
                 {5, "IT"},
                 {6, "SV"},
                 {0, "EN"},
                 {7, "EN"},
                 {-1, "EN"}}) {
    SCOPED_TRACE(c.code);
    ProfileFile p = profileWith("[Generic]\nLanguage=fr\n");
    SGuiSettings s = expectedDefaults();
    s.LanguageCode = c.code;
    ASSERT_TRUE(SaveGuiSettings(p, &s));
    // Code 3 is French, the same language as the file's lower-case fr, so the key is kept as
    // written; every other code rewrites it in upper case.
    EXPECT_EQ(p.find("Generic", "Language"), c.code == 3 ? "fr" : c.text);
  }
  // The module names are built from the language's code in lower case; code 0 gives en.
  EXPECT_EQ(UITextModuleName(6), "uitxtsv.so");
  EXPECT_EQ(HelpTextModuleName(0), "hlptxten.so");
}

// Values longer than their fields are cut, never overrun, and never split a
// UTF-8 character.
TEST(GuiSettings, OverlongValuesAreCutToTheirFields) {
  // 300 copies of a two-byte UTF-8 character make 600 bytes, far over the 240-byte FreeDBServer
  // field.
  std::string eAcute;
  for (int i = 0; i < 300; ++i)
    eAcute += "\xC3\xA9";
  // A slash plus 2000 letters makes 2001 bytes, beyond the 1025-byte folder fields.
  std::string longPath = "/" + std::string(2000, 'a');
  ProfileFile p =
      profileWith("[Generic]\nFreeDBServer=x" + eAcute + "\nWorkingDirectory=" + longPath + "\n");
  SGuiSettings s = loaded(p);
  // 239 bytes fit; "x" and 119 whole characters are 239 bytes.
  EXPECT_EQ(std::strlen(s.FreeDBServer), 239u);
  EXPECT_EQ(std::string(s.FreeDBServer), "x" + eAcute.substr(0, 238));
  // Without the leading x, 239 bytes would end halfway through the 120th character, so the cut
  // drops back to 238 bytes, which is 119 whole characters.
  EXPECT_TRUE(p.setString("Generic", "FreeDBServer", eAcute));
  s = loaded(p);
  EXPECT_EQ(std::strlen(s.FreeDBServer), 238u) << "the cut falls before a split character";
  // The working folder is cut to 1024 bytes plus terminator, and the temporary wave folder, which
  // has no key, takes that cut value.
  EXPECT_EQ(std::strlen(s.WorkingDirectory), 1024u);
  EXPECT_EQ(std::strlen(s.TempWaveDirectory), 1024u);
}

// A value with a line break would inject keys of its own; it is refused,
// the save says so, and every other key still reaches the file.
TEST(GuiSettings, ValueWithLineBreakIsRefused) {
  ProfileFile p = profileWith("[Generic]\nFreeDBServer=old.example.org\n");
  SGuiSettings s = loaded(p);
  std::strcpy(s.FreeDBServer, "evil.example.org\n[Generic]\nLanguage=DE");
  s.ProjectType = 20;
  // The save returns false, records BadText, and its error text names the refused key.
  EXPECT_FALSE(SaveGuiSettings(p, &s));
  EXPECT_EQ(p.error(), ProfileError::BadText);
  EXPECT_NE(p.errorText().find("FreeDBServer"), std::string::npos);

  ProfileFile again(p.path());
  ASSERT_TRUE(again.load());
  // Reading the file again shows the old FreeDBServer kept, while Language and the changed
  // ProjectType were still written.
  EXPECT_EQ(again.find("Generic", "FreeDBServer"), "old.example.org");
  EXPECT_EQ(again.find("Generic", "Language"), "EN");
  EXPECT_EQ(again.getInt("Generic", "ProjectType", 0), 20);
}

TEST(GuiSettings, SaveInterruptedBeforeRenameLeavesTheOldFile) {
  const std::string old = "[Generic]\nLanguage=FR\nProjectType=10\n";
  ProfileFile p = profileWith(old);
  SGuiSettings s = loaded(p);
  s.ProjectType = 20;
  // A hook returning false stops the save just before the new file would replace the old one.
  p.setBeforeRenameHook([] { return false; });
  EXPECT_FALSE(SaveGuiSettings(p, &s));
  EXPECT_EQ(p.error(), ProfileError::WriteFailed);
  EXPECT_EQ(readFile(p.path()), old);
  // The directory holds a single entry, the settings file, so the interrupted save left no
  // temporary file behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(p.path().parent_path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Sections, keys and comments the program does not know survive its saves
// in their places.
TEST(GuiSettings, UnknownSectionsAndCommentsSurvive) {
  // The text mixes known keys with comments, an unknown key, an unknown section and a recorder
  // section with a key the program does not know.
  const std::string text =
      "; settings of a newer version\n"
      "[Generic]\n"
      "Language=EN\n"
      "; the project type of the last session\n"
      "ProjectType=10\n"
      "FutureKey=keep me\n"
      "\n"
      "[Bars]\n"
      "BarID=59419\n"
      "Visible=1\n"
      "\n"
      "[Recording_KELN CDR-1]\n"
      "WriteEnable=FALSE\n"
      "OldRecorderKey=7\n";
  ProfileFile p = profileWith(text);
  SGuiSettings s = loaded(p);
  ASSERT_TRUE(SaveGuiSettings(p, &s));
  RecorderRecord r(0);
  ASSERT_TRUE(LoadRecorderParams(p, "KELN CDR-1", &r.rec));
  EXPECT_EQ(val(r.rec.WriteEnable), 0u);
  ASSERT_TRUE(SaveRecorderParams(p, "KELN CDR-1", &r.rec));
  // Append mode 3 is saved after the GUI and recorder saves, so three different saves all run over
  // the same file.
  int32_t append = 3;
  ASSERT_TRUE(SaveAppendMode(p, &append));

  auto lines = linesOf(p.path());
  // Gives a line's index, or the line count when it is missing, so a less-than check against the
  // count also proves the line is present.
  auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  ASSERT_EQ(lines[0], "; settings of a newer version");
  EXPECT_LT(at("; the project type of the last session"), at("ProjectType=10"));
  EXPECT_LT(at("ProjectType=10"), at("FutureKey=keep me"));
  EXPECT_LT(at("FutureKey=keep me"), at("[Bars]"));
  // The two unknown keys of [Bars] stay next to each other, with no line put between them.
  EXPECT_EQ(at("BarID=59419") + 1, at("Visible=1"));
  EXPECT_LT(at("[Bars]"), at("[Recording_KELN CDR-1]"));
  EXPECT_LT(at("[Recording_KELN CDR-1]"), at("OldRecorderKey=7"));
  EXPECT_LT(at("OldRecorderKey=7"), std::ssize(lines));
  EXPECT_LT(at("[Recording_KELN CDR-1]"), at("WriteEnable=FALSE"));

  int32_t mode = 0;
  ASSERT_TRUE(LoadAppendMode(p, &mode));
  EXPECT_EQ(mode, 3);
  EXPECT_EQ(LoadCommandMode(p), 1);
  EXPECT_EQ(LoadCommandMode(profileWith("[Preferences]\nCommandMode=4\n")), 4);
}

}  // namespace

}  // namespace app
