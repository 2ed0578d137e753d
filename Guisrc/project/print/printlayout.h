#pragma once
// The booklet and inlay of a CD jewel case as plain arithmetic: their
// outlines and text boxes, the spine text and where it stands, the limits
// of the text sizes, and the ALBUMINFO values of the track-information
// file. No widgets: the window, the screen and the printer all draw from
// these.
//
// Units are 0.1 mm, measured from the layout's top left corner with y
// growing downwards, so a layout drawn at 254 units to the inch is its true
// size on paper.
#include <string>
#include <string_view>

namespace project {

enum class PrintLayout { Booklet = 1, Inlay = 2 };

// A rectangle in 0.1 mm: left and top inclusive, right and bottom the far
// edges.
struct LayoutRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const LayoutRect&, const LayoutRect&) = default;
};

// The whole insert: 120 x 120 mm for the booklet, 151 x 118 mm for the
// inlay.
LayoutRect LayoutSize(PrintLayout layout);
// The outline drawn around the insert: from (1, 1) to the far corner.
LayoutRect LayoutOutline(PrintLayout layout);

// Booklet: the artist's box and the album's box, both centred.
LayoutRect BookletArtistBox();
LayoutRect BookletAlbumBox();
// Inlay: the x of the two spine lines, and the track text's box for a
// track text size (it keeps that size clear above and below).
inline constexpr int kInlayLeftSpineX = 65;
inline constexpr int kInlayRightSpineX = 1445;
LayoutRect InlayTrackBox(int trackTextSize);

// The spine's words: the album alone when the artist is empty, else
// artist, two blanks, a dash, two blanks and album.
std::string SpineText(std::string_view artist, std::string_view album);

// Where a spine's text stands. The text runs along the spine from `startY`
// (downwards on the right spine, upwards on the left one), and the line of
// text fills the band from `bandLeft` to `bandLeft + size` across the
// spine, the tops of the letters towards the insert's outer edge.
struct SpinePlacement {
  int bandLeft = 0;
  int startY = 0;
  bool runsDown = false;
  friend bool operator==(const SpinePlacement&, const SpinePlacement&) = default;
};
SpinePlacement RightSpinePlacement(int spineTextSize);
SpinePlacement LeftSpinePlacement(int spineTextSize);

// The text sizes in 0.1 mm, as the window starts them.
struct PrintTextSizes {
  int track = 50;
  int spine = 50;
  int artist = 100;
  int album = 75;
};

// Each size edit takes values below its limit.
inline constexpr unsigned kTrackSizeLimit = 100;
inline constexpr unsigned kSpineSizeLimit = 51;
inline constexpr unsigned kArtistSizeLimit = 200;
inline constexpr unsigned kAlbumSizeLimit = 200;

// A size typed into a size edit: its decimal value (an optional minus and
// the digits up to the first other character; none read as 0) compared
// unsigned with the limit. A value below the limit is taken as it is;
// anything else, a negative number too, becomes the limit minus one and
// `rewrite` says the edit must show it.
struct ClampedSize {
  int value = 0;
  bool rewrite = false;
  friend bool operator==(const ClampedSize&, const ClampedSize&) = default;
};
ClampedSize ClampTextSize(std::string_view typed, unsigned limit);

// The key of the artist and album in the track-information file.
inline constexpr const char* kAlbumInfoKey = "ALBUMINFO";
// An artist or album as stored there: "%" written "%25", "#" "%23", a
// carriage return "%0D" and a line feed "%0A", so neither the fields'
// separator nor a line break can appear in the file's line. Decoding turns
// exactly those four back and leaves every other byte alone.
std::string EncodeAlbumInfoValue(std::string_view value);
std::string DecodeAlbumInfoValue(std::string_view stored);

}  // namespace project
