#pragma once
// The rules of the context-help popup that need no window: wrapping the help
// text into lines and placing the popup on the screen.
#include <functional>
#include <string>

namespace app {

// Pixel width of one line of text.
using LineWidthFn = std::function<int(const std::string& line)>;

struct WrappedHelp {
  std::string text;    // the text with newlines where it was wrapped
  std::string widest;  // the widest line, by the measure
  int lines = 0;       // 0 for an empty text
  int wrapWidth = 0;   // characters
};

// Wrap width (L + 1900) / 36 characters, widened to the longest word; a text
// within that width and without newline stays one line. Otherwise a line is
// broken at the last blank at or before its wrap position. A line with no
// blank up to its wrap position is left whole up to its next blank (or its
// end), so the scan always moves on.
WrappedHelp WrapHelpText(const std::string& text, const LineWidthFn& width);

struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

struct HelpPopupPlace {
  Box window;                       // screen
  Box shadow, panel, label, frame;  // inside the window
};

// A panel of the widest line's extent (cx, cy per line) with 5-pixel
// margins at the point (x, y), moved left and up by exactly the panel's
// overflow past the screen's right and bottom edges; 8 more pixels of
// window carry the shadow.
HelpPopupPlace PlaceHelpPopup(int cx, int cy, int lines, int x, int y, int screenW, int screenH);

}  // namespace app
