/*
 * Computes the booklet's and inlay's geometry in 0.1 mm from fixed numbers, builds the spine's
 * words, reads typed text sizes and escapes the ALBUMINFO values. Every function here is pure,
 * with no state shared between calls, so the painter, the view and the frame can call them in any
 * order and get the same answers.
 */
#include <project/print/printlayout.h>

#include <cstdint>

namespace project {

namespace {

// The spines' middles: the text's band is centred there.
constexpr int kRightSpineMiddle = 1472;
// Both middles lie outside the spine lines at 65 and 1445. A band of up to 50 units, the spine
// size limit less one, therefore stays between a spine line and the insert's edge.
constexpr int kLeftSpineMiddle = 39;
// How far from the insert's top (right spine) or bottom (left spine) the
// spine text begins.
constexpr int kSpineTextInset = 50;

}  // namespace

LayoutRect LayoutSize(PrintLayout layout) {
  return layout == PrintLayout::Booklet ? LayoutRect{0, 0, 1200, 1200}
                                        : LayoutRect{0, 0, 1510, 1180};
}

LayoutRect LayoutOutline(PrintLayout layout) {
  LayoutRect r = LayoutSize(layout);
  r.left = 1;
  r.top = 1;
  return r;
}

LayoutRect BookletArtistBox() {
  return {100, 300, 1100, 500};
}

LayoutRect BookletAlbumBox() {
  return {100, 500, 1100, 1100};
}

LayoutRect InlayTrackBox(int trackTextSize) {
  // With a track size of 50 the box spans 105 to 1405 across and 50 to 1130 down, inside the spine
  // lines.
  return {105, trackTextSize, 1405, LayoutSize(PrintLayout::Inlay).bottom - trackTextSize};
}

std::string SpineText(std::string_view artist, std::string_view album) {
  // When both are empty the result is empty, and the painter then draws no spine text.
  if (artist.empty())
    return std::string(album);
  std::string text(artist);
  text += "  -  ";
  text += album;
  return text;
}

SpinePlacement RightSpinePlacement(int spineTextSize) {
  // Size 50 gives a band from 1447 to 1497, with the text starting 50 units below the top.
  return {kRightSpineMiddle - spineTextSize / 2, kSpineTextInset, true};
}

SpinePlacement LeftSpinePlacement(int spineTextSize) {
  // Size 50 gives a band from 14 to 64, with the text starting at 1130 and running up.
  return {kLeftSpineMiddle - spineTextSize / 2,
          LayoutSize(PrintLayout::Inlay).bottom - kSpineTextInset, false};
}

ClampedSize ClampTextSize(std::string_view typed, unsigned limit) {
  size_t i = 0;
  while (i < typed.size() && (typed[i] == ' ' || typed[i] == '\t'))
    ++i;
  // A minus counts only right after the blanks. A plus or any other character ends the number, so
  // "+7" reads as 0.
  bool negative = i < typed.size() && typed[i] == '-';
  if (negative)
    ++i;
  // Digits past what any limit needs only make the value larger: stop
  // counting there rather than overflow.
  uint64_t value = 0;
  for (; i < typed.size() && typed[i] >= '0' && typed[i] <= '9'; ++i) {
    if (value < UINT32_MAX)
      value = value * 10 + static_cast<unsigned>(typed[i] - '0');
  }
  // With limit 200, "150" gives 150 unchanged. "250" and "-5" give 199 with rewrite. "-0" and
  // "abc" give 0 without rewrite.
  if (!negative && value < limit)
    return {static_cast<int>(value), false};
  if (negative && value == 0)
    return {0, false};
  return {static_cast<int>(limit) - 1, true};
}

std::string EncodeAlbumInfoValue(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  // For example, "50% #1" is stored as "50%25 %231".
  for (char c : value) {
    switch (c) {
      case '%':
        out += "%25";
        break;
      case '#':
        out += "%23";
        break;
      case '\r':
        out += "%0D";
        break;
      case '\n':
        out += "%0A";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string DecodeAlbumInfoValue(std::string_view stored) {
  std::string out;
  out.reserve(stored.size());
  for (size_t i = 0; i < stored.size(); ++i) {
    // An escape needs two characters after the percent sign, and only the four upper-case codes
    // are turned back. So "%0d", "%41" and a trailing "%2" are copied byte by byte.
    if (stored[i] == '%' && i + 2 < stored.size()) {
      std::string_view code = stored.substr(i + 1, 2);
      char c = code == "25"   ? '%'
               : code == "23" ? '#'
               : code == "0D" ? '\r'
               : code == "0A" ? '\n'
                              : 0;
      if (c) {
        out += c;
        i += 2;
        continue;
      }
    }
    out += stored[i];
  }
  return out;
}

}  // namespace project
