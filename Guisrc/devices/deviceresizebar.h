#pragma once
// CDeviceResizeBar: the main frame's Device docking bar; the device window
// fills it.
#include <kelnui/controlbar.h>

#include <QSize>

#include <memory>
#include <string>

#include <devices/devicedlg.h>

namespace devices {

class CDeviceResizeBar : public ui::SizingControlBar {
 public:
  CDeviceResizeBar();
  ~CDeviceResizeBar() override;

  // The bar, then the device window inside it; false when either fails.
  bool Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize, int id);

  CDeviceDlg& Dialog() { return dlg_; }
  // The list the device table fills (null before creation).
  CProgressListCtrl* GetDeviceList() const { return dlg_.List(); }

 private:
  CDeviceDlg dlg_;
};

}  // namespace devices
