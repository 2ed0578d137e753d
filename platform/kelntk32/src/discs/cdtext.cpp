/*
 * Converts CD-Text between three forms: the engine's CdText, the fixed TKCDTextDiscInfo_t block of
 * 161-byte fields, and the 18-byte packs of a lead-in. CdText keeps disc texts plus a map of track
 * texts, each cut to kCdTextMaxText. encodeCdTextPacks builds packs through Packer, which numbers
 * them, counts each type and ends each with a CRC, and closes with three size packs.
 * decodeCdTextPacks checks each pack's CRC and sequence, joins each type's payloads into one
 * stream and splits it at terminators back into consecutive tracks' texts. Texts are UTF-8 inside
 * and are mapped to and from the pack's one-byte character code; asWritten and
 * unwritableCharacters show what that mapping keeps.
 */
#include "discs/cdtext.h"

#include "core/textfield.h"

#include <kelnaw32/utf8.h>

#include <algorithm>
#include <cstring>

namespace keln::tk::discs {

namespace {

// The pack type less kFirstPackType indexes Packer::counts, so every type packed must lie from
// 0x80 to 0x8F.
constexpr uint8_t kFirstPackType = 0x80;
constexpr uint8_t kDiscIdPack = 0x86;
constexpr uint8_t kGenrePack = 0x87;
constexpr uint8_t kProviderPack = 0x8E;
constexpr uint8_t kSizePack = 0x8F;
// Text bytes per pack, between its 4-byte header and its 2-byte CRC.
constexpr std::size_t kPayload = 12;
constexpr std::size_t kMaxPacks = 256;  // sequence numbers are one byte
// The 36 bytes of size information fill three payloads.
constexpr std::size_t kSizeInfoPacks = 3;
constexpr std::size_t kTrackTexts = 7;  // a block entry's texts

std::size_t index(CdTextField f) {
  return static_cast<std::size_t>(f);
}

// The block entry of a track holds Title to Message and then the provider
// text; the disc's nine texts are in field order.
CdTextField trackEntryField(std::size_t i) {
  // Entries 0 to 5 map to Title through Message by field order, and entry 6 to Provider.
  return i + 1 < kTrackTexts ? static_cast<CdTextField>(i) : CdTextField::Provider;
}

// Genre and Provider have types of their own; the other fields follow field order from 0x80, so
// Title is 0x80 and the identifier 0x86.
uint8_t packType(CdTextField f) {
  switch (f) {
    case CdTextField::Genre:
      return kGenrePack;
    case CdTextField::Provider:
      return kProviderPack;
    default:
      return static_cast<uint8_t>(kFirstPackType + index(f));
  }
}

// An MSB-first CRC with polynomial 0x1021 over the pack's first 16 bytes, starting from 0 and
// inverted at the end; encode stores it high byte first, and decode recomputes it the same way.
uint16_t crc16(const uint8_t* data, std::size_t size) {
  uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return static_cast<uint16_t>(~crc);
}

template <std::size_t N>
std::string fieldText(const char (&field)[N]) {
  std::string s(field, strnlen(field, N));
  utf8Cut(s, kCdTextMaxText);
  return s;
}

// UTF-8 to the pack's character code.
std::string toPackText(const std::string& text, uint8_t characterSet) {
  // Only codes 0x00 and 0x01 are mapped; any other code passes the bytes through as given.
  if (characterSet != 0x00 && characterSet != 0x01)
    return text;
  // Under 0x00 code points up to 0xFF fit, and under 0x01 only up to 0x7F. Anything above, a NUL
  // (which would end the text) or bytes that are not UTF-8 become '?', so 'é' stays one byte under
  // 0x00 but is '?' under 0x01.
  const char32_t highest = characterSet == 0x00 ? 0xFF : 0x7F;
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8Next(text, pos);
    out += c != kNotUtf8 && c <= highest && c != 0 ? static_cast<char>(c) : '?';
  }
  return out;
}

// The pack's character code to UTF-8.
std::string fromPackText(const std::string& text, uint8_t characterSet) {
  // Under 0x00 each byte from 0x80 up is its own code point, written as two UTF-8 bytes: 0xE9
  // becomes C3 A9. Under 0x01 such bytes become '?'.
  if (characterSet != 0x00 && characterSet != 0x01)
    return text;
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (characterSet == 0x00) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += '?';
    }
  }
  return out;
}

