// Wrapping and placing the help popup, as tables over the pure functions.
#include <gtest/gtest.h>

#include <algorithm>

#include <app/dialogs/helpwrap.h>

namespace {

using namespace app;

// At 6 pixels per character, the pixel widths the wrapper works with map back to character counts.
int sixPerChar(const std::string& line) {
  return static_cast<int>(line.size()) * 6;
}

// Splits on '\n' only. An empty string gives one empty line, and a trailing newline gives an empty
// last line.
std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == '\n') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

// Builds `count` words of `length` letters, each word a different letter cycling from a, with
// single blanks between them. Total size is count * (length + 1) - 1.
std::string words(int count, int length) {
  std::string s;
  for (int i = 0; i < count; ++i) {
    if (i)
      s += ' ';
    s += std::string(length, 'a' + i % 26);
  }
  return s;
}

TEST(HelpWrap, HundredCharactersWrapAtFiftyFive) {
  std::string text = words(20, 4);  // 20 * 5 - 1 = 99 characters
  text += "z";
  ASSERT_EQ(text.size(), 100u);
  // For this 100-character text the wrap width comes out at 55 characters, giving two lines of at
  // most 55.
  WrappedHelp w = WrapHelpText(text, sixPerChar);
  EXPECT_EQ(w.wrapWidth, 55);
  EXPECT_EQ(w.lines, 2);
  for (const auto& l : lines(w.text))
    EXPECT_LE(l.size(), 55u);
  EXPECT_EQ(w.widest.size(), std::max(lines(w.text)[0].size(), lines(w.text)[1].size()));
}

TEST(HelpWrap, ShortTextStaysOneLine) {
  WrappedHelp w = WrapHelpText("Short help.", sixPerChar);
  EXPECT_EQ(w.lines, 1);
  EXPECT_EQ(w.text, "Short help.");
  EXPECT_EQ(w.widest, "Short help.");
  // Empty text gives zero lines, not one empty line.
  EXPECT_EQ(WrapHelpText("", sixPerChar).lines, 0);
}

TEST(HelpWrap, LongWordWidensTheWrapWidth) {
  // The 70-character word has no blank, so it sets the wrap width to 70 and stays whole on the
  // first line.
  std::string text = std::string(70, 'x') + " " + words(10, 3);
  WrappedHelp w = WrapHelpText(text, sixPerChar);
  EXPECT_EQ(w.wrapWidth, 70);
  EXPECT_EQ(lines(w.text)[0], std::string(70, 'x'));
}

TEST(HelpWrap, LineBetweenNewlinesIsStillBrokenAtABlank) {
  // 30 words of 4 letters: 30 * 5 - 1 = 149 characters.
  std::string middle = words(30, 4);  // 149 characters
  std::string text = "first\n" + middle + "\nlast";
  WrappedHelp w = WrapHelpText(text, sixPerChar);
  auto ls = lines(w.text);
  ASSERT_GE(ls.size(), 4u);
  EXPECT_EQ(ls.front(), "first");
  EXPECT_EQ(ls.back(), "last");
  for (const auto& l : ls)
    EXPECT_LE(l.size(), static_cast<size_t>(w.wrapWidth));
  EXPECT_EQ(w.lines, static_cast<int>(ls.size()));
}

// A window with no blank must not stop the scan; the text comes out whole.
// After the break before it, a word exactly as long as the wrap width fills
// its window with no blank in it.
TEST(HelpWrap, WindowWithoutBlankEnds) {
  std::string text = "a " + std::string(300, 'q') + " end";
  WrappedHelp w = WrapHelpText(text, sixPerChar);
  ASSERT_EQ(w.wrapWidth, 300);
  std::string joined = w.text;
  // Newlines are turned back into blanks on both sides, so the test checks that wrapping only
  // turns blanks into breaks and drops no character.
  std::replace(joined.begin(), joined.end(), '\n', ' ');
  std::string original = text;
  std::replace(original.begin(), original.end(), '\n', ' ');
  EXPECT_EQ(joined, original);
  EXPECT_EQ(lines(w.text).front(), "a");
  // The widest line is the 300-character word together with the last word that follows it.
  EXPECT_EQ(w.widest, std::string(300, 'q') + " end");
}

// The arguments are text width 100, line height 13, 2 lines, position, and an 800 x 600 screen.
// The window is always 118 x 44. A position is pulled back by the panel's size, 110 x 36, so the
// right edge gives 800 - 110 = 690 and the bottom edge gives 600 - 36 = 564.
TEST(HelpPlace, MovesOnlyByThePanelOverflowAtRightAndBottom) {
  struct Row {
    const char* name;
    int x, y;
    int wantX, wantY;
  };
  // Panel 100 + 10 wide, 2 * 13 + 10 high, on an 800 x 600 screen.
  const Row rows[] = {
      {"free space", 100, 100, 100, 100},       {"right edge", 750, 100, 800 - 110, 100},
      {"bottom edge", 100, 590, 100, 600 - 36}, {"exactly fits", 690, 564, 690, 564},
      {"left and top edges stay", 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    HelpPopupPlace p = PlaceHelpPopup(100, 13, 2, r.x, r.y, 800, 600);
    EXPECT_EQ(p.window.x, r.wantX);
    EXPECT_EQ(p.window.y, r.wantY);
    EXPECT_EQ(p.window.w, 118);
    EXPECT_EQ(p.window.h, 44);
  }
  // Measured from the window's corner: the label starts at x 5 and is 118 - 10 - 8 = 100 wide, the
  // panel is 110 wide, and the shadow starts at x 8.
  HelpPopupPlace p = PlaceHelpPopup(100, 13, 2, 0, 0, 800, 600);
  EXPECT_EQ(p.label.x, 5);
  EXPECT_EQ(p.label.w, 118 - 10 - 8);
  EXPECT_EQ(p.panel.w, 110);
  EXPECT_EQ(p.shadow.x, 8);
}

}  // namespace
