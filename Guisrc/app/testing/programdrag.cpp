#include <app/testing/programdrag.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDropEvent>
#include <QProcess>
#include <QStringList>
#include <QWindow>

#include <cstdlib>

#include <functional>

#include <app/testing/pointerdrag.h>

namespace apptest {

namespace {

// The other program's lines, read as they come while the test's events run.
class SourceProgram {
 public:
  explicit SourceProgram(const ProgramDrag& drag, QPoint at) {
    QStringList args{"--at",      QString("%1,%2").arg(at.x()).arg(at.y()),
                     "--actions", QString::fromStdString(drag.actions),
                     "--offer",   QString::fromStdString(drag.offer)};
    for (const std::string& path : drag.paths)
      args << QString::fromStdString(path);
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start(KELN_FILEDRAGSOURCE, args);
  }
  ~SourceProgram() {
    process_.closeWriteChannel();
    if (!process_.waitForFinished(10000))
      process_.kill();
    process_.waitForFinished(10000);
  }

  // Runs the test's events until a line beginning with `word` has come;
  // the rest of that line, or nothing when it does not come in time.
  bool Await(const QString& word, QString* rest, int ms = 20000) {
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
      while (process_.canReadLine()) {
        const QString line = QString::fromUtf8(process_.readLine()).trimmed();
        if (line == word || line.startsWith(word + " ")) {
          if (rest)
            *rest = line.mid(word.size()).trimmed();
          return true;
        }
      }
      if (process_.state() == QProcess::NotRunning && !process_.canReadLine())
        return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      process_.waitForReadyRead(5);
    }
    return false;
  }

 private:
  QProcess process_;
};

// The drags that reach this program's windows: where the last one was.
class DragWatch : public QObject {
 public:
  DragWatch() { QCoreApplication::instance()->installEventFilter(this); }
  ~DragWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
  // A drag has reached a window here within a pixel of `at`.
  bool SeenAt(QPoint at) const {
    return seen_ && std::abs(last_.x() - at.x()) <= 1 && std::abs(last_.y() - at.y()) <= 1;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The window hears of every drag over it, also where no widget takes
    // drops.
    if (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove) {
      if (auto* w = qobject_cast<QWindow*>(watched)) {
        last_ = w->mapToGlobal(static_cast<QDropEvent*>(e)->position().toPoint());
        seen_ = true;
      }
    }
    return false;
  }

 private:
  bool seen_ = false;
  QPoint last_;
};

// Runs the test's events until `done` or the time is up.
bool RunUntil(const std::function<bool()>& done, int ms) {
  const QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired())
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return true;
}

}  // namespace

ProgramDragResult DragFromAnotherProgram(const ProgramDrag& drag, QPoint to) {
  ProgramDragResult result;
  // Its window at the screen's top left, away from the target's point.
  SourceProgram source(drag, to.x() < 200 && to.y() < 200 ? QPoint(300, 300) : QPoint(0, 0));
  QString ready;
  if (!source.Await("ready", &ready)) {
    result.why = "the other program did not show its window";
    return result;
  }
  const QStringList xy = ready.split(' ');
  const QPoint from(xy.value(0).toInt(), xy.value(1).toInt());
  Pointer hand;
  if (!hand.ok()) {
    result.why = "the display has no test extension";
    return result;
  }
  DragWatch watch;
  hand.MoveTo(from.x(), from.y());
  hand.Press();
  if (!source.Await("dragging", nullptr)) {
    result.why = "the other program did not start its drag";
    return result;
  }
  for (int step = 1; step <= 8; ++step) {
    const QPoint at = from + (to - from) * step / 8;
    hand.MoveTo(at.x(), at.y());
    QCoreApplication::processEvents();
  }
  // Let go only once the target has answered for the point it is dropped
  // on, as a hand that hovers there does. The source holds its next point
  // back until the target has answered the last one, so the hand stirs
  // until the point reaches the target.
  for (int tries = 0; !RunUntil([&] { return watch.SeenAt(to); }, 500); ++tries) {
    if (tries == 20) {
      result.why = "the drag never reached the target";
      return result;
    }
    hand.MoveTo(to.x() + 1, to.y());
    hand.MoveTo(to.x(), to.y());
  }
  hand.Release();
  QString action;
  if (!source.Await("result", &action)) {
    result.why = "the drag did not end";
    return result;
  }
  // The target takes the files once the pointer is let go; the source
  // stays until it is done.
  if (!source.Await("finished", nullptr)) {
    result.why = "the target never finished the drop";
    return result;
  }
  result.dragged = true;
  result.action = action.toStdString();
  return result;
}

}  // namespace apptest
