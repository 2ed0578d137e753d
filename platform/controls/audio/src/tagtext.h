#pragma once
// Texts between the program (UTF-8) and the tag library.
#include <taglib/tstring.h>

#include <string>

namespace keln::controls::detail {

inline TagLib::String FromUtf8(const std::string& text) {
  return TagLib::String(text, TagLib::String::UTF8);
}

inline std::string ToUtf8(const TagLib::String& text) {
  return text.to8Bit(true);
}

}  // namespace keln::controls::detail
