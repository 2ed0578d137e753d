/*
 * Paints the program's small track pictures and drag pictures at run time and loads them, in index
 * order, into image lists; each picture is a 16-pixel transparent pixmap. draw and drawDrag each
 * pick a picture by index with a switch, and an index with no case gives a blank transparent
 * pixmap, so a list always gets its full count. drawNote is shared by the audio track picture and
 * the dragged-track pictures, and drawPlus lays the copy mark over the last two drag pictures.
 * TrackImageOf maps a track mode onto one of the track pictures.
 */
#include <audio/trackimages.h>

#include <QPainter>
#include <QPixmap>

namespace audio {
namespace {

// Every pixmap and both image lists use this side, and the drawing coordinates below assume a 16
// by 16 canvas.
constexpr int kSize = 16;

void drawDisc(QPainter& g) {
  g.setBrush(QColor(192, 192, 208));
  g.setPen(QColor(64, 64, 96));
  g.drawEllipse(1, 1, 14, 14);
  g.setBrush(Qt::white);
  g.drawEllipse(6, 6, 4, 4);
}

// A note, moved by (dx, dy) and scaled: the audio track's picture and a
// dragged track's.
void drawNote(QPainter& g, qreal dx, qreal dy, qreal scale, const QColor& colour) {
  // Without save and restore, the second note of the several-tracks picture would be moved and
  // scaled twice: first by (-1, 3) and 0.8, then again by (3, -1) and 0.8.
  g.save();
  g.translate(dx, dy);
  g.scale(scale, scale);
  g.setPen(Qt::NoPen);
  g.setBrush(colour);
  g.drawEllipse(QRectF(2.5, 10, 5, 4));
  g.drawEllipse(QRectF(9.5, 8.5, 5, 4));
  g.setPen(QPen(colour, 1.5));
  g.drawLine(QPointF(7, 12), QPointF(7, 2.5));
  g.drawLine(QPointF(14, 10.5), QPointF(14, 1));
  g.drawLine(QPointF(7, 2.5), QPointF(14, 1));
  g.restore();
}

QPixmap draw(int index) {
  QPixmap p(kSize, kSize);
  // A new pixmap's pixels are undefined; filling it with transparent keeps everything outside the
  // shapes see-through.
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  // Each index the header names has a case; any other index returns the empty transparent pixmap.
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
      // Draws lines at y = 4, 7, 10 and 13, which are four lines inside the page's outline from y
      // 1 to 15.
      for (int y = 4; y < 14; y += 3)
        g.drawLine(5, y, 11, y);
      break;
    case kTrackImageAudio:  // a note
      drawNote(g, 0, 0, 1.0, QColor(32, 32, 128));
      break;
    default:
      break;
  }
  return p;
}

void drawPlus(QPainter& g) {
  g.setPen(Qt::NoPen);
  g.setBrush(Qt::white);
  g.drawRect(9, 9, 7, 7);
  g.setPen(QPen(QColor(0, 128, 0), 2));
  g.drawLine(12, 10, 12, 15);
  g.drawLine(10, 12, 15, 12);
}

QPixmap drawDrag(int index) {
  QPixmap p(kSize, kSize);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setRenderHint(QPainter::Antialiasing);
  const QColor note(32, 32, 128);
  switch (index) {
    case kTrackDragRefused:  // a circle struck through
      g.setBrush(Qt::white);
      g.setPen(QPen(QColor(200, 32, 32), 2));
      g.drawEllipse(2, 2, 12, 12);
      g.drawLine(4, 12, 12, 4);
      break;
    case kTrackDragAccepted:  // a note over a page of the list
      g.setBrush(Qt::white);
      g.setPen(QColor(64, 64, 96));
      g.drawRect(1, 4, 12, 11);
      drawNote(g, 4, 0, 0.75, note);
      break;
    // Index 4 (kTrackDragOne + 2) draws the same single note; the plus is added after the switch.
    case kTrackDragOne:
    case kTrackDragOne + 2:
      drawNote(g, 0, 0, 1.0, note);
      break;
    // Index 5 works the same way: a paler back note moved down-left and the dark front note moved
    // up-right, both at 0.8 scale.
    case kTrackDragSeveral:
    case kTrackDragSeveral + 2:
      drawNote(g, -1, 3, 0.8, QColor(96, 96, 160));
      drawNote(g, 3, -1, 0.8, note);
      break;
    default:
      break;
  }
  // Indexes 4 and above get the plus; with kTrackDragImageCount at 6, that is indexes 4 and 5.
  if (index >= kTrackDragOne + 2)
    drawPlus(g);
  return p;
}

}  // namespace

ui::ImageList TrackDragImageList() {
  ui::ImageList list;
  (void)list.Create(kSize, kSize, kTrackDragImageCount);  // refused only for no size
  // Position i in the list holds picture i, so the header's drag indexes address the list
  // directly.
  for (int i = 0; i < kTrackDragImageCount; ++i)
    list.Add(drawDrag(i));
  return list;
}

ui::ImageList TrackImageList() {
  ui::ImageList list;
  (void)list.Create(kSize, kSize, kTrackImageCount);  // refused only for no size
  for (int i = 0; i < kTrackImageCount; ++i)
    list.Add(draw(i));
  return list;
}

int TrackImageOf(int32_t trackMode) {
  // Only mode 1 is audio; every other value, including 0 and negative values, gets the data
  // picture.
  return trackMode == 1 ? kTrackImageAudio : kTrackImageData;
}

}  // namespace audio
