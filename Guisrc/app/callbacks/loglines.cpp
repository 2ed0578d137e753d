/*
 * Keeps engine log lines in list boxes and paints each box at most once per frame. AddLogLine
 * changes the box at once. When a frame has passed since lastPaint_ it paints straight away
 * through ShowPending. Otherwise it notes the box in pending_, with the box's updates switched
 * off, and queues one OnLoopTurn. That turn either shows the pending boxes or starts the
 * single-shot frameEnd_ timer for the rest of the frame. pending_, lastPaint_, turnQueued_ and
 * frameEnd_ are shared by these three paths, and ShowPending always stops the timer and empties
 * pending_.
 */
#include <app/callbacks/loglines.h>

#include <QMetaObject>

#include <algorithm>

namespace app {

LogLineWriter::LogLineWriter()
    : now_([] { return Clock::now(); }),
      context_(std::make_unique<QObject>()),
      frameEnd_(std::make_unique<QTimer>()) {
  frameEnd_->setSingleShot(true);
  frameEnd_->setTimerType(Qt::PreciseTimer);
  // The slot is bound to context_, so once the writer and its context object are gone a timeout
  // can no longer call into it.
  QObject::connect(frameEnd_.get(), &QTimer::timeout, context_.get(), [this] { ShowPending(); });
}

LogLineWriter::~LogLineWriter() {
  for (Pending& p : pending_) {
    // A box this writer froze would otherwise never paint again after the writer is gone; held is
    // true only for boxes it switched off itself.
    if (p.box && p.held)
      p.box->setUpdatesEnabled(true);
  }
}

bool LogLineWriter::AddLogLine(QListWidget* box, const std::string& text, bool temporary) {
  if (!box)
    return false;
  // Decided before the box changes, so a line inside a frame never paints.
  const bool paintNow = now_() - lastPaint_ >= kFrame;
  // The temporary line is removed from the box that received it, which may differ from box; the
  // count check covers a box that was cleared in the meantime.
  if (lastTemporary_ && temporaryIn_ && temporaryIn_->count() > 0) {
    Note(temporaryIn_, !paintNow, false);
    delete temporaryIn_->takeItem(temporaryIn_->count() - 1);
  }
  Note(box, !paintNow, true);
  // A loop rather than one removal, so the box is at 255 lines before the add whatever it held:
  // with 256 lines, item 0 goes, 255 remain, and the add brings it back to 256.
  while (box->count() >= kMaxLines)
    delete box->takeItem(0);
  box->addItem(QString::fromStdString(text));
  lastTemporary_ = temporary;
  temporaryIn_ = temporary ? box : nullptr;

  if (paintNow) {
    // Now: lines arrive while the GUI thread is inside an engine call, and
    // the event loop may not turn before the next one.
    ShowPending();
    return true;
  }
  // At most one queued turn at a time; while frameEnd_ runs, its timeout shows the lines anyway.
  if (!turnQueued_ && !frameEnd_->isActive()) {
    turnQueued_ = true;
    QMetaObject::invokeMethod(
        context_.get(), [this] { OnLoopTurn(); }, Qt::QueuedConnection);
  }
  return false;
}

void LogLineWriter::Note(QListWidget* box, bool hold, bool scroll) {
  auto it = std::find_if(pending_.begin(), pending_.end(),
                         [box](const Pending& p) { return p.box == box; });
  if (it == pending_.end())
    it = pending_.insert(pending_.end(), Pending{box, false, false});
  it->scroll = it->scroll || scroll;
  // Updates are switched off only when they are on, so a box frozen by other code is not marked
  // held and Show does not turn it back on.
  if (hold && !it->held && box->updatesEnabled()) {
    box->setUpdatesEnabled(false);
    it->held = true;
  }
}

void LogLineWriter::OnLoopTurn() {
  turnQueued_ = false;
  if (pending_.empty())
    return;
  // Example: last paint at 100 ms and now 110 ms leaves 6 ms, so the timer is started; from 116 ms
  // on the lines are shown at once.
  const Clock::duration left = lastPaint_ + kFrame - now_();
  if (left <= Clock::duration::zero()) {
    ShowPending();
    return;
  }
  // Rounded up so the timer never fires before the frame has ended: 5.2 ms becomes 6 ms.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left);
  frameEnd_->start(static_cast<int>(ms.count()));
}

void LogLineWriter::AddPlainLine(QListWidget* box, const std::string& text) {
  if (box)
    box->addItem(QString::fromStdString(text));
}

void LogLineWriter::ShowPending() {
  // Stopped first so a timer started for this frame does not fire again after this paint.
  frameEnd_->stop();
  lastPaint_ = now_();
  for (const Pending& p : pending_) {
    // Box is a QPointer, so a box destroyed after it was noted reads null here and is skipped.
    if (p.box)
      Show(p);
  }
  pending_.clear();
}

void LogLineWriter::Show(const Pending& p) {
  QListWidget* box = p.box;
  if (p.held)
    box->setUpdatesEnabled(true);
  if (p.scroll && box->count() > 0)
    box->scrollToItem(box->item(box->count() - 1), QAbstractItemView::PositionAtTop);
  box->repaint();
}

}  // namespace app
