/*
 * Takes apart and rewrites the text of a track-information file entirely in memory. ForEachLine
 * splits the text at line feeds and stops early when the visitor returns false. Each line has a
 * trailing carriage return dropped before IsLineOf checks for the key and the separator.
 * FindTrackInfo stops at the first matching line, while SetTrackInfo visits every line and
 * rewrites each match with the line that Record builds.
 */
#include <audio/trackinfotext.h>

namespace audio {
namespace {

constexpr std::string_view kSeparator = "###";

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// Calls `visit` with each line, without its line feed; a final line
// without a line feed counts, an empty rest after the last one does not.
template <typename Visit>
void ForEachLine(std::string_view text, Visit visit) {
  size_t start = 0;
  // The loop ends at the text's end, so "a\n" yields one line "a" and an empty text yields none.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    if (!visit(text.substr(start, end - start)))
      return;
    // Steps past the line feed; for a last line without one, end is text.size(), so start passes
    // the end and the loop stops.
    start = end + 1;
  }
}

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

// The key must be followed directly by "###": for key "ab", the line "ab###x" matches but
// "abc###x" does not.
bool IsLineOf(std::string_view line, std::string_view key) {
  return line.size() >= key.size() + kSeparator.size() && line.substr(0, key.size()) == key &&
         line.substr(key.size(), kSeparator.size()) == kSeparator;
}

std::string Record(std::string_view key, std::string_view value1, std::string_view value2) {
  std::string line;
  // The 7 covers the two three-byte separators with one byte to spare.
  line.reserve(key.size() + value1.size() + value2.size() + 7);
  line.append(key).append(kSeparator).append(value1).append(kSeparator).append(value2);
  return line;
}

}  // namespace

bool IsStorableTrackInfo(std::string_view key, std::string_view value1, std::string_view value2) {
  return !HasLineBreak(key) && !HasLineBreak(value1) && !HasLineBreak(value2) &&
         key.find(kSeparator) == std::string_view::npos &&
         value1.find(kSeparator) == std::string_view::npos;
}

bool FindTrackInfo(std::string_view text, std::string_view key, std::string& value1,
                   std::string& value2) {
  bool found = false;
  ForEachLine(text, [&](std::string_view raw) {
    std::string_view line = WithoutCarriageReturn(raw);
    if (!IsLineOf(line, key))
      return true;
    found = true;
    std::string_view rest = line.substr(key.size() + kSeparator.size());
    // Value 2 is everything after the next "###", so "k###a###b###c" gives value 1 "a" and value 2
    // "b###c".
    size_t second = rest.find(kSeparator);
    if (second != std::string_view::npos) {
      value1.assign(rest.substr(0, second));
      value2.assign(rest.substr(second + kSeparator.size()));
    }
    // Returning false stops the walk at the first line of the key.
    return false;
  });
  return found;
}

std::string SetTrackInfo(std::string_view text, std::string_view key, std::string_view value1,
                         std::string_view value2) {
  const std::string record = Record(key, value1, value2);
  std::string out;
  out.reserve(text.size() + record.size() + 2);
  bool replaced = false;
  ForEachLine(text, [&](std::string_view raw) {
    // Lines that do not match are copied back raw, carriage return included, so they keep their
    // bytes; a replaced line loses its carriage return.
    if (IsLineOf(WithoutCarriageReturn(raw), key)) {
      out.append(record);
      replaced = true;
    } else {
      out.append(raw);
    }
    // Every line written gets a line feed, so a last line that lacked one gains it.
    out.push_back('\n');
    return true;
  });
  if (!replaced)
    out.append(record).push_back('\n');
  return out;
}

}  // namespace audio
