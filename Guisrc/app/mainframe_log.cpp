// The main frame's log window: the line targets, showing and sizing it.
#include <kelnui/services.h>

#include <QDockWidget>
#include <QListWidget>
#include <QMainWindow>

#include "enginecallbacks.h"
#include "enginecallbacks_seam.h"
#include "kelnguiapp.h"
#include "loglines.h"
#include "logwinsetdlg.h"
#include "mainframe.h"

namespace app {

void CMainFrame::RegisterLogTargets() {
  QListWidget* box = logBar_.ListBox();
  if (!box) return;
  logTargetsRegistered_ = true;
  if (EngineCallbacks* callbacks = EngineCallbacks::Current()) {
    callbacks->Targets().RegisterStatusTarget(TGT_TEMPLINE, box);
    callbacks->Targets().RegisterStatusTarget(TGT_LOGLINE, box);
    return;
  }
  // SEAM: until the engine callbacks with their target registry are the
  // program's, the start-up table's line sink feeds the log window.
  auto writer = std::make_shared<LogLineWriter>();
  QPointer<QListWidget> target(box);
  SetLineSink([writer, target](const std::string& line, bool temporary) {
    if (target) writer->AddLogLine(target, line, temporary);
  });
}

void CMainFrame::UnregisterLogTargets() {
  if (!logTargetsRegistered_) return;
  logTargetsRegistered_ = false;
  if (EngineCallbacks* callbacks = EngineCallbacks::Current()) {
    callbacks->Targets().RegisterStatusTarget(TGT_TEMPLINE, static_cast<QWidget*>(nullptr));
    callbacks->Targets().RegisterStatusTarget(TGT_LOGLINE, static_cast<QWidget*>(nullptr));
    return;
  }
  SetLineSink({});
}

void CMainFrame::OnShowLog() {
  const bool show = !logBar_.IsVisible();
  ShowControlBar(&logBar_, show);
  if (CKelnGuiApp* app = GetKelnApp()) app->Settings().ShowLogWindow = show;
  ResetStatusTargets();
}

void CMainFrame::OnLogWindowSettings() {
  CLogWinSetDlg dlg(this);
  if (dlg.DoModal() == ui::IDOK) ResizeLogWindow(dlg.WindowSize());
}

void CMainFrame::ResizeLogWindow(int lines) {
  QListWidget* box = logBar_.ListBox();
  QDockWidget* dock = logBar_.Dock();
  QMainWindow* window = MainWindow();
  if (!box || !dock || !window || lines <= 0) return;
  int itemHeight = box->sizeHintForRow(0);
  if (itemHeight <= 0) itemHeight = box->fontMetrics().height();
  // The list shows exactly that many lines; the bar follows it.
  const int listHeight = lines * itemHeight + 2 * box->frameWidth();
  box->setFixedHeight(listHeight);
  window->resizeDocks({dock}, {listHeight + (dock->height() - dock->widget()->height())},
                      Qt::Vertical);
  box->setMinimumHeight(0);
  box->setMaximumHeight(QWIDGETSIZE_MAX);
  box->resize(box->width(), listHeight);
  window->update();
}

}  // namespace app
