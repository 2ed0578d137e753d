#pragma once
// CDataTrackInfo: the track property sheet's information page of a data
// track: its number, type, sizes, free space, the most folders it may hold
// and, for a track made of one image file, that file's name and sector
// size. It changes nothing.
#include <project/dialogs/trackinfopage.h>

namespace project {

class CDataTrackInfo : public TrackInfoPage {
 public:
  static const int IDD;  // IDD_DATA_TRACK_INFO

  CDataTrackInfo();
};

}  // namespace project
