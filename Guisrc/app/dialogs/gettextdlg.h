#pragma once
// CGetTextDlg: asks for one line of text under a caption and a prompt. OK
// keeps what was typed (possibly nothing); Cancel gives an empty text. At
// most 2048 characters, preset or typed.
#include <kelnui/dialog.h>

#include <string>

namespace app {

class CGetTextDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_GET_TEXT
  static constexpr int kMaxLength = 2048;

  CGetTextDlg(const std::string& caption, const std::string& prompt, ui::Wnd* parent = nullptr);

  // The text the edit starts with, cut to kMaxLength characters.
  void SetText(const std::string& text);
  void SetMaxLength(int length) { maxLength_ = length; }
  const std::string& GetText() const { return text_; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  int maxLength_ = kMaxLength;
  std::string text_;
  std::string caption_;
  std::string prompt_;
};

}  // namespace app
