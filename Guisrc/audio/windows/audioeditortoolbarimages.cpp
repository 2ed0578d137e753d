/*
 * Draws the audio editor's toolbar pictures in code and hands them out as one image strip. Each
 * draw function paints one picture in its cell's own coordinates, and kPictures pairs each with
 * its command id. A picture's position in kPictures is both its cell in the strip and the index
 * EditorToolbarImage returns, so the list from EditorToolbarImages and the lookup agree. Small
 * helpers such as wave, the arrows, page, magnifier, turnArrow and fade are shared between
 * pictures.
 */
#include <audio/windows/audioeditortoolbarimages.h>

#include <resource/commands.h>

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>
#include <iterator>
#include <numbers>

namespace audio {

namespace {

constexpr int kSize = kEditorToolbarImageSize;

const QColor kInk(40, 40, 40);
const QColor kWave(30, 90, 190);
const QColor kUp(40, 150, 40);
const QColor kDown(200, 40, 40);

// The strip is drawn without antialiasing: a blended edge would be neither
// the mask colour nor the picture's, and would show as a pink fringe.
using Draw = void (*)(QPainter&);

// Two periods of a wave across the image, `height` pixels from trough to
// peak around its middle line; `flip` mirrors it top to bottom.
void wave(QPainter& p, int middle, int height, bool flip = false) {
  p.setPen(QPen(kWave, 1));
  const double sign = flip ? -1.0 : 1.0;
  QPolygon line;
  for (int x = 1; x < kSize - 1; ++x) {
    // The sine has a period of 8 pixels. With middle 9 and height 8, x = 2 gives y = 9 - 4 = 5 and
    // x = 6 gives 13; flip turns the sign, so peaks and troughs trade places.
    const double y = middle - sign * std::sin(x * 2 * std::numbers::pi / 8) * height / 2;
    line << QPoint(x, static_cast<int>(std::lround(y)));
  }
  p.drawPolyline(line);
}

// An arrow up at column x: a triangular head from row 1 to row 6 over a shaft three pixels wide at
// rows 6 to 10.
void arrowUp(QPainter& p, int x, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygon({QPoint(x, 1), QPoint(x + 4, 6), QPoint(x - 4, 6)}));
  p.drawRect(x - 1, 6, 3, 5);
}

// The mirror image: the shaft still fills rows 6 to 10, and the head points down to row 16.
void arrowDown(QPainter& p, int x, QColor colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(QPolygon({QPoint(x, 16), QPoint(x + 4, 11), QPoint(x - 4, 11)}));
  p.drawRect(x - 1, 6, 3, 5);
}

void page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kInk);
  p.setBrush(Qt::white);
  p.drawRect(x, y, w, h);
  // Text lines every 3 pixels, stopping short of the page's bottom edge.
  for (int line = y + 3; line < y + h - 1; line += 3)
    p.drawLine(x + 2, line, x + w - 2, line);
}

void magnifier(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.setBrush(QColor(220, 235, 250));
  p.drawEllipse(1, 1, 11, 11);
  p.setPen(QPen(kInk, 3));
  p.drawLine(11, 11, 15, 15);
  // The pen is left 1 pixel wide, so a caller's plus, minus or square is drawn thin.
  p.setPen(QPen(kInk, 1));
}

void drawNew(QPainter& p) {
  page(p, 3, 1, 11, 15);
  p.setPen(QPen(QColor(230, 170, 0), 2));
  p.drawLine(13, 1, 13, 6);
  p.drawLine(11, 3, 16, 3);
}

void drawOpen(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(QColor(240, 200, 90));
  p.drawRect(1, 5, 15, 10);
  p.drawRect(1, 3, 6, 2);
}

void drawSave(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(QColor(60, 90, 160));
  p.drawRect(1, 1, 15, 15);
  p.setBrush(Qt::white);
  p.drawRect(4, 1, 9, 6);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(4, 10, 9, 6);
}

