#pragma once
// CDataTrackInfo: the track property sheet's information page of a data
// track: its number, type, sizes, free space, the most folders it may hold
// and, for a track made of one image file, that file's name and sector
// size. It changes nothing.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <string>

namespace project {

class CDataTrackInfo : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_DATA_TRACK_INFO

  CDataTrackInfo();

  void SetTrackInfo(const CurTrackInfo_t& info) { info_ = info; }
  void SetTrackType(const std::string& name) { typeName_ = name; }

  bool OnInitDialog() override;

 private:
  CurTrackInfo_t info_{};
  std::string typeName_;
};

}  // namespace project
