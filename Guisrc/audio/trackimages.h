#pragma once
// The pictures of a disc's lists and trees, 16 pixels, drawn by the program
// and addressed by index: 0 device, 1 disc, 2 session (and message rows), 3
// data track, 4 audio track.
#include <kelnui/imagelist.h>

#include <cstdint>

namespace audio {

inline constexpr int kTrackImageDevice = 0;
inline constexpr int kTrackImageDisc = 1;
inline constexpr int kTrackImageSession = 2;
inline constexpr int kTrackImageData = 3;
inline constexpr int kTrackImageAudio = 4;
inline constexpr int kTrackImageCount = 5;

// The list of all of them.
ui::ImageList TrackImageList();

// The pictures that follow the mouse while tracks are dragged, 16 pixels:
// 0 over a place that takes no tracks, 1 over one that takes them, 2 one
// track, 3 several tracks, 4 and 5 the same with a plus (a copy).
inline constexpr int kTrackDragRefused = 0;
inline constexpr int kTrackDragAccepted = 1;
inline constexpr int kTrackDragOne = 2;
inline constexpr int kTrackDragSeveral = 3;
inline constexpr int kTrackDragImageCount = 6;
ui::ImageList TrackDragImageList();

// The picture of a track of `trackMode` (1 audio, any other a data track).
int TrackImageOf(int32_t trackMode);

}  // namespace audio
