/*
 * Draws the header items itself. Each section is filled, and its text is elided into the width
 * left after the margins and, in the sort column, the room for the triangle. SortTriangleFor
 * supplies the triangle's lines. The mouse handlers track the item held down so that its text is
 * drawn shifted while pressed. SetSortColumn and the mouse release both repaint the viewport.
 */
#include <app/common/sortedheaderctrl.h>

#include <QAbstractItemModel>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace app {

// Points are placed leftward from the right edge in multiples of off: with off 8 and r 100, the
// ascending apex is at x 84, and its base runs from x 88 to x 78 at height b - off.
SortTriangle SortTriangleFor(const QRect& item, int off, bool ascending) {
  // Right and bottom edges as the header's own rectangles count them (one past).
  const int r = item.x() + item.width();
  const int b = item.y() + item.height();
  SortTriangle t;
  if (ascending) {
    const QPoint top(r - 2 * off, off - 1);
    const QPoint right(r - 3 * off / 2, b - off);
    const QPoint left(r - 5 * off / 2 - 2, b - off);
    // Pointing up, the light pen draws the right side and the base; the dark pen draws the left
    // side, one pixel further in.
    t.light = {QLine(top, right), QLine(right, left)};
    t.dark = {QLine(QPoint(r - 5 * off / 2 - 1, b - off - 1), QPoint(r - 2 * off, off - 2))};
  } else {
    // Pointing down, the light pen draws the right side; the dark pen draws the left side and the
    // top edge.
    t.light = {QLine(QPoint(r - 3 * off / 2, off - 1), QPoint(r - 2 * off - 1, b - off + 1))};
    const QPoint bottom(r - 2 * off - 1, b - off);
    const QPoint left(r - 5 * off / 2 - 1, off - 1);
    t.dark = {QLine(bottom, left), QLine(left, QPoint(r - 3 * off / 2, off - 1))};
  }
  return t;
}

CSortedHeaderCtrl::CSortedHeaderCtrl(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

int CSortedHeaderCtrl::SetSortColumn(int column, bool ascending) {
  const int previous = sortColumn_;
  sortColumn_ = column;
  ascending_ = ascending;
  viewport()->update();
  return previous;
}

void CSortedHeaderCtrl::mousePressEvent(QMouseEvent* e) {
  // logicalIndexAt answers -1 for a press outside every item, and then no text is shifted.
  pressed_ = logicalIndexAt(e->position().toPoint());
  QHeaderView::mousePressEvent(e);
}

void CSortedHeaderCtrl::mouseReleaseEvent(QMouseEvent* e) {
  pressed_ = -1;
  QHeaderView::mouseReleaseEvent(e);
  // The whole viewport is repainted so that the released item's text is drawn back in its place.
  viewport()->update();
}

void CSortedHeaderCtrl::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  // save and restore keep the pens set here from reaching the next section that is painted.
  painter->save();
  const QPalette& pal = palette();
  painter->fillRect(rect, pal.button());
  // A blank 4 pixels wide gives off 8.
  const int off = 2 * painter->fontMetrics().horizontalAdvance(QLatin1Char(' '));
  const QAbstractItemModel* m = model();
  const QString text =
      m ? m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString() : QString();
  const int align =
      m ? m->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole).toInt() : 0;
  int flags = Qt::TextSingleLine | Qt::AlignVCenter;
  // Only the horizontal alignment comes from the model; text is always centred vertically, and
  // placed left when neither centre nor right is set.
  flags |= (align & Qt::AlignHCenter) ? Qt::AlignHCenter
           : (align & Qt::AlignRight) ? Qt::AlignRight
                                      : Qt::AlignLeft;
  QRect textRect = rect;
  // A pressed item's text moves; its triangle stays.
  if (logicalIndex == pressed_)
    textRect.adjust(1, 2, 1, 0);
  // The sort column gives up 3 * off on the right for the triangle, and then both margins of off
  // are taken.
  if (logicalIndex == sortColumn_)
    textRect.setRight(textRect.right() - 3 * off);
  textRect.adjust(off, 0, -off, 0);
  painter->setPen(pal.buttonText().color());
  painter->drawText(textRect, flags,
                    painter->fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
  if (logicalIndex == sortColumn_) {
    const SortTriangle t = SortTriangleFor(rect, off, ascending_);
    painter->setPen(QPen(pal.light().color(), 1));
    for (const QLine& l : t.light)
      painter->drawLine(l);
    painter->setPen(QPen(pal.shadow().color(), 1));
    for (const QLine& l : t.dark)
      painter->drawLine(l);
  }
  painter->restore();
}

}  // namespace app