// Provider is named UPC/EAN for the disc and ISRC for a track.
const char* fieldName(CdTextField f, bool disc) {
  switch (f) {
    case CdTextField::Title:
      return "title";
    case CdTextField::Performer:
      return "performer";
    case CdTextField::Songwriter:
      return "songwriter";
    case CdTextField::Composer:
      return "composer";
    case CdTextField::Arranger:
      return "arranger";
    case CdTextField::Message:
      return "message";
    case CdTextField::DiscId:
      return "identifier";
    case CdTextField::Genre:
      return "genre";
    case CdTextField::Provider:
      return disc ? "UPC/EAN" : "ISRC";
  }
  return "text";
}

// The text as it reads back after a round trip through the pack code; where it differs from the
// given text, characters were lost.
std::string written(const std::string& text, uint8_t characterSet) {
  return fromPackText(toPackText(text, characterSet), characterSet);
}

// Appends packs to `out`: `packs` is the running sequence number, and `counts` holds the packs of
// each type.
struct Packer {
  std::vector<uint8_t>& out;
  std::array<uint8_t, 16> counts{};
  std::size_t packs = 0;

  void pack(uint8_t type, uint8_t track, uint8_t position, const uint8_t* payload) {
    uint8_t p[kCdTextPackBytes] = {};
    p[0] = type;
    p[1] = track;
    // The sequence byte wraps after 255; encodeCdTextPacks refuses a total above kMaxPacks, so no
    // number repeats in what it returns.
    p[2] = static_cast<uint8_t>(packs);
    p[3] = std::min<uint8_t>(position, 15);  // block 0, single-byte characters
    std::memcpy(p + 4, payload, kPayload);
    const uint16_t crc = crc16(p, 16);
    p[16] = static_cast<uint8_t>(crc >> 8);
    p[17] = static_cast<uint8_t>(crc);
    out.insert(out.end(), p, p + kCdTextPackBytes);
    ++counts[type - kFirstPackType];
    ++packs;
  }

  // One pack type's texts, each followed by its terminator, in packs of 12
  // bytes; each pack names the text its first byte belongs to.
  void texts(uint8_t type, const std::vector<std::pair<uint8_t, std::string>>& items) {
    std::string stream;
    std::vector<std::size_t> starts;
    for (const auto& [track, text] : items) {
      starts.push_back(stream.size());
      stream += text;
      stream += '\0';
    }
    // The stream is padded with NULs to whole packs: "AB" and "CDEFGHIJKLMNOP" make 3 + 15 = 18
    // bytes, padded to 24, which is two packs.
    stream.resize((stream.size() + kPayload - 1) / kPayload * kPayload, '\0');
    std::size_t item = 0;
    for (std::size_t at = 0; at < stream.size(); at += kPayload) {
      // Each pack belongs to the last text that starts at or before its first byte. In the example
      // the second pack starts at byte 12, 9 bytes into the second text, so it takes that text's
      // track and position 9.
      while (item + 1 < starts.size() && starts[item + 1] <= at)
        ++item;
      pack(type, items[item].first,
           static_cast<uint8_t>(std::min<std::size_t>(at - starts[item], 15)),
           reinterpret_cast<const uint8_t*>(stream.data() + at));
    }
  }
};

}  // namespace

// Character set and language alone do not make the text non-empty.
bool CdText::empty() const {
  return genreCode == 0 && tracks.empty() &&
         std::all_of(disc.begin(), disc.end(), [](const std::string& s) { return s.empty(); });
}

