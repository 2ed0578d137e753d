#pragma once
// CNewPrjPrefAudioPage: the wizard's audio options: disc or track at once,
// and for disc at once the default pregap (0 to 750 frames).
#include <app/dialogs/kelndialog.h>

#include <string>

#include <project/dialogs/newprojectrecords.h>

namespace project {

class CNewPrjPrefAudioPage : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_NEWPRJ_AUDIO
  static constexpr int32_t kMinPregap = 0;
  static constexpr int32_t kMaxPregap = 750;

  explicit CNewPrjPrefAudioPage(const NewPrjAudioSettings_t& settings, ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void OnVScroll(int ctrlId, int pos) override;

  void SetCDText(bool on);
  void GetSettings(NewPrjAudioSettings_t& out) const;

 private:
  void UpdatePregapState();
  void ShowPregap();
  void OnPregapEdited();
  void OnMethodChanged();

  NewPrjAudioSettings_t s_;
  std::string seconds_;
};

}  // namespace project
