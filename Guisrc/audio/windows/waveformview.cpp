/*
 * Draws the audio of an AudioEditorEngine as one vertical peak line per pixel column, with the
 * selection, markers and cursor on top, and turns mouse and key input into engine calls and
 * callbacks. The visible range is `start_` plus `length_`, where a length of 0 means everything up
 * to the end; the zoom methods, PositionAt and XOf all map through VisibleLength. While
 * HoldPicture is in effect the view paints only a grabbed pixmap and ignores mouse and zoom, until
 * ReleasePicture. LevelMeter is a separate bar widget that repaints only when its clamped level
 * changes.
 */
#include <audio/windows/waveformview.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace audio {

namespace {

// Display colours: background, wave, selection, markers and cursor.
const QColor kBackground(0xDC, 0xF0, 0xFF);
const QColor kWave(0x00, 0x53, 0xE1);
const QColor kSelection(0x32, 0x32, 0x32, 60);
const QColor kMarker(0xC8, 0x32, 0x32);
// A marker's handle: a flag this wide either side of its line, this high.
constexpr int kHandleHalfWidth = 4;
constexpr int kHandleHeight = 9;

}  // namespace

WaveformView::WaveformView(QWidget* parent) : QWidget(parent) {
  setMinimumSize(50, 50);
  setMouseTracking(false);
  setFocusPolicy(Qt::StrongFocus);
}

void WaveformView::SetEngine(keln::controls::AudioEditorEngine* engine) {
  engine_ = engine;
  // A new engine always starts fully zoomed out.
  ZoomFull();
}

void WaveformView::HoldPicture() {
  held_ = grab();  // painted now, while the audio is still the window's
  holding_ = true;
  // Ends any drag in progress, so no later mouse move continues a selection begun before the hold.
  anchor_ = -1;
}

void WaveformView::ReleasePicture() {
  holding_ = false;
  held_ = QPixmap();
  update();
}

void WaveformView::AudioChanged() {
  if (holding_)
    return;
  // A visible start at or past the new end would show nothing, so the view falls back to
  // everything; a length that runs past the end is cut back by VisibleLength instead.
  if (engine_ && start_ >= engine_->Length()) {
    start_ = 0;
    length_ = 0;
  }
  update();
}

int64_t WaveformView::VisibleLength() const {
  if (!engine_)
    return 0;
  const int64_t all = engine_->Length() - start_;
  // For example, start 0, length_ 1000 and an engine length of 600 give 600.
  return length_ > 0 ? std::min(length_, all) : all;
}

void WaveformView::ZoomIn() {
  if (holding_)
    return;
  const int64_t visible = VisibleLength();
  // Zooming in must leave at least `channels` samples per pixel column: at width 500 in stereo the
  // minimum is 1000, so a visible 1500 (half 750) refuses to zoom.
  const int64_t minimum = std::max<int64_t>(width(), 2) * (engine_ ? engine_->Channels() : 1);
  if (visible / 2 < minimum)
    return;
  // Keeps the centre: start 0 with 8000 visible becomes start 2000 with length 4000, and the
  // centre stays at 4000.
  start_ += visible / 4;
  length_ = visible / 2;
  update();
}

void WaveformView::ZoomOut() {
  if (holding_)
    return;
  const int64_t visible = VisibleLength();
  // The reverse of ZoomIn: start 2000 with 4000 visible becomes start 0 with length 8000; the
  // start stops at 0, and reaching the end turns the range into "everything".
  start_ = std::max<int64_t>(0, start_ - visible / 2);
  length_ = visible * 2;
  if (engine_ && start_ + length_ >= engine_->Length())
    length_ = 0;
  update();
}

void WaveformView::ZoomFull() {
  start_ = 0;
  length_ = 0;
  update();
}

void WaveformView::SetPlayCursor(int64_t position) {
  if (position == cursor_)
    return;
  cursor_ = position;
  update();
}

int64_t WaveformView::PositionAt(int x) const {
  const int w = std::max(width(), 1);
  // A linear map with x clamped to the widget: width 500, start 0 and 10000 visible put x = 250 at
  // position 5000.
  return start_ + VisibleLength() * std::clamp(x, 0, w) / w;
}

int WaveformView::XOf(int64_t position) const {
  // The inverse of PositionAt; the floor of 1 avoids dividing by zero, and positions outside the
  // visible range give x outside the widget.
  const int64_t visible = std::max<int64_t>(VisibleLength(), 1);
  return static_cast<int>((position - start_) * width() / visible);
}

