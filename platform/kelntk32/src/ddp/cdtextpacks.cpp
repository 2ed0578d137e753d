/*
 * Turns the engine's CD-Text block into a run of 18-byte packs and back again. encodeCdText
 * gathers each text type's strings for the disc (track 0) and for tracks 1 to lastTrack, and
 * converts them to ISO 8859-1. PackWriter then cuts them into 12-byte payloads and seals each one
 * with its sequence number and CRC. Three size information packs come last, carrying the per-type
 * pack counts that PackWriter kept. decodeCdText checks every pack, collects the payloads of block
 * 0 by type, then splits them at zero bytes back into each track's fields, converting them to
 * UTF-8.
 */
#include "ddp/cdtextpacks.h"

#include "core/textfield.h"

#include <kelnaw32/utf8.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

namespace keln::tk::ddp {

namespace {

constexpr uint8_t kTitle = 0x80;
constexpr uint8_t kMessage = 0x85;
constexpr uint8_t kDiscId = 0x86;
constexpr uint8_t kGenre = 0x87;
constexpr uint8_t kSizeInfo = 0x8F;
// Text bytes a pack carries, between its four header bytes and its two CRC bytes: an 18-byte pack
// is 4 + 12 + 2.
constexpr std::size_t kPayload = 12;
// One block's limit on packs, the size information included.
constexpr std::size_t kMaxPacks = 256;

// The Q channel's CRC: CCITT polynomial, stored inverted, high byte first.
uint16_t packCrc(const uint8_t* p) {
  // Runs over bytes 0 to 15, the header and payload; the result goes into bytes 16 and 17. Shifts
  // MSB first with polynomial 0x1021 from a start of 0 and is inverted at the end; seal writes
  // this value and the decoder compares against it.
  uint16_t crc = 0;
  for (int i = 0; i < 16; ++i) {
    crc ^= static_cast<uint16_t>(p[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return static_cast<uint16_t>(~crc);
}

// UTF-8 to ISO 8859-1.
std::string latin1(std::string_view utf8) {
  std::string out;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t c = keln::utf8Next(utf8, pos);
    // Code points above 0xFF have no single byte and become '?'.
    out += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return out;
}

std::string utf8(std::string_view latin) {
  std::string out;
  for (char ch : latin) {
    const auto c = static_cast<unsigned char>(ch);
    // ISO 8859-1 bytes are the code points 0 to 255, so bytes from 0x80 up take two UTF-8 bytes:
    // 0xE9 gives 0xC3 0xA9.
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

template <std::size_t N>
std::string field(const char (&f)[N]) {
  // strnlen stops at N, so a field that fills its array without a zero byte still gives at most N
  // characters.
  return std::string(f, strnlen(f, N));
}

// Texts of one pack type: track 0 is the disc's.
const char* textOf(const TKCDTextDiscInfo_t& t, uint8_t type, uint8_t track) {
  // Indexes the six fields in pack-type order, from 0x80 (Title, 0) to 0x85 (Message, 5); only
  // those types may be passed.
  const int k = type - kTitle;
  if (track == 0) {
    const TKCDTextDiscTexts_t& d = t.Disc;
    const char* const texts[] = {d.Title,    d.Performer, d.Songwriter,
                                 d.Composer, d.Arranger,  d.Message};
    return texts[k];
  }
  const TKCDTextEntry_t& e = t.Entries[track];
  const char* const texts[] = {e.Title,    e.Performer, e.Songwriter,
                               e.Composer, e.Arranger,  e.Message};
  return texts[k];
}

// Writable counterpart for the decoder; the cast strips only the const that textOf added to a
// block that is itself writable.
char* fieldOf(TKCDTextDiscInfo_t& t, uint8_t type, uint8_t track) {
  return const_cast<char*>(textOf(t, type, track));
}

// CD-Text language codes of the Windows primary language ids the block holds.
uint8_t languageCode(uint8_t windows) {
  // Any id not listed gets the English code, so every block carries a language.
  switch (windows) {
    case 0x07:
      return 0x08;  // German
    case 0x0A:
      return 0x0A;  // Spanish
    case 0x0C:
      return 0x0F;  // French
    case 0x10:
      return 0x15;  // Italian
    case 0x11:
      return 0x69;  // Japanese
    case 0x13:
      return 0x1D;  // Dutch
    default:
      return 0x09;  // English
  }
}

uint8_t windowsLanguage(uint8_t code) {
  // Inverse of languageCode for the codes it produces; any other code gives 0xFF, the same value
  // decodeCdText uses when no size information is read.
  switch (code) {
    case 0x08:
      return 0x07;
    case 0x0A:
      return 0x0A;
    case 0x0F:
      return 0x0C;
    case 0x15:
      return 0x10;
    case 0x69:
      return 0x11;
    case 0x1D:
      return 0x13;
    case 0x09:
      return 0x09;
    default:
      return 0xFF;
  }
}

// Builds the pack stream in order and counts packs by type (the low nibble of the type byte) for
// the size information, so addSizeInfo must come after every add.
class PackWriter {
 public:
  // Adds the packs that carry `bytes`: strings of consecutive tracks from
  // `firstTrack`, each ended by a zero byte (`starts` holds where each string
  // starts in `bytes`).
  void add(uint8_t type, uint8_t firstTrack, const std::string& bytes,
           const std::vector<std::size_t>& starts) {
    std::size_t string = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kPayload) {
      // Moves to the string that holds this pack's first byte. Example: with strings at 0 and 3,
      // the pack at 12 belongs to string 1, so its track is firstTrack + 1 and its character
      // position is 12 - 3 = 9.
      while (string + 1 < starts.size() && starts[string + 1] <= at)
        ++string;
      std::array<uint8_t, kCdTextPackBytes> p{};
      p[0] = type;
      p[1] = static_cast<uint8_t>(firstTrack + string);
      // Sequence number: the count of packs written before this one.
      p[2] = static_cast<uint8_t>(packs_.size() / kCdTextPackBytes);
      // The character position has four bits, so an offset of 15 or more is written as 15.
      p[3] = static_cast<uint8_t>(std::min<std::size_t>(at - starts[string], 15));
      // The last pack copies only the bytes that are left; p was zeroed, so its payload is padded
      // with zero bytes.
      std::memcpy(p.data() + 4, bytes.data() + at, std::min(kPayload, bytes.size() - at));
      seal(p);
      ++counts_[type & 0x0F];
    }
  }
  void addSizeInfo(uint8_t charset, uint8_t first, uint8_t last, uint8_t language) {
    std::array<uint8_t, 36> info{};
    info[0] = charset;
    info[1] = first;
    info[2] = last;
    // The three size packs count themselves in the per-type counts before these are copied.
    counts_[kSizeInfo & 0x0F] = 3;
    for (int i = 0; i < 16; ++i)
      info[4 + i] = counts_[i];
    // The packs so far, n of them, are numbered 0 to n-1; the three size packs take n, n+1 and
    // n+2.
    info[20] = static_cast<uint8_t>(packs_.size() / kCdTextPackBytes + 2);  // last sequence number
    info[28] = language;
    for (uint8_t k = 0; k < 3; ++k) {
      std::array<uint8_t, kCdTextPackBytes> p{};
      p[0] = kSizeInfo;
      // p[1] numbers the size pack 0 to 2, and each one carries the next 12 of the 36 info bytes;
      // p[3] stays 0, which is block 0.
      p[1] = k;
      p[2] = static_cast<uint8_t>(packs_.size() / kCdTextPackBytes);
      std::memcpy(p.data() + 4, info.data() + k * kPayload, kPayload);
      seal(p);
    }
  }
  std::size_t count() const { return packs_.size() / kCdTextPackBytes; }
  const std::string& packs() const { return packs_; }

 private:
  void seal(std::array<uint8_t, kCdTextPackBytes>& p) {
    const uint16_t crc = packCrc(p.data());
    p[16] = static_cast<uint8_t>(crc >> 8);
    p[17] = static_cast<uint8_t>(crc);
    packs_.append(reinterpret_cast<const char*>(p.data()), p.size());
  }
  std::string packs_;
  std::array<uint8_t, 16> counts_{};
};

}  // namespace

bool encodeCdText(const TKCDTextDiscInfo_t& text, uint8_t firstTrack, uint8_t lastTrack,
                  std::string& out, std::string& why) {
  PackWriter w;
  for (uint8_t type = kTitle; type <= kMessage; ++type) {
    std::string bytes;
    std::vector<std::size_t> starts;
    bool any = false;
    // Every track gets a string, an empty one being just its zero byte, so the string index inside
    // add equals the track number and track 0 is the disc.
    for (int track = 0; track <= lastTrack; ++track) {
      const std::string s = latin1(textOf(text, type, static_cast<uint8_t>(track)));
      any = any || !s.empty();
      starts.push_back(bytes.size());
      bytes += s;
      bytes += '\0';
    }
    // The disc's string is track 0's, then one for each track.
    if (any)
      w.add(type, 0, bytes, starts);
  }
  if (const std::string id = latin1(field(text.Disc.Identifier)); !id.empty())
    w.add(kDiscId, 0, id + '\0', {0});
  const std::string genre = latin1(field(text.Disc.GenreText));
  if (text.GenreCode != 0 || !genre.empty()) {
    std::string bytes;
    // Two genre code bytes, high byte first, go ahead of the genre text.
    bytes += static_cast<char>(text.GenreCode >> 8);
    bytes += static_cast<char>(text.GenreCode & 0xFF);
    bytes += genre;
    bytes += '\0';
    w.add(kGenre, 0, bytes, {0});
  }
  // Checked before the size information is added, counting its three packs.
  if (w.count() + 3 > kMaxPacks) {
    why = "the CD-Text needs " + std::to_string(w.count() + 3) + " packs; one block holds 256";
    return false;
  }
  // The character set byte is written as 0x00 for every block.
  w.addSizeInfo(0x00, firstTrack, lastTrack, languageCode(text.LanguageCode));
  out = w.packs();
  return true;
}

bool decodeCdText(std::string_view packs, TKCDTextDiscInfo_t& out, std::string& why) {
  // Zeroed first, so every field without packs reads empty; a failure found in the pack loop
  // returns before any field is filled.
  std::memset(&out, 0, sizeof out);
  if (packs.size() % kCdTextPackBytes != 0) {
    why = std::to_string(packs.size()) + " bytes are not whole packs of 18 bytes";
    return false;
  }
  // The text of each type in order, and the track of its first string.
  std::array<std::string, 16> bytes;
  // -1 marks a type with no pack seen; otherwise this holds the track of the type's first pack.
  std::array<int, 16> firstTrack;
  firstTrack.fill(-1);
  std::array<uint8_t, 36> size{};
  int sizePacks = 0;
  int sequence = 0;
  const std::size_t count = packs.size() / kCdTextPackBytes;
  for (std::size_t i = 0; i < count; ++i) {
    const auto* p = reinterpret_cast<const uint8_t*>(packs.data() + i * kCdTextPackBytes);
    const std::string label = "pack " + std::to_string(i + 1);
    // Stored high byte first, as seal writes it.
    const uint16_t crc = static_cast<uint16_t>((p[16] << 8) | p[17]);
    if (crc != packCrc(p)) {
      why = label + ": its CRC does not match its bytes";
      return false;
    }
    if (p[0] < kTitle || p[0] > kSizeInfo) {
      char type[8];
      std::snprintf(type, sizeof type, "0x%02X", p[0]);
      why = label + ": type " + type + " is not a CD-Text pack type";
      return false;
    }
    // Packs of other blocks are skipped before the sequence check, so sequence numbers are counted
    // among block 0's packs only, starting from 0.
    if (((p[3] >> 4) & 0x07) != 0)
      continue;  // blocks of other languages
    if (p[2] != sequence) {
      why = label + ": sequence number " + std::to_string(p[2]) + " where " +
            std::to_string(sequence) + " comes next";
      return false;
    }
    ++sequence;
    // The high bit of the track byte is masked off before the range check and wherever the track
    // is used.
    if ((p[1] & 0x7F) > 99) {
      why = label + ": track " + std::to_string(p[1] & 0x7F) + " is not a track number";
      return false;
    }
    const int k = p[0] & 0x0F;
    if (p[0] == kSizeInfo) {
      if (sizePacks >= 3) {
        why = label + ": more than three size information packs";
        return false;
      }
      // The three size payloads fill the 36 info bytes in the order they arrive.
      std::memcpy(size.data() + sizePacks * kPayload, p + 4, kPayload);
      ++sizePacks;
      continue;
    }
    if (firstTrack[k] < 0)
      firstTrack[k] = p[1] & 0x7F;
    // A type's payloads are joined in pack order, so a string cut across packs comes back whole.
    bytes[k].append(reinterpret_cast<const char*>(p + 4), kPayload);
  }
  for (uint8_t type = kTitle; type <= kMessage; ++type) {
    const int k = type & 0x0F;
    if (firstTrack[k] < 0)
      continue;
    int track = firstTrack[k];
    std::string previous;
    std::size_t at = 0;
    const std::string& b = bytes[k];
    // Each zero-ended string goes to the next track from the type's first track on; tracks past 99
    // are dropped.
    while (at < b.size() && track <= 99) {
      const std::size_t end = b.find('\0', at);
      if (end == std::string::npos)
        break;  // the padding after the last string
      std::string s = b.substr(at, end - at);
      if (s == "\t")
        s = previous;  // "the same as the track before"
      copyField(fieldOf(out, type, static_cast<uint8_t>(track)), 161, utf8(s));
      previous = s;
      at = end + 1;
      ++track;
    }
  }
  if (firstTrack[kDiscId & 0x0F] >= 0) {
    const std::string& b = bytes[kDiscId & 0x0F];
    copyField(out.Disc.Identifier, utf8(b.substr(0, b.find('\0'))));
  }
  if (firstTrack[kGenre & 0x0F] >= 0) {
    const std::string& b = bytes[kGenre & 0x0F];
    // Every payload adds 12 bytes, so b always holds at least the two code bytes.
    out.GenreCode =
        static_cast<uint16_t>((static_cast<uint8_t>(b[0]) << 8) | static_cast<uint8_t>(b[1]));
    // The text runs from after the code to the first zero byte, or to the end when there is none.
    copyField(out.Disc.GenreText, utf8(b.substr(2, b.find('\0', 2) - 2)));
  }
  // Checked after the texts were copied, so on this failure out already holds them.
  if (sizePacks != 0 && sizePacks != 3) {
    why = "the size information has " + std::to_string(sizePacks) + " packs, not 3";
    return false;
  }
  out.Enabled = 1;
  out.CharacterSet = size[0];
  out.LastTrack = sizePacks ? size[2] : 0;
  out.LanguageCode = sizePacks ? windowsLanguage(size[28]) : 0xFF;
  // With no size information, the last track is the highest one that has a title or a performer;
  // it is 0 when none has.
  if (!sizePacks)
    for (int t = 99; t > 0 && !out.LastTrack; --t)
      if (out.Entries[t].Title[0] || out.Entries[t].Performer[0])
        out.LastTrack = static_cast<uint8_t>(t);
  return true;
}

}  // namespace keln::tk::ddp
