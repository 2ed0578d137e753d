/*
 * Builds and parses the 18-byte packs of CD-Text. encodePacks walks the pack types in a fixed
 * order and gives each type's texts to a Packer. The Packer joins them into one stream, cuts it
 * into 12-byte payloads, and numbers, counts and checksums each pack. The three size-information
 * packs, built from those counts, close the block. decodePacks checks each pack, collects each
 * type's payloads into one stream tagged with its first pack's track, and once the size
 * information is read hands each stream to readStream, which splits it into texts per track.
 * packFile and decodePackFile add and strip the 4-byte length header.
 */
#include "cdtext/packs.h"

#include "cdtext/codes.h"
#include "cdtext/packtext.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>

namespace keln::tk::cdtext {

namespace {

// Counts are indexed by type minus this value, so the 16 entries of Packer::counts cover 0x80 to
// 0x8F.
constexpr uint8_t kFirstPackType = 0x80;
constexpr uint8_t kDiscIdPack = 0x86;
constexpr uint8_t kGenrePack = 0x87;
constexpr uint8_t kProviderPack = 0x8E;
constexpr uint8_t kSizePack = 0x8F;
constexpr std::size_t kPayload = 12;
constexpr std::size_t kMaxPacks = 256;  // sequence numbers are one byte
constexpr std::size_t kSizeInfoPacks = 3;
constexpr std::size_t kHeaderBytes = 4;
constexpr uint8_t kLastTrack = 99;

std::size_t index(Field f) {
  return static_cast<std::size_t>(f);
}

// Title to DiscId map to 0x80 to 0x86 in enum order; Message, index 5, gives 0x85. Provider's 0x8E
// does not follow that order.
uint8_t packType(Field f) {
  switch (f) {
    case Field::Genre:
      return kGenrePack;
    case Field::Provider:
      return kProviderPack;
    default:
      return static_cast<uint8_t>(kFirstPackType + index(f));
  }
}

// The Q channel's CRC: CCITT polynomial, stored inverted, high byte first.
uint16_t crc16(const uint8_t* data, std::size_t size) {
  // Starts at 0 and feeds each byte into the high end, most significant bit first. It runs over
  // bytes 0 to 15 only, so the stored pair at 16 and 17 is not part of its own sum.
  uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return static_cast<uint16_t>(~crc);
}

// Holds a reference to the caller's vector and must not outlive it. counts tallies packs per type
// for the size information, and packs is the total so far.
struct Packer {
  std::vector<uint8_t>& out;
  std::array<uint8_t, 16> counts{};
  std::size_t packs = 0;

  void pack(uint8_t type, uint8_t track, uint8_t position, const uint8_t* payload) {
    uint8_t p[kPackBytes] = {};
    p[0] = type;
    p[1] = track;
    // The total so far numbers packs 0, 1, 2 and so on in write order. encodePacks refuses any
    // output past 256 packs, so a kept pack's number does not wrap.
    p[2] = static_cast<uint8_t>(packs);
    // The position has only the low four bits, so 15 stands for 15 or more characters.
    p[3] = std::min<uint8_t>(position, 15);  // block 0, single-byte characters
    std::memcpy(p + 4, payload, kPayload);
    const uint16_t crc = crc16(p, 16);
    p[16] = static_cast<uint8_t>(crc >> 8);
    p[17] = static_cast<uint8_t>(crc);
    out.insert(out.end(), p, p + kPackBytes);
    // Valid only for types 0x80 to 0x8F, the range counts covers.
    ++counts[type - kFirstPackType];
    ++packs;
  }

