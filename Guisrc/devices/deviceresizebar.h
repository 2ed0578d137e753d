#pragma once
// CDeviceResizeBar: the main frame's Device docking bar; the device window
// fills it.
#include <app/common/dialogbar.h>
#include <devices/devicedlg.h>

namespace devices {

class CDeviceResizeBar : public app::CDialogBar<CDeviceDlg> {
 public:
  // The list the device table fills (null before creation).
  CProgressListCtrl* GetDeviceList() const { return dlg_.List(); }

 protected:
  void OnDialogCreated() override;
};

}  // namespace devices
