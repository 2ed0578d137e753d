#pragma once
// CLogDlg: the log window, a child dialog inside the Log docking bar whose
// one list box (control 4737) shows the engine's lines. The main frame
// registers the list box as the targets of the line callbacks. Escape and
// Enter do nothing here; other command keys go to the main window.
#include <kelnui/dialog.h>

#include <QListWidget>

#include <app/common/dialogkeys.h>

namespace app {

class CLogDlg : public ui::Dialog {
 public:
  static const int IDD;  // IDD_LOG

  explicit CLogDlg(ui::Wnd* parent = nullptr);

  bool OnInitDialog() override;
  [[nodiscard]] bool PreTranslateKey(int qtKey) override;

  QListWidget* ListBox() const;
  void SetAccelerators(DialogKeyFilter::Accelerators accel) {
    keys_.SetAccelerators(std::move(accel));
  }
  // Keeps the list box over the whole dialog.
  void FitList();

 private:
  DialogKeyFilter keys_;
};

}  // namespace app
