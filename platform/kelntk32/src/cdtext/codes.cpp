/*
 * Maps the block's Windows language ids to CD-Text language codes and back through one table
 * searched either way. It also reduces character codes and genre codes to ones packs may carry.
 * Every value without a match falls back to English, ISO 8859-1, the 0xFF id or genre 0.
 */
#include "cdtext/codes.h"

#include "cdtext/cdtext.h"

#include <array>

namespace keln::tk::cdtext {

namespace {

struct Language {
  uint8_t windowsId;
  uint8_t code;
};

// Each id and each code appears once in the table, so the first match in either direction is the
// only one.
constexpr std::array<Language, 7> kLanguages{{
    {0x07, 0x08},  // German
    {0x09, 0x09},  // English
    {0x0A, 0x0A},  // Spanish
    {0x0C, 0x0F},  // French
    {0x10, 0x15},  // Italian
    {0x11, 0x69},  // Japanese
    {0x13, 0x1D},  // Dutch (and Flemish, which shares its id)
}};

constexpr uint8_t kDefaultId = 0xFF;
constexpr uint8_t kFirstReserved = 0x2C;
constexpr uint8_t kLastReserved = 0x44;
constexpr uint16_t kLastGenre = 27;

}  // namespace

uint8_t packLanguage(uint8_t windowsId) {
  for (const Language& l : kLanguages)
    if (l.windowsId == windowsId)
      return l.code;
  return kEnglish;
}

// French's code 0x0F gives 0x0C; 0x07 is not in the code column, so it gives 0xFF.
uint8_t blockLanguage(uint8_t code) {
  for (const Language& l : kLanguages)
    if (l.code == code)
      return l.windowsId;
  return kDefaultId;
}

bool isLanguageCode(uint8_t code) {
  // The reserved bounds are inclusive: 0x2C and 0x44 are refused, 0x2B and 0x45 are taken.
  return code < 0x80 && (code < kFirstReserved || code > kLastReserved);
}

uint8_t readLanguage(uint8_t byte) {
  return isLanguageCode(byte) ? byte : kEnglish;
}

bool isCharacterSet(uint8_t code) {
  // Takes 0x00, 0x01 and 0x80 to 0x82 only.
  return code == kIso8859_1 || code == kIso646 || (code >= 0x80 && code <= 0x82);
}

uint8_t packCharacterSet(uint8_t code) {
  return isCharacterSet(code) ? code : kIso8859_1;
}

uint16_t packGenre(uint16_t blockCode) {
  // The editor's 255 gives 0; 27 is kept.
  return blockCode > kLastGenre ? 0 : blockCode;
}

}  // namespace keln::tk::cdtext
