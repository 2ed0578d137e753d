#pragma once
// CDeviceDlg: the device window, a child dialog inside the Device docking
// bar. Its list (control 4732) shows the device table in seven columns with
// three progress bars per row; the device table writes every text, image
// and bar into it. The window itself holds no device logic.
#include <app/common/dialogkeys.h>
#include <kelnui/dialog.h>

#include <memory>

#include <devices/progresslistctrl.h>

namespace devices {

class CDeviceDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_DEVICES

  explicit CDeviceDlg(ui::Wnd* parent = nullptr);
  ~CDeviceDlg() override;

  bool OnInitDialog() override;
  [[nodiscard]] bool PreTranslateKey(int qtKey) override;

  // Null before the window exists.
  CProgressListCtrl* List() const { return list_.get(); }
  // Keys that are not the list's own go to these accelerators.
  void SetAccelerators(app::DialogKeyFilter::Accelerators accel);
  // Fits the list to the dialog (on resizing).
  void FitList();

 private:
  std::unique_ptr<CProgressListCtrl> list_;
  app::DialogKeyFilter keys_;
};

}  // namespace devices
