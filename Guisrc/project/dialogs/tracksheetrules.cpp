/*
 * Decides the pages a track kind gets and converts the audio settings' three boxes to and from the
 * TrackControl byte. It also gives the pause range and moves the eight volume descriptor
 * identifiers between the record and strings through one field table indexed in record order.
 */
#include <project/dialogs/tracksheetrules.h>

#include <kelnaw32/kelnaw32.h>

#include <cstring>

namespace project {

std::vector<TrackPage> TrackPagesFor(int32_t kind, bool settingsPages) {
  using P = TrackPage;
  switch (kind) {
    case 115:
      return settingsPages ? std::vector<P>{P::VolumeDescriptor, P::DataInfo}
                           : std::vector<P>{P::DataInfo};
    case 116:
      return {P::DataInfo};
    case 200:
      return {P::AudioInfo, P::AudioSettings};
    default:
      return settingsPages ? std::vector<P>{P::DataInfo, P::VolumeDescriptor, P::Formatting}
                           : std::vector<P>{P::DataInfo};
  }
}

AudioControl AudioControlOf(uint8_t trackControl) {
  // The copy protection box is the inverse of bit 0x20: 0x30 gives no copy protection,
  // pre-emphasis on and two channels.
  return {(trackControl & 0x20) == 0, (trackControl & 0x10) != 0, (trackControl & 0x80) != 0};
}

uint8_t WithAudioControl(uint8_t trackControl, const AudioControl& c) {
  // Clearing 0xB0 first drops all three bits before any is set; for example 0x0F with every box
  // off becomes 0x2F.
  uint8_t v = static_cast<uint8_t>(trackControl & ~0xB0);
  if (!c.copyProtection)
    v |= 0x20;
  if (c.preEmphasis)
    v |= 0x10;
  if (c.fourChannels)
    v |= 0x80;
  return v;
}

PauseRange PauseRangeFor(uint16_t trackNumber) {
  return trackNumber == 1 ? PauseRange{150, 225} : PauseRange{0, kMaxPauseFrames};
}

namespace {

// Index i must be 0 to 7; the table holds pointers into p, so the result is valid only while p
// lives.
char* field(TrackParams_t& p, int i) {
  char* fields[kIdentifierCount] = {p.VolumeIdentifier,       p.SystemIdentifier,
                                    p.PublisherIdentifier,    p.DataPreparerIdentifier,
                                    p.ApplicationIdentifier,  p.CopyrightFileIdentifier,
                                    p.AbstractFileIdentifier, p.BibliographicFileIdentifier};
  return fields[i];
}

}  // namespace

TrackIdentifiers IdentifiersOf(const TrackParams_t& p) {
  TrackIdentifiers ids;
  // field takes a non-const record, so a copy is indexed; strnlen covers the whole field, so one
  // without a terminator is read in full.
  TrackParams_t copy = p;
  for (int i = 0; i < kIdentifierCount; ++i) {
    const char* f = field(copy, i);
    ids.text[i].assign(f, strnlen(f, kIdentifierBytes + 1));
  }
  return ids;
}

void StoreIdentifiers(const TrackIdentifiers& ids, TrackParams_t& p) {
  const TrackIdentifiers before = IdentifiersOf(p);
  for (int i = 0; i < kIdentifierCount; ++i) {
    // An unchanged field keeps every byte it had, also after its end.
    if (ids.text[i] == before.text[i])
      continue;
    char* f = field(p, i);
    // The whole field, terminator byte included, is zeroed before the copy so no bytes of the old
    // text remain past the new end.
    std::memset(f, 0, kIdentifierBytes + 1);
    st_strcpy(f, ids.text[i].c_str(), kIdentifierBytes);
  }
}

}  // namespace project
