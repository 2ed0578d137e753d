#pragma once
// CVolumeSetDVD: the volume property sheet's page of a DVD volume: the DVD
// control data (book version, densities, read-out rate, track path), the
// copyright management byte, the disc manufacturing text and the DVD-9
// layer break, which only a dual-layer volume lets the user change (through
// the layer-break dialog). The densities are shown, never changed.
#include <kelntk32/records.h>
#include <kelnui/propertysheet.h>

#include <cstdint>

#include <project/dialogs/volumesheetrules.h>

namespace project {

class CVolumeSetDVD : public ui::PropertyPage {
 public:
  static const int IDD;  // IDD_VOLUME_SET_DVD

  CVolumeSetDVD();

  void LoadParams(const CurVolumeParamsEx_t& params, const CurVolumeInfo_t& info);
  // Only the fields of the page change (DvdSettings).
  void StoreParams(CurVolumeParamsEx_t& params) const;
  const DvdSettings& Settings() const { return s_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void OnSelChange(int id, DvdCode which);
  void OnChangeLayerBreak();
  void ShowLayerBreak();

  DvdSettings s_;
  uint32_t volumeFlags_ = 0;
};

}  // namespace project
