#include <app/logwindow/logresizebar.h>

#include <QFont>

namespace app {

void CLogResizeBar::OnDialogCreated() {
  // The program's dialog font stands in for the system's GUI font.
  dlg_.window()->setFont(QFont(QStringLiteral("Liberation Sans"), 8));
}

}  // namespace app
