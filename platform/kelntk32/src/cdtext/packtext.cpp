/*
 * Converts texts between UTF-8 and the bytes packs carry, and measures what writing would change.
 * toPackText and fromPackText are inverse directions. written runs a text through both, so
 * asWritten and unwritableCharacters compare against the real round trip instead of keeping their
 * own rules. Both start from packCharacterSet, as encodePacks does, so they report the code the
 * packs would carry.
 */
#include "cdtext/packtext.h"

#include "cdtext/codes.h"

#include <kelnaw32/utf8.h>

#include <vector>

namespace keln::tk::cdtext {

namespace {

// disc picks the UPC/EAN name for the disc and the ISRC name for a track.
const char* fieldName(Field f, bool disc) {
  switch (f) {
    case Field::Title:
      return "title";
    case Field::Performer:
      return "performer";
    case Field::Songwriter:
      return "songwriter";
    case Field::Composer:
      return "composer";
    case Field::Arranger:
      return "arranger";
    case Field::Message:
      return "message";
    case Field::DiscId:
      return "identifier";
    case Field::Genre:
      return "genre";
    case Field::Provider:
      return disc ? "UPC/EAN" : "ISRC";
  }
  return "text";
}

// A round trip through the field's code: "é" stays in ISO 8859-1 and becomes "?" in ISO 646.
std::string written(const std::string& text, Field field, uint8_t characterSet) {
  const uint8_t code = fieldCharacterSet(field, characterSet);
  return fromPackText(toPackText(text, code), code);
}

void writeAll(CdText::Texts& texts, uint8_t characterSet) {
  for (std::size_t i = 0; i < kFields; ++i)
    texts[i] = written(texts[i], static_cast<Field>(i), characterSet);
}

}  // namespace

uint8_t fieldCharacterSet(Field field, uint8_t characterSet) {
  return field == Field::DiscId || field == Field::Genre || field == Field::Provider ? kIso646
                                                                                     : characterSet;
}

std::string toPackText(const std::string& text, uint8_t characterSet) {
  // Other codes pass the bytes through unchanged in both directions.
  if (characterSet != kIso8859_1 && characterSet != kIso646)
    return text;
  const char32_t highest = characterSet == kIso8859_1 ? 0xFF : 0x7F;
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8Next(text, pos);
    // utf8Next moves pos forward. Malformed input, characters above the code's range and NUL,
    // which would end the text in a stream, each become '?'.
    out += c != kNotUtf8 && c <= highest && c != 0 ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string fromPackText(const std::string& bytes, uint8_t characterSet) {
  if (characterSet != kIso8859_1 && characterSet != kIso646)
    return bytes;
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (characterSet == kIso8859_1) {
      // A byte of 0x80 to 0xFF becomes two UTF-8 bytes: 0xE9 gives 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += '?';
    }
  }
  return out;
}

CdText asWritten(const CdText& text) {
  CdText out = text;
  // Normalised first, so each text is written in the code the packs would carry.
  out.characterSet = packCharacterSet(text.characterSet);
  writeAll(out.disc, out.characterSet);
  for (auto& [track, texts] : out.tracks)
    writeAll(texts, out.characterSet);
  return out;
}

std::string unwritableCharacters(const CdText& text) {
  constexpr std::size_t kNamed = 5;
  const uint8_t characterSet = packCharacterSet(text.characterSet);
  std::vector<std::string> changed;
  auto check = [&](uint32_t track, const CdText::Texts& texts) {
    for (std::size_t i = 0; i < kFields; ++i) {
      const std::string& given = texts[i];
      const std::string kept = written(given, static_cast<Field>(i), characterSet);
      // Texts the round trip leaves alone are not named.
      if (given == kept)
        continue;
      const std::string where = track == 0 ? "the disc's " : "track " + std::to_string(track) + " ";
      changed.push_back(where + fieldName(static_cast<Field>(i), track == 0) + " \"" + given +
                        "\" as \"" + kept + "\"");
    }
  };
  check(0, text.disc);
  for (const auto& [track, texts] : text.tracks)
    check(track, texts);
  if (changed.empty())
    return {};
  std::string line = std::string("CD-Text in ") +
                     (characterSet == kIso646 ? "ISO 646 (ASCII)" : "ISO 8859-1") +
                     " cannot hold every character; written with \"?\" in their place: ";
  for (std::size_t i = 0; i < changed.size() && i < kNamed; ++i)
    line += (i ? ", " : "") + changed[i];
  // Eight changed texts name five, then " and 3 more".
  if (changed.size() > kNamed)
    line += " and " + std::to_string(changed.size() - kNamed) + " more";
  return line;
}

}  // namespace keln::tk::cdtext
