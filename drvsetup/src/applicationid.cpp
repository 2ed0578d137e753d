/*
 * Accepts a GUID as 36 characters, with dashes at 8, 13, 18 and 23 and hex digits elsewhere, bare
 * or inside braces.
 */
#include <drvsetup/applicationid.h>

#include <cctype>

namespace keln::drvsetup {

bool isGuidString(std::string_view text) {
  // Only a 38-character text has braces taken off; any other length must already be 36.
  if (text.size() == 38) {
    if (text.front() != '{' || text.back() != '}')
      return false;
    text = text.substr(1, 36);
  }
  if (text.size() != 36)
    return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i])))
      return false;
  }
  return true;
}

}  // namespace keln::drvsetup