// Track 0 is the disc; an unknown track gives a shared empty string that stays valid for the
// program's life.
const std::string& CdText::text(uint32_t track, CdTextField field) const {
  static const std::string kNone;
  if (track == 0)
    return disc[index(field)];
  auto it = tracks.find(track);
  return it == tracks.end() ? kNone : it->second[index(field)];
}

// The value is cut before it is stored, whatever the track.
void CdText::set(uint32_t track, CdTextField field, std::string value) {
  utf8Cut(value, kCdTextMaxText);
  if (track == 0) {
    disc[index(field)] = std::move(value);
    return;
  }
  Texts& t = tracks[track];
  t[index(field)] = std::move(value);
  // The map never holds a track whose texts are all empty; the disc, track 0, is never removed.
  if (std::all_of(t.begin(), t.end(), [](const std::string& s) { return s.empty(); }))
    tracks.erase(track);
}

uint32_t CdText::lastTrack() const {
  return tracks.empty() ? 0 : tracks.rbegin()->first;
}

// Disc texts stay as they are; tracks moved outside 1 to 99 are dropped.
CdText CdText::renumbered(int by) const {
  CdText out = *this;
  out.tracks.clear();
  for (const auto& [n, t] : tracks) {
    const long moved = static_cast<long>(n) + by;
    if (moved >= 1 && moved <= 99)
      out.tracks[static_cast<uint32_t>(moved)] = t;
  }
  return out;
}

// Disc texts stay as they are; only tracks from `first` to `last` are kept.
CdText CdText::tracksBetween(uint32_t first, uint32_t last) const {
  CdText out = *this;
  out.tracks.clear();
  for (const auto& [n, t] : tracks)
    if (n >= first && n <= last)
      out.tracks[n] = t;
  return out;
}

// Entry 0 of the block is never read for tracks: they come from entry 1 on, and only non-empty
// texts are set.
CdText cdTextFromBlock(const TKCDTextDiscInfo_t& block) {
  CdText out;
  const TKCDTextDiscTexts_t& d = block.Disc;
  // These pointers list the block's fields in CdTextField order, which index i relies on.
  const char(*discTexts[])[161] = {&d.Title,      &d.Performer, &d.Songwriter,
                                   &d.Composer,   &d.Arranger,  &d.Message,
                                   &d.Identifier, &d.GenreText, &d.ProviderInfo};
  for (std::size_t i = 0; i < kCdTextFields; ++i)
    out.disc[i] = fieldText(*discTexts[i]);
  for (uint32_t n = 1; n < std::size(block.Entries); ++n) {
    const TKCDTextEntry_t& e = block.Entries[n];
    const char(*texts[])[161] = {&e.Title,    &e.Performer, &e.Songwriter,  &e.Composer,
                                 &e.Arranger, &e.Message,   &e.ProviderInfo};
    for (std::size_t i = 0; i < kTrackTexts; ++i)
      if (std::string s = fieldText(*texts[i]); !s.empty())
        out.set(n, trackEntryField(i), std::move(s));
  }
  out.genreCode = block.GenreCode;
  out.characterSet = block.CharacterSet;
  out.language = block.LanguageCode;
  return out;
}

