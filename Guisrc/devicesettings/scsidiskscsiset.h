#pragma once
// CSCSIDiskSCSISet: the one page of the disk interface sheet: the driver
// (null device or double buffering), its buffer size (32768 to 65536, only
// with a driver), the preferred bus and target (0 to 15). OK shows the
// restart notice only when something changed.
#include <kelntk32/records.h>

#include <kelnui/propertysheet.h>

namespace devicesettings {

class CSCSIDiskSCSISet : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_SCSIDISK_DRIVER

  CSCSIDiskSCSISet();

  void Load(const SCSIParams_t& block);
  // The four values go into the block; true when any differed.
  [[nodiscard]] bool Store(SCSIParams_t& block) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void UpdateBufferField();

  uint16_t kind_ = 0;
  int32_t bus_ = 0, target_ = 0;
  uint32_t bufferSize_ = 0;
};

}  // namespace devicesettings
