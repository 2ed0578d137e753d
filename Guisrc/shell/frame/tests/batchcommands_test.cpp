// Which progress window an engine command line gets, and what the question
// before a batch from the desktop shows of it.
#include <gtest/gtest.h>
#include <kelnapi/kelnapi.h>

#include <string>

#include <shell/frame/batchcommands.h>

namespace shell {

namespace {

TEST(ClassifyCommand, FirstWordUpperCasedChoosesTheProgressKind) {
  struct Case {
    const char* line;
    const char* word;
    uint32_t kind;
    bool show;
  } cases[] = {
      {"copycd 0 1", "COPYCD", 19, true},
      {"  WRITECD", "WRITECD", 19, true},
      {"NEWVOL test", "NEWVOL", 17, true},
      {"verifyfilecrc a.txt", "VERIFYFILECRC", 17, true},
      {"PhysVol", "PHYSVOL", 18, true},
      {"READTAPE x", "READTAPE", 18, true},
      {"SETCDRPARMS SPEED 4", "SETCDRPARMS", 0, false},  // runs without a window
      {"", "", 17, false},                               // no word
      {"   ", "", 17, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const shell::CommandClass k = shell::ClassifyCommandLine(c.line, 3);
    EXPECT_EQ(k.word, c.word);
    EXPECT_EQ(k.progressKind, c.kind);
    EXPECT_EQ(k.showProgress, c.show);
  }
  EXPECT_EQ(shell::ProgressKindOfWord("copycd"), 0u) << "the word must come upper-cased";
}

// The tape unit a batch's tape words get: the selected one, else the only
// one; which of several is the user's to say.
TEST(BatchTape, TheSelectedTapeUnitElseTheOnlyOne) {
  const struct {
    const char* name;
    std::vector<bool> tapeUnits;
    int selected;
    int row;
  } cases[] = {
      {"a recorder selected, one tape unit", {false, false, true}, 0, 2},
      {"nothing selected, one tape unit", {false, true}, -1, 1},
      {"the tape unit selected", {false, true, true}, 2, 2},
      {"two tape units, a recorder selected", {false, true, true}, 0, -1},
      {"no tape unit", {false, false}, 1, -1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BatchTapeRow(c.tapeUnits, c.selected), c.row) << c.name;
  auto kind = [](const std::string& line) { return line.rfind("WRITETP", 0) == 0 ? 4 : 1; };
  EXPECT_TRUE(BatchUsesTapeUnit("NEWVOL A\nWRITETP A\n", kind));
  EXPECT_FALSE(BatchUsesTapeUnit("NEWVOL A\n# WRITETP A\n", [](const std::string&) { return 1; }));
}

// What the question before a batch from elsewhere shows of it: the commands
// it runs as the engine reads them, never bytes that would garble or hide
// what follows, and every word among them that changes a disc, a tape or a
// file, also past the lines shown. The question once showed the first eight
// lines: thirty comment lines hid an ERASECD on line 32.
TEST(PreviewBatch, ShowsTheCommandsItRunsAndNamesTheWordsThatChangeWhatIsStored) {
  const BatchLineReader engine = [](const std::string& line, std::string& word) {
    char first[64] = {};
    const int kind = CKELNApi::mf_GetCommandLineKind(line.c_str(), first, sizeof first);
    word = first;
    return kind;
  };
  std::string comments;
  for (int i = 0; i < 30; ++i)
    comments += "# a note of the sender, line " + std::to_string(i + 1) + "\n";
  const struct {
    const char* name;
    std::string text;
    int most;
    int width;
    std::string shown;  // the lines shown, each ended by a line end
    int more;
    std::string changing;  // the words, each ended by a blank
  } cases[] = {
      {"comments and blank lines left out", comments + "\n \t\r\nERASECD FULL\n", 8, 100,
       "ERASECD FULL\n", 0, "ERASECD "},
      {"the first commands shown, the rest counted, every changing word named once",
       "NEWVOL A\nDIR\nDIR\nWRITECD A\nerasecd\nwritecd B\nREADFILE \\x /tmp/x\n", 2, 100,
       "NEWVOL A\nDIR\n", 5, "WRITECD ERASECD READFILE "},
      {"a comment after a command stays on its line", "  FORMAT   # quick\r\n", 8, 100,
       "FORMAT   # quick\n", 0, "FORMAT "},
      {"an unknown word shows as it is", "FROBNICATE x\n", 8, 100, "FROBNICATE x\n", 0, ""},
      {"a long line cut on a character", "COPY \"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\"\n", 8, 8,
       "COPY \"\xE6\x9D\xB1\xE4\xBA\xAC...\n", 0, ""},
      {"control characters and C1 as blanks",
       "DIR\x1B"
       "B\tC\xC2\x85"
       "D\n",
       8, 100, "DIR B C D\n", 0, ""},
      {"bytes that are not UTF-8 as ?", "COPY \xFF\xE9\n", 8, 100, "COPY ??\n", 0, ""},
      {"no line end at the end", "ERASETRACK", 8, 100, "ERASETRACK\n", 0, "ERASETRACK "},
      {"empty", "", 8, 100, "", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchPreview preview = PreviewBatch(c.text, engine, c.most, c.width);
    std::string shown, changing;
    for (const std::string& line : preview.shown)
      shown += line + "\n";
    for (const std::string& word : preview.changing)
      changing += word + " ";
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(preview.more, c.more);
    EXPECT_EQ(changing, c.changing);
  }
}

}  // namespace

}  // namespace shell
