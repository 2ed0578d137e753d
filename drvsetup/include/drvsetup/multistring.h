#pragma once
// The bytes of a multi-string value: texts, each ended by NUL, and a closing
// NUL.

#include <string>
#include <string_view>
#include <vector>

namespace keln::drvsetup {

// The texts of `bytes`, read within its length: an empty text (the closing
// NUL) ends the list, and a last text without its NUL still counts.
std::vector<std::string> parseMultiString(std::string_view bytes);

// Each text with its NUL, then the closing NUL ("\0" alone for no text).
std::string joinMultiString(const std::vector<std::string>& texts);

}  // namespace keln::drvsetup