// Entries of tracks that are not in the map keep what the block already held; tracks past the
// block's entries are skipped.
void cdTextToBlock(const CdText& text, TKCDTextDiscInfo_t& block) {
  TKCDTextDiscTexts_t& d = block.Disc;
  char(*discTexts[])[161] = {&d.Title,   &d.Performer,  &d.Songwriter, &d.Composer,    &d.Arranger,
                             &d.Message, &d.Identifier, &d.GenreText,  &d.ProviderInfo};
  for (std::size_t i = 0; i < kCdTextFields; ++i)
    copyField(*discTexts[i], text.disc[i]);
  for (const auto& [n, t] : text.tracks) {
    if (n == 0 || n >= std::size(block.Entries))
      continue;
    TKCDTextEntry_t& e = block.Entries[n];
    char(*texts[])[161] = {&e.Title,    &e.Performer, &e.Songwriter,  &e.Composer,
                           &e.Arranger, &e.Message,   &e.ProviderInfo};
    for (std::size_t i = 0; i < kTrackTexts; ++i)
      copyField(*texts[i], t[index(trackEntryField(i))]);
  }
  // The last track is capped at 99; Enabled is set only when some text, or a genre code, is
  // present.
  block.LastTrack = static_cast<uint8_t>(std::min<uint32_t>(text.lastTrack(), 99));
  block.Enabled = text.empty() ? 0 : 1;
  block.GenreCode = text.genreCode;
  block.CharacterSet = text.characterSet;
  block.LanguageCode = text.language;
}

// With firstTrack 0, the range runs from the lowest track with text, or 1 with none, to the
// highest, and is never below the first.
bool encodeCdTextPacks(const CdText& text, uint32_t firstTrack, uint32_t lastTrack,
                       std::vector<uint8_t>& packs, std::string& error) {
  packs.clear();
  if (text.empty())
    return true;
  if (firstTrack == 0) {
    firstTrack = text.tracks.empty() ? 1 : text.tracks.begin()->first;
    lastTrack = std::max(firstTrack, text.lastTrack());
  }
  Packer p{packs};
  const auto anyText = [&](CdTextField f) {
    if (!text.disc[index(f)].empty())
      return true;
    for (uint32_t n = firstTrack; n <= lastTrack; ++n)
      if (!text.text(n, f).empty())
        return true;
    return false;
  };
  const uint8_t cs = text.characterSet;
  for (CdTextField f : {CdTextField::Title, CdTextField::Performer, CdTextField::Songwriter,
                        CdTextField::Composer, CdTextField::Arranger, CdTextField::Message}) {
    if (!anyText(f))
      continue;
    // Each type's stream holds the disc's text first, then one text per track of the range, empty
    // ones included, so consecutive texts stand for consecutive tracks.
    std::vector<std::pair<uint8_t, std::string>> items{{0, toPackText(text.disc[index(f)], cs)}};
    for (uint32_t n = firstTrack; n <= lastTrack; ++n)
      items.emplace_back(static_cast<uint8_t>(n), toPackText(text.text(n, f), cs));
    p.texts(packType(f), items);
  }
  // Identifiers, genre and codes are ISO 646 whatever the block's code.
  if (const std::string& id = text.disc[index(CdTextField::DiscId)]; !id.empty())
    p.texts(kDiscIdPack, {{0, toPackText(id, 0x01)}});
  // The genre's stream starts with its two-byte code, high byte first, then its text.
  if (text.genreCode != 0 || !text.disc[index(CdTextField::Genre)].empty()) {
    std::string genre;
    genre += static_cast<char>(text.genreCode >> 8);
    genre += static_cast<char>(text.genreCode & 0xFF);
    genre += toPackText(text.disc[index(CdTextField::Genre)], 0x01);
    p.texts(kGenrePack, {{0, genre}});
  }
  if (anyText(CdTextField::Provider)) {
    std::vector<std::pair<uint8_t, std::string>> items{
        {0, toPackText(text.disc[index(CdTextField::Provider)], 0x01)}};
    for (uint32_t n = firstTrack; n <= lastTrack; ++n)
      items.emplace_back(static_cast<uint8_t>(n),
                         toPackText(text.text(n, CdTextField::Provider), 0x01));
    p.texts(kProviderPack, items);
  }
  // The three size packs count toward the 256; on refusal `packs` is left empty.
  if (p.packs + kSizeInfoPacks > kMaxPacks) {
    packs.clear();
    error = "the CD-Text needs " + std::to_string(p.packs + kSizeInfoPacks) +
            " packs; a disc holds at most 256";
    return false;
  }
  // Bytes 0 to 2 hold the code and the track range, bytes 4 to 19 the count of each pack type,
  // byte 20 the last sequence number and byte 28 the language. The size type's own count is set to
  // 3 for the copy and reset to 0 after, so the three packs below, which add to it, do not count
  // twice.
  uint8_t size[36] = {};
  size[0] = cs;
  size[1] = static_cast<uint8_t>(firstTrack);
  size[2] = static_cast<uint8_t>(lastTrack);
  p.counts[kSizePack - kFirstPackType] = kSizeInfoPacks;
  std::copy(p.counts.begin(), p.counts.end(), size + 4);
  size[20] = static_cast<uint8_t>(p.packs + kSizeInfoPacks - 1);
  size[28] = text.language;
  p.counts[kSizePack - kFirstPackType] = 0;
  // Pack i carries bytes 12i to 12i+11 of the size block with i as its track byte; decode takes
  // the code from pack 0 and the language from pack 2.
  for (uint8_t i = 0; i < kSizeInfoPacks; ++i)
    p.pack(kSizePack, i, 0, size + kPayload * i);
  return true;
}

