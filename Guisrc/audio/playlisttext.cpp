/*
 * Splits the text at each newline, drops a trailing carriage return, and keeps the lines that pass
 * the filter.
 */
#include <audio/playlisttext.h>

namespace audio {

std::vector<std::string> PlaylistEntries(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    // start moves past the newline; after the last line this ends the loop.
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // A line of just "\r" is empty by now and is skipped.
    if (line.empty() || line.front() == '#' || line.find('\0') != std::string_view::npos)
      continue;
    names.emplace_back(line);
  }
  return names;
}

}  // namespace audio
