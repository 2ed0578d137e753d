// Which progress window an engine command line gets.
#include <gtest/gtest.h>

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

// What a question shows of a batch file from elsewhere: its first lines as
// they are, never bytes that would garble or hide what follows.
TEST(BatchExcerpt, ShowsTheFirstLinesCutAndCleaned) {
  const struct {
    const char* name;
    std::string text;
    std::string shown;
  } cases[] = {
      {"a short batch whole", "NEWVOL A\r\nCLOSEVOL\n", "NEWVOL A\nCLOSEVOL\n"},
      {"no line end at the end", "ERASECD", "ERASECD\n"},
      {"lines past the third marked", "A\nB\nC\nD\n", "A\nB\nC\n...\n"},
      {"a long line cut on a character", "COPY \"\xE6\x9D\xB1\xE4\xBA\xAC\xE9\x83\xBD\"\n",
       "COPY \"\xE6\x9D\xB1\xE4\xBA\xAC...\n"},
      {"control characters and C1 as blanks",
       "A\x1B"
       "B\tC\xC2\x85"
       "D\n",
       "A B C D\n"},
      {"bytes that are not UTF-8 as ?", "COPY \xFF\xE9\n", "COPY ??\n"},
      {"empty", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(BatchExcerpt(c.text, 3, 8), c.shown) << c.name;
}

}  // namespace

}  // namespace shell
