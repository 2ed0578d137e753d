#pragma once
// ScrollView: a view that draws itself (OnDraw) on an area larger than its
// window and scrolls it. Painting and the mouse hooks work in the area's
// coordinates (the scroll position already added).
#include <kelnui/view.h>

#include <QPoint>
#include <QSize>

namespace ui {

class ScrollView : public View {
 public:
  // The whole area; page and line are the steps of a page and an arrow.
  void SetScrollSizes(QSize total, QSize page = QSize(), QSize line = QSize());
  QSize GetTotalSize() const;
  QPoint GetScrollPosition() const;
  void ScrollToPosition(QPoint p);
  // Repaints the area.
  void Invalidate();

 protected:
  QWidget* CreateViewWidget(QWidget* parent) override;
  std::vector<QWidget*> MouseWidgets() const override;
  std::vector<QWidget*> KeyWidgets() const override;
};

}  // namespace ui
