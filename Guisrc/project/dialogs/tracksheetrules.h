#pragma once
// Rules of the track property sheet and its data track settings pages: the
// pages a track kind gets, the audio control bits, the pause's range and
// whether it may be changed, the identifiers' byte limit and the default
// Rock Ridge modes. No widgets.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>
#include <vector>

namespace project {

enum class TrackPage { DataInfo, VolumeDescriptor, Formatting, AudioInfo, AudioSettings };

// The pages in tab order for a track kind (TKTrackType); `settingsPages`
// is set for a virtual track, whose file system the user may set up.
std::vector<TrackPage> TrackPagesFor(int32_t kind, bool settingsPages);
// Only the volume identifier for a pure UDF track (40); the name handling
// only for tracks without UDF (not 40, not 41).
inline bool VolumeIdentifierOnly(int32_t kind) {
  return kind == 40;
}
inline bool UdfNames(int32_t kind) {
  return kind == 40 || kind == 41;
}

// The boxes of the audio settings page, from TrackControl: copy protection
// is the 0x20 bit (digital copy permitted) cleared, pre-emphasis 0x10,
// four channels 0x80.
struct AudioControl {
  bool copyProtection = false;
  bool preEmphasis = false;
  bool fourChannels = false;
};
AudioControl AudioControlOf(uint8_t trackControl);
// `trackControl` with the three bits from `c`, every other bit kept.
uint8_t WithAudioControl(uint8_t trackControl, const AudioControl& c);

// The pause range in frames: 150 to 225 before track 1, 0 to 4500 before
// any other.
struct PauseRange {
  uint32_t minimum;
  uint32_t maximum;
};
PauseRange PauseRangeFor(uint16_t trackNumber);
// The longest pause in frames a track takes (60 seconds).
inline constexpr uint32_t kMaxPauseFrames = 4500;
// Pauses can be changed only when the volume is written at once (write
// method 1) and its parameters could be read.
inline bool PauseEditable(bool volumeParamsRead, uint32_t writeMethod) {
  return volumeParamsRead && writeMethod == 1;
}

// The eight identifiers of the primary volume descriptor, in record order.
inline constexpr int kIdentifierCount = 8;
// At most 129 bytes each, as the record's fields hold.
inline constexpr int kIdentifierBytes = sizeof(TrackParams_t::VolumeIdentifier) - 1;
struct TrackIdentifiers {
  std::string text[kIdentifierCount];
};
TrackIdentifiers IdentifiersOf(const TrackParams_t& p);
// Each changed one cut to kIdentifierBytes on a character boundary; an
// unchanged field keeps its bytes.
void StoreIdentifiers(const TrackIdentifiers& ids, TrackParams_t& p);

// Nesting levels the formatting page takes; Rock Ridge ids.
inline constexpr uint32_t kMinNestingLevel = 1;
inline constexpr uint32_t kMaxNestingLevel = 24;
inline constexpr int32_t kMaxDefaultId = 999999999;

}  // namespace project
