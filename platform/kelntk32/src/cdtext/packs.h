#pragma once
// CD-Text as a CD's lead-in carries it, as a disc folder's or an image's
// CDTEXTFILE holds it and as a DDP image set's CD-Text stream holds it:
// packs of 18 bytes (type, track, sequence number, block and character
// position, 12 bytes of text, a CRC-16 over the 16 before it: x^16 + x^12 +
// x^5 + 1, inverted), one block in one language, ending with the three
// packs of the size information (character code, first and last track,
// pack counts, last sequence number, language code).
//
// Written: titles, performers, songwriters, composers, arrangers and
// messages of the disc and its tracks (0x80 to 0x85), the disc's identifier
// (0x86), its genre code and text (0x87), its UPC/EAN and the tracks' ISRCs
// (0x8E), and the size information (0x8F). The character code and the
// language code are always ones readers take (codes.h).

#include "cdtext/cdtext.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace keln::tk::cdtext {

inline constexpr std::size_t kPackBytes = 18;

// The packs of `text` for tracks `firstTrack` to `lastTrack` (0 for the
// texts' own range), each with its CRC. Empty when `text` is empty. A pack
// type is written when any of its texts is not empty; at most 256 packs
// with the size information: what does not fit is refused with `error`.
[[nodiscard]] bool encodePacks(const CdText& text, uint32_t firstTrack, uint32_t lastTrack,
                               std::vector<uint8_t>& packs, std::string& error);

// Reads whole packs of block 0 into `out`; other blocks (other languages)
// are left out. False with `error` naming the pack for a wrong CRC, a type
// that is not CD-Text's, a broken sequence, a track number past 99, size
// information that is not three packs, or texts that run past their packs.
[[nodiscard]] bool decodePacks(const uint8_t* data, std::size_t size, CdText& out,
                               std::string& error);

// A pack file: the packs after a 4-byte header that gives their length (as
// drives answer READ TOC for CD-Text), or the packs alone.
std::vector<uint8_t> packFile(const std::vector<uint8_t>& packs);
[[nodiscard]] bool decodePackFile(const uint8_t* data, std::size_t size, CdText& out,
                                  std::string& error);

}  // namespace keln::tk::cdtext
