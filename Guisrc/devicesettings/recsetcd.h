#pragma once
// CRecSetCD: the recorder settings' CD page: write method, CD-R and CD-RW
// write speeds, data and audio read speeds, multisession and fixation.
// Load runs before the sheet shows, Store after OK, whether or not the page
// was opened; the CD-RW read speeds are derived on every Store as the
// speeds of the CD-RW read list nearest to the chosen read speeds.
#include <kelntk32/records.h>

#include <vector>

#include <app/dialogs/kelnpropertypage.h>
#include <devicesettings/recsetrules.h>

class CRecorder;

namespace devicesettings {

class CRecSetCD : public app::CKelnPropertyPage {
 public:
  static const int IDD;  // IDD_RECSET_CD

  // A track write kind other than 0 (an open project's track) fixes the
  // method to it and leaves WriteMethodCD alone.
  CRecSetCD(CRecorder* recorder, int trackWriteKind);

  void Load(const RecParamsEx_t& params, const RecorderInfoEx_t& info);
  void Store(RecParamsEx_t& params) const;

  bool OnInitDialog() override;

 private:
  void UpdateSessionBoxes();
  void OnMethod();

  CRecorder* recorder_;
  int trackWriteKind_;
  RecorderInfoEx_t info_{};
  std::vector<MethodEntry> methods_;
  uint32_t method_ = 0;
  uint16_t writeR_ = 0, writeRW_ = 0, readData_ = 0, readAudio_ = 0;
  int multiSession_ = 0;
  int fixation_ = 1;
};

}  // namespace devicesettings
