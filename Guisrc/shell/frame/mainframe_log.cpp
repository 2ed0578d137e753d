// The main frame's log window: the line targets, showing and sizing it.
#include <kelnui/services.h>

#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>

#include <app/callbacks/enginecallbacks.h>
#include <app/logwindow/logwinsetdlg.h>
#include <shell/frame/kelnguiapp.h>
#include <shell/frame/mainframe.h>

namespace shell {

// The temporary line and the log line both go to the same list box. When the engine callbacks or
// the box are missing, nothing is registered and the flag stays false, so UnregisterLogTargets
// then does nothing.
void CMainFrame::RegisterLogTargets() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  QListWidget* box = logBar_.ListBox();
  if (!callbacks || !box)
    return;
  callbacks->Targets().RegisterStatusTarget(app::TGT_TEMPLINE, box);
  callbacks->Targets().RegisterStatusTarget(app::TGT_LOGLINE, box);
  logTargetsRegistered_ = true;
}

void CMainFrame::UnregisterLogTargets() {
  app::EngineCallbacks* callbacks = app::EngineCallbacks::Current();
  if (!logTargetsRegistered_ || !callbacks)
    return;
  // The flag is cleared first, so a second call returns at the check above. Registering a null
  // widget detaches both targets from the box.
  logTargetsRegistered_ = false;
  callbacks->Targets().RegisterStatusTarget(app::TGT_TEMPLINE, static_cast<QWidget*>(nullptr));
  callbacks->Targets().RegisterStatusTarget(app::TGT_LOGLINE, static_cast<QWidget*>(nullptr));
}

void CMainFrame::OnShowLog() {
  const bool show = !logBar_.IsVisible();
  ShowControlBar(&logBar_, show);
  if (CKelnGuiApp* app = GetKelnApp())
    app->Settings().ShowLogWindow = show;
  ResetStatusTargets();
}

void CMainFrame::OnLogWindowSettings() {
  app::CLogWinSetDlg dlg(this);
  if (dlg.DoModal() == ui::IDOK)
    ResizeLogWindow(dlg.WindowSize());
}

void CMainFrame::ResizeLogWindow(int lines) {
  QListWidget* box = logBar_.ListBox();
  QDockWidget* dock = logBar_.Dock();
  QMainWindow* window = MainWindow();
  if (!box || !dock || !window || lines <= 0)
    return;
  // sizeHintForRow gives -1 for a list with no rows, so the font height stands in.
  int itemHeight = box->sizeHintForRow(0);
  if (itemHeight <= 0)
    itemHeight = box->fontMetrics().height();
  // The list shows exactly that many lines; the bar follows it.
  const int listHeight = lines * itemHeight + 2 * box->frameWidth();
  // Fixing the list's height makes resizeDocks land on it, and the limits are lifted right after
  // so the user can drag the bar again. Example: 10 lines of 16 pixels with a 1-pixel frame give
  // 162, and the dock gets 162 plus its own title and border, which is its height less its
  // widget's.
  box->setFixedHeight(listHeight);
  window->resizeDocks({dock}, {listHeight + (dock->height() - dock->widget()->height())},
                      Qt::Vertical);
  box->setMinimumHeight(0);
  box->setMaximumHeight(QWIDGETSIZE_MAX);
  box->resize(box->width(), listHeight);
  window->update();
}

}  // namespace shell
