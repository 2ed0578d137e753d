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

}  // namespace

}  // namespace shell
