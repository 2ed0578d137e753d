#pragma once
// The rules of the document's track operations, apart from the engine and
// the windows: which question a delete or a new audio track asks, the pause
// limits, the track types of the new-track dialog, the options a cleared
// track is made again with, and how CD-Text entries follow a moved track.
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

// Moves the CD-Text entry of track `from` to track `to` (the position the
// track has after the move) and shifts the entries between by one, so
// every track keeps its own texts.
void MoveCDTextEntry(TKCDTextDiscInfo_t& block, int from, int to);

// Takes the CD-Text entry of a deleted track out: the entries after it
// follow their tracks down by one and the freed last entry is empty.
void RemoveCDTextEntry(TKCDTextDiscInfo_t& block, int track);

}  // namespace project
