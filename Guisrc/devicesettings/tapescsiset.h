#pragma once
// CTapeSCSISet: the mastering settings' Driver page: the tape unit's
// interface (null device or double buffering, preferred bus and target);
// the driver buffer size is shown only. A kind that no item stands for is
// kept until the user picks one.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

namespace devicesettings {

class CTapeSCSISet : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_TAPE_SCSI

  CTapeSCSISet();

  void Load(const SCSIParams_t& block);
  // Kind, bus and target; the buffer size stays.
  void Store(SCSIParams_t& block) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  uint16_t kind_ = 0;
  int32_t bus_ = 0, target_ = 0;
  uint32_t bufferSize_ = 0;
};

}  // namespace devicesettings
