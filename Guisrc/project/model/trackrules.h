#pragma once
// The rules of the document's track operations, apart from the engine and
// the windows: which question a delete or a new audio track asks, the pause
// limits, the track types of the new-track dialog, the options a cleared
// track is made again with, and how a track made again keeps its CD-Text.
#include <kelntk32/records.h>

#include <cstdint>

namespace project {

// The question (a UI text number) before deleting track `track` of a volume
// of `trackCount` tracks, or 0 when none is asked: deleting the data track
// or the last audio track changes the volume's type.
int DeleteTrackQuestion(int track, int trackCount, int32_t projectType);

// The question (a UI text number) before an audio track joins a data
// project of this type, or 0 when none is asked.
int AudioTrackQuestion(int32_t projectType);

// The pauses a track takes, in frames: 150 to 225 for track 1, 0 to 4500
// for the others.
struct PauseRange {
  int minimum;
  int maximum;
};
PauseRange PauseRangeOfTrack(int track);
inline constexpr int kDefaultPauseFrames = 150;

// The track type of a choice of the new-track dialog (0 ISO, 1 ISO/UDF,
// 2 UDF, 3 XA, anything else DA).
int32_t TrackTypeOfChoice(int choice);

// The option flags of a virtual track made again in place of a cleared one,
// from the cleared track's TrackFlags.
uint32_t RecreatedTrackOptions(uint32_t trackFlags);

// Whether a CD-Text block holds anything: the engine answers a session
// without CD-Text with an all-zero block.
bool HoldsCDText(const TKCDTextDiscInfo_t& block);

// Puts the entry of track `from` in `before` (the block read before the
// track was deleted and made again at `to`) over entry `to` of `now` (the
// block since, in which the engine moved every other entry with its track),
// with the first and last track numbers of `before`.
void CarryCDTextEntry(const TKCDTextDiscInfo_t& before, int from, TKCDTextDiscInfo_t& now, int to);

}  // namespace project
