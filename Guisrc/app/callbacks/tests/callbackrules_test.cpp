// The window-free rules of the engine callbacks, from tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <app/callbacks/callbackrules.h>
#include <app/dialogs/genericlayout.h>

namespace {

using namespace app;

// Each row is an item and its expected target; items 8 to 11 all go to 11, and 0, 12, 19, 99 and
// negatives map to 0, meaning no window.
TEST(CallbackRules, StatusItemsGoToTheirTargets) {
  const std::pair<int, int> rows[] = {{1, 18}, {2, 17}, {3, 14}, {4, 10},  {5, 16},  {6, 12},
                                      {7, 15}, {8, 11}, {9, 11}, {10, 11}, {11, 11}, {20, 13},
                                      {0, 0},  {12, 0}, {19, 0}, {99, 0},  {-1, 0}};
  for (auto [item, target] : rows)
    EXPECT_EQ(StatusItemTarget(item), target) << "item " << item;
}

TEST(CallbackRules, PercentageTypesRouteToBarsGroupsAndClips) {
  struct Row {
    int type, target, group, code;
  };
  // Rows are type, target, group and animation code, with -1 for no group or no code; type 6
  // reaches bar 30 without a group, and type 10 reaches nothing.
  const Row rows[] = {{1, 30, 0, -1},  {5, 30, 0, -1},  {6, 30, -1, -1}, {7, 30, 1, 7},
                      {8, 30, 1, 6},   {9, 30, 1, 9},   {10, 0, -1, -1}, {11, 31, 2, 10},
                      {16, 31, 2, 15}, {17, 30, 1, 17}, {18, 30, 1, 16}, {100, 32, 3, -1},
                      {0, 0, -1, -1},  {19, 0, -1, -1}};
  for (const Row& r : rows) {
    PercentageRoute p = RouteOfPercentage(r.type);
    EXPECT_EQ(p.target, r.target) << "type " << r.type;
    EXPECT_EQ(p.group, r.group) << "type " << r.type;
    EXPECT_EQ(p.animationCode, r.code) << "type " << r.type;
  }
}

TEST(CallbackRules, MessageAndQuestionTypesChooseDialogKinds) {
  // Unknown message types fall back to kMsgOk, and question type 0 falls back to kQuestionYesNo.
  EXPECT_EQ(MessageDialogKind(1).kind, kMsgOk);
  EXPECT_EQ(MessageDialogKind(2).kind, kMsgOkCancel);
  EXPECT_EQ(MessageDialogKind(3).kind, kMsgError);
  EXPECT_EQ(MessageDialogKind(4).kind, kMsgWarningCancel);
  // The free-button kind carries subKind 1 from a message and 2 from a question, so the two
  // callers stay distinguishable.
  EXPECT_EQ(MessageDialogKind(5).kind, kFreeButtons);
  EXPECT_EQ(MessageDialogKind(5).subKind, 1);
  EXPECT_EQ(MessageDialogKind(77).kind, kMsgOk);
  EXPECT_EQ(QuestionDialogKind(1).kind, kQuestionYesNo);
  EXPECT_EQ(QuestionDialogKind(2).kind, kFreeButtons);
  EXPECT_EQ(QuestionDialogKind(2).subKind, 2);
  EXPECT_EQ(QuestionDialogKind(0).kind, kQuestionYesNo);
}

TEST(CallbackRules, CaptionListsAreReadSafely) {
  const char* ended[] = {"Retry", "Skip", "", "never"};
  // An empty string ends the list, as a null does in the next case; "never" after the end is not
  // read.
  EXPECT_EQ(ReadCaptions(ended), (std::vector<std::string>{"Retry", "Skip"}));
  const char* nullEnded[] = {"A", nullptr, "never"};
  EXPECT_EQ(ReadCaptions(nullEnded).size(), 1u);
  EXPECT_TRUE(ReadCaptions(nullptr).empty());
  // Five entries without an end: the sixth is never read.
  const char* unterminated[] = {"1", "2", "3", "4", "5"};
  // Five is therefore the most ReadCaptions reads, ended or not.
  EXPECT_EQ(ReadCaptions(unterminated).size(), 5u);
}

TEST(CallbackRules, DefaultValuesAreFormattedFrom32Bits) {
  EXPECT_EQ(FormatDefaultValue(-1, true), "-1");
  // -1 read as unsigned gives 2^32 - 1, which shows the value is taken as 32 bits before
  // formatting.
  EXPECT_EQ(FormatDefaultValue(-1, false), "4294967295");
  EXPECT_EQ(FormatDefaultValue(INT32_MIN, true), "-2147483648");
}

TEST(CallbackRules, TextsAreCopiedIntoTheBufferWithinItsSize) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // One byte is kept for the terminator, so size 1 fits none of "abc".
  CopyToBuffer("abc", buf, 1);
  EXPECT_STREQ(buf, "") << "size 1 holds only the terminator";
  std::memset(buf, 'x', sizeof buf);
  CopyToBuffer("abc", buf, 0);
  CopyToBuffer("abc", buf, -5);
  EXPECT_EQ(buf[0], 'x') << "nothing is written for a size of 0 or less";
  // A null buffer is ignored; the test passes only if this returns without writing.
  CopyToBuffer("abc", nullptr, 8);
  CopyToBuffer("h\xC3\xA9llo", buf, 3);  // the cut falls inside the two-byte e-acute
  // Size 3 would fit "h" and the first byte of the two-byte character; the cut steps back to "h"
  // so no half character is left.
  EXPECT_STREQ(buf, "h");
  CopyToBuffer("abcdefghij", buf, 8);
  // Size 8 takes seven bytes and the terminator.
  EXPECT_STREQ(buf, "abcdefg");
}

TEST(CallbackRules, LongLogLinesAreCutAtACharacterWithAMark) {
  const std::string mark = kLogLineCutMark;
  const std::string full(kMaxLogLineBytes, 'a');
  const std::string eAcute = "\xC3\xA9";
  struct Case {
    const char* what;
    std::string text, expected;
  } cases[] = {
      {"empty", "", ""},
      {"short", "1: WRITECD", "1: WRITECD"},
      {"exactly the bound", full, full},
      {"one byte over", full + "b", full + mark},
      {"a character across the bound", full.substr(1) + eAcute, full.substr(1) + mark},
      {"a character ending on the bound", full.substr(2) + eAcute + "b",
       full.substr(2) + eAcute + mark},
      {"megabytes", std::string(4 << 20, 'x'), std::string(kMaxLogLineBytes, 'x') + mark},
  };
  // Near the bound, full.substr(1) puts the two-byte character at bytes kMaxLogLineBytes - 1 and
  // kMaxLogLineBytes, so it is dropped whole. With full.substr(2) it ends exactly on the bound and
  // is kept, and only the b after it is cut.
  for (const Case& c : cases)
    EXPECT_EQ(LogLineText(c.text.c_str()), c.expected) << c.what;

  // A text that has no terminator within the bound is read no further.
  std::vector<char> unterminated(kMaxLogLineBytes + 1, 'z');
  // The vector holds kMaxLogLineBytes + 1 bytes, exactly enough to show the text runs past the
  // bound and earns the mark.
  EXPECT_EQ(LogLineText(unterminated.data()), std::string(kMaxLogLineBytes, 'z') + mark);
}

}  // namespace
