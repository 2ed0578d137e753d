#pragma once
// CFTPGetTextDlg: asks for one text (a new server folder's name, a new name
// for a server entry) under a caption and a prompt. OK keeps the entered
// text; Cancel empties it.

#include <kelnui/dialog.h>

#include <string>

namespace delivery {

class CFTPGetTextDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_FTP_GET_TEXT

  CFTPGetTextDlg(std::string caption, std::string prompt, ui::Wnd* parent = nullptr);

  // The text shown at the start, cut to the profile file's field length.
  void SetText(const std::string& text);
  const std::string& GetText() const { return m_text; }

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

 private:
  std::string m_text;
  std::string m_caption;
  std::string m_prompt;
};

}  // namespace delivery
