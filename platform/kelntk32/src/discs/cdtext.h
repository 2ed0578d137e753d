#pragma once
// The CD-Text of a disc as plain values, and its two outside forms: the
// toolkit block (TKCDTextDiscInfo_t) that volumes and callers hold, and the
// 18-byte packs that a CD's lead-in carries. The simulated disc keeps its
// packs in a file of its folder and a real drive reads them from the
// lead-in, so both go through the same decoder.
//
// Texts are UTF-8 here and in the block. In the packs they are in the
// block's character code: ISO 8859-1 (0x00) and ASCII (0x01) are converted,
// a character they cannot hold becoming '?'; the other codes carry the bytes
// as they are.

#include <kelntk32/records.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace keln::tk::discs {

// The texts of the disc and of each track, in the order of the block's disc
// texts. DiscId and Genre are the disc's alone; Provider is the disc's
// UPC/EAN and a track's ISRC.
enum class CdTextField : std::size_t {
  Title,
  Performer,
  Songwriter,
  Composer,
  Arranger,
  Message,
  DiscId,
  Genre,
  Provider,
};
inline constexpr std::size_t kCdTextFields = 9;
inline constexpr std::size_t kCdTextMaxText = 160;  // bytes of one text in the block
inline constexpr std::size_t kCdTextPackBytes = 18;

struct CdText {
  using Texts = std::array<std::string, kCdTextFields>;
  Texts disc;
  std::map<uint32_t, Texts> tracks;  // by track number, 1 to 99
  uint16_t genreCode = 0;
  uint8_t characterSet = 0;  // 0x00, 0x01, 0x80, 0x81, 0x82
  uint8_t language = 0;      // the block's language byte, kept as it is

  // No text and no genre code: nothing for a lead-in to carry.
  bool empty() const;
  const std::string& text(uint32_t track, CdTextField field) const;
  void set(uint32_t track, CdTextField field, std::string value);
  // The highest track number with a text; 0 with none.
  uint32_t lastTrack() const;
  // The same texts with every track number moved by `by` (texts of tracks
  // that would leave 1 to 99 are dropped).
  CdText renumbered(int by) const;
  // Only the tracks from `first` to `last`.
  CdText tracksBetween(uint32_t first, uint32_t last) const;

  bool operator==(const CdText&) const = default;
};

// The texts as a disc holds them once written: in the character codes
// ISO 8859-1 (0x00) and ASCII (0x01) a character the code cannot hold is
// '?'; other codes carry the texts as they are.
CdText asWritten(const CdText& text);
// A line for the user naming the texts (up to five, then how many more)
// that asWritten changes, each as given and as written; empty when every
// character can be written.
std::string unwritableCharacters(const CdText& text);

// The block's texts (each to its terminator, at most 160 bytes), genre
// code, character code and language. The Enabled byte is the caller's.
CdText cdTextFromBlock(const TKCDTextDiscInfo_t& block);
// Fills a zeroed block: texts cut at a character boundary, LastTrack the
// highest track with a text, Enabled 1 when there is any text.
void cdTextToBlock(const CdText& text, TKCDTextDiscInfo_t& block);

// The lead-in packs of `text` for tracks `firstTrack` to `lastTrack` (0 for
// the texts' own range), one block, each pack with its CRC, ending with the
// three size-information packs. Empty when `text` is empty. A pack type is
// written when any of its texts is not empty; at most 253 packs (the size
// information counts in bytes): what does not fit is refused with `error`.
bool encodeCdTextPacks(const CdText& text, uint32_t firstTrack, uint32_t lastTrack,
                       std::vector<uint8_t>& packs, std::string& error);

// Reads packs (a whole number of 18-byte packs, after an optional 4-byte
// header as a drive answers them) of block 0 into `out`. False with `error`
// for a pack whose CRC is wrong, a broken sequence, or texts that run past
// their packs; other blocks (other languages) are left out.
bool decodeCdTextPacks(const uint8_t* data, std::size_t size, CdText& out, std::string& error);

// The pack file of a disc folder: the packs after a 4-byte header that
// gives their length, as drives answer READ TOC for CD-Text.
std::vector<uint8_t> cdTextPackFile(const std::vector<uint8_t>& packs);

}  // namespace keln::tk::discs
