#pragma once
// CTapeCDSet: the mastering settings' CD page: DDP format, the tape file
// strategy and, per track type, sector size, blocking factor and whether
// the pregap or pause goes to tape. The lists offer what the tape unit
// allows; scrambling is kept as it was.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

class CTape;

namespace devicesettings {

class CTapeCDSet : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_TAPE_CD

  explicit CTapeCDSet(const CTape* tape);

  void Load(const TKTapeParams_t& params);
  void Store(TKTapeParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  const CTape* tape_;
  int ddp_ = 0, mode1Pregap_ = 0, mode2Pregap_ = 0, pause_ = 0;
  uint32_t strategy_ = 0, mode1Size_ = 0, mode1Factor_ = 0, mode2Size_ = 0, mode2Factor_ = 0;
};

}  // namespace devicesettings
