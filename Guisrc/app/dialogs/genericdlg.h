#pragma once
// CGenericDlg: the one modal dialog behind the engine's message, question,
// value and text callbacks, also used for the program's own messages. The
// kind chooses icon, buttons, caption and entry field; the dialog lays
// itself out around its message and ends with a small end code.
#include <kelnui/dialog.h>
#include <langmod/textfunc.h>

#include <cstdint>
#include <string>
#include <vector>

#include <app/dialogs/genericlayout.h>

namespace app {

class CGenericDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_GENERIC

  CGenericDlg(int kind, const std::string& message, ui::Wnd* parent = nullptr);

  // Kind 99: the button captions (at most five) and the sub-kind (1 message,
  // 2 question).
  void SetCaptions(std::vector<std::string> captions, int subKind);
  // The button (0 to 4) that gets the focus; -1 none.
  void SetFocusButton(int index) { focusButton_ = index; }
  // Kind 32: the accepted range, the default and how the text is read.
  void SetNumberRange(std::int32_t min, std::int32_t max, std::int32_t def, bool useDefault,
                      bool isSigned);
  void SetEntryText(const std::string& text) { entry_ = text; }

  const std::string& GetEntryText() const { return entry_; }
  // Kind 32: the accepted number (unsigned values keep their 32 bits); 0
  // until a number was accepted.
  std::int32_t GetResultValue() const { return result_; }
  int Kind() const { return kind_; }
  const std::string& DisplayText() const { return layout_.display; }

  bool OnInitDialog() override;
  void DoDataExchange(ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnHelpInfo(const ui::HelpInfo&) override { return true; }

 private:
  void OnButton(int index);
  GenericGeometry Geometry() const;

  int kind_;
  std::string message_;
  std::vector<std::string> captions_;
  int subKind_ = 1;
  int focusButton_ = -1;
  std::int32_t min_ = 0, max_ = 0, default_ = 0;
  bool useDefault_ = false, signed_ = true;
  std::int32_t result_ = 0;
  std::string entry_;
  TxtGetFn uiText_;
  GenericLayout layout_;
};

}  // namespace app
