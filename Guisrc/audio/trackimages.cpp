#include <audio/trackimages.h>

#include <QPainter>
#include <QPixmap>

namespace audio {
namespace {

constexpr int kSize = 16;

void drawDisc(QPainter& g) {
  g.setBrush(QColor(192, 192, 208));
  g.setPen(QColor(64, 64, 96));
  g.drawEllipse(1, 1, 14, 14);
  g.setBrush(Qt::white);
  g.drawEllipse(6, 6, 4, 4);
}

QPixmap draw(int index) {
  QPixmap p(kSize, kSize);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case kTrackImageDevice:  // a drive with its tray
      g.setBrush(QColor(208, 208, 208));
      g.setPen(QColor(80, 80, 80));
      g.drawRect(1, 4, 13, 8);
      g.drawLine(3, 9, 12, 9);
      break;
    case kTrackImageDisc:
      drawDisc(g);
      break;
    case kTrackImageSession:  // a ring of the disc
      g.setBrush(Qt::NoBrush);
      g.setPen(QPen(QColor(64, 96, 160), 2));
      g.drawEllipse(3, 3, 10, 10);
      break;
    case kTrackImageData:  // a page of lines
      g.setBrush(Qt::white);
      g.setPen(QColor(64, 64, 96));
      g.drawRect(3, 1, 10, 14);
      for (int y = 4; y < 14; y += 3)
        g.drawLine(5, y, 11, y);
      break;
    case kTrackImageAudio: {  // a note
      g.setPen(Qt::NoPen);
      g.setBrush(QColor(32, 32, 128));
      g.drawEllipse(QRectF(2.5, 10, 5, 4));
      g.drawEllipse(QRectF(9.5, 8.5, 5, 4));
      g.setPen(QPen(QColor(32, 32, 128), 1.5));
      g.drawLine(QPointF(7, 12), QPointF(7, 2.5));
      g.drawLine(QPointF(14, 10.5), QPointF(14, 1));
      g.drawLine(QPointF(7, 2.5), QPointF(14, 1));
      break;
    }
    default:
      break;
  }
  return p;
}

}  // namespace

ui::ImageList TrackImageList() {
  ui::ImageList list;
  list.Create(kSize, kSize, kTrackImageCount);
  for (int i = 0; i < kTrackImageCount; ++i)
    list.Add(draw(i));
  return list;
}

int TrackImageOf(int32_t trackMode) {
  return trackMode == 1 ? kTrackImageAudio : kTrackImageData;
}

}  // namespace audio
