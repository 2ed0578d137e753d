#pragma once
// A shown, empty main window registered as the program's main window for
// the life of a test: what busy frames disable and owners of boxes name.
#include <kelnui/mainwnd.h>
#include <kelnui/wnd.h>

#include <QWidget>

namespace ui::testing {

class ScopedMainWindow : public Wnd {
 public:
  ScopedMainWindow() {
    AttachWidget(new QWidget);
    GetSafeHwnd()->show();
    SetMainWnd(this);
  }
  ~ScopedMainWindow() override { SetMainWnd(nullptr); }
};

}  // namespace ui::testing
