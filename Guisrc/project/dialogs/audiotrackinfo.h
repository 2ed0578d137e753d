#pragma once
// CAudioTrackInfo: the track property sheet's information page of an audio
// track: its number, type, sizes, free space and, for a track made of one
// image file, that file's name and sector size. It changes nothing.
#include <project/dialogs/trackinfopage.h>

namespace project {

class CAudioTrackInfo : public TrackInfoPage {
 public:
  static const int IDD;  // IDD_AUDIO_TRACK_INFO

  CAudioTrackInfo();
};

}  // namespace project
