/*
 * Holds the CD-Text editor's tables and moves texts between a block and the nine edits. showSeven
 * and storeSeven copy the seven per-entry texts by field name, so they serve both the disc's entry
 * and a track's; identifier and genre text always come from and go to the disc. Text fields are
 * read up to their first zero byte or their full size, and written after being cleared to zeros.
 */
#include <project/dialogs/cdtextrules.h>

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cstring>

namespace project {

const std::vector<CDTextChoice>& CDTextLanguages() {
  // The table is built on first call and returned by reference; several rows share a code, so a
  // stored code reopens on the first of them.
  static const std::vector<CDTextChoice> rows = {
      {"Arabic", 1},
      {"Bulgarian", 2},
      {"Chinese Traditional", 4},
      {"Chinese Simplified", 4},
      {"Czech", 5},
      {"Danish", 6},
      {"German", 7},
      {"Greek", 8},
      {"English", 9},
      {"Spanish", 10},
      {"Finnish", 11},
      {"French", 12},
      {"Hebrew", 13},
      {"Hungarian", 14},
      {"Icelandic", 15},
      {"Italian", 16},
      {"Japanese", 17},
      {"Korean", 18},
      {"Dutch", 19},
      {"Flemish", 19},
      {"Norwegian", 20},
      {"Polish", 21},
      {"Portuguese", 22},
      {"Romanian", 24},
      {"Russion", 25},
      {"Croatian", 26},
      {"Latin", 26},
      {"Cyrillic", 26},
      {"Slovak", 27},
      {"Albanian", 28},
      {"Swedish", 29},
      {"Thai", 30},
      {"Turkish", 31},
      {"Urdu", 32},
      {"Indonesian", 33},
      {"Ukrainian", 34},
      {"Belarusian", 35},
      {"Slovenian", 36},
      {"Estonian", 37},
      {"Latvian", 38},
      {"Lithuanian", 39},
      {"Farsi", 41},
      {"Vietnamese", 42},
      {"Armanian", 43},
      {"Azeri", 44},
      {"Basque", 45},
      {"Macedonian", 47},
      {"Afrikaans", 54},
      {"Georgian", 55},
      {"Faeroese", 56},
      {"Hindi", 57},
      {"Malay", 62},
      {"Kazak", 63},
      {"Kyrgyz", 64},
      {"Swahili", 65},
      {"Uzbek", 67},
      {"Tatar", 68},
      {"Bengali", 69},
      {"Punjabi", 70},
      {"Gujarati", 71},
      {"Oriya", 72},
      {"Tamil", 73},
      {"Telugu", 74},
      {"Kannada", 75},
      {"Malayalam", 76},
      {"Assamese", 77},
      {"Marathi", 78},
      {"Sanskrit", 79},
      {"Mongolian", 80},
      {"Galician", 86},
      {"Konkani", 87},
      {"Manipuri", 88},
      {"Sindhi", 89},
      {"Syriac", 90},
      {"Kashmiri", 96},
      {"Nepali", 97},
      {"Divehi", 101},
      {"Default", 255},
  };
  return rows;
}

const std::vector<CDTextChoice>& CDTextCharacterSets() {
  static const std::vector<CDTextChoice> rows = {
      {"ISO 8859-1, Latin 1 map for Western European languages(8 bit)", 0x00},
      {"ISO 646, ASCII. Country dependent map. (7 bit)", 0x01},
      {"Music Shift-JIS Kanji, Japanese character map (16 bit)", 0x80},
      {"Korean, KS map (16 bit)", 0x81},
      {"Mandarin Chinese, GB map (16 bit)", 0x82},
      {"Default", 0xFF},
  };
  return rows;
}

const std::vector<CDTextChoice>& CDTextGenres() {
  static const std::vector<CDTextChoice> rows = {
      {"Adult Contemporary", 2},
      {"Alternative Rock", 3},
      {"Childrens Music", 4},
      {"Classical", 5},
      {"Contemporary Christian", 6},
      {"Country", 7},
      {"Dance", 8},
      {"Easy Listening", 9},
      {"Erotic", 10},
      {"Folk", 11},
      {"Gospel", 12},
      {"Hip Hop", 13},
      {"Jazz", 14},
      {"Latin", 15},
      {"Musical", 16},
      {"New Age", 17},
      {"Opera", 18},
      {"Operetta", 19},
      {"Pop Music", 20},
      {"RAP", 21},
      {"Reggae", 22},
      {"Rock Music", 23},
      {"Rhythm & Blues", 24},
      {"Sound Effects", 25},
      {"Spoken Word", 26},
      {"World Music", 27},
  };
  return rows;
}

namespace {

// strnlen stops at the field's size, so a field with no zero byte yields all 161 bytes instead of
// reading past it.
std::string text(const char (&field)[161]) {
  return std::string(field, strnlen(field, sizeof field));
}

void store(char (&field)[161], const std::string& value) {
  // Clearing first leaves no bytes of a longer old text after the new one.
  std::memset(field, 0, sizeof field);
  // Passes room for 160 bytes and a terminator to keln::copyField.
  keln::copyField(field, kCDTextTextBytes + 1, value);
}

template <typename Texts>
void showSeven(const Texts& t, CDTextEdits& e) {
  e[kCDTextTitle] = text(t.Title);
  e[kCDTextPerformer] = text(t.Performer);
  e[kCDTextSongwriter] = text(t.Songwriter);
  e[kCDTextComposer] = text(t.Composer);
  e[kCDTextArranger] = text(t.Arranger);
  e[kCDTextMessage] = text(t.Message);
  e[kCDTextProviderInfo] = text(t.ProviderInfo);
}

template <typename Texts>
void storeSeven(Texts& t, const CDTextEdits& e) {
  store(t.Title, e[kCDTextTitle]);
  store(t.Performer, e[kCDTextPerformer]);
  store(t.Songwriter, e[kCDTextSongwriter]);
  store(t.Composer, e[kCDTextComposer]);
  store(t.Arranger, e[kCDTextArranger]);
  store(t.Message, e[kCDTextMessage]);
  store(t.ProviderInfo, e[kCDTextProviderInfo]);
}

}  // namespace

void PrepareCDTextBlock(TKCDTextDiscInfo_t& block, int trackCount) {
  block.Reserved114155 = 0;
  block.Enabled = 1;
  // The count is clamped to 0..99 before the narrowing cast, so 300 stores 99 rather than wrapping
  // to 44.
  block.LastTrack = static_cast<uint8_t>(std::clamp(trackCount, 0, kCDTextMaxTrack));
}

CDTextEdits ShowCDTextEdits(const TKCDTextDiscInfo_t& block, int selection) {
  CDTextEdits e;
  // Selection 0 and any number outside 1..99 show the disc's texts.
  if (selection > 0 && selection <= kCDTextMaxTrack)
    showSeven(block.Entries[selection], e);
  else
    showSeven(block.Disc, e);
  e[kCDTextIdentifier] = text(block.Disc.Identifier);
  e[kCDTextGenreText] = text(block.Disc.GenreText);
  return e;
}

void StoreCDTextEdits(TKCDTextDiscInfo_t& block, int selection, const CDTextEdits& edits) {
  // The disc's identifier and genre text are stored before the selection is checked, so they are
  // saved whatever entry is shown.
  store(block.Disc.Identifier, edits[kCDTextIdentifier]);
  store(block.Disc.GenreText, edits[kCDTextGenreText]);
  block.Reserved114155 = 0;
  if (selection == 0)
    storeSeven(block.Disc, edits);
  else if (selection > 0 && selection <= kCDTextMaxTrack)
    storeSeven(block.Entries[selection], edits);
}

int InitialCDTextLanguage(uint8_t code) {
  // 0 is shown as "Default", code 255; every other code opens unchanged.
  return code == 0 ? 255 : code;
}

uint8_t StoredCDTextCode(int selectedCode) {
  // Keeps the low byte, so -1 for no selection stores 255 and 255 stays 255.
  return static_cast<uint8_t>(selectedCode & 0xFF);
}

}  // namespace project
