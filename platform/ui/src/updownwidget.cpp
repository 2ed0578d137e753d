#include "updownwidget.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace ui {

UpDownWidget::UpDownWidget(QWidget* parent) : QWidget(parent) {
  up_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  up_->setAutoRepeat(true);
  down_ = new QToolButton(this);
  down_->setArrowType(Qt::DownArrow);
  down_->setAutoRepeat(true);
  up_->setFocusPolicy(Qt::NoFocus);
  down_->setFocusPolicy(Qt::NoFocus);
  for (QToolButton* b : {up_, down_})
    connect(b, &QToolButton::pressed, this, [this] { held_.start(); });
  // A held arrow repeats; the longer it is held, the larger the step.
  auto held = [this] { return held_.isValid() ? static_cast<int>(held_.elapsed()) : 0; };
  connect(up_, &QToolButton::clicked, this,
          [this, held] { step(+AccelerationStep(accel_, held())); });
  connect(down_, &QToolButton::clicked, this,
          [this, held] { step(-AccelerationStep(accel_, held())); });
}

void UpDownWidget::resizeEvent(QResizeEvent*) {
  int h = height() / 2;
  up_->setGeometry(0, 0, width(), h);
  down_->setGeometry(0, h, width(), height() - h);
}

void UpDownWidget::setRange(int lower, int upper) {
  lower_ = lower;
  upper_ = upper;
  // A new range leaves the buddy alone, as the Windows control does: the
  // buddy may already show a value the dialog put there, and writing the
  // old position over it would raise a change notice with a wrong number.
  pos_ = std::clamp(pos_, std::min(lower_, upper_), std::max(lower_, upper_));
}

void UpDownWidget::setPos(int pos) {
  int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
  pos_ = std::clamp(pos, lo, hi);
  showInBuddy();
}

QLineEdit* UpDownWidget::buddy() const {
  return qobject_cast<QLineEdit*>(buddy_.data());
}

int UpDownWidget::pos() const {
  // A buddy that shows the number is the truth, as the user may have typed.
  if (QLineEdit* b = buddy(); b && buddyInt_) {
    bool ok = false;
    int v = b->text().toInt(&ok, base_);
    if (ok)
      return std::clamp(v, std::min(lower_, upper_), std::max(lower_, upper_));
  }
  return pos_;
}

void UpDownWidget::setBuddy(QLineEdit* edit, bool showsNumber, bool arrowKeys) {
  if (buddy_)
    buddy_->removeEventFilter(this);
  buddy_ = edit;
  buddyInt_ = showsNumber;
  if (edit && arrowKeys)
    edit->installEventFilter(this);
}

void UpDownWidget::step(int delta) {
  // A reversed range (upper below lower) steps the other way round.
  const int dir = upper_ >= lower_ ? delta : -delta;
  const int lo = std::min(lower_, upper_), hi = std::max(lower_, upper_);
  const long long next = static_cast<long long>(pos()) + dir;
  if (wrap_ && next > hi)
    setPos(lo);
  else if (wrap_ && next < lo)
    setPos(hi);
  else
    setPos(static_cast<int>(std::clamp<long long>(next, lo, hi)));
  if (onUserStep)
    onUserStep(pos_);
}

void UpDownWidget::showInBuddy() {
  if (QLineEdit* b = buddy(); b && buddyInt_) {
    QString text = QString::number(pos_, base_);
    if (b->text() != text)
      b->setText(text);
  }
}

bool UpDownWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_.data() && event->type() == QEvent::KeyPress && isEnabled()) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
      const int by = AccelerationStep(accel_, 0);
      step(k->key() == Qt::Key_Up ? +by : -by);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ui
