#pragma once
// Internal: the widget of a tab control: a tab bar above a panel. The
// user's clicks and keys on the bar ask the owner before the tab changes.
#include <QTabBar>

#include "controlwidget.h"

class QFrame;

namespace ui {

class TabControlWidget : public ControlWidget {
 public:
  explicit TabControlWidget(QWidget* parent);
  QTabBar* bar() const { return bar_; }
  QFrame* panel() const { return panel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  // TCN_SELCHANGING before the user moves to `to`; false when refused.
  [[nodiscard]] bool mayLeave(int to);
  QTabBar* bar_;
  QFrame* panel_;
};

}  // namespace ui
