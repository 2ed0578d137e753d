/*
 * Draws the device window's pictures itself with QPainter onto transparent 16-pixel pixmaps, keeps
 * each as an icon the first time its index is asked for, and builds the image list from those
 * icons in index order, so a picture's place in the list equals its index. Indexes without a
 * drawing become transparent pictures, which keeps the later indexes in their places.
 */
#include <devices/deviceimages.h>

#include <QPainter>
#include <QPixmap>

#include <array>

#include <devices/devicetexts.h>

namespace devices {
namespace {

// Every shape is drawn inside the 16 by 16 pixmap; antialiasing smooths the ellipses, the arc and
// the diagonal strokes of the error cross and the check mark.
QPixmap draw(int index) {
  QPixmap p(16, 16);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case IMG_DEVICE:  // a disc
      g.setBrush(QColor(192, 192, 208));
      g.setPen(QColor(64, 64, 96));
      g.drawEllipse(1, 1, 14, 14);
      g.setBrush(Qt::white);
      g.drawEllipse(6, 6, 4, 4);
      break;
    case IMG_JUKEBOX:  // a cabinet of discs
      g.setBrush(QColor(160, 128, 96));
      g.setPen(QColor(80, 56, 32));
      g.drawRect(1, 1, 13, 13);
      // The shelf lines fall at y 4, 7, 10 and 13, all inside the cabinet's rectangle, which spans
      // 1 to 14.
      for (int y = 4; y < 14; y += 3)
        g.drawLine(3, y, 12, y);
      break;
    case IMG_RESULT_ERROR:
      g.setBrush(QColor(208, 32, 32));
      g.setPen(Qt::NoPen);
      g.drawEllipse(1, 1, 14, 14);
      g.setPen(QPen(Qt::white, 2));
      g.drawLine(5, 5, 11, 11);
      g.drawLine(11, 5, 5, 11);
      break;
    case IMG_RESULT_STOPPED:  // a stop sign: the user ended the job
      g.setBrush(QColor(224, 144, 32));
      g.setPen(Qt::NoPen);
      g.drawRect(2, 2, 12, 12);
      g.setBrush(Qt::white);
      g.drawRect(5, 5, 6, 6);
      break;
    case IMG_RESULT_OK:
      g.setPen(QPen(QColor(32, 144, 32), 2));
      g.drawLine(3, 8, 7, 12);
      g.drawLine(7, 12, 13, 3);
      break;
    case IMG_TAPE:  // a cassette
      g.setBrush(QColor(64, 64, 64));
      g.setPen(Qt::black);
      g.drawRect(1, 3, 13, 9);
      g.setBrush(Qt::white);
      g.drawEllipse(3, 5, 4, 4);
      g.drawEllipse(9, 5, 4, 4);
      break;
    case IMG_LOCKED:  // a padlock
      g.setPen(QPen(QColor(96, 96, 96), 2));
      // Qt takes arc angles in sixteenths of a degree, so 0 to 180*16 is the upper half of the
      // ellipse: the shackle stands above the body drawn from y 7.
      g.drawArc(4, 1, 8, 10, 0, 180 * 16);
      g.setBrush(QColor(224, 176, 32));
      g.setPen(QColor(128, 96, 0));
      g.drawRect(3, 7, 10, 8);
      break;
    case IMG_AVAILABLE:  // a green light
      g.setBrush(QColor(48, 176, 48));
      g.setPen(QColor(16, 96, 16));
      g.drawEllipse(4, 4, 8, 8);
      break;
    default:  // the indexes nobody shows stay empty
      break;
  }
  return p;
}

}  // namespace

QIcon DeviceImageIcon(int index) {
  if (index < 0 || index >= kDeviceImageCount)
    return {};
  // Each index is drawn once, on its first request, and the same icon is returned after that; a
  // null entry means that index has not been drawn yet.
  static std::array<QIcon, kDeviceImageCount> icons;
  if (icons[static_cast<size_t>(index)].isNull())
    icons[static_cast<size_t>(index)] = QIcon(draw(index));
  return icons[static_cast<size_t>(index)];
}

ui::ImageList DeviceImageList() {
  ui::ImageList list;
  (void)list.Create(16, 16, kDeviceImageCount);  // refused only for no size
  // Adding every index from 0 in turn gives list position i the picture of index i, including the
  // transparent ones.
  for (int i = 0; i < kDeviceImageCount; ++i)
    list.Add(DeviceImageIcon(i));
  return list;
}

}  // namespace devices
