/*
 * Wraps help text for a popup and places the popup. The text is decoded to code points, a wrap
 * width is derived from its length, and each line ends at the last blank before the width
 * boundary; the caller's width function measures each finished line to find the widest.
 * PlaceHelpPopup then sizes the window from a width cx and a line height cy and moves it back onto
 * the screen.
 */
#include <app/dialogs/helpwrap.h>

#include <algorithm>

namespace app {

namespace {

std::u32string decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // A byte that starts no sequence, or a sequence cut off by the end, is taken as one code point
    // with the byte's value.
    int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
    if (i + n > s.size())
      n = 1;
    // The lead byte keeps 5, 4 or 3 bits for 2, 3 or 4 bytes; continuation bytes give their low 6
    // bits each.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += cp;
    i += n;
  }
  return out;
}

std::string encode(const std::u32string& s, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    char32_t c = s[i];
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

WrappedHelp WrapHelpText(const std::string& text, const LineWidthFn& width) {
  WrappedHelp out;
  std::u32string c = decode(text);
  const size_t L = c.size();
  if (L == 0)
    return out;
  // The width grows with the length: 200 code points give (200 + 1900) / 36 = 58, and any short
  // text gives at least 52.
  size_t W = (L + 1900) / 36;
  size_t run = 0, longest = 0;
  for (char32_t ch : c) {
    run = (ch == U' ' || ch == U'\n') ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  // The width is at least the longest run without a blank or line break, so every word fits on a
  // line.
  W = std::max(W, longest);
  out.wrapWidth = static_cast<int>(W);
  const bool hasNewline = c.find(U'\n') != std::u32string::npos;
  // A short text of one line comes back unchanged, and the width function is never called.
  if (L <= W && !hasNewline) {
    out.text = out.widest = text;
    out.lines = 1;
    return out;
  }
  int widestPx = -1;
  auto measure = [&](size_t from, size_t to) {
    std::string line = encode(c, from, to);
    int px = width(line);
    if (px > widestPx) {
      widestPx = px;
      out.widest = line;
    }
  };
  // `s` is the start of the current line, `b` the index where it must break, and `i` the scan
  // position.
  size_t i = 0, s = 0, b = W;
  while (i < L) {
    if (c[i] == U'\n') {
      measure(s, i);
      // The next boundary lies W characters after the new line's start, i + 1.
      b = i + W + 1;
      s = i + 1;
      ++i;
    } else if (i == b) {
      // The search starts at the boundary itself: with W = 5, "hello world" breaks at index 5,
      // giving "hello", and the next line starts at 6 with its boundary at 10.
      size_t j = b;
      while (j > s && c[j] != U' ')
        --j;
      if (j > s) {
        // The blank becomes the line break in the result and belongs to neither line.
        c[j] = U'\n';
        measure(s, j);
        b = j + W;
        s = j + 1;
        i = j + 1;
      } else {
        // No blank in this window: keep the word whole and look one window on.
        b += W;
        ++i;
      }
    } else {
      ++i;
    }
  }
  measure(s, L);
  out.text = encode(c, 0, L);
  // Explicit and inserted breaks both count toward the lines.
  out.lines = 1 + static_cast<int>(std::count(c.begin(), c.end(), U'\n'));
  return out;
}

HelpPopupPlace PlaceHelpPopup(int cx, int cy, int lines, int x, int y, int screenW, int screenH) {
  constexpr int kMargin = 5, kShadow = 8;
  // cx and cy * lines are the text area; 5 pixels are added on each side.
  const int w = cx + 2 * kMargin, h = cy * lines + 2 * kMargin;
  // The shift is just enough to bring the right and bottom edges on screen: x = 1800, w = 200 and
  // screenW = 1920 give dx = 80. It is computed without the shadow.
  const int dx = std::max(0, x + w - screenW), dy = std::max(0, y + h - screenH);
  HelpPopupPlace p;
  p.window = Box{x - dx, y - dy, w + kShadow, h + kShadow};
  const int rw = p.window.w, rh = p.window.h;
  p.shadow = Box{kShadow, kShadow, rw + kShadow, rh + kShadow};
  p.panel = Box{0, 0, rw - kShadow, rh - kShadow};
  // The label is the text area itself: cx = 300, cy = 16 and 3 lines give a 318 by 66 window, a
  // 310 by 58 panel and a label 300 by 48 at (5, 5).
  p.label = Box{kMargin, kMargin, rw - 2 * kMargin - kShadow, rh - 2 * kMargin - kShadow};
  p.frame = p.panel;
  return p;
}

}  // namespace app
