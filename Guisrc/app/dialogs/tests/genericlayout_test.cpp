// The generic dialog's rules as tables over the pure layout, with a measure
// of 6 pixels a character and 13 a line, wrapping at blanks like the window.
#include <gtest/gtest.h>

#include <sstream>

#include <app/common/commonids.h>
#include <app/dialogs/genericlayout.h>

namespace {

using namespace app;

// Measures text the way the layout expects: it returns the widest line and the total height of the
// text wrapped to the given width in pixels, at 6 pixels a character and 13 a line.
TextSize fakeMeasure(const std::string& text, int width) {
  int widest = 0, lines = 0;
  std::stringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // Greedy word wrap; a word wider than the width stays whole.
    int cur = 0;
    ++lines;
    std::stringstream words(line);
    std::string w;
    while (words >> w) {
      // The line's width in characters once this word is added, counting a blank before it unless
      // the line is empty; with cur at 5 and the word "abc", need is 9.
      int need = (cur ? cur + 1 : 0) + static_cast<int>(w.size());
      // Breaks only when the line already holds text, so a first word wider than the width stays
      // on its line.
      if (cur && need * 6 > width) {
        widest = std::max(widest, cur * 6);
        ++lines;
        cur = static_cast<int>(w.size());
      } else {
        cur = need;
      }
    }
    // The last piece of each line counts toward the widest. An empty text still gets one line of
    // height, 13 pixels.
    widest = std::max(widest, cur * 6);
  }
  return TextSize{widest, std::max(lines, 1) * 13};
}

// Template 1121 in pixels with base units 6 x 13.
GenericGeometry geometry() {
  // The template in pixels: buttons 75 wide at steps of 83, which leaves an 8-pixel gap between
  // them.
  GenericGeometry g;
  g.message = {60, 13, 405, 33};
  g.entry = {60, 57, 405, 21};
  for (int i = 0; i < 5; ++i)
    g.buttons[i] = {60 + i * 83, 89, 75, 23};
  g.clientWidth = 491;
  g.clientHeight = 128;
  return g;
}

// A message kind has no entry, so the 32-pixel band from the entry's top at 57 to the buttons' top
// at 89 is dropped. The buttons move up to 57, the client shrinks to 96, and the single OK is
// centred at (491-75)/2 = 208.
TEST(GenericLayout, OneLineMessageLosesTheEntryBand) {
  GenericLayout l = LayoutGenericDialog(kMsgOk, "Disc written.", {}, geometry(), fakeMeasure);
  EXPECT_EQ(l.growth, 0);
  EXPECT_EQ(l.editBand, 89 - 57);
  EXPECT_EQ(l.clientHeight, 128 - 32);
  EXPECT_FALSE(l.entryVisible);
  EXPECT_TRUE(l.buttons[0].visible);
  EXPECT_EQ(l.buttons[0].x, (491 - 75) / 2);
  EXPECT_EQ(l.buttons[0].y, 89 - 32);
  EXPECT_EQ(l.display, "Disc written.");
}

// 600 x's with no blank are broken every 67 characters (405/6), giving 8 full lines and one of 64,
// 9 lines of 13 pixels. The message grows by 117-33 = 84, and everything below moves by that, less
// the dropped 32-pixel band.
TEST(GenericLayout, LongWordIsBrokenUntilItFitsAndEverythingMovesDown) {
  const std::string msg(600, 'x');
  GenericLayout l = LayoutGenericDialog(kMsgOk, msg, {}, geometry(), fakeMeasure);
  // 405 / 6 = 67 characters fit; 600 characters make 9 lines.
  std::stringstream in(l.display);
  std::string line;
  size_t longest = 0;
  int lines = 0;
  while (std::getline(in, line))
    longest = std::max(longest, line.size()), ++lines;
  EXPECT_EQ(longest, 67u);
  EXPECT_EQ(lines, 9);
  EXPECT_EQ(l.growth, 9 * 13 - 33);
  EXPECT_EQ(l.message.h, 9 * 13);
  EXPECT_EQ(l.buttons[0].y, 89 + l.growth - 32);
  EXPECT_EQ(l.clientHeight, 128 + l.growth - 32);
}

