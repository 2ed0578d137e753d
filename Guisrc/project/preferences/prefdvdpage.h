#pragma once
// CPrefDVDPage: the DVD page of the preferences: the DVD-9 layer break
// (changed through the layer-break dialog), the track path, the book
// version, the minimum read-out rate, the copyright management byte and the
// disc manufacturing text that new DVD projects start from. The densities
// and the DVD-10 and DVD-18 split points pass through unchanged.
#include <kelntk32/records.h>

#include <cstdint>
#include <string>

#include <app/dialogs/kelnpropertypage.h>
#include <project/dialogs/volumesheetrules.h>

namespace project {

class CPrefDVDPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_DVD

  CPrefDVDPage();

  void LoadSettings(const GenParams_t& p);
  // The split points go back in units of 16 sectors; the manufacturing
  // text is cut to its field on a character boundary.
  void StoreSettings(GenParams_t& p) const;

  uint64_t Dvd9LayerBreak() const { return s_.dvd9LayerBreak; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void OnSelChange(int id, DvdCode which);
  void OnChangeLayerBreak();

  DvdSettings s_;
  // As loaded: written back unchanged when the user left them alone (the
  // track path may be stored as any nonzero value, the text with bytes
  // after its terminator).
  uint32_t loadedTrackPath_ = 0;
  std::string loadedManufacturing_;
};

}  // namespace project
