/*
 * Turns a DiscLayout into the values a drive reports, and holds the layout's own queries and the
 * helpers that build a layout from a world disc. describeLayout is the entry point: it zeroes a
 * TKDiscInfoEx_t and fills the disc-wide values through mediaFlags and fileSystems. Only for a
 * written disc, or one holding an unfinished session, it then lists sessions and tracks through
 * describeTracks, and for a DVD it adds describeDvd's fields. layoutOfWorldDisc splits the used
 * sectors evenly among tracks and names their files with trackFileName. No state is shared between
 * calls; each works only on the values passed to it.
 */
#include "discs/disclayout.h"

#include "core/textfield.h"
#include "discs/sessionrule.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace keln::tk::discs {

namespace {

// discKind values; a data disc has no value of its own and no text.
constexpr uint32_t kKindAudio = 0;
constexpr uint32_t kKindBlank = 1;
constexpr uint32_t kKindData = 3;
constexpr uint32_t kKindXa = 4;  // a CD with mode 2 (CD-ROM XA) tracks

// Moves a TK_MEDIA_HI_* value into the upper half of the 64-bit mask: bit 0 becomes bit 32.
constexpr uint64_t high(uint32_t bits) {
  return static_cast<uint64_t>(bits) << 32;
}

// The state, erasable and CD-Text bits apply to any medium, then one medium group is added; a
// DVD-ROM gets no material bit, and for HD DVD and BD any material but ROM or R takes the
// rewritable value.
uint64_t mediaFlags(const DiscLayout& d) {
  uint64_t f = 0;
  if (d.state == DiscState::Appendable)
    f |= TK_MEDIA_LO_APPENDABLE;
  if (d.material == DiscMaterial::RW)
    f |= TK_MEDIA_LO_ERASABLE;
  if (!d.cdText.empty())
    f |= TK_MEDIA_LO_CDTEXT;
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

// What the tracks hold: the file systems found in each data track, CD
// audio, and XA for mode 2 tracks.
uint64_t fileSystems(const DiscLayout& d) {
  uint64_t f = 0;
  for (const DiscTrack& t : d.tracks) {
    f |= t.fileSystems;
    if (t.audio())
      f |= TK_FS_CDDA;
    if (t.mode == TrackMode::Mode2)
      f |= TK_FS_XA;
  }
  return f;
}

// Mode2Raw is reported like Mode2; every other mode, Mode1 included, is reported as data mode 1.
int32_t reportedMode(TrackMode mode) {
  switch (mode) {
    case TrackMode::Audio:
      return TK_MODE_AUDIO;
    case TrackMode::Mode2:
    case TrackMode::Mode2Raw:
      return TK_MODE_2;
    default:
      return TK_MODE_DATA1;
  }
}

// The five texts a disc-information record has room for, of the disc or a
// track.
void copyCdText(const cdtext::CdText& text, uint32_t track, char (*fields[5])[161]) {
  const cdtext::Field shown[] = {cdtext::Field::Title, cdtext::Field::Performer,
                                 cdtext::Field::Songwriter, cdtext::Field::Composer,
                                 cdtext::Field::Arranger};
  for (std::size_t i = 0; i < std::size(shown); ++i)
    copyField(*fields[i], text.text(track, shown[i]));
}

void describeTracks(const DiscLayout& d, uint32_t flags, TKDiscInfoEx_t& info) {
  for (const DiscTrack& t : d.tracks) {
    // Records are indexed by track number, so number 0 and numbers past the array are skipped,
    // though trackCount below still counts them.
    if (t.number == 0 || t.number >= std::size(info.tracks))
      continue;
    TKDiscTrack_t& r = info.tracks[t.number];
    r.startSector = static_cast<int32_t>(t.start);
    r.length = static_cast<int32_t>(t.length);
    r.packetSize = -1;
    r.trackMode = reportedMode(t.mode);
    if (flags & kDiscInfoIsrc)
      copyField(r.isrc, t.isrc);
    if (flags & kDiscInfoCdText) {
      char(*fields[5])[161] = {&r.title, &r.performer, &r.songwriter, &r.composer, &r.arranger};
      copyCdText(d.cdText, t.number, fields);
    }
  }
  std::size_t count = 0;
  for (const DiscSession& s : d.sessions) {
    if (s.number == 0 || s.number >= std::size(info.sessions))
      continue;
    TKDiscSession_t& r = info.sessions[s.number];
    r.firstTrack = static_cast<uint8_t>(s.firstTrack);
    r.lastTrack = static_cast<uint8_t>(s.lastTrack);
    r.startSector = s.start;
    // sessionCount becomes the highest session number seen, not how many there are: sessions 1 and
    // 3 alone give 3.
    count = std::max<std::size_t>(count, s.number);
  }
  // A session left half-written shows as a session without tracks.
  if (d.unfinished && count + 1 < std::size(info.sessions)) {
    ++count;
    info.sessions[count].startSector = d.unfinished->start;
  }
  info.sessionCount = static_cast<uint8_t>(count);
  info.trackCount = static_cast<uint8_t>(d.tracks.size());
}

void describeDvd(const DiscLayout& d, TKDiscInfoEx_t& info) {
  constexpr uint32_t kDataStart = 0x30000;
  // A blank disc reports its whole capacity as written; otherwise 1000 used sectors give an end
  // sector of kDataStart + 999.
  const uint32_t used = d.state == DiscState::Blank ? d.capacity : d.used();
  info.dvdPartVersion = 1;
  // The layer field counts from 0, so one layer gives 0.
  info.dvdLayers = static_cast<uint8_t>(d.layers - 1);
  // Written discs of two layers use the opposite track path.
  info.dvdTrackPath = d.layers > 1 ? 1 : 0;
  info.dvdStartSector = kDataStart;
  info.dvdEndSector = kDataStart + used - 1;
  // With two layers, layer 0 ends halfway through the capacity whatever is written: capacity 2000
  // gives kDataStart + 999.
  info.dvdLayer0End = d.layers > 1 ? kDataStart + d.capacity / 2 - 1 : kDataStart + used - 1;
}

const char* materialSuffix(Medium medium, DiscMaterial material) {
  switch (material) {
    case DiscMaterial::ROM:
      return "-ROM";
    case DiscMaterial::R:
      return "-R";
    case DiscMaterial::RW:
      return medium == Medium::BD ? "-RE" : "-RW";
  }
  // Reached only for a material value outside the three cases.
  return "";
}

}  // namespace

// The end of the furthest track or of the unfinished session, whichever is higher; 0 when there
// are neither.
uint32_t DiscLayout::used() const {
  uint32_t end = 0;
  for (const DiscTrack& t : tracks)
    end = std::max(end, t.end());
  if (unfinished)
    end = std::max(end, unfinished->start + unfinished->sectors);
  return end;
}

const DiscTrack* DiscLayout::track(uint32_t number) const {
  for (const DiscTrack& t : tracks)
    if (t.number == number)
      return &t;
  return nullptr;
}

const DiscTrack* DiscLayout::trackAt(uint32_t sector) const {
  for (const DiscTrack& t : tracks)
    if (sector >= t.start && sector < t.end())
      return &t;
  return nullptr;
}

void leaveUnfinished(DiscLayout& d, uint32_t start, uint32_t sectors) {
  d.unfinished = UnfinishedSession{start, sectors};
  d.state = DiscState::Closed;
  // A closed disc has no next writable sector, so next is cleared.
  d.next = 0;
}

uint32_t nextSessionStart(Medium medium, std::size_t sessionsBefore, uint32_t end) {
  // A first session ending at 1000 puts the second at 12400; after two sessions the gap is 6900.
  if (medium == Medium::CD)
    return end + (sessionsBefore <= 1 ? 11400u : 6900u);
  const uint32_t block = medium == Medium::BD ? 32 : 16;
  // Rounds up to a multiple of 32 sectors on BD and 16 otherwise: end 100 becomes 112 on DVD and
  // 128 on BD.
  return (end + block - 1) / block * block;
}

std::string mediumText(Medium medium, DiscMaterial material) {
  const char* name = medium == Medium::CD      ? "CD"
                     : medium == Medium::DVD   ? "DVD"
                     : medium == Medium::HDDVD ? "HD DVD"
                                               : "BD";
  return std::string(name) + materialSuffix(medium, material);
}

std::string trackFileName(uint32_t number, TrackMode mode) {
  char name[32];
  const TrackMode m = discMode(mode);
  // "%02u" pads to two digits only: audio track 7 gives track07.wav, track 100 gives track100.
  std::snprintf(name, sizeof name, "track%02u.%s", number,
                m == TrackMode::Audio   ? "wav"
                : m == TrackMode::Mode2 ? "bin"
                                        : "iso");
  return name;
}

DiscLayout layoutOfWorldDisc(const Disc& disc) {
  DiscLayout d;
  d.medium = disc.medium;
  d.material = disc.material;
  d.state = disc.state;
  d.capacity = disc.capacity;
  d.layers = disc.layers;
  // The disc texts are set before the blank check, so a blank world disc still carries its title
  // and performer.
  d.cdText.set(0, cdtext::Field::Title, disc.title);
  d.cdText.set(0, cdtext::Field::Performer, disc.performer);
  if (disc.state == DiscState::Blank)
    return d;
  d.next = disc.state == DiscState::Appendable ? disc.used : 0;
  const uint32_t tracks = disc.tracks;
  const uint32_t sessions = disc.sessions;
  // Used 1000 over 3 tracks gives 333 per track: starts 0, 333 and 666, the last 334 long.
  const uint32_t perTrack = disc.used / tracks;
  // Tracks follow each other; the last track takes what the others leave.
  for (uint32_t n = 1; n <= tracks; ++n) {
    DiscTrack t;
    t.number = n;
    // Track n goes to session n until the last session, which collects the rest: 4 tracks over 2
    // sessions put tracks 2 to 4 in session 2.
    t.session = n < sessions ? n : sessions;
    // On a mixed disc only track 1 is data.
    const bool audio =
        disc.content == DiscContent::Audio || (disc.content == DiscContent::Mixed && n > 1);
    t.mode = audio ? TrackMode::Audio : TrackMode::Mode1;
    t.start = perTrack * (n - 1);
    t.length = n == tracks ? disc.used - perTrack * (tracks - 1) : perTrack;
    t.file = trackFileName(n, t.mode);
    if (auto texts = disc.trackTexts.find(n); texts != disc.trackTexts.end()) {
      t.isrc = texts->second.isrc;
      d.cdText.set(n, cdtext::Field::Title, texts->second.title);
      d.cdText.set(n, cdtext::Field::Performer, texts->second.performer);
    }
    d.tracks.push_back(std::move(t));
  }
  // Each session holds one track, the last session the rest.
  for (uint32_t s = 1; s <= sessions; ++s)
    d.sessions.push_back(DiscSession{s, d.tracks[s - 1].start, s, s == sessions ? tracks : s});
  return d;
}

uint32_t DiscLayout::leadOut() const {
  // Without tracks, a blank disc with no unfinished session reports its capacity; otherwise
  // used(), which is then the unfinished session's end.
  if (tracks.empty())
    return state == DiscState::Blank && !unfinished ? capacity : used();
  // With tracks the unfinished session is left out here, unlike used().
  uint32_t end = 0;
  for (const DiscTrack& t : tracks)
    end = std::max(end, t.end());
  return end;
}

void describeLayout(const DiscLayout& d, uint32_t flags, TKDiscInfoEx_t& info) {
  std::memset(&info, 0, sizeof info);
  info.layerCount = d.layers;
  info.leadOut = static_cast<int32_t>(d.leadOut());
  info.mediumCapacity = d.capacity;
  info.mediaFlags = mediaFlags(d);
  info.fileSystems = fileSystems(d);
  // discKind is 0 from the memset until set; the block below replaces the blank value when an
  // unfinished session exists.
  if (d.state == DiscState::Blank)
    info.discKind = kKindBlank;
  // -1 when takesSession refuses a further session.
  info.firstWritable = takesSession(d) ? static_cast<int32_t>(sessionStart(d)) : -1;
  if (d.state != DiscState::Blank || d.unfinished) {
    // Audio needs at least one track and all of them audio, so a disc holding only an unfinished
    // session, with no tracks, is reported as data.
    const bool audioOnly =
        !d.tracks.empty() &&
        std::all_of(d.tracks.begin(), d.tracks.end(), [](const DiscTrack& t) { return t.audio(); });
    const bool xa = std::any_of(d.tracks.begin(), d.tracks.end(),
                                [](const DiscTrack& t) { return t.mode == TrackMode::Mode2; });
    info.discKind = audioOnly ? kKindAudio : xa ? kKindXa : kKindData;
    describeTracks(d, flags, info);
  }
  if (d.medium == Medium::DVD)
    describeDvd(d, info);
  copyField(info.mediaCatalogCode, d.catalog);
  if ((flags & kDiscInfoCdText) != 0) {
    // The disc's five texts go to discCdText[0] to [4] in the order copyCdText fills them.
    char(*fields[5])[161] = {&info.discCdText[0], &info.discCdText[1], &info.discCdText[2],
                             &info.discCdText[3], &info.discCdText[4]};
    copyCdText(d.cdText, 0, fields);
  }
}

}  // namespace keln::tk::discs