  // One pack type's texts, each followed by its terminator, in packs of 12
  // bytes; each pack names the text its first byte belongs to.
  void texts(uint8_t type, const std::vector<std::pair<uint8_t, std::string>>& items) {
    // Each text is followed by its terminator, and starts holds each text's offset in the joined
    // stream.
    std::string stream;
    std::vector<std::size_t> starts;
    for (const auto& [track, text] : items) {
      starts.push_back(stream.size());
      stream += text;
      stream += '\0';
    }
    // Padded with zeros to a whole number of payloads: 20 bytes become 24.
    stream.resize((stream.size() + kPayload - 1) / kPayload * kPayload, '\0');
    std::size_t item = 0;
    for (std::size_t at = 0; at < stream.size(); at += kPayload) {
      // Moves to the last text that starts at or before this pack's first byte. With starts {0, 8}
      // and 36 bytes, the pack at 0 is item 0 at position 0, the pack at 12 is item 1 at 4, and
      // the pack at 24 is item 1 at 16, stored as 15.
      while (item + 1 < starts.size() && starts[item + 1] <= at)
        ++item;
      pack(type, items[item].first,
           static_cast<uint8_t>(std::min<std::size_t>(at - starts[item], 15)),
           reinterpret_cast<const uint8_t*>(stream.data() + at));
    }
  }
};

// Packs are named from 1 in error messages.
std::string packLabel(std::size_t number) {
  return "CD-Text pack " + std::to_string(number);
}

// The texts of one pack type's stream, from the track of its first pack.
bool readStream(uint8_t type, uint32_t track, std::string bytes, uint8_t characterSet, CdText& out,
                std::string& error) {
  // A genre stream opens with a two-byte big-endian code before its text, as encodePacks writes
  // it.
  if (type == kGenrePack) {
    if (bytes.size() < 2) {
      error = "the CD-Text genre is cut short";
      return false;
    }
    out.genreCode =
        static_cast<uint16_t>(static_cast<uint8_t>(bytes[0]) << 8 | static_cast<uint8_t>(bytes[1]));
    bytes.erase(0, 2);
  }
  // Types 0x80 to 0x86 follow the enum order; types above Genre other than Provider never reach
  // here.
  const Field field = type == kGenrePack      ? Field::Genre
                      : type == kProviderPack ? Field::Provider
                                              : static_cast<Field>(type - kFirstPackType);
  // The identifier, genre and code fields read as ISO 646 whatever the block's code.
  const uint8_t code = fieldCharacterSet(field, characterSet);
  std::string previous;
  std::size_t pos = 0;
  // Text after the last terminator is the padding of the last pack.
  while (pos < bytes.size()) {
    const std::size_t end = bytes.find('\0', pos);
    if (end == std::string::npos) {
      // A missing terminator is taken only when all that is left is zero padding.
      if (bytes.find_first_not_of('\0', pos) != std::string::npos) {
        char name[8];
        std::snprintf(name, sizeof name, "0x%02X", type);
        error = std::string("a CD-Text text of pack type ") + name + " has no end";
        return false;
      }
      break;
    }
    std::string t = bytes.substr(pos, end - pos);
    pos = end + 1;
    if (t == "\t")
      t = previous;  // "the same as the track before"
    previous = t;
    // Stops as soon as the track number passes 99.
    if (track > kLastTrack)
      break;
    // Empty texts are skipped, and the disc-only fields are kept only for track 0.
    if (!t.empty() && (track == 0 || (field != Field::DiscId && field != Field::Genre)))
      out.set(track, field, fromPackText(t, code));
    // Each text stands for the next track from the first pack's track: "Album\0One\0Two\0" from
    // track 0 gives the disc, track 1 and track 2.
    ++track;
    if (field == Field::DiscId || field == Field::Genre)
      break;  // the disc's alone
    // Ends once only padding remains, so trailing zeros add no empty tracks.
    if (bytes.find_first_not_of('\0', pos) == std::string::npos)
      break;
  }
  return true;
}

}  // namespace

bool encodePacks(const CdText& text, uint32_t firstTrack, uint32_t lastTrack,
                 std::vector<uint8_t>& packs, std::string& error) {
  // Cleared first, so an empty text gives no packs and true.
  packs.clear();
  if (text.empty())
    return true;
  // Range 0 takes the texts' own tracks: texts on 3 and 7 give 3 to 7, and no track texts give 1
  // to 1.
  if (firstTrack == 0) {
    firstTrack = text.tracks.empty() ? 1 : text.tracks.begin()->first;
    lastTrack = std::max(firstTrack, text.lastTrack());
  }
  lastTrack = std::min<uint32_t>(lastTrack, kLastTrack);
  Packer p{packs};
  // Normalised once, so the conversions and the size information's byte 0 use the same code.
  const uint8_t cs = packCharacterSet(text.characterSet);
  const auto packText = [&](Field f, const std::string& s) {
    return toPackText(s, fieldCharacterSet(f, cs));
  };
  // A type of the disc and its tracks: one text for each, the disc's first.
  const auto perTrack = [&](Field f) {
    // The disc's text and each track's in the range are listed even when empty. A lone terminator
    // keeps later texts on their tracks, since the reader counts one track per text.
    bool any = !text.disc[index(f)].empty();
    std::vector<std::pair<uint8_t, std::string>> items{{0, packText(f, text.disc[index(f)])}};
    for (uint32_t n = firstTrack; n <= lastTrack; ++n) {
      any = any || !text.text(n, f).empty();
      items.emplace_back(static_cast<uint8_t>(n), packText(f, text.text(n, f)));
    }
    // A type whose texts are all empty gets no packs at all.
    if (any)
      p.texts(packType(f), items);
  };
  // Types go in ascending order (0x80 to 0x85, then 0x86, 0x87 and 0x8E), and sequence numbers
  // follow that order.
  for (Field f : {Field::Title, Field::Performer, Field::Songwriter, Field::Composer,
                  Field::Arranger, Field::Message})
    perTrack(f);
  if (const std::string& id = text.disc[index(Field::DiscId)]; !id.empty())
    p.texts(kDiscIdPack, {{0, packText(Field::DiscId, id)}});
  if (text.genreCode != 0 || !text.disc[index(Field::Genre)].empty()) {
    std::string genre;
    // Big-endian, as readStream reads it back.
    genre += static_cast<char>(text.genreCode >> 8);
    genre += static_cast<char>(text.genreCode & 0xFF);
    genre += packText(Field::Genre, text.disc[index(Field::Genre)]);
    p.texts(kGenrePack, {{0, genre}});
  }
  perTrack(Field::Provider);
  // The three size packs are counted too: 254 text packs plus 3 gives 257, which is refused.
  if (p.packs + kSizeInfoPacks > kMaxPacks) {
    packs.clear();
    error = "the CD-Text needs " + std::to_string(p.packs + kSizeInfoPacks) +
            " packs; a disc holds at most 256";
    return false;
  }
  // Three payloads: byte 0 is the code, bytes 1 and 2 the track range, bytes 4 to 19 the 16
  // counts, byte 20 the last sequence number and byte 28 the language.
  uint8_t size[kSizeInfoPacks * kPayload] = {};
  size[0] = cs;
  size[1] = static_cast<uint8_t>(firstTrack);
  size[2] = static_cast<uint8_t>(lastTrack);
  // The size type's count goes in before its packs exist. It is zeroed after the copy so the three
  // pack calls bring it back to 3.
  p.counts[kSizePack - kFirstPackType] = kSizeInfoPacks;
  std::copy(p.counts.begin(), p.counts.end(), size + 4);
  // Ten text packs give 12, the number of the last size pack.
  size[20] = static_cast<uint8_t>(p.packs + kSizeInfoPacks - 1);  // block 0's last pack
  size[28] = isLanguageCode(text.language) ? text.language : kEnglish;
  p.counts[kSizePack - kFirstPackType] = 0;
  // The size packs take 0, 1 and 2 as their track byte, which decodePacks requires in that order.
  for (uint8_t i = 0; i < kSizeInfoPacks; ++i)
    p.pack(kSizePack, i, 0, size + kPayload * i);
  return true;
}

bool decodePacks(const uint8_t* data, std::size_t size, CdText& out, std::string& error) {
  // Starts from defaults, so codes the packs do not give keep their default values.
  out = CdText{};
  if (size % kPackBytes != 0) {
    error = "the CD-Text (" + std::to_string(size) + " bytes) is not a whole number of packs of " +
            std::to_string(kPackBytes) + " bytes";
    return false;
  }
  // An ordered map, so streams are read in ascending type order.
  std::map<uint8_t, std::pair<uint8_t, std::string>> streams;  // type: first track, bytes
  std::array<uint8_t, kSizeInfoPacks * kPayload> sizeInfo{};
  std::size_t sizePacks = 0;
  std::size_t expected = 0;
  for (std::size_t at = 0; at < size; at += kPackBytes) {
    const uint8_t* p = data + at;
    const std::string label = packLabel(at / kPackBytes + 1);
    // The CRC is stored high byte first at bytes 16 and 17.
    const uint16_t crc = static_cast<uint16_t>(p[16] << 8 | p[17]);
    if (crc16(p, 16) != crc) {
      error = label + " has a wrong CRC";
      return false;
    }
    if (p[0] < kFirstPackType || p[0] > kSizePack) {
      char type[8];
      std::snprintf(type, sizeof type, "0x%02X", p[0]);
      error = label + " is of no CD-Text pack type (" + type + ")";
      return false;
    }
    // Bits 4 to 6 hold the block. Skipped packs do not advance expected, so sequence numbers are
    // checked over block 0's packs only.
    if (((p[3] >> 4) & 7) != 0)
      continue;  // blocks of other languages
    // Compared as a byte, as the writer numbers them.
    if (p[2] != expected % kMaxPacks) {
      error = label + " is out of sequence (number " + std::to_string(p[2]) + " where " +
              std::to_string(expected % kMaxPacks) + " comes next)";
      return false;
    }
    ++expected;
    // Bit 7 of the track byte is masked before the check and when the track is kept.
    if ((p[1] & 0x7F) > kLastTrack) {
      error = label + " names track " + std::to_string(p[1] & 0x7F) + ", which no disc has";
      return false;
    }
    if (p[0] == kSizePack) {
      // Size packs must come as track 0, 1 and 2 in turn; a fourth is refused.
      if (sizePacks == kSizeInfoPacks || p[1] != sizePacks) {
        error = label + " is not the size information's pack " + std::to_string(sizePacks + 1);
        return false;
      }
      std::memcpy(sizeInfo.data() + sizePacks * kPayload, p + 4, kPayload);
      ++sizePacks;
      continue;
    }
    // The first pack of a type fixes the stream's track; later packs of that type only append
    // their payload.
    auto [it, added] = streams.try_emplace(p[0], static_cast<uint8_t>(p[1] & 0x7F), std::string());
    it->second.second.append(reinterpret_cast<const char*>(p + 4), kPayload);
  }
  if (sizePacks != 0 && sizePacks != kSizeInfoPacks) {
    error = "the CD-Text's size information has " + std::to_string(sizePacks) + " packs, not 3";
    return false;
  }
  if (sizePacks == 0 && !streams.empty()) {
    error = "the CD-Text has no size information";
    return false;
  }
  // No packs at all read as an empty CdText.
  if (sizePacks == 0)
    return true;
  // An earlier version wrote the block's own byte here ("Default" 0xFF)
  // with the texts' UTF-8 bytes as they were: such texts are taken as they
  // are (fromPackText leaves codes other than 0x00 and 0x01 alone) and the
  // disc counts as ISO 8859-1, what the same block is written in today.
  const uint8_t written = sizeInfo[0];
  // The raw byte still goes to readStream below, while the stored code is normalised.
  out.characterSet = packCharacterSet(written);
  out.language = readLanguage(sizeInfo[28]);
  for (const auto& [type, stream] : streams) {
    // Types 0x88 to 0x8D are skipped.
    if (type > kGenrePack && type != kProviderPack)
      continue;  // closed information and TOC packs carry no text of the block
    if (!readStream(type, stream.first, stream.second, written, out, error))
      return false;
  }
  return true;
}

std::vector<uint8_t> packFile(const std::vector<uint8_t>& packs) {
  std::vector<uint8_t> out;
  // The length counts the packs plus the two reserved bytes after it: 3 packs give 56, written as
  // 0x00 0x38.
  const std::size_t length = packs.size() + 2;
  out.push_back(static_cast<uint8_t>(length >> 8));
  out.push_back(static_cast<uint8_t>(length));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), packs.begin(), packs.end());
  return out;
}

bool decodePackFile(const uint8_t* data, std::size_t size, CdText& out, std::string& error) {
  // A header is assumed when the size leaves 4 over whole packs, such as 58 bytes. A size that is
  // a whole number of packs is read as packs alone.
  if (size % kPackBytes == kHeaderBytes) {
    const std::size_t length = static_cast<std::size_t>(data[0] << 8 | data[1]);
    if (length != size - 2) {
      out = CdText{};
      error = "the CD-Text's header gives " + std::to_string(length) + " bytes where " +
              std::to_string(size - 2) + " follow";
      return false;
    }
    data += kHeaderBytes;
    size -= kHeaderBytes;
  }
  return decodePacks(data, size, out, error);
}

}  // namespace keln::tk::cdtext
