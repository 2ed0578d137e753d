#include <kelnui/scrollview.h>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace ui {

namespace {

// The area the view draws on, as large as the scroll sizes.
class ScrollCanvas : public QWidget {
 public:
  ScrollCanvas(QWidget* parent, View* view) : QWidget(parent), view_(view) {
    setFocusPolicy(Qt::StrongFocus);
  }
  View* view_;

 protected:
  void paintEvent(QPaintEvent*) override {
    if (!view_ || !view_->GetSafeHwnd())
      return;
    QPainter p(this);
    view_->OnDraw(p);
  }
};

QScrollArea* area(const View& v) {
  return qobject_cast<QScrollArea*>(v.GetSafeHwnd());
}

ScrollCanvas* canvas(const View& v) {
  QScrollArea* a = area(v);
  return a ? dynamic_cast<ScrollCanvas*>(a->widget()) : nullptr;
}

}  // namespace

QWidget* ScrollView::CreateViewWidget(QWidget* parent) {
  auto* a = new QScrollArea(parent);
  a->setWidgetResizable(false);
  auto* c = new ScrollCanvas(nullptr, this);
  c->resize(1, 1);
  a->setWidget(c);
  return a;
}

std::vector<QWidget*> ScrollView::MouseWidgets() const {
  ScrollCanvas* c = canvas(*this);
  return c ? std::vector<QWidget*>{c} : std::vector<QWidget*>{};
}

std::vector<QWidget*> ScrollView::KeyWidgets() const {
  return MouseWidgets();
}

void ScrollView::SetScrollSizes(QSize total, QSize page, QSize line) {
  QScrollArea* a = area(*this);
  ScrollCanvas* c = canvas(*this);
  if (!a || !c)
    return;
  c->resize(total);
  if (page.isValid()) {
    a->horizontalScrollBar()->setPageStep(page.width());
    a->verticalScrollBar()->setPageStep(page.height());
  }
  if (line.isValid()) {
    a->horizontalScrollBar()->setSingleStep(line.width());
    a->verticalScrollBar()->setSingleStep(line.height());
  }
}

QSize ScrollView::GetTotalSize() const {
  ScrollCanvas* c = canvas(*this);
  return c ? c->size() : QSize();
}

QPoint ScrollView::GetScrollPosition() const {
  QScrollArea* a = area(*this);
  return a ? QPoint(a->horizontalScrollBar()->value(), a->verticalScrollBar()->value()) : QPoint();
}

void ScrollView::ScrollToPosition(QPoint p) {
  if (QScrollArea* a = area(*this)) {
    a->horizontalScrollBar()->setValue(p.x());
    a->verticalScrollBar()->setValue(p.y());
  }
}

void ScrollView::Invalidate() {
  if (ScrollCanvas* c = canvas(*this))
    c->update();
}

}  // namespace ui
