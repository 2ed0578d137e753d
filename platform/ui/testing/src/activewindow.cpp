#include <kelnui/testing/activewindow.h>

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace ui::testing {

bool ShowActive(QWidget* window) {
  if (!window)
    return false;
  window->show();
  window->raise();
  window->activateWindow();
  // Waits for the platform's word, not for a time: it returns as soon as
  // the window is active.
  return QTest::qWaitForWindowActive(window, 5000);
}

}  // namespace ui::testing
