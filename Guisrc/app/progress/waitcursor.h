#pragma once
// The wait cursor for the life of a scope, where the program has a GUI
// (nothing without one, as in a batch run).
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>

namespace app {

class WaitCursor {
 public:
  WaitCursor() : on_(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    if (on_)
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~WaitCursor() {
    if (on_)
      QGuiApplication::restoreOverrideCursor();
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  bool on_;
};

}  // namespace app