void WaveformView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kBackground);
  if (holding_) {
    // The held pixmap replaces all drawing, so the engine is not read while a job works on it.
    p.drawPixmap(0, 0, held_);
    return;
  }
  if (!engine_ || !engine_->IsLoaded() || engine_->Length() == 0)
    return;
  const int w = width();
  const int h = height();
  const int mid = h / 2;
  const int32_t channels = engine_->Channels();
  const int64_t visible = VisibleLength();
  p.setPen(kWave);
  for (int x = 0; x < w; ++x) {
    const int64_t from = start_ + visible * x / w;
    // Each column reads at least one sample per channel even when zoomed in past one sample per
    // pixel: 100 visible over 500 columns in stereo gives column 0 the range 0..2.
    const int64_t to = std::max(from + channels, start_ + visible * (x + 1) / w);
    // The line always crosses the middle, as an empty column's would.
    const keln::controls::AudioPeak peak = engine_->Peak(from, to);
    const int lo = std::min<int>(peak.low, 0);
    const int hi = std::max<int>(peak.high, 0);
    // Peaks scale so that 32768 reaches the edge: with a height of 200 (mid 100), a high of 16384
    // is drawn from y = 50.
    p.drawLine(x, mid - hi * mid / 32768, x, mid - lo * mid / 32768);
  }
  keln::controls::EditorSelection sel = engine_->Selection();
  if (!sel.Empty())
    p.fillRect(QRect(QPoint(XOf(sel.start), 0), QPoint(XOf(sel.end), h)), kSelection);
  p.setPen(kMarker);
  for (int32_t m = 0; m < engine_->MarkerCount(); ++m) {
    const int x = XOf(engine_->MarkerPosition(m));
    p.drawLine(x, 0, x, h);
    p.fillRect(QRect(x - kHandleHalfWidth, 0, 2 * kHandleHalfWidth + 1, kHandleHeight), kMarker);
  }
  p.setPen(Qt::black);
  // With no play cursor (-1), the line shows the engine's position.
  const int64_t at = cursor_ >= 0 ? cursor_ : engine_->Position();
  p.drawLine(XOf(at), 0, XOf(at), h);
}

int32_t WaveformView::MarkerAt(QPoint point) const {
  if (!engine_ || point.y() < 0 || point.y() >= kHandleHeight)
    return -1;
  // The nearest handle, for markers close together.
  int32_t found = -1;
  // Only handles within kHandleHalfWidth pixels count, and the strict comparison keeps the
  // lower-numbered marker on a tie.
  int best = kHandleHalfWidth + 1;
  for (int32_t m = 0; m < engine_->MarkerCount(); ++m) {
    const int distance = std::abs(XOf(engine_->MarkerPosition(m)) - point.x());
    if (distance < best) {
      best = distance;
      found = m;
    }
  }
  return found;
}

void WaveformView::mousePressEvent(QMouseEvent* event) {
  if (!engine_ || holding_ || event->button() != Qt::LeftButton)
    return;
  // A press on a handle only reports the marker; it neither starts a drag nor changes the
  // selection.
  if (const int32_t marker = MarkerAt(event->position().toPoint()); marker >= 0) {
    if (onMarkerClicked)
      onMarkerClicked(marker);
    return;
  }
  anchor_ = PositionAt(event->position().toPoint().x());
  // The press collapses the selection at the pressed point and becomes the anchor for the drag.
  engine_->SetSelection(anchor_, anchor_);
  update();
  if (onSelectionChanged)
    onSelectionChanged();
}

void WaveformView::mouseMoveEvent(QMouseEvent* event) {
  if (!engine_ || holding_ || anchor_ < 0)
    return;
  engine_->SetSelection(anchor_, PositionAt(event->position().toPoint().x()));
  // The position follows the selection's start, so a drag to the left puts it at the left edge.
  engine_->SetPosition(engine_->Selection().start);
  update();
  if (onSelectionChanged)
    onSelectionChanged();
}

void WaveformView::mouseReleaseEvent(QMouseEvent* event) {
  // Applies the last point before ending the drag; without a drag (anchor_ -1) the move does
  // nothing.
  mouseMoveEvent(event);
  anchor_ = -1;
}

void WaveformView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!engine_ || holding_ || event->button() != Qt::LeftButton ||
      MarkerAt(event->position().toPoint()) >= 0)
    return;
  // The press and release before this already moved the position to the clicked point, so the
  // empty selection lands there.
  engine_->SetSelection(engine_->Position(), engine_->Position());
  if (onMarkerWanted)
    onMarkerWanted();
  update();
}

void WaveformView::keyPressEvent(QKeyEvent* event) {
  // Only an unmodified Delete with a handler set is taken; every other key goes to QWidget.
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier && onDeleteKey) {
    onDeleteKey();
    return;
  }
  QWidget::keyPressEvent(event);
}

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent) {
  setMinimumSize(15, 40);
}

void LevelMeter::SetLevel(int32_t level) {
  // Out-of-range levels are clamped, and an unchanged level skips the repaint.
  level = std::clamp(level, 0, 92);
  if (level == level_)
    return;
  level_ = level;
  update();
}

void LevelMeter::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::black);
  // The fill is proportional: at a height of 184, level 46 fills 92 pixels; above 86 it turns red
  // and above 74 yellow.
  const int filled = height() * level_ / 92;
  const QColor colour = level_ > 86 ? Qt::red : (level_ > 74 ? Qt::yellow : Qt::green);
  p.fillRect(QRect(0, height() - filled, width(), filled), colour);
}

}  // namespace audio
