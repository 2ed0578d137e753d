#pragma once
// CRecSetMedia: what the recorder settings' DVD, HD DVD and Blu-ray pages
// (CRecSetDVD, CRecSetHDDVD, CRecSetBD) share: the "At once" method, two
// write and two read speeds and multisession of one medium family. Load runs before the sheet
// shows, Store after OK, whether or not the page was opened. Only the DVD page has a method of its
// own (WriteMethodDVD); a stored method it does not offer is kept.
#include <kelntk32/records.h>

#include <vector>

#include <app/dialogs/kelnpropertypage.h>
#include <devicesettings/recsetrules.h>

class CRecorder;

namespace devicesettings {

enum class MediaFamily { DVD, HDDVD, BD };

class CRecSetMedia : public app::CKelnPropertyPage {
 public:
  MediaFamily Family() const { return family_; }
  void Load(const RecParamsEx_t& params, const RecorderInfoEx_t& info);
  void Store(RecParamsEx_t& params) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;

  struct Layout;  // the family's template, controls, fields and conditions

 protected:
  CRecSetMedia(MediaFamily family, CRecorder* recorder);

 private:
  const Layout& layout_;
  MediaFamily family_;
  CRecorder* recorder_;
  RecorderInfoEx_t info_{};
  std::vector<MethodEntry> methods_;
  uint32_t method_ = 0;
  uint16_t speeds_[4] = {};  // first and second write, first and second read
  int multiSession_ = 0;
};

}  // namespace devicesettings
