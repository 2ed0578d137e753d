#pragma once
// The append dialog's rules over the loaded disc's information: the
// target rows, the default target, the track-type choice, the warnings and
// the volume name. Every session and track number read from the record is
// checked against the record's arrays, so odd counts never read outside it.
#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace project {

// The highest session and track numbers the record can hold (entry 0 of
// both arrays is never used).
inline constexpr int kMaxDiscSession = 49;
inline constexpr int kMaxDiscTrack = 99;
// The longest new volume name; the edit takes no more, so nothing is cut.
inline constexpr int kAppendNameLimit = 31;

struct AppendRow {
  int session = 0;
  int track = 0;
  std::string text;    // "Session %3d, track %3d %s"
  std::intptr_t data;  // session | track << 16
};

// The kind a row shows: a Blu-ray, HD DVD or DVD disc by its medium, a CD
// track by its mode.
std::string AppendKindText(const TKDiscInfoEx_t& info, int32_t trackMode);
// Every track of every session with tracks, in disc order.
std::vector<AppendRow> AppendTargetRows(const TKDiscInfoEx_t& info);
// The last session with tracks, 0 when none.
int LastSessionWithTracks(const TKDiscInfoEx_t& info);
// The item data of the row selected first: the last session's first track,
// nothing when the disc has no session with tracks.
std::optional<std::intptr_t> DefaultAppendTarget(const TKDiscInfoEx_t& info);
// A track's TKTrackMode; 0 for a number outside the record.
int32_t DiscTrackMode(const TKDiscInfoEx_t& info, int track);
bool IsCDDisc(const TKDiscInfoEx_t& info);

struct TrackTypeChoice {
  bool mode1 = false;  // enabled radio buttons
  bool mode2 = false;
  bool audio = false;
  int choice = 0;  // 0 mode 1, 1 mode 2, 2 audio
};
// What the selected track's raw mode allows (0 without a row).
TrackTypeChoice TrackTypeChoiceFor(int32_t rawMode);
// An audio track needs a name for the new volume.
bool AppendNameRequired(int32_t rawMode);
// The TKTrackMode of the choice: 0 -> 0, 1 -> 3 (XA), 2 -> 1 (audio).
int32_t SelectedTrackMode(int choice);
bool IsTrackTypeCompatible(int32_t rawMode, int32_t chosenMode);
bool IsAppendPositionSafe(const TKDiscInfoEx_t& info, int session, int track);
// The question before appending: 0 none, 64 type, 65 position, 66 both.
int AppendWarningTextId(bool compatible, bool safe);
// Spaces become underscores; nothing when empty of letters, digits and
// underscores only ("" is valid: the caller decides whether a name is needed).
std::optional<std::string> ValidateAppendVolumeName(const std::string& typed);
// The track type of the chosen mode as the engine takes it.
TKTrackType AppendTrackType(int32_t chosenMode);

}  // namespace project
