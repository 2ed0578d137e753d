#pragma once
// The CD-Text of a disc as plain values: the texts of the disc and its
// tracks, the genre code and the two codes a disc's packs carry, the
// character code and the language code. Texts are UTF-8 here whatever the
// character code; packs.h turns them into a lead-in's packs and back,
// block.h into the toolkit block (TKCDTextDiscInfo_t) and back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace keln::tk::cdtext {

// The texts of the disc and of each track, in the order of the block's
// disc texts. DiscId and Genre are the disc's alone; Provider is the disc's
// UPC/EAN and a track's ISRC.
enum class Field : std::size_t {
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
inline constexpr std::size_t kFields = 9;
inline constexpr std::size_t kMaxText = 160;  // bytes of one text in the block

// Character codes of CD-Text.
inline constexpr uint8_t kIso8859_1 = 0x00;
inline constexpr uint8_t kIso646 = 0x01;
// Language codes of CD-Text that the engine names.
inline constexpr uint8_t kEnglish = 0x09;

struct CdText {
  using Texts = std::array<std::string, kFields>;
  Texts disc;
  std::map<uint32_t, Texts> tracks;  // by track number, 1 to 99
  uint16_t genreCode = 0;
  uint8_t characterSet = kIso8859_1;  // as packs carry it (codes.h)
  uint8_t language = kEnglish;        // the CD-Text language code, as packs carry it

  // No text and no genre code: nothing for a lead-in to carry.
  bool empty() const;
  const std::string& text(uint32_t track, Field field) const;
  // Stores `value` cut to 160 bytes on a character boundary; a track left
  // without any text is dropped.
  void set(uint32_t track, Field field, std::string value);
  // The highest track number with a text; 0 with none.
  uint32_t lastTrack() const;
  // The same texts with every track number moved by `by` (texts of tracks
  // that would leave 1 to 99 are dropped).
  CdText renumbered(int by) const;
  // Only the tracks from `first` to `last`.
  CdText tracksBetween(uint32_t first, uint32_t last) const;

  bool operator==(const CdText&) const = default;
};

}  // namespace keln::tk::cdtext
