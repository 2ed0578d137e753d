#pragma once
// Texts as packs carry them. ISO 8859-1 (0x00) and ISO 646 (0x01) are
// converted from and to UTF-8, a character the code cannot hold becoming
// '?'; the other codes carry the bytes as they are. A character code that
// is none of CD-Text's is written as ISO 8859-1 (codes.h).

#include "cdtext/cdtext.h"

#include <string>

namespace keln::tk::cdtext {

// The code a field is written in: the identifier, the genre text and the
// UPC/EAN and ISRC codes are ISO 646 whatever the block's code.
uint8_t fieldCharacterSet(Field field, uint8_t characterSet);

// UTF-8 to the bytes of `characterSet` (a code packs carry).
std::string toPackText(const std::string& text, uint8_t characterSet);
// The bytes of `characterSet` to UTF-8.
std::string fromPackText(const std::string& bytes, uint8_t characterSet);

// The texts as a disc holds them once written, each in its field's code:
// in ISO 8859-1 and ISO 646 a character the code cannot hold is '?'; other
// codes carry the texts as they are. The character code is the one the
// packs carry.
CdText asWritten(const CdText& text);
// A line for the user naming the texts (up to five, then how many more)
// that asWritten changes, each as given and as written; empty when every
// character can be written.
std::string unwritableCharacters(const CdText& text);

}  // namespace keln::tk::cdtext
