#pragma once
// CTapeGeneralSet: the mastering settings' General page: checksum and log
// files and, for tapes only, verifying, unloading and the IDENT.TXT files
// (hidden for DDP sets on disk). Storing always clears the use of physical
// image files.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

namespace devicesettings {

class CTapeGeneralSet : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_TAPE_GENERAL

  explicit CTapeGeneralSet(bool tapeOptions);

  void Load(const TKTapeParams_t& params);
  void Store(TKTapeParams_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  bool tapeOptions_;
  int ident_ = 0, verify_ = 0, unload_ = 0, checksum_ = 0, log_ = 0;
};

}  // namespace devicesettings
