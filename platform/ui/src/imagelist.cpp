/*
 * ImageList keeps images of one fixed size in a shared Data, so copies of a list see the same
 * images. Create sets the cell size. Add scales a picture to that size, or cuts a strip into cells
 * after turning its mask colour transparent. Dragging uses one DragState for the whole process,
 * shown in a frameless label window. BeginDrag sets the pixmap and hotspot, DragEnter shows the
 * window at a point, DragMove moves it and EndDrag deletes it. Every drag call except BeginDrag
 * returns false until BeginDrag has succeeded.
 */
#include <kelnui/imagelist.h>

#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "wndbridge.h"

namespace ui {

QPixmap MaskedPixmap(const QImage& picture, COLORREF mask) {
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Only RGB is compared and alpha is ignored, so every pixel of the mask colour becomes fully
      // transparent, whatever its alpha was.
      if ((line[x] & 0x00FFFFFF) == (key & 0x00FFFFFF))
        line[x] = 0;
    }
  }
  return QPixmap::fromImage(image);
}

bool ImageList::Create(int cx, int cy, int, int) {
  if (cx <= 0 || cy <= 0)
    return false;
  // A fresh Data replaces the old one, so creating again starts an empty list; copies made earlier
  // keep the old images.
  d_ = std::make_shared<Data>();
  d_->size = QSize(cx, cy);
  return true;
}

bool ImageList::Create(const QImage& strip, int cx, int, COLORREF mask) {
  // The cell height is the strip's height: a 64x16 strip with cx 16 yields four 16x16 images.
  if (strip.isNull() || !Create(cx, strip.height()))
    return false;
  Add(strip, mask);
  return true;
}

int ImageList::Add(const QPixmap& picture) {
  if (!d_)
    return -1;
  QPixmap p = picture;
  if (!p.isNull() && p.size() != d_->size)
    p = p.scaled(d_->size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // A null picture still takes a slot, as a transparent cell, so the index returned always names a
  // real entry.
  if (p.isNull()) {
    p = QPixmap(d_->size);
    p.fill(Qt::transparent);
  }
  d_->images.push_back(p);
  return static_cast<int>(d_->images.size()) - 1;
}

int ImageList::Add(const QIcon& icon) {
  if (!d_)
    return -1;
  return Add(icon.pixmap(d_->size));
}

int ImageList::Add(const QImage& strip, COLORREF mask) {
  if (!d_ || strip.isNull())
    return -1;
  const QPixmap all = MaskedPixmap(strip, mask);
  const int cx = d_->size.width();
  int first = -1;
  // A strip holds as many whole images as fit; a part image at its end is dropped.
  for (int x = 0; x + cx <= all.width(); x += cx) {
    // For a strip 40 wide with cx 16, x takes 0 and 16 and then stops at 32, since 48 > 40: two
    // images. first is the index of the first one added; it stays -1 when the strip is narrower
    // than one cell.
    int i = Add(all.copy(x, 0, cx, all.height()));
    if (first < 0)
      first = i;
  }
  return first;
}

bool ImageList::Replace(int index, const QPixmap& picture) {
  if (!d_ || index < 0 || index >= GetImageCount())
    return false;
  // Unlike Add, this scales with Qt's default transformation and ignores the aspect ratio.
  d_->images[static_cast<size_t>(index)] =
      picture.size() == d_->size ? picture : picture.scaled(d_->size);
  return true;
}

bool ImageList::Remove(int index) {
  if (!d_)
    return false;
  // An index of -1 removes every image but keeps the list and its size.
  if (index == -1) {
    d_->images.clear();
    return true;
  }
  if (index < 0 || index >= GetImageCount())
    return false;
  d_->images.erase(d_->images.begin() + index);
  return true;
}

int ImageList::GetImageCount() const {
  return d_ ? static_cast<int>(d_->images.size()) : 0;
}

QSize ImageList::GetImageSize() const {
  return d_ ? d_->size : QSize();
}

QPixmap ImageList::GetPixmap(int index) const {
  if (!d_ || index < 0 || index >= GetImageCount())
    return {};
  return d_->images[static_cast<size_t>(index)];
}

QIcon ImageList::GetIcon(int index) const {
  QPixmap p = GetPixmap(index);
  return p.isNull() ? QIcon() : QIcon(p);
}

// ---------------------------------------------------------------- drag image

namespace {

struct DragState {
  QPointer<QLabel> window;
  QPoint hotspot;
  QPoint at;
  bool active = false;
};

DragState& drag() {
  static DragState s;
  return s;
}

QLabel* dragWindow() {
  DragState& s = drag();
  // The window is made lazily, and made again after EndDrag. QPointer also reads null if something
  // else destroyed the window.
  if (!s.window) {
    // A window of its own above everything, which the mouse passes through.
    s.window =
        new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                                Qt::WindowDoesNotAcceptFocus);
    s.window->setObjectName(QLatin1String(kDragImageName));
    s.window->setAttribute(Qt::WA_TransparentForMouseEvents);
    s.window->setAttribute(Qt::WA_TranslucentBackground);
    s.window->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  return s.window;
}

void place() {
  DragState& s = drag();
  // The window's top-left is the pointer minus the hotspot: at (100, 50) with hotspot (8, 8) it
  // moves to (92, 42).
  if (s.window)
    s.window->move(s.at - s.hotspot);
}

}  // namespace

bool ImageList::BeginDrag(int index, QPoint hotspot) const {
  QPixmap p = GetPixmap(index);
  if (p.isNull())
    return false;
  QLabel* w = dragWindow();
  w->setPixmap(p);
  w->resize(p.size());
  drag().hotspot = hotspot;
  // BeginDrag leaves the window hidden; DragEnter places it and shows it.
  drag().active = true;
  return true;
}

bool ImageList::SetDragCursorImage(int index, QPoint hotspot) const {
  QPixmap p = GetPixmap(index);
  // Changing the image only works while a drag is active; it keeps the current pointer position
  // and applies the new hotspot.
  if (!drag().active || p.isNull())
    return false;
  QLabel* w = dragWindow();
  w->setPixmap(p);
  w->resize(p.size());
  drag().hotspot = hotspot;
  place();
  return true;
}

bool ImageList::DragEnter(QPoint screenPos) {
  if (!drag().active)
    return false;
  drag().at = screenPos;
  place();
  dragWindow()->show();
  return true;
}

bool ImageList::DragMove(QPoint screenPos) {
  if (!drag().active)
    return false;
  drag().at = screenPos;
  place();
  return true;
}

bool ImageList::DragLeave() {
  if (!drag().active)
    return false;
  dragWindow()->hide();
  return true;
}

bool ImageList::DragShowNolock(bool show) {
  if (!drag().active)
    return false;
  dragWindow()->setVisible(show);
  return true;
}

void ImageList::EndDrag() {
  DragState& s = drag();
  s.active = false;
  if (s.window) {
    s.window->hide();
    // The window is deleted later and the pointer is cleared, so the next BeginDrag builds a new
    // one.
    s.window->deleteLater();
    s.window = nullptr;
  }
}

bool ImageList::IsDragging() {
  return drag().active;
}

// Once a drag has ended this still returns the last position, computed from the stored point and
// hotspot.
QPoint ImageList::DragImagePosition() {
  return drag().at - drag().hotspot;
}

}  // namespace ui
