#pragma once
// The rules of the engine callbacks that need no window: which target an
// item or a percentage type goes to, which dialog kind a message type
// shows, and how arguments from the engine are read and answers written
// back. Tested from tables.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// DisplayStatus's item for the volume (the open volume's or batch's path).
inline constexpr std::int32_t kStatusItemVolume = 1;

// DisplayStatus: the target of an item, 0 for none.
int StatusItemTarget(std::int32_t item);

// DisplayPercentage: the target, the group (-1 none) and the animation code
// (-1 none) of a type; target 0 for an unknown type.
struct PercentageRoute {
  int target = 0;
  int group = -1;
  int animationCode = -1;
};
PercentageRoute RouteOfPercentage(std::int32_t type);

// The generic dialog for a message or question type: kind, and the sub-kind
// for kind 99 (0 otherwise). Types the engine does not use show a plain
// message (OK) and a yes/no question.
struct DialogChoice {
  int kind = 0;
  int subKind = 0;
};
DialogChoice MessageDialogKind(std::int32_t type);
DialogChoice QuestionDialogKind(std::int32_t type);

// Button captions from the engine: a list of pointers ended by a null or an
// empty text, read no further than five entries (the list may be null or
// unterminated).
std::vector<std::string> ReadCaptions(const char* const* list);

// The default value of a number prompt as the entry shows it.
std::string FormatDefaultValue(std::int32_t value, bool isSigned);

// Copies text into the engine's buffer of size bytes: at most size - 1
// bytes, cut at a character boundary, always terminated. Nothing is written
// for a null buffer or a size of 0 or less.
void CopyToBuffer(const std::string& text, char* buffer, std::int32_t size);

// The longest log line kept whole, in bytes. A list box lays out and paints
// a line of megabytes for minutes; no line the engine makes comes near this.
inline constexpr std::size_t kMaxLogLineBytes = 4096;
// The mark that ends a cut log line (a horizontal ellipsis).
inline constexpr const char* kLogLineCutMark = "\xE2\x80\xA6";

// A log line as the log window takes it: the text whole when it holds at
// most kMaxLogLineBytes bytes, else its first kMaxLogLineBytes bytes at most,
// cut at a character boundary, followed by kLogLineCutMark. Reads no more of
// the text than it keeps (the text need not end within the bound).
std::string LogLineText(const char* text);

// The status text of an item: item 1 is the application title, with
// " -  " and the text after it when there is a text.
std::string StatusText(std::int32_t item, const std::string& text, const std::string& title);

}  // namespace app
