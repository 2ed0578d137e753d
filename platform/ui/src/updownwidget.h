#pragma once
// Internal: the up-down control, a pair of arrows stepping a position.
#include <kelnui/controls.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;
class QToolButton;

namespace ui {

class UpDownWidget : public QWidget {
 public:
  explicit UpDownWidget(QWidget* parent);

  void setRange(int lower, int upper);  // the position is clamped; the buddy keeps its text
  int lower() const { return lower_; }
  int upper() const { return upper_; }
  void setPos(int pos);  // clamped; shown in the buddy when it shows numbers
  int pos() const;
  void setBase(int base) { base_ = base == 16 ? 16 : 10; }
  void setBuddy(QLineEdit* buddy, bool showsNumber, bool arrowKeys);
  // With wrapping a step past one limit lands on the other; without, on
  // the limit it passed.
  void setWrap(bool wrap) { wrap_ = wrap; }
  // A user step: moves, updates the buddy, then calls the step callback.
  void step(int delta);
  void setAccel(const std::vector<UDACCEL>& accel) { accel_ = accel; }
  const std::vector<UDACCEL>& accel() const { return accel_; }
  std::function<void(int pos)> onUserStep;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void showInBuddy();
  int lower_ = 0, upper_ = 100, pos_ = 0, base_ = 10;
  bool buddyInt_ = false;
  bool wrap_ = false;
  // Held as a QObject: the buddy may be part-way through its destruction
  // when an event reaches the filter, and is then no longer a line edit.
  QLineEdit* buddy() const;
  QPointer<QObject> buddy_;
  QToolButton* up_;
  QToolButton* down_;
  std::vector<UDACCEL> accel_;
  // How long the arrow now pressed has been held.
  QElapsedTimer held_;
};

}  // namespace ui
