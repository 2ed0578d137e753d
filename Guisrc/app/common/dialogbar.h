#pragma once
// CDialogBar: a docking bar that one child dialog fills (the main frame's
// Log and Device bars). The dialog's window lives inside the bar's, so it is
// destroyed first.
#include <kelnui/controlbar.h>

#include <QSize>

#include <string>

namespace app {

template <class DialogT>
class CDialogBar : public ui::SizingControlBar {
 public:
  ~CDialogBar() override { dlg_.DestroyWindow(); }

  // The bar, then the dialog inside it; false when either fails.
  [[nodiscard]] bool Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize,
                            int id) {
    if (!ui::SizingControlBar::Create(name, frame, defaultSize, id))
      return false;
    if (!dlg_.Create(Dock()) || !dlg_.window())
      return false;
    OnDialogCreated();
    SetContent(dlg_.window());
    return true;
  }

  DialogT& Dialog() { return dlg_; }

 protected:
  // What a bar adds once its dialog's window exists, before it is docked.
  virtual void OnDialogCreated() {}

  DialogT dlg_;
};

}  // namespace app
