/*
 * Paints each DiscInfoIcon picture into a new 24-pixel transparent, antialiased pixmap and wraps
 * it in a QIcon, drawing anew on every call with nothing cached. The draw switch builds each
 * picture from shared helpers: disc for the grey disc with its white hub, barcode and letterT for
 * the two switches' symbols, and state for the corner tick or cross. Each switch pair shares one
 * drawing and differs only in that mark.
 */
#include <discops/discinfoicons.h>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace discops {
namespace {

constexpr int kSize = 24;

const QColor kInk(48, 56, 88);
const QColor kOn(0, 140, 40);
const QColor kOff(190, 40, 40);

// The hub's radii are an eighth of r's width and height, so it scales with the rectangle passed;
// the pen and a white brush stay set, and callers reset them.
void disc(QPainter& g, const QRectF& r) {
  g.setPen(QPen(kInk, 1));
  g.setBrush(QColor(200, 204, 220));
  g.drawEllipse(r);
  g.setBrush(Qt::white);
  const QPointF c = r.center();
  g.drawEllipse(c, r.width() / 8, r.height() / 8);
}

// A small round mark in the lower right corner: a tick (on) or a cross.
void state(QPainter& g, bool on) {
  g.setPen(Qt::NoPen);
  g.setBrush(on ? kOn : kOff);
  // The circle covers 13 to 23 on both axes, in the pixmap's lower right; both strokes of the tick
  // and the cross stay inside it.
  g.drawEllipse(QRectF(13, 13, 10, 10));
  g.setPen(QPen(Qt::white, 2));
  if (on) {
    g.drawLine(QPointF(15.5, 18), QPointF(17.5, 20.5));
    g.drawLine(QPointF(17.5, 20.5), QPointF(21, 15.5));
  } else {
    g.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
    g.drawLine(QPointF(20.5, 15.5), QPointF(15.5, 20.5));
  }
}

// Bars of different widths, as the code on a record sleeve.
void barcode(QPainter& g) {
  g.setPen(Qt::NoPen);
  g.setBrush(kInk);
  // Bars start at x 2 with a one-pixel gap after each; the widths sum to 14, so the last bar ends
  // at x 24 at the pixmap's edge. Their lower right lies under the state mark, so state must be
  // drawn after barcode.
  const int widths[] = {2, 1, 1, 2, 1, 3, 1, 2, 1};
  int x = 2;
  for (int w : widths) {
    g.drawRect(x, 3, w, 13);
    x += w + 1;
  }
}

void letterT(QPainter& g) {
  g.setPen(Qt::NoPen);
  g.setBrush(kInk);
  g.drawRect(3, 3, 14, 3);
  g.drawRect(8, 3, 4, 15);
}

QPixmap draw(DiscInfoIcon which) {
  QPixmap p(kSize, kSize);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (which) {
    case DiscInfoIcon::Window: {  // a disc with an "i"
      disc(g, QRectF(1, 1, 22, 22));
      g.setPen(Qt::NoPen);
      g.setBrush(QColor(30, 80, 180));
      g.drawEllipse(QRectF(14, 2, 9, 9));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(17.7, 5.5, 1.6, 4));
      g.drawRect(QRectF(17.7, 3.5, 1.6, 1.2));
      break;
    }
    case DiscInfoIcon::Refresh: {  // a turning arrow
      g.setPen(QPen(QColor(30, 110, 60), 3, Qt::SolidLine, Qt::RoundCap));
      g.setBrush(Qt::NoBrush);
      // Qt angles are in sixteenths of a degree: the arc starts at 60° and sweeps 280°
      // counterclockwise, leaving the gap at the upper right where the arrowhead is drawn.
      g.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
      QPainterPath head;
      head.moveTo(13, 1);
      head.lineTo(20, 5);
      head.lineTo(13, 9);
      head.closeSubpath();
      g.setPen(Qt::NoPen);
      g.setBrush(QColor(30, 110, 60));
      g.drawPath(head);
      break;
    }
    case DiscInfoIcon::AppendTo: {  // a disc and a plus
      disc(g, QRectF(1, 1, 18, 18));
      g.setPen(QPen(kOn, 3));
      g.drawLine(18, 12, 18, 23);
      g.drawLine(12, 18, 23, 18);
      break;
    }
    case DiscInfoIcon::CopyTrack: {  // a disc and a page taking its track
      disc(g, QRectF(1, 1, 15, 15));
      g.setPen(QPen(kInk, 1));
      g.setBrush(Qt::white);
      g.drawRect(QRectF(12.5, 9.5, 10, 13));
      for (int y = 13; y < 21; y += 3)
        g.drawLine(14, y, 21, y);
      break;
    }
    case DiscInfoIcon::Erase: {  // a disc struck through
      disc(g, QRectF(2, 2, 20, 20));
      g.setPen(QPen(kOff, 3, Qt::SolidLine, Qt::RoundCap));
      g.drawLine(4, 20, 20, 4);
      break;
    }
    case DiscInfoIcon::IsrcOn:
    case DiscInfoIcon::IsrcOff:
      barcode(g);
      state(g, which == DiscInfoIcon::IsrcOn);
      break;
    case DiscInfoIcon::CdTextOn:
    case DiscInfoIcon::CdTextOff:
      letterT(g);
      state(g, which == DiscInfoIcon::CdTextOn);
      break;
  }
  return p;
}

}  // namespace

QIcon DiscInfoIconOf(DiscInfoIcon which) {
  return QIcon(draw(which));
}

}  // namespace discops
