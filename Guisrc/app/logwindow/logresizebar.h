#pragma once
// CLogResizeBar: the main frame's Log docking bar; the log window fills it.
#include <kelnui/controlbar.h>

#include <QSize>

#include <string>

#include <app/logwindow/logdlg.h>

namespace app {

class CLogResizeBar : public ui::SizingControlBar {
 public:
  CLogResizeBar();
  ~CLogResizeBar() override;

  // The bar, then the log window in the dialog font; false when either fails.
  bool Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize, int id);

  CLogDlg& Dialog() { return dlg_; }
  QListWidget* ListBox() const { return dlg_.ListBox(); }

 private:
  CLogDlg dlg_;
};

}  // namespace app
