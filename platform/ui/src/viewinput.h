#pragma once
// Internal: the filter that hands a view's input to its hooks before the
// view's widgets act on it.
#include <kelnui/filedrop.h>

#include <QObject>
#include <QWidget>

namespace ui {

class View;

class ViewInput : public QObject {
 public:
  ViewInput(QObject* parent, View* view) : QObject(parent), view_(view) {}
  // The view lets go of its widget: nothing reaches it from now on.
  void forget() { view_ = nullptr; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  View* view_;
  FileDropTarget drops_;
};

// The widget of a view that draws itself: it paints through the view.
class ViewCanvas : public QWidget {
 public:
  ViewCanvas(QWidget* parent, View* view);
  // The view lets go of it: it paints nothing from now on.
  void forget() { view_ = nullptr; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  View* view_;
};

}  // namespace ui
