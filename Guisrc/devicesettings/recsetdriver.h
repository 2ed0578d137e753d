#pragma once
// CRecSetDriver: the recorder settings' Driver page: the recorder's SCSI
// interface (driver kind, preferred bus and target, driver buffer size and
// number of cyclic buffers). A kind that no item stands for is kept until
// the user picks one. The sheet shows the restart notice after OK once the
// page was opened.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

namespace devicesettings {

class CRecSetDriver : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_RECSET_DRIVER

  CRecSetDriver();

  void Load(const SCSIParams_t& block);
  void Store(SCSIParams_t& block) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void UpdateBuffersField();

  uint16_t kind_ = 0;
  int32_t bus_ = 0, target_ = 0, buffers_ = 0;
  uint32_t bufferSize_ = 0;
};

}  // namespace devicesettings
