// Log lines on a window shown on a real X display (a private Xvfb): a burst
// of lines is painted a frame at a time, not once a line, the last lines are
// shown at the first turn of the event loop after their frame, and while a busy window is up the
// user's input keeps being handled in the middle of a long listing. The
// writer's clock moves only when the test says, so nothing depends on the
// machine's speed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QListWidget>
#include <QScrollBar>
#include <QTest>

#include <chrono>

#include <app/callbacks/enginecallbacks.h>

namespace app {

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint)
      ++paints;
    return false;
  }
};

// Stands for the user's input: a posted event that, each time it is
// handled, posts itself again, so it counts the turns the event loop got.
class InputProbe : public QObject {
 public:
  int turns = 0;
  void Post() { QCoreApplication::postEvent(this, new QEvent(kType)); }

 protected:
  bool event(QEvent* e) override {
    if (e->type() != kType)
      return QObject::event(e);
    ++turns;
    Post();
    return true;
  }

 private:
  static inline const auto kType = static_cast<QEvent::Type>(QEvent::registerEventType());
};

class LogFramesTest : public testing::Test {
 protected:
  void SetUp() override {
    box.resize(400, 200);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    cb.Targets().RegisterStatusTarget(TGT_LOGLINE, &box);
    cb.Lines().SetClock([this] { return now; });
    QCoreApplication::processEvents();
  }
  void lines(int count, LogLineWriter::Clock::duration step) {
    for (int i = 0; i < count; ++i) {
      f.WriteLine(nullptr, ("line " + std::to_string(i)).c_str());
      now += step;
    }
  }
  bool lastLineInView() const {
    return box.verticalScrollBar()->value() == box.verticalScrollBar()->maximum() &&
           box.visualItemRect(box.item(box.count() - 1)).intersects(box.viewport()->rect());
  }

  EngineCallbacks cb;
  SUserFunc f = EngineCallbacks::UserFunc();
  QListWidget box;
  LogLineWriter::Clock::time_point now = LogLineWriter::Clock::time_point() + std::chrono::hours(1);
};

TEST_F(LogFramesTest, ABurstIsPaintedAFrameAtATimeAndItsLastLinesWhenTheLoopTurnsAfterIt) {
  PaintCounter counter(box.viewport());
  // 1,000 lines 1 ms apart: about 63 frames.
  lines(1000, std::chrono::milliseconds(1));
  EXPECT_EQ(box.count(), LogLineWriter::kMaxLines) << "every line is in the box at once";
  EXPECT_GE(counter.paints, 50);
  EXPECT_LE(counter.paints, 70) << "one paint a frame, not one a line";
  // The lines of the last frame are shown at its end, without another line.
  const int waiting = counter.paints;
  now += LogLineWriter::kFrame;
  QCoreApplication::processEvents();
  EXPECT_GT(counter.paints, waiting);
  EXPECT_TRUE(lastLineInView());
  EXPECT_EQ(box.item(box.count() - 1)->text(), "line 999");

  // A line a frame after the last paint is painted at once, before the loop turns.
  now += LogLineWriter::kFrame;
  const int before = counter.paints;
  f.WriteLine(nullptr, "alone");
  EXPECT_GT(counter.paints, before);
  EXPECT_TRUE(lastLineInView());
}

TEST_F(LogFramesTest, InputIsHandledDuringALongListingWhileABusyWindowIsUp) {
  InputProbe input;
  input.Post();
  cb.Pump().Enable();
  lines(2000, std::chrono::milliseconds(1));
  cb.Pump().Disable();
  // About 125 frames, each giving the input a turn.
  EXPECT_GE(input.turns, 100);
  const int during = input.turns;
  // Without a busy window nothing is pumped: the lines alone.
  lines(2000, std::chrono::milliseconds(1));
  EXPECT_EQ(input.turns, during);
}

}  // namespace

}  // namespace app
