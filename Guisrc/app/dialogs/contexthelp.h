#pragma once
// ContextHelp: the context help that the dialog, page and sheet bases share.
// It owns the help popup of one window and answers F1, the Help button's
// help mode and the help-mode click.
#include <kelnui/dialog.h>
#include <langmod/textfunc.h>

#include <memory>
#include <string>
#include <utility>

#include <app/dialogs/cshelpdlg.h>

namespace app {

class ContextHelp {
 public:
  // The general help text for a control without one of its own.
  static constexpr int kFallbackHelpText = 1425;

  ContextHelp();  // copies the help-text function
  ~ContextHelp();

  // The help text of a control: its own, else the general one (possibly empty).
  std::string TextFor(int ctrlId) const;

  // F1: the popup with the control's text at the mouse. Always handled.
  bool OnHelpInfo(const ui::HelpInfo& info);
  // The popup with a text of the caller's (a command's) at a screen point.
  void ShowText(const std::string& text, QPoint screenPos);
  // The Help button: help mode on, the mouse captured, the help cursor shown.
  void StartHelpMode(ui::Dialog& owner);
  // A left-button release in the owner. In help mode a click strictly inside
  // the owner's window shows the help of the control under it; on or outside
  // the edge shows nothing. Either way the capture is released and help
  // mode ends (one click).
  void OnLButtonUp(ui::Dialog& owner, QPoint screenPos);

  CCsHelpDlg* Popup() const { return popup_.get(); }

 private:
  void ReplacePopup();
  TxtGetFn helpText_;
  std::unique_ptr<CCsHelpDlg> popup_;
};

// The F1 help, the Help button's help mode and the help click, added to a
// dialog or sheet class of the layer.
template <class Base>
class WithContextHelp : public Base {
 public:
  template <class... Args>
  explicit WithContextHelp(Args&&... args) : Base(std::forward<Args>(args)...) {
    this->On(ui::BN_CLICKED, ui::ID_HELP, [this] { OnHelp(); });
  }
  bool OnHelpInfo(const ui::HelpInfo& info) override { return help_.OnHelpInfo(info); }
  void OnLButtonUp(QPoint screenPos) override { help_.OnLButtonUp(*this, screenPos); }
  void OnHelp() { help_.StartHelpMode(*this); }
  ContextHelp& Help() { return help_; }

 private:
  ContextHelp help_;
};

}  // namespace app