bool decodeCdTextPacks(const uint8_t* data, std::size_t size, CdText& out, std::string& error) {
  out = CdText{};
  // A leading 4-byte header, like the one cdTextPackFile writes, is skipped when the size is 4
  // past whole packs.
  if (size % kCdTextPackBytes == 4) {
    data += 4;
    size -= 4;
  }
  if (size % kCdTextPackBytes != 0) {
    error = "the CD-Text is not a whole number of packs of 18 bytes";
    return false;
  }
  std::map<uint8_t, std::pair<uint8_t, std::string>> streams;  // type: first track, bytes
  std::size_t expected = 0;
  bool sized = false;
  for (std::size_t at = 0; at < size; at += kCdTextPackBytes) {
    const uint8_t* p = data + at;
    const std::size_t number = at / kCdTextPackBytes + 1;
    const uint16_t crc = static_cast<uint16_t>(p[16] << 8 | p[17]);
    if (crc16(p, 16) != crc) {
      error = "CD-Text pack " + std::to_string(number) + " has a wrong CRC";
      return false;
    }
    if (p[0] < kFirstPackType || p[0] > kSizePack) {
      error = "CD-Text pack " + std::to_string(number) + " is of no known type";
      return false;
    }
    // Packs of any block but block 0 are skipped and do not count in the sequence.
    if (((p[3] >> 4) & 7) != 0)
      continue;
    // Sequence numbers are checked modulo 256, counting only block 0 packs.
    if (p[2] != expected % kMaxPacks) {
      error = "CD-Text pack " + std::to_string(number) + " is out of sequence";
      return false;
    }
    ++expected;
    if (p[0] == kSizePack) {
      if (p[1] == 0) {
        out.characterSet = p[4];
        sized = true;
      } else if (p[1] == 2) {
        out.language = p[4 + 28 - 24];
      }
      continue;
    }
    // A type's stream keeps the track byte of its first pack, bit 7 cleared, and appends every
    // later pack's payload.
    auto [it, added] = streams.try_emplace(p[0], static_cast<uint8_t>(p[1] & 0x7F), std::string());
    it->second.second.append(reinterpret_cast<const char*>(p + 4), kPayload);
  }
  // Size information is required only when some text was found.
  if (!sized && !streams.empty()) {
    error = "the CD-Text has no size information";
    return false;
  }
  const uint8_t cs = out.characterSet;
  for (const auto& [type, stream] : streams) {
    uint32_t track = stream.first;
    std::string bytes = stream.second;
    if (type == kGenrePack) {
      if (bytes.size() < 2) {
        error = "the CD-Text genre is cut short";
        return false;
      }
      out.genreCode = static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 |
                                            static_cast<uint8_t>(bytes[1]));
      bytes.erase(0, 2);
    }
    const CdTextField field = type == kGenrePack      ? CdTextField::Genre
                              : type == kProviderPack ? CdTextField::Provider
                              : type <= kDiscIdPack
                                  ? static_cast<CdTextField>(type - kFirstPackType)
                                  : CdTextField::Message;
    if (type > kDiscIdPack && type != kGenrePack && type != kProviderPack)
      continue;  // closed information and TOC packs carry no text of the block
    // The identifier, genre and provider are read as 0x01, as encode writes them.
    const uint8_t code = field <= CdTextField::Message ? cs : 0x01;
    std::string previous;
    std::size_t pos = 0;
    // Text after the last terminator is the padding of the last pack.
    while (pos < bytes.size()) {
      const std::size_t end = bytes.find('\0', pos);
      if (end == std::string::npos) {
        if (bytes.find_first_not_of('\0', pos) != std::string::npos) {
          error = "a CD-Text text of pack type " + std::to_string(type) + " has no end";
          return false;
        }
        break;
      }
      std::string t = bytes.substr(pos, end - pos);
      pos = end + 1;
      // A text of a single tab repeats the text before it.
      if (t == "\t")
        t = previous;
      previous = t;
      // Texts past track 99 end the stream.
      if (track > 99)
        break;
      // Per track, only Title through Message and Provider are kept; the identifier and genre are
      // disc texts and end after their first.
      if (!t.empty() &&
          (track == 0 || field <= CdTextField::Message || field == CdTextField::Provider))
        out.set(track, field, fromPackText(t, code));
      ++track;
      if (field == CdTextField::DiscId || field == CdTextField::Genre)
        break;
      // Nothing but NULs after this text means the stream is done.
      if (bytes.find_first_not_of('\0', pos) == std::string::npos)
        break;
    }
  }
  return true;
}

