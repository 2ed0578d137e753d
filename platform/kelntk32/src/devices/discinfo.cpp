/*
 * Fills a TKDiscInfoEx_t from a disc's description, as `describeDisc` does for each request. The
 * record is zeroed first; medium and file-system flags follow from medium, material and content.
 * The state picks the disc kind and first writable sector. A written disc's sectors are shared out
 * evenly over its tracks and sessions, and a DVD also gets its physical fields. The `flags` choose
 * whether ISRCs and CD-Text are copied.
 */
#include "devices/discinfo.h"

#include "core/textfield.h"

#include <cstring>

namespace keln::tk {

namespace {

// discKind values; a data disc has no value of its own and no text.
constexpr uint32_t kKindAudio = 0;
// Blank and data kinds; mixed content reports as data.
constexpr uint32_t kKindBlank = 1;
constexpr uint32_t kKindData = 3;

// Moves a HI flag into the upper 32 bits of the 64-bit mask.
constexpr uint64_t high(uint32_t bits) {
  return static_cast<uint64_t>(bits) << 32;
}

// A DVD-ROM gets only the DVD flag, and an HD DVD or BD of any material other than ROM and R gets
// the rewritable flag.
uint64_t mediaFlags(const Disc& d) {
  uint64_t f = 0;
  if (d.state == DiscState::Appendable)
    f |= TK_MEDIA_LO_APPENDABLE;
  if (d.material == DiscMaterial::RW)
    f |= TK_MEDIA_LO_ERASABLE;
  switch (d.medium) {
    case Medium::CD:
      f |= TK_MEDIA_LO_CD;
      break;
    case Medium::DVD:
      f |= TK_MEDIA_LO_DVD;
      if (d.material == DiscMaterial::R)
        f |= TK_MEDIA_LO_DVDR;
      else if (d.material == DiscMaterial::RW)
        f |= TK_MEDIA_LO_DVDRW;
      break;
    case Medium::HDDVD:
      f |= high(d.material == DiscMaterial::ROM ? TK_MEDIA_HI_HDDVD_ROM
                : d.material == DiscMaterial::R ? TK_MEDIA_HI_HDDVD_R
                                                : TK_MEDIA_HI_HDDVD_RW);
      break;
    case Medium::BD:
      f |= high(d.material == DiscMaterial::ROM ? TK_MEDIA_HI_BD_ROM
                : d.material == DiscMaterial::R ? TK_MEDIA_HI_BD_R
                                                : TK_MEDIA_HI_BD_RE);
      // A rewritable Blu-ray disc is written in place.
      if (d.material == DiscMaterial::RW)
        f |= TK_MEDIA_LO_OVERWRITABLE;
      break;
  }
  return f;
}

// On a mixed disc track 1 is data and every later track audio.
bool isAudioTrack(const Disc& d, uint32_t n) {
  return d.content == DiscContent::Audio || (d.content == DiscContent::Mixed && n > 1);
}

// Data and mixed discs get ISO 9660 and Joliet, plus UDF off CD; audio and mixed discs get CD-DA.
uint64_t fileSystems(const Disc& d) {
  uint64_t f = 0;
  if (d.content == DiscContent::Data || d.content == DiscContent::Mixed) {
    f |= TK_FS_ISO9660 | TK_FS_JOLIET;
    if (d.medium != Medium::CD)
      f |= TK_FS_UDF;
  }
  if (d.content == DiscContent::Audio || d.content == DiscContent::Mixed)
    f |= TK_FS_CDDA;
  return f;
}

void describeTracks(const Disc& d, uint32_t flags, TKDiscInfoEx_t& info) {
  const uint32_t tracks = d.tracks;
  const uint32_t sessions = d.sessions;
  // E.g. 1000 used sectors over 3 tracks give tracks of 333, 333 and 334 sectors.
  const uint32_t perTrack = d.used / tracks;
  // Tracks follow each other; the last track takes what the others leave.
  for (uint32_t n = 1; n <= tracks; ++n) {
    // Tracks are indexed from 1; entry 0 stays zeroed.
    TKDiscTrack_t& t = info.tracks[n];
    t.startSector = static_cast<int32_t>(perTrack * (n - 1));
    t.length = static_cast<int32_t>(n == tracks ? d.used - perTrack * (tracks - 1) : perTrack);
    t.packetSize = -1;
    t.trackMode = isAudioTrack(d, n) ? TK_MODE_AUDIO : TK_MODE_DATA1;
    // Tracks without texts keep empty ISRC and CD-Text fields.
    auto texts = d.trackTexts.find(n);
    if (texts == d.trackTexts.end())
      continue;
    if (flags & kDiscInfoIsrc)
      copyField(t.isrc, texts->second.isrc);
    if (flags & kDiscInfoCdText) {
      copyField(t.title, texts->second.title);
      copyField(t.performer, texts->second.performer);
    }
  }
  // Each session holds one track, the last session the rest.
  for (uint32_t s = 1; s <= sessions; ++s) {
    // E.g. 2 sessions over 3 tracks: session 1 holds track 1, session 2 tracks 2 and 3, each
    // starting where its first track does.
    TKDiscSession_t& session = info.sessions[s];
    session.firstTrack = static_cast<uint8_t>(s);
    session.lastTrack = static_cast<uint8_t>(s == sessions ? tracks : s);
    session.startSector = static_cast<uint32_t>(info.tracks[s].startSector);
  }
  info.sessionCount = static_cast<uint8_t>(sessions);
  info.trackCount = static_cast<uint8_t>(tracks);
}

void describeDvd(const Disc& d, TKDiscInfoEx_t& info) {
  constexpr uint32_t kDataStart = 0x30000;
  // A blank disc reports its whole capacity as the data zone.
  const uint32_t used = d.state == DiscState::Blank ? d.capacity : d.used;
  info.dvdPartVersion = 1;
  // The field counts layers beyond the first: 0 for one layer.
  info.dvdLayers = static_cast<uint8_t>(d.layers - 1);
  // Written discs of two layers use the opposite track path.
  info.dvdTrackPath = d.layers > 1 ? 1 : 0;
  info.dvdStartSector = kDataStart;
  info.dvdEndSector = kDataStart + used - 1;
  // E.g. one layer with 100 used sectors: start 0x30000, both ends 0x30000 + 99; two layers end
  // layer 0 halfway through the capacity.
  info.dvdLayer0End = d.layers > 1 ? kDataStart + d.capacity / 2 - 1 : kDataStart + used - 1;
}

}  // namespace

void describeDisc(const Disc& d, uint32_t flags, TKDiscInfoEx_t& info) {
  // Zeroed first, so every field not set below reads 0.
  std::memset(&info, 0, sizeof info);
  info.layerCount = d.layers;
  info.leadOut = static_cast<int32_t>(d.capacity);
  info.mediaFlags = mediaFlags(d);
  info.fileSystems = fileSystems(d);
  switch (d.state) {
    case DiscState::Blank:
      // A blank disc is writable from sector 0; an appendable one after its used sectors; a closed
      // one reports -1.
      info.discKind = kKindBlank;
      info.firstWritable = 0;
      break;
    case DiscState::Appendable:
      info.firstWritable = static_cast<int32_t>(d.used);
      break;
    case DiscState::Closed:
      info.firstWritable = -1;
      break;
  }
  if (d.state != DiscState::Blank) {
    // A written disc is audio only when all its content is audio.
    info.discKind = d.content == DiscContent::Audio ? kKindAudio : kKindData;
    describeTracks(d, flags, info);
  }
  if (d.medium == Medium::DVD)
    describeDvd(d, info);
  // Entry 0 of the disc's CD-Text gets the title, entry 1 the performer.
  if ((flags & kDiscInfoCdText) != 0) {
    copyField(info.discCdText[0], d.title);
    copyField(info.discCdText[1], d.performer);
  }
}

}  // namespace keln::tk
