/*
 * A view that scrolls: a QScrollArea holds a ViewCanvas, and the canvas, sized to the total scroll
 * size, is where the view draws and takes input. Each method finds the area through GetSafeHwnd
 * and the canvas as that area's widget. Until CreateViewWidget has made them, each does nothing or
 * answers an empty value. SetScrollSizes is what grows the canvas; the scroll bars then cover the
 * part of it that the area cannot show.
 */
#include <kelnui/scrollview.h>

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include "viewinput.h"

namespace ui {

namespace {

QScrollArea* area(const View& v) {
  return qobject_cast<QScrollArea*>(v.GetSafeHwnd());
}

ViewCanvas* canvas(const View& v) {
  QScrollArea* a = area(v);
  return a ? dynamic_cast<ViewCanvas*>(a->widget()) : nullptr;
}

}  // namespace

QWidget* ScrollView::CreateViewWidget(QWidget* parent) {
  auto* a = new QScrollArea(parent);
  // Not resizable, so the canvas keeps the size SetScrollSizes gives it instead of shrinking to
  // the viewport.
  a->setWidgetResizable(false);
  // The area the view draws on, as large as the scroll sizes.
  auto* c = new ViewCanvas(nullptr, this);
  // A single pixel until SetScrollSizes sets the real total.
  c->resize(1, 1);
  a->setWidget(c);
  return a;
}

// Mouse and keys are taken on the canvas, not on the area and its scroll bars around it.
std::vector<QWidget*> ScrollView::MouseWidgets() const {
  ViewCanvas* c = canvas(*this);
  return c ? std::vector<QWidget*>{c} : std::vector<QWidget*>{};
}

std::vector<QWidget*> ScrollView::KeyWidgets() const {
  return MouseWidgets();
}

void ScrollView::SetScrollSizes(QSize total, QSize page, QSize line) {
  QScrollArea* a = area(*this);
  ViewCanvas* c = canvas(*this);
  if (!a || !c)
    return;
  c->resize(total);
  // An invalid size, such as a default QSize, leaves that step as it was.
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
  ViewCanvas* c = canvas(*this);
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
  if (ViewCanvas* c = canvas(*this))
    c->update();
}

}  // namespace ui
