#include <app/dialogs/contexthelp.h>

#include <kelnui/mainwnd.h>

#include <app/common/apptexts.h>
#include <app/dialogs/helptextinputdlg.h>
#include <app/dialogs/helptextmodedlg.h>

namespace app {

ContextHelp::ContextHelp() : helpText_(HelpTextFunction()) {}

ContextHelp::~ContextHelp() = default;

std::string ContextHelp::TextFor(int ctrlId) const {
  const char* own = helpText_(ctrlId);
  std::string text = own ? own : "";
  if (text.empty()) {
    const char* general = helpText_(kFallbackHelpText);
    text = general ? general : "";
  }
  return text;
}

void ContextHelp::ReplacePopup() {
  popup_ = std::make_unique<CCsHelpDlg>();
}

bool ContextHelp::OnHelpInfo(const ui::HelpInfo& info) {
  // The translators' switch: F1 may change the control's help entry in the
  // tree's help-text source instead of showing it.
  if (HelpAuthoringEnabled() && info.ctrlId > 0) {
    CHelpTextModeDlg mode;
    if (mode.DoModal() == ui::IDOK && mode.Change()) {
      CHelpTextInputDlg input(ProgramRelativePath("../../Guisrc/helplang.str"),
                              ProgramRelativePath("../../Guisrc"));
      // Without a symbol the dialog says "ID Not found." and edits nothing.
      (void)input.FindControlSymbol(info.ctrlId);
      input.DoModal();
      return true;
    }
  }
  ReplacePopup();
  popup_->ShowHelpText(TextFor(info.ctrlId), info.mousePos.x(), info.mousePos.y());
  return true;
}

void ContextHelp::ShowText(const std::string& text, QPoint screenPos) {
  ReplacePopup();
  popup_->ShowHelpText(text, screenPos.x(), screenPos.y());
}

void ContextHelp::StartHelpMode(ui::Dialog& owner) {
  ui::SetHelpMode(true);
  if (QWidget* w = owner.GetSafeHwnd())
    w->grabMouse(Qt::WhatsThisCursor);
}

void ContextHelp::OnLButtonUp(ui::Dialog& owner, QPoint screenPos) {
  QWidget* w = owner.GetSafeHwnd();
  if (!ui::GetHelpMode()) {
    if (w)
      w->releaseMouse();
    return;
  }
  ReplacePopup();
  QRect r = owner.GetWindowRect();
  const bool inside = screenPos.x() > r.left() && screenPos.x() < r.left() + r.width() &&
                      screenPos.y() > r.top() && screenPos.y() < r.top() + r.height();
  // One help click ends help mode and gives the mouse back, whatever it hit.
  ui::SetHelpMode(false);
  if (w)
    w->releaseMouse();
  if (!inside || !w)
    return;
  QWidget* under = w->childAt(w->mapFromGlobal(screenPos));
  int ctrlId = under ? ui::ControlIdOf(under) : 0;
  popup_->ShowHelpText(TextFor(ctrlId), screenPos.x(), screenPos.y());
}

}  // namespace app
