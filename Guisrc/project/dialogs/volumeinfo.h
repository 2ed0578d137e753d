#pragma once
// CVolumeInfo: the volume property sheet's information page: the volume's
// name, session, tracks, type, and its maximum size, size and free space
// in megabytes and sectors. It shows and changes nothing else.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <string>

namespace project {

class CVolumeInfo : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_VOLUME_INFO

  CVolumeInfo();

  void SetVolumeInfo(const CurVolumeInfo_t& info) { info_ = info; }
  // The display name of the open project's type.
  void SetVolumeType(const std::string& name) { volumeType_ = name; }

  bool OnInitDialog() override;

 private:
  CurVolumeInfo_t info_{};
  std::string volumeType_;
};

}  // namespace project
