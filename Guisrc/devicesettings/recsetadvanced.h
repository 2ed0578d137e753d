#pragma once
// CRecSetAdvanced: the recorder settings' Advanced page: buffer-underrun
// protection, eject and confirmation options, the read and write buffer
// sizes on sliders and the retries for a loaded disc (0 to 30). A recorder
// without buffer-underrun protection keeps its WriteBurnProof as it is;
// disabled controls still give back the values they were loaded with.
#include <kelntk32/records.h>

#include <app/dialogs/kelnpropertypage.h>

class CRecorder;

namespace devicesettings {

class CRecSetAdvanced : public app::CKelnPropertyPage {
 public:
  CRecSetAdvanced(CRecorder* recorder, int trackWriteKind);

  // `confirmRealWrite` is the application's setting Recording/ConfirmRealWrite.
  void Load(const RecParamsEx_t& params, bool confirmRealWrite, const RecorderInfoEx_t& info);
  void Store(RecParamsEx_t& params, bool& confirmRealWrite) const;

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnHScroll(int ctrlId, int pos) override;

 private:
  CRecorder* recorder_;
  int trackWriteKind_;
  uint16_t burnProofCapability_ = 0;
  int burnProof_ = 0, eject_ = 0, ejectBeforeVerify_ = 1, eraseConfirm_ = 1, writeConfirm_ = 1;
  uint32_t writeBuffer_ = 0, readBuffer_ = 0;
  int32_t retries_ = 0;
};

}  // namespace devicesettings