void drawCut(QPainter& p) {
  p.setPen(QPen(kInk, 1));
  p.drawLine(5, 1, 11, 11);
  p.drawLine(12, 1, 6, 11);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kDown, 2));
  p.drawEllipse(2, 11, 4, 4);
  p.drawEllipse(11, 11, 4, 4);
}

void drawCopy(QPainter& p) {
  page(p, 1, 1, 9, 11);
  page(p, 7, 5, 9, 11);
}

void drawPaste(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(QColor(180, 120, 70));
  p.drawRect(2, 2, 11, 14);
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(5, 1, 5, 3);
  page(p, 7, 6, 9, 10);
}

// A bent arrow pointing left (undo) or right (redo).
void turnArrow(QPainter& p, bool left) {
  QPainterPath bend;
  // The curve starts at row 14 on the side away from the tip, bends up, and ends 3 pixels behind
  // the head's point at row 7, inside the filled triangle.
  const int tip = left ? 3 : 14;
  bend.moveTo(left ? 15 : 2, 14);
  bend.cubicTo(left ? 15 : 2, 6, left ? 10 : 7, 6, tip + (left ? 3 : -3), 7);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kWave, 2));
  p.drawPath(bend);
  p.setPen(Qt::NoPen);
  p.setBrush(kWave);
  p.drawPolygon(QPolygon(
      {QPoint(tip, 7), QPoint(tip + (left ? 5 : -5), 2), QPoint(tip + (left ? 5 : -5), 12)}));
}

void drawUndo(QPainter& p) {
  turnArrow(p, true);
}

void drawRedo(QPainter& p) {
  turnArrow(p, false);
}

void drawZoomIn(QPainter& p) {
  magnifier(p);
  p.drawLine(4, 6, 9, 6);
  p.drawLine(6, 4, 6, 9);
}

void drawZoomOut(QPainter& p) {
  magnifier(p);
  p.drawLine(4, 6, 9, 6);
}

void drawZoomFull(QPainter& p) {
  magnifier(p);
  p.drawRect(4, 4, 5, 5);
}

void drawPlay(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kUp);
  p.drawPolygon(QPolygon({QPoint(4, 2), QPoint(15, 8), QPoint(4, 15)}));
}

void drawPause(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kWave);
  p.drawRect(3, 2, 4, 13);
  p.drawRect(10, 2, 4, 13);
}

void drawStop(QPainter& p) {
  p.setPen(kInk);
  p.setBrush(kDown);
  p.drawRect(3, 3, 11, 11);
}

void drawAmplifyUp(QPainter& p) {
  wave(p, 9, 8);
  arrowUp(p, 13, kUp);
}

void drawAmplifyDown(QPainter& p) {
  wave(p, 9, 4);
  arrowDown(p, 13, kDown);
}

