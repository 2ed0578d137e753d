#pragma once
// CTapeDVDSet: the mastering settings' DVD page: DDP format, the tape file
// strategy, DDV-CMF for DVD-Video (the box is checked when the record's
// NoCMFForDVDVideo is not set), CONTROL.DAT sector size and CSS, the mode 1
// sector size and blocking factor, and the SSCRST layout of CSS sets (3 or
// 4; neither radio button for another value, which is then kept).
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

class CTape;

namespace devicesettings {

class CTapeDVDSet : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_TAPE_DVD

  explicit CTapeDVDSet(const CTape* tape);

  void Load(const TKTapeParams_t& params);
  // Bits 0 and 4 of the DVD options only; the other bits stay.
  void Store(TKTapeParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  const CTape* tape_;
  int ddp_ = 0, cmf_ = 0, control2054_ = 0, css_ = 0;
  uint32_t strategy_ = 0, mode1Size_ = 0, mode1Factor_ = 0, sscrst_ = 0;
};

}  // namespace devicesettings
