#include "deviceresizebar.h"

#include <QDockWidget>

namespace devices {

CDeviceResizeBar::CDeviceResizeBar() = default;

CDeviceResizeBar::~CDeviceResizeBar() {
  // The dialog's window lives inside the bar's: let it go first.
  dlg_.DestroyWindow();
}

bool CDeviceResizeBar::Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize,
                              int id) {
  if (!ui::SizingControlBar::Create(name, frame, defaultSize, id)) return false;
  if (!dlg_.Create(Dock()) || !dlg_.window()) return false;
  SetContent(dlg_.window());
  return true;
}

}  // namespace devices