// Prefixes a 4-byte header: the packs' length plus 2, high byte first, then two zero bytes; 10
// packs of 180 bytes give 00 B6 00 00.
std::vector<uint8_t> cdTextPackFile(const std::vector<uint8_t>& packs) {
  std::vector<uint8_t> out;
  const std::size_t length = packs.size() + 2;
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.push_back(static_cast<uint8_t>(length));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), packs.begin(), packs.end());
  return out;
}

CdText asWritten(const CdText& text) {
  CdText out = text;
  for (std::string& t : out.disc)
    t = written(t, text.characterSet);
  for (auto& [track, texts] : out.tracks)
    for (std::string& t : texts)
      t = written(t, text.characterSet);
  return out;
}

// Names at most five changed texts and counts the rest. Under codes other than 0x00 and 0x01
// nothing changes, so the result is empty.
std::string unwritableCharacters(const CdText& text) {
  constexpr std::size_t kNamed = 5;
  std::vector<std::string> changed;
  auto check = [&](uint32_t track, const CdText::Texts& texts) {
    for (std::size_t i = 0; i < kCdTextFields; ++i) {
      const std::string& given = texts[i];
      const std::string kept = written(given, text.characterSet);
      if (given == kept)
        continue;
      const std::string where = track == 0 ? "the disc's " : "track " + std::to_string(track) + " ";
      changed.push_back(where + fieldName(static_cast<CdTextField>(i), track == 0) + " \"" + given +
                        "\" as \"" + kept + "\"");
    }
  };
  check(0, text.disc);
  for (const auto& [track, texts] : text.tracks)
    check(track, texts);
  if (changed.empty())
    return {};
  std::string line = std::string("CD-Text in ") +
                     (text.characterSet == 0x01 ? "ISO 646 (ASCII)" : "ISO 8859-1") +
                     " cannot hold every character; written with \"?\" in their place: ";
  for (std::size_t i = 0; i < changed.size() && i < kNamed; ++i)
    line += (i ? ", " : "") + changed[i];
  if (changed.size() > kNamed)
    line += " and " + std::to_string(changed.size() - kNamed) + " more";
  return line;
}

}  // namespace keln::tk::discs