void drawSilence(QPainter& p) {
  wave(p, 9, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  // A white block blanks the middle of the wave; a flat line at the wave's middle row and two bars
  // at its sides mark the silenced span.
  p.drawRect(5, 2, 8, 14);
  p.setPen(QPen(kWave, 1));
  p.drawLine(5, 9, 12, 9);
  p.setPen(QPen(kInk, 1));
  p.drawLine(5, 2, 5, 15);
  p.drawLine(12, 2, 12, 15);
}

void drawNormalize(QPainter& p) {
  // Dotted lines on the top and bottom rows mark the full range that the tall wave reaches
  // towards.
  p.setPen(QPen(kDown, 1, Qt::DotLine));
  p.drawLine(0, 1, 17, 1);
  p.drawLine(0, 16, 17, 16);
  wave(p, 9, 12);
}

// A wave under a ramp that grows to the right (in) or to the left (out).
void fade(QPainter& p, bool in) {
  p.setPen(kInk);
  p.setBrush(QColor(210, 225, 245));
  p.drawPolygon(in ? QPolygon({QPoint(1, 16), QPoint(16, 1), QPoint(16, 16)})
                   : QPolygon({QPoint(1, 1), QPoint(16, 16), QPoint(1, 16)}));
  // The wave sits low, at row 12, over the lower part of the ramp.
  wave(p, 12, 4);
}

void drawFadeIn(QPainter& p) {
  fade(p, true);
}

void drawFadeOut(QPainter& p) {
  fade(p, false);
}

void drawInvert(QPainter& p) {
  // Two copies of the wave, the lower one mirrored, on either side of a dotted middle line.
  wave(p, 5, 6);
  wave(p, 12, 6, true);
  p.setPen(QPen(kInk, 1, Qt::DotLine));
  p.drawLine(0, 8, 17, 8);
}

void drawReverse(QPainter& p) {
  wave(p, 11, 8);
  p.setPen(Qt::NoPen);
  p.setBrush(kDown);
  // An arrow pointing left across the top.
  p.drawPolygon(QPolygon({QPoint(1, 3), QPoint(6, 0), QPoint(6, 6)}));
  p.drawRect(6, 2, 10, 3);
}

struct Picture {
  int id;
  Draw draw;
};

// In the toolbar's order.
constexpr Picture kPictures[] = {
    {res::ID_AE_FILE_NEW, drawNew},
    {res::ID_AE_FILE_OPEN, drawOpen},
    {res::ID_AE_FILE_SAVE, drawSave},
    {res::ID_AE_EDIT_CUT, drawCut},
    {res::ID_AE_EDIT_COPY, drawCopy},
    {res::ID_AE_EDIT_PASTE, drawPaste},
    {res::ID_AE_EDIT_UNDO, drawUndo},
    {res::ID_AE_EDIT_REDO, drawRedo},
    {res::ID_AE_VIEW_ZOOM_IN, drawZoomIn},
    {res::ID_AE_VIEW_ZOOM_OUT, drawZoomOut},
    {res::ID_AE_VIEW_ZOOM_FULL, drawZoomFull},
    {res::ID_AE_ACTION_PLAY, drawPlay},
    {res::ID_AE_ACTION_PAUSE, drawPause},
    {res::ID_AE_ACTION_STOP, drawStop},
    {res::ID_AE_TRANSFORM_AMPLIFY_UP, drawAmplifyUp},
    {res::ID_AE_TRANSFORM_AMPLIFY_DOWN, drawAmplifyDown},
    {res::ID_AE_TRANSFORM_SILENCE, drawSilence},
    {res::ID_AE_TRANSFORM_NORMALIZE, drawNormalize},
    {res::ID_AE_TRANSFORM_FADE_IN, drawFadeIn},
    {res::ID_AE_TRANSFORM_FADE_OUT, drawFadeOut},
    {res::ID_AE_TRANSFORM_INVERT, drawInvert},
    {res::ID_AE_TRANSFORM_REVERSE, drawReverse},
};

}  // namespace

QImage EditorToolbarStrip() {
  // The strip is one row of kSize by kSize cells, one per entry of kPictures. The fill stays
  // wherever no picture paints.
  const int count = static_cast<int>(std::size(kPictures));
  QImage strip(kSize * count, kSize, QImage::Format_RGB32);
  strip.fill(QColor(0xFF, 0x00, 0xFF));
  QPainter p(&strip);
  for (int i = 0; i < count; ++i) {
    // save and restore keep one picture's pen, brush and clip from reaching the next. The clip
    // keeps a stroke that runs past the cell's edge out of its neighbour, and the translate lets
    // each draw function use coordinates from 0.
    p.save();
    p.setClipRect(i * kSize, 0, kSize, kSize);
    p.translate(i * kSize, 0);
    kPictures[i].draw(p);
    p.restore();
  }
  return strip;
}

ui::ImageList EditorToolbarImages() {
  ui::ImageList list;
  (void)list.Create(EditorToolbarStrip(), kSize, 1, kEditorToolbarMask);  // a strip drawn here
  return list;
}

int EditorToolbarImage(int commandId) {
  // A linear search of kPictures; an id without a picture, such as a separator's 0, gives -1.
  for (int i = 0; i < static_cast<int>(std::size(kPictures)); ++i) {
    if (kPictures[i].id == commandId)
      return i;
  }
  return -1;
}

}  // namespace audio
