#pragma once
// The CD-Text editor's rules without its window: the language, character
// set and genre tables, which record field each edit shows for a selection
// (0 the disc, n track n), and storing the edits back with every text cut
// to 160 bytes on a UTF-8 character boundary.
#include <kelntk32/records.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace project {

struct CDTextChoice {
  const char* text;
  int code;
};

// The combos' rows in their order; several languages share a code.
const std::vector<CDTextChoice>& CDTextLanguages();
const std::vector<CDTextChoice>& CDTextCharacterSets();
const std::vector<CDTextChoice>& CDTextGenres();

inline constexpr std::size_t kCDTextTextBytes = 160;
inline constexpr int kCDTextMaxTrack = 99;

// The nine edits in this order; identifier and genre text are the disc's
// whatever the selection.
enum CDTextEdit {
  kCDTextTitle,
  kCDTextPerformer,
  kCDTextSongwriter,
  kCDTextComposer,
  kCDTextArranger,
  kCDTextMessage,
  kCDTextProviderInfo,
  kCDTextIdentifier,
  kCDTextGenreText,
  kCDTextEditCount
};
using CDTextEdits = std::array<std::string, kCDTextEditCount>;

// The block as the editor opens it: the track count (at most 99), the
// on byte set and the closing byte cleared.
void PrepareCDTextBlock(TKCDTextDiscInfo_t& block, int trackCount);
CDTextEdits ShowCDTextEdits(const TKCDTextDiscInfo_t& block, int selection);
// Stores the edits of `selection` (each cut to 160 bytes on a character
// boundary). A selection outside 0..99 stores the disc's two texts only.
void StoreCDTextEdits(TKCDTextDiscInfo_t& block, int selection, const CDTextEdits& edits);

// The code each combo opens on: a language of 0 opens on "Default" (255);
// a genre of 0 opens with no row selected.
int InitialCDTextLanguage(uint8_t code);
// The code a combo stores: the low 8 bits of the selected row's code, 255
// for a combo without a selection (`selectedCode` below 0). The engine
// writes 255 as "Default" (character set, language) and as no genre.
uint8_t StoredCDTextCode(int selectedCode);

}  // namespace project
