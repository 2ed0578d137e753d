#pragma once
// CD-Text as the lead-in of a disc carries it, and as the CD-Text stream of
// a DDP image set holds it: packs of 18 bytes (type, track, sequence number,
// block and character position, 12 bytes of text, CRC-16), one block in
// one language. The engine's CD-Text block (TKCDTextDiscInfo_t) goes in and
// comes back out; its UTF-8 texts are stored as ISO 8859-1, characters that
// code has not becoming '?'.
//
// Written: titles, performers, songwriters, composers, arrangers and
// messages of the disc and its tracks, the disc's identifier and genre, and
// the size information. The provider information has no pack type of its
// own and stays out.

#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace keln::tk::ddp {

inline constexpr std::size_t kCdTextPackBytes = 18;

// The packs of `text` for the disc and tracks 1 to `lastTrack` (the size
// information names `firstTrack`, which is 1 on every disc the engine
// writes); false with `why` when they do not fit one block (256 packs).
bool encodeCdText(const TKCDTextDiscInfo_t& text, uint8_t firstTrack, uint8_t lastTrack,
                  std::string& out, std::string& why);

// Reads the packs of block 0 into `out` (zeroed first, Enabled set). Every
// pack's CRC, type and sequence number is checked; false with `why` naming
// the pack.
bool decodeCdText(std::string_view packs, TKCDTextDiscInfo_t& out, std::string& why);

}  // namespace keln::tk::ddp
