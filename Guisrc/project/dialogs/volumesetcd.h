#pragma once
// CVolumeSetCD: the volume property sheet's page of a CD volume: its media
// catalogue code, 13 digits or none. The page refuses to be left with any
// other code.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <string>

namespace project {

class CVolumeSetCD : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_VOLUME_SET_CD

  CVolumeSetCD();

  void LoadParams(const CurVolumeParamsEx_t& params);
  // Only the code changes.
  void StoreParams(CurVolumeParamsEx_t& params) const;
  const std::string& CatalogCode() const { return code_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  std::string code_;
};

}  // namespace project
