#pragma once
// The rules of the generic engine dialog that need no window: fitting the
// message, the layout by kind, the end codes and the number check. The
// measure is injected, so the rules are tested from tables.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

// Kinds of the generic dialog.
enum GenericKind : int {
  kMsgOk = 1,
  kMsgOkCancel = 2,
  kMsgError = 11,
  kMsgWarningCancel = 12,
  kQuestionYesNo = 21,
  kEntryText = 31,
  kEntryNumber = 32,
  kFreeButtons = 99,
};

struct TextSize {
  int w = 0;
  int h = 0;
};
// Size of a text drawn word-wrapped in the given width (a word wider than
// the width is not broken, so the answer can be wider).
using MeasureFn = std::function<TextSize(const std::string& text, int width)>;

// The display text holds at most this many bytes.
constexpr size_t kDisplayTextMax = 2047;

// Copies the message line by line: "\n" ends a line, a line that reaches
// lineLength characters ends after them, and every ended line is followed
// by "\n". Characters are UTF-8 sequences; the result is cut to
// kDisplayTextMax bytes at a character boundary.
std::string InsertLineBreaks(const std::string& message, int lineLength);

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
};

// The template's geometry in pixels.
struct GenericGeometry {
  PixelRect message;
  PixelRect entry;
  std::array<PixelRect, 5> buttons;
  int clientWidth = 0;
  int clientHeight = 0;
};

struct ButtonPlace {
  bool visible = false;
  int x = 0, y = 0;
  int textId = 0;       // UI text of the caption, 0 when `caption` holds it
  std::string caption;  // kind 99
};

struct GenericLayout {
  std::string display;  // the message with its line breaks
  PixelRect message;    // the message control after fitting
  int growth = 0;
  int editBand = 0;
  int clientHeight = 0;
  bool entryVisible = false;
  int entryY = 0;
  std::array<ButtonPlace, 5> buttons;
};

GenericLayout LayoutGenericDialog(int kind, const std::string& message,
                                  const std::vector<std::string>& captions,
                                  const GenericGeometry& g, const MeasureFn& measure);

// UI text ids of the caption ("%s MESSAGE" and the like) by kind.
int GenericCaptionTextId(int kind);

// End code of button index 0..4 (after the value check for kind 32).
int GenericButtonEndCode(int kind, int button);
// End code of Esc, or none when Esc does nothing.
std::optional<int> GenericEscapeEndCode(int kind);
// End code when nobody can answer (no display) or the dialog could not be
// shown: the answer that changes nothing, as a message box takes it. Cancel
// where the kind has it (as Esc), No for a question, OK where that is the
// only button; for free buttons the one captioned Cancel, No or Abort, the
// only one, or else kNoButtonEndCode, which is no button's.
int GenericUnattendedEndCode(int kind, const std::vector<std::string>& captions);
inline constexpr int kNoButtonEndCode = 0xFFFF;

// Kind 32: the text as a C-notation number (decimal, 0x hexadecimal, leading
// 0 octal) with nothing after it, in 32 bits, within [min, max] compared
// signed or unsigned. Unsigned refuses a sign. An empty text reads 0.
std::optional<std::int32_t> ParseGenericNumber(const std::string& text, bool isSigned,
                                               std::int32_t min, std::int32_t max);

// Captions of kind 99 from a list of zero-terminated strings ended by an
// empty one; at most five.
std::vector<std::string> ParseCaptionList(const char* list);

}  // namespace app