// An entry kind keeps its band, so the entry and the buttons move down by the message's growth
// alone.
TEST(GenericLayout, EntryKindsKeepTheBandAndMoveTheEntry) {
  const std::string msg = std::string(200, 'y');
  GenericLayout l = LayoutGenericDialog(kEntryNumber, msg, {}, geometry(), fakeMeasure);
  EXPECT_EQ(l.editBand, 0);
  EXPECT_TRUE(l.entryVisible);
  EXPECT_EQ(l.entryY, 57 + l.growth);
  EXPECT_EQ(l.buttons[0].y, 89 + l.growth);
}

// Each visible button takes its text from an IDS_ number, a free button shows its caption with
// textId 0, and the remaining buttons stay hidden.
TEST(GenericLayout, ButtonsByKind) {
  struct Row {
    const char* name;
    int kind;
    std::vector<std::string> captions;
    std::vector<int> textIds;  // per visible button; 0 = caption
  };
  const Row rows[] = {
      {"message", kMsgOk, {}, {IDS_OK}},
      {"message with cancel", kMsgOkCancel, {}, {IDS_OK, IDS_CANCEL}},
      {"error", kMsgError, {}, {IDS_OK}},
      {"warning with cancel", kMsgWarningCancel, {}, {IDS_OK, IDS_CANCEL}},
      {"question", kQuestionYesNo, {}, {IDS_YES, IDS_NO}},
      {"text entry", kEntryText, {}, {IDS_OK}},
      {"free buttons", kFreeButtons, {"Retry", "Skip"}, {0, 0}},
      {"free buttons without captions get one OK", kFreeButtons, {}, {IDS_OK}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    GenericLayout l = LayoutGenericDialog(r.kind, "m", r.captions, geometry(), fakeMeasure);
    for (size_t i = 0; i < 5; ++i) {
      ASSERT_EQ(l.buttons[i].visible, i < r.textIds.size()) << i;
      if (i < r.textIds.size()) {
        EXPECT_EQ(l.buttons[i].textId, r.textIds[i]);
      }
    }
  }
}

// Two buttons of 75 with the 8-pixel gap take 158 pixels, centred in 491: x = (491-158)/2 = 166,
// and the second sits at 166+83 = 249. Free buttons keep their template x of 60 and 143.
TEST(GenericLayout, PairsAreCentredWithTheirTemplateGapAndFreeButtonsKeepTheirX) {
  GenericLayout q = LayoutGenericDialog(kQuestionYesNo, "m", {}, geometry(), fakeMeasure);
  const int gap = 83 - 75;
  EXPECT_EQ(q.buttons[0].x, (491 - 150 - gap) / 2);
  EXPECT_EQ(q.buttons[1].x, q.buttons[0].x + 75 + gap);
  GenericLayout f =
      LayoutGenericDialog(kFreeButtons, "m", {"Retry", "Skip"}, geometry(), fakeMeasure);
  EXPECT_EQ(f.buttons[0].x, 60);
  EXPECT_EQ(f.buttons[1].x, 143);
  EXPECT_EQ(f.buttons[1].caption, "Skip");
}

TEST(GenericLayout, LineBreaks) {
  // A break goes in every n characters, and the count starts again after an existing newline, so
  // "ab\ncdef" at 3 gives "ab\ncde\nf".
  EXPECT_EQ(InsertLineBreaks("abcdefg", 3), "abc\ndef\ng");
  EXPECT_EQ(InsertLineBreaks("ab\ncdef", 3), "ab\ncde\nf");
  // Characters are counted, not bytes, so four two-byte letters at 2 make two lines. A break also
  // follows a line that ends the text exactly at the width.
  EXPECT_EQ(InsertLineBreaks("äöüß", 2), "äö\nüß\n");
  std::string huge(5000, 'z');
  // 5000 characters plus their breaks exceed the limit and are cut to exactly kDisplayTextMax
  // bytes.
  EXPECT_EQ(InsertLineBreaks(huge, 254).size(), kDisplayTextMax);
  // A cut never splits a character.
  std::string wide;
  for (int i = 0; i < 1500; ++i)
    wide += "é";
  std::string cut = InsertLineBreaks(wide, 300);
  EXPECT_LE(cut.size(), kDisplayTextMax);
  // 0xC3 is the lead byte of the two-byte UTF-8 é, so the cut must not end on it.
  EXPECT_NE(static_cast<unsigned char>(cut.back()), 0xC3);
}

// End codes for each kind's five button positions, plus the Escape code, which is absent where
// Escape is ignored. OK answers 2 and Cancel 3, Yes 1 and No 0, and a free button its index.
TEST(GenericEndCodes, ButtonsAndEscapeByKind) {
  struct Row {
    int kind;
    int b0, b1, b2, b3, b4;
    std::optional<int> esc;
  };
  const Row rows[] = {
      {kMsgOk, 2, 2, 2, 2, 2, 2},
      {kMsgOkCancel, 2, 3, 2, 2, 2, 3},
      {kMsgError, 2, 2, 2, 2, 2, 2},
      {kMsgWarningCancel, 2, 3, 2, 2, 2, 3},
      {kQuestionYesNo, 1, 0, 2, 2, 2, std::nullopt},
      {kEntryText, 2, 2, 2, 2, 2, 3},
      {kEntryNumber, 2, 2, 2, 2, 2, 3},
      {kFreeButtons, 0, 1, 2, 3, 4, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.kind);
    EXPECT_EQ(GenericButtonEndCode(r.kind, 0), r.b0);
    EXPECT_EQ(GenericButtonEndCode(r.kind, 1), r.b1);
    EXPECT_EQ(GenericButtonEndCode(r.kind, 2), r.b2);
    EXPECT_EQ(GenericButtonEndCode(r.kind, 3), r.b3);
    EXPECT_EQ(GenericButtonEndCode(r.kind, 4), r.b4);
    EXPECT_EQ(GenericEscapeEndCode(r.kind), r.esc);
  }
}

// Numbers are read in C notation (0x for hexadecimal, a leading 0 for octal). Trailing text,
// overflow or a value out of range answers nothing, and an empty text reads as 0. Unsigned input
// refuses any sign, even after blanks, and its range is compared as unsigned, so a max of -1 means
// 0xFFFFFFFF.
TEST(GenericNumber, COtationInThirtyTwoBits) {
  struct Row {
    const char* name;
    const char* text;
    bool isSigned;
    int32_t min, max;
    std::optional<int32_t> want;
  };
  const Row rows[] = {
      {"in range", "5", true, 1, 10, 5},
      {"above range", "11", true, 1, 10, std::nullopt},
      {"empty reads 0 in range", "", true, 0, 10, 0},
      {"empty reads 0 out of range", "", true, 1, 10, std::nullopt},
      {"hexadecimal", "0x10", true, 0, 100, 16},
      {"octal", "010", true, 0, 100, 8},
      {"bad octal digit", "08", true, 0, 100, std::nullopt},
      {"trailing text", "5x", true, 0, 100, std::nullopt},
      {"negative signed", "-3", true, -5, 5, -3},
      {"signed overflow", "2147483648", true, INT32_MIN, INT32_MAX, std::nullopt},
      {"unsigned refuses minus", "-1", false, 0, -1, std::nullopt},
      {"unsigned refuses plus", "+1", false, 0, -1, std::nullopt},
      {"unsigned refuses sign after blanks", "  -1", false, 0, -1, std::nullopt},
      {"unsigned top of 32 bits", "0xFFFFFFFF", false, 0, -1, -1},
      {"unsigned beyond 32 bits", "4294967296", false, 0, -1, std::nullopt},
      {"unsigned range compares unsigned", "3000000000", false, 5, -1,
       static_cast<int32_t>(3000000000u)},
      {"unsigned below range", "4", false, 5, 10, std::nullopt},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(ParseGenericNumber(r.text, r.isSigned, r.min, r.max), r.want);
  }
}

// The list is separated by NUL characters and ends at the first empty entry, so the text after it
// is ignored. At most five captions are taken, and null gives an empty list.
TEST(GenericCaptions, ListEndsAtTheEmptyStringAndHoldsFive) {
  const char list[] = "Retry\0Skip\0\0Ignored\0";
  EXPECT_EQ(ParseCaptionList(list), (std::vector<std::string>{"Retry", "Skip"}));
  const char many[] = "a\0b\0c\0d\0e\0f\0\0";
  EXPECT_EQ(ParseCaptionList(many).size(), 5u);
  EXPECT_TRUE(ParseCaptionList(nullptr).empty());
}

}  // namespace
