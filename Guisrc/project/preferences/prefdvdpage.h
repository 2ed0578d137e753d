#pragma once
// CPrefDVDPage: the DVD page of the preferences: the DVD-9 layer break
// (changed through the layer-break dialog), the track path, the book
// version, the minimum read-out rate, the copyright management byte and the
// disc manufacturing text that new DVD projects start from. The densities
// and the DVD-10 and DVD-18 split points pass through unchanged.
#include <kelntk32/records.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include <app/dialogs/kelnpropertypage.h>

namespace project {

class CPrefDVDPage : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_PREF_DVD

  CPrefDVDPage();

  void LoadSettings(const GenParams_t& p);
  // The split points go back in units of 16 sectors; the manufacturing
  // text is cut to its field on a character boundary.
  void StoreSettings(GenParams_t& p) const;

  uint64_t Dvd9LayerBreak() const { return dvd9_; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

 private:
  void FillCombo(int id, std::initializer_list<std::pair<std::string, int>> rows, int current);
  void OnSelChange(int id);
  void OnChangeLayerBreak();

  std::string manufacturing_;
  uint64_t dvd10Side2_ = 0;
  uint64_t dvd18Side1Layer2_ = 0;
  uint64_t dvd18Side2Layer1_ = 0;
  uint64_t dvd18Side2Layer2_ = 0;
  uint64_t dvd9_ = 0;
  uint8_t bookVersion_ = 0;
  uint8_t readoutRate_ = 0;
  uint8_t linearDensity_ = 0;
  uint8_t trackDensity_ = 0;
  uint8_t cpmi_ = 0;
  uint32_t trackPath_ = 0;
  // The loaded text: written back byte for byte when the user left it alone.
  std::string loadedManufacturing_;
};

}  // namespace project
