#include <app/logwindow/logresizebar.h>

#include <QDockWidget>
#include <QFont>

namespace app {

CLogResizeBar::CLogResizeBar() = default;

CLogResizeBar::~CLogResizeBar() {
  dlg_.DestroyWindow();
}

bool CLogResizeBar::Create(const std::string& name, ui::MDIFrameWnd* frame, QSize defaultSize,
                           int id) {
  if (!ui::SizingControlBar::Create(name, frame, defaultSize, id))
    return false;
  if (!dlg_.Create(Dock()) || !dlg_.window())
    return false;
  // The program's dialog font stands in for the system's GUI font.
  dlg_.window()->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
  SetContent(dlg_.window());
  return true;
}

}  // namespace app
