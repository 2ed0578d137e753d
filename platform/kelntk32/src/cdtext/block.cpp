/*
 * Converts CD-Text between the toolkit block and the `CdText` values, in both directions.
 * `fromBlock` reads the nine disc texts in field order and seven texts for each block entry from 1
 * on, keeping only those that are not empty. It turns the block's genre, character set and
 * language into their pack codes. `toBlock` writes the same slots back through `copyField` and
 * turns the language back with `blockLanguage`.
 */
#include "cdtext/block.h"

#include "cdtext/codes.h"
#include "core/textfield.h"

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace keln::tk::cdtext {

namespace {

// Six texts, Title to Message, plus the provider text; a track entry has no Identifier or
// GenreText slot.
constexpr std::size_t kTrackTexts = 7;  // a block entry's texts

std::size_t index(Field f) {
  return static_cast<std::size_t>(f);
}

// The block entry of a track holds Title to Message and then the provider
// text; the disc's nine texts are in field order.
Field trackEntryField(std::size_t i) {
  // With i below 6 the field is i itself, so 0 is Title and 5 is Message; i = 6 skips the
  // disc-only fields and maps to Provider.
  return i + 1 < kTrackTexts ? static_cast<Field>(i) : Field::Provider;
}

template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  // `strnlen` stops at N, so a field without a terminator is read as its full 161 bytes; `utf8Cut`
  // then shortens it to `kMaxText`.
  std::string s(field, strnlen(field, N));
  utf8Cut(s, kMaxText);
  return s;
}

}  // namespace

CdText fromBlock(const TKCDTextDiscInfo_t& block) {
  CdText out;
  const TKCDTextDiscTexts_t& d = block.Disc;
  const char(*discTexts[])[161] = {&d.Title,      &d.Performer, &d.Songwriter,
                                   &d.Composer,   &d.Arranger,  &d.Message,
                                   &d.Identifier, &d.GenreText, &d.ProviderInfo};
  for (std::size_t i = 0; i < kFields; ++i)
    out.disc[i] = fieldText(*discTexts[i]);
  // Entry 0 is skipped, so block entry n becomes track n.
  for (uint32_t n = 1; n < std::size(block.Entries); ++n) {
    const TKCDTextEntry_t& e = block.Entries[n];
    const char(*texts[])[161] = {&e.Title,    &e.Performer, &e.Songwriter,  &e.Composer,
                                 &e.Arranger, &e.Message,   &e.ProviderInfo};
    for (std::size_t i = 0; i < kTrackTexts; ++i)
      if (std::string s = fieldText(*texts[i]); !s.empty())
        out.set(n, trackEntryField(i), std::move(s));
  }
  out.genreCode = packGenre(block.GenreCode);
  out.characterSet = packCharacterSet(block.CharacterSet);
  out.language = packLanguage(block.LanguageCode);
  return out;
}

void toBlock(const CdText& text, TKCDTextDiscInfo_t& block) {
  TKCDTextDiscTexts_t& d = block.Disc;
  char(*discTexts[])[161] = {&d.Title,   &d.Performer,  &d.Songwriter, &d.Composer,    &d.Arranger,
                             &d.Message, &d.Identifier, &d.GenreText,  &d.ProviderInfo};
  for (std::size_t i = 0; i < kFields; ++i)
    copyField(*discTexts[i], text.disc[i]);
  for (const auto& [n, t] : text.tracks) {
    // Track 0 and numbers with no block entry are dropped; the block is not grown to hold them.
    if (n == 0 || n >= std::size(block.Entries))
      continue;
    TKCDTextEntry_t& e = block.Entries[n];
    char(*texts[])[161] = {&e.Title,    &e.Performer, &e.Songwriter,  &e.Composer,
                           &e.Arranger, &e.Message,   &e.ProviderInfo};
    for (std::size_t i = 0; i < kTrackTexts; ++i)
      copyField(*texts[i], t[index(trackEntryField(i))]);
  }
  // Capped at 99, so a highest text on track 120 is stored as 99.
  block.LastTrack = static_cast<uint8_t>(std::min<uint32_t>(text.lastTrack(), 99));
  block.Enabled = text.empty() ? 0 : 1;
  block.GenreCode = text.genreCode;
  block.CharacterSet = text.characterSet;
  // The language value holds the pack code; `blockLanguage` turns it back into the block's id.
  block.LanguageCode = blockLanguage(text.language);
}

}  // namespace keln::tk::cdtext
