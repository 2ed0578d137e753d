#pragma once
// CAudioConvQuestionDlg: the question with the answers Yes, No, Skip and,
// when offered, Yes To All and No To All (FolderAnswer 0 to 4). Escape or
// the close box answers Skip.
#include <string>

#include <app/dialogs/kelndialog.h>

namespace audio {

class CAudioConvQuestionDlg : public app::CKelnDialog {
 public:
  static const int IDD;  // IDD_AUDIO_CONV_QUESTION

  CAudioConvQuestionDlg(std::string question, std::string caption, bool offerToAll,
                        ui::Wnd* parent = nullptr);

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnOK() override {}  // Enter presses the focused button, never a default

 private:
  std::string question_;
  std::string caption_;
  bool offerToAll_;
};

}  // namespace audio
