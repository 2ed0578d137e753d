#pragma once
// The codes of a disc's CD-Text and the toolkit block's own. The block
// (TKCDTextDiscInfo_t) names its language by a Windows primary language id
// (0xFF "Default"), as the CD-Text editor offers them; packs carry the
// language code of CD-Text. The block may also hold a character code or a
// genre code that the editor stores for a list left without a choice (255):
// what packs carry instead is decided here, so every pack written is one
// that readers take.

#include <cstdint>

namespace keln::tk::cdtext {

// The pack language of a block's language id: German 0x08, English 0x09,
// Spanish 0x0A, French 0x0F, Italian 0x15, Dutch 0x1D, Japanese 0x69;
// "Default" and every id without a code here give English.
uint8_t packLanguage(uint8_t windowsId);
// The block's language id of a pack language: the codes above as their
// ids, every other code "Default" (0xFF).
uint8_t blockLanguage(uint8_t code);
// The language code that packs read from a disc mean. Language codes are
// 0x00 to 0x7F, of which 0x2C to 0x44 are reserved; a byte that is no code
// was written by an earlier version of this engine, which stored the
// block's Windows id (Default, or one of the languages without a code),
// and reads as the English that the same block is written with today. A
// byte that is a code reads as that code, also where an earlier version
// meant an id (0x07, the id of German, is the code of Danish): nothing in
// the packs tells the two apart, and every other writer means the code.
uint8_t readLanguage(uint8_t byte);
// Whether packs of this language code are ones readers take.
bool isLanguageCode(uint8_t code);

// The character code packs are written in: the code itself when it is one
// of CD-Text's (ISO 8859-1 0x00, ISO 646 0x01, Music Shift-JIS 0x80, Korean
// 0x81, Mandarin 0x82), ISO 8859-1 for "Default" (0xFF) and anything else.
uint8_t packCharacterSet(uint8_t code);
bool isCharacterSet(uint8_t code);

// The genre code a block's packs carry: 0 (none) for a code past the
// table's last (27, World Music), which is how the editor stores a genre
// left without a choice (255).
uint16_t packGenre(uint16_t blockCode);

}  // namespace keln::tk::cdtext
