#pragma once
// CLogResizeBar: the main frame's Log docking bar; the log window fills it.
#include <app/common/dialogbar.h>
#include <app/logwindow/logdlg.h>

namespace app {

class CLogResizeBar : public CDialogBar<CLogDlg> {
 public:
  QListWidget* ListBox() const { return dlg_.ListBox(); }

 protected:
  void OnDialogCreated() override;
};

}  // namespace app
