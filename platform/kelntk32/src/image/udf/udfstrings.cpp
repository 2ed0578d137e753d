/*
 * Converts between UTF-8 and the byte forms UDF records texts in, and fills the fixed-size text
 * and identifier fields of descriptors. Names and free text are first decoded to code points and
 * then passed through compress, which picks the 8-bit form only when every code point fits in a
 * byte and otherwise writes UTF-16 big-endian with surrogate pairs. decodeText turns either form
 * back into UTF-8. Each put helper zeroes its whole field first, so reused buffers need no
 * clearing, and the entity identifiers share putIdentifier and differ only in their suffix bytes.
 */
#include "udfstrings.h"

#include <kelnaw32/utf8.h>

#include <cstring>

#include "udftag.h"

namespace keln::tk::image::udf {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool forbiddenInName(char32_t c) {
  return c == 0 || c == U'/' || c == 0xFEFF || c == 0xFFFE;
}

size_t unitsOf(char32_t c, bool wide) {
  // A code point above U+FFFF needs a surrogate pair, so it takes four bytes in the 16-bit form;
  // in the 8-bit form every character is one byte.
  return !wide ? 1 : c > 0xFFFF ? 4 : 2;
}

void appendUnit(std::vector<uint8_t>& out, char32_t c, bool wide) {
  if (!wide) {
    out.push_back(static_cast<uint8_t>(c));
    return;
  }
  auto push16 = [&](char32_t u) {
    out.push_back(static_cast<uint8_t>(u >> 8));
    out.push_back(static_cast<uint8_t>(u));
  };
  // Example: U+1F600 minus 0x10000 is 0xF600, giving the high unit 0xD83D and the low unit 0xDE00.
  if (c > 0xFFFF) {
    c -= 0x10000;
    push16(0xD800 + (c >> 10));
    push16(0xDC00 + (c & 0x3FF));
  } else {
    push16(c);
  }
}

// Code points to compressed Unicode, at most `maxBytes` with the id.
std::vector<uint8_t> compress(const std::u32string& text, size_t maxBytes) {
  std::vector<uint8_t> out;
  if (text.empty() || maxBytes < 2)
    return out;
  // A single code point above U+00FF switches the whole text to the 16-bit form: "é" gives 8,
  // 0xE9, while "€" gives 16, 0x20, 0xAC.
  bool wide = false;
  for (char32_t c : text)
    wide = wide || c > 0xFF;
  out.push_back(wide ? 16 : 8);
  for (char32_t c : text) {
    // Stops before the first character that would pass maxBytes, so a surrogate pair is never
    // split.
    if (out.size() + unitsOf(c, wide) > maxBytes)
      break;
    appendUnit(out, c, wide);
  }
  // A result holding only the compression id means no character fitted, and it is returned as no
  // bytes.
  return out.size() > 1 ? out : std::vector<uint8_t>{};
}

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void putIdentifier(uint8_t* field, const std::string& identifier) {
  std::memset(field, 0, 32);
  // Byte 0 (flags) stays zero, the identifier fills bytes 1 to 23, and bytes 24 to 31 stay zero
  // for the callers' suffixes.
  for (size_t i = 0; i < identifier.size() && i < 23; ++i) {
    auto c = static_cast<uint8_t>(identifier[i]);
    field[1 + i] = (c >= 0x20 && c < 0x7F) ? c : '_';
  }
}

// Operating system class UNIX, identifier Linux.
constexpr uint8_t kOsClass = 4;
constexpr uint8_t kOsIdentifier = 5;

}  // namespace

NameProblem encodeName(const std::string& utf8, std::vector<uint8_t>& out) {
  out.clear();
  if (utf8.empty())
    return NameProblem::Empty;
  if (utf8 == "." || utf8 == "..")
    return NameProblem::Forbidden;
  std::u32string text;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = keln::utf8Next(utf8, pos);
    if (c == keln::kNotUtf8)
      return NameProblem::NotUtf8;
    if (forbiddenInName(c))
      return NameProblem::Forbidden;
    text += c;
  }
  // Compressed without a limit so that a long name is refused rather than cut: 255 bytes hold the
  // id plus 254 8-bit characters or 127 16-bit units.
  out = compress(text, SIZE_MAX);
  if (out.size() > kMaxNameBytes) {
    out.clear();
    return NameProblem::TooLong;
  }
  return NameProblem::None;
}

std::vector<uint8_t> encodeText(const std::string& utf8, size_t maxBytes) {
  std::u32string text;
  for (size_t pos = 0; pos < utf8.size();) {
    char32_t c = keln::utf8Next(utf8, pos);
    text += (c == keln::kNotUtf8 || forbiddenInName(c)) ? U'_' : c;
  }
  return compress(text, maxBytes);
}

std::string decodeText(const uint8_t* data, size_t size) {
  std::string out;
  if (size == 0)
    return out;
  if (data[0] == 8) {
    for (size_t i = 1; i < size; ++i)
      appendUtf8(out, data[i]);
    return out;
  }
  if (data[0] != 16) {
    appendUtf8(out, kReplacement);
    return out;
  }
  // Each 16-bit unit is two bytes, high byte first; a lone trailing byte gives U+FFFD and ends
  // decoding.
  for (size_t i = 1; i < size; i += 2) {
    if (i + 1 >= size) {
      appendUtf8(out, kReplacement);
      break;
    }
    char32_t unit = static_cast<char32_t>((data[i] << 8) | data[i + 1]);
    // A high surrogate is combined only when a full second unit follows and is a low surrogate;
    // otherwise it falls through and becomes U+FFFD.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < size) {
      char32_t low = static_cast<char32_t>((data[i + 2] << 8) | data[i + 3]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    appendUtf8(out, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
  }
  return out;
}

void putDstring(uint8_t* field, size_t fieldSize, const std::string& utf8) {
  std::memset(field, 0, fieldSize);
  // One byte less than the field, because the last byte holds the length; empty text leaves the
  // field all zero, length included.
  std::vector<uint8_t> bytes = encodeText(utf8, fieldSize - 1);
  if (bytes.empty())
    return;
  std::memcpy(field, bytes.data(), bytes.size());
  field[fieldSize - 1] = static_cast<uint8_t>(bytes.size());
}

std::string getDstring(const uint8_t* field, size_t fieldSize) {
  size_t used = field[fieldSize - 1];
  // The recorded length is clamped so that a damaged field is never read into its own length byte.
  return decodeText(field, std::min(used, fieldSize - 1));
}

void putCharspec(uint8_t* field) {
  static constexpr char kInfo[] = "OSTA Compressed Unicode";
  // A zero byte 0 is character set type CS0; the text goes from byte 1 without its NUL, and the
  // rest of the 64 bytes stay zero.
  std::memset(field, 0, 64);
  std::memcpy(field + 1, kInfo, sizeof kInfo - 1);
}

void putDomainId(uint8_t* field, uint16_t revision) {
  putIdentifier(field, "*OSTA UDF Compliant");
  put16(field + 24, revision);
}

void putUdfId(uint8_t* field, const char* identifier, uint16_t revision) {
  putIdentifier(field, identifier);
  put16(field + 24, revision);
  field[26] = kOsClass;
  field[27] = kOsIdentifier;
}

void putImplementationId(uint8_t* field) {
  putIdentifier(field, "*Keln");
  // With no revision here, the operating system takes the first two suffix bytes.
  field[24] = kOsClass;
  field[25] = kOsIdentifier;
}

void putPlainId(uint8_t* field, const std::string& identifier) {
  putIdentifier(field, identifier);
}

}  // namespace keln::tk::image::udf
