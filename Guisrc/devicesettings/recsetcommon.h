#pragma once
// CRecSetCommon: the recorder settings' Common page: number of copies
// (1 to 9999, for jukeboxes), writing beyond the capacity, the physical
// image and verifying after writing.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

namespace devicesettings {

class CRecSetCommon : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_RECSET_COMMON

  explicit CRecSetCommon(bool showCopies = true);

  void Load(const RecParamsEx_t& params);
  // Bit 0 of the image options only; the other bits stay.
  void Store(RecParamsEx_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  bool showCopies_;
  int32_t copies_ = 1;
  int overburn_ = 0, physical_ = 0, verify_ = 0;
};

}  // namespace devicesettings
