/*
 * Converts between multi-string bytes and lists of texts; parsing stops at the first empty text.
 */
#include <drvsetup/multistring.h>

namespace keln::drvsetup {

std::vector<std::string> parseMultiString(std::string_view bytes) {
  std::vector<std::string> texts;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\0');
    // Example: "a\0\0b\0" yields only "a", because the empty text ends the list.
    if (end == 0)
      break;
    texts.emplace_back(bytes.substr(0, end));
    if (end == bytes.npos)
      break;
    bytes.remove_prefix(end + 1);
  }
  return texts;
}

std::string joinMultiString(const std::vector<std::string>& texts) {
  std::string bytes;
  for (const std::string& text : texts) {
    bytes += text;
    bytes.push_back('\0');
  }
  bytes.push_back('\0');
  return bytes;
}

}  // namespace keln::drvsetup
