/*
 * A tab control built on TabControlWidget, which puts a QTabBar above a QFrame panel. Each TabCtrl
 * method reaches that widget through the handle and answers -1, false, 0 or an empty value when
 * there is none. A user's click or arrow, Home or End key first sends TCN_SELCHANGING, and the
 * bar's event filter swallows the event if the owner sets a nonzero result. After the tab changes,
 * TCN_SELCHANGE follows. Changes made through the handle run under ControlWidget::Quiet, so they
 * send nothing.
 */
#include <kelnui/tabctrl.h>

#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "tabcontrol.h"

namespace ui {

TabControlWidget::TabControlWidget(QWidget* parent) : ControlWidget(parent) {
  bar_ = new QTabBar(this);
  panel_ = new QFrame(this);
  panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar_);
  // Stretch 1 gives the panel all the height the bar does not take.
  layout->addWidget(panel_, 1);
  bar_->installEventFilter(this);
  connect(bar_, &QTabBar::currentChanged, this, [this](int i) {
    // Changes made by the handle methods below are quiet, so only the user's changes notify.
    if (quiet())
      return;
    NotifyInfo n;
    n.code = TCN_SELCHANGE;
    n.item = i;
    n.lParam = bar_->tabData(i).toLongLong();
    send(n);
  });
}

bool TabControlWidget::mayLeave(int to) {
  const int from = bar_->currentIndex();
  // Nothing is asked for a click on empty space, the current tab or a disabled tab: such a move is
  // let through.
  if (to < 0 || to == from || !bar_->isTabEnabled(to))
    return true;
  NotifyInfo n;
  n.code = TCN_SELCHANGING;
  // The item sent is the tab being left, not the one chosen.
  n.item = from;
  n.lParam = bar_->tabData(from).toLongLong();
  send(n);
  return n.result == 0;
}

bool TabControlWidget::eventFilter(QObject* watched, QEvent* e) {
  if (watched != bar_)
    return ControlWidget::eventFilter(watched, e);
  switch (e->type()) {
    case QEvent::MouseButtonPress: {
      auto* m = static_cast<QMouseEvent*>(e);
      // Swallowing the press keeps the bar from switching tabs.
      if (m->button() == Qt::LeftButton && !mayLeave(bar_->tabAt(m->position().toPoint())))
        return true;
      break;
    }
    case QEvent::KeyPress: {
      auto* k = static_cast<QKeyEvent*>(e);
      int to = -1;
      const int cur = bar_->currentIndex();
      if (k->key() == Qt::Key_Left || k->key() == Qt::Key_Up)
        to = cur - 1;
      else if (k->key() == Qt::Key_Right || k->key() == Qt::Key_Down)
        to = cur + 1;
      else if (k->key() == Qt::Key_Home)
        to = 0;
      else if (k->key() == Qt::Key_End)
        to = bar_->count() - 1;
      // A move past either end, such as Left on the first tab, is not asked about and goes on to
      // the bar.
      if (to >= 0 && to < bar_->count() && !mayLeave(to))
        return true;
      break;
    }
    case QEvent::Wheel:
      // The wheel would flip tabs past the owner's refusal; it stays with the page.
      return true;
    default:
      break;
  }
  return ControlWidget::eventFilter(watched, e);
}

// ---------------------------------------------------------------- handle

namespace {
TabControlWidget* tabs(const CtrlHandle& h) {
  return controlOf<TabControlWidget>(h.widget());
}
}  // namespace

int TabCtrl::InsertItem(int index, const std::string& text, LPARAM data) {
  auto* t = tabs(*this);
  if (!t)
    return -1;
  // Quiet, since inserting into an empty bar makes the new tab current and would send
  // TCN_SELCHANGE.
  ControlWidget::Quiet quiet(t);
  const int at = t->bar()->insertTab(index, QString::fromStdString(text));
  // Stored as qlonglong so any LPARAM value fits.
  t->bar()->setTabData(at, QVariant::fromValue<qlonglong>(data));
  // A hidden bar does not tell its layout that its height changed.
  t->bar()->updateGeometry();
  return at;
}

bool TabCtrl::DeleteItem(int index) {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return false;
  ControlWidget::Quiet quiet(t);
  t->bar()->removeTab(index);
  t->bar()->updateGeometry();
  return true;
}

void TabCtrl::DeleteAllItems() {
  auto* t = tabs(*this);
  if (!t)
    return;
  ControlWidget::Quiet quiet(t);
  while (t->bar()->count() > 0)
    t->bar()->removeTab(0);
  t->bar()->updateGeometry();
}

int TabCtrl::GetItemCount() const {
  auto* t = tabs(*this);
  return t ? t->bar()->count() : -1;
}

std::string TabCtrl::GetItemText(int index) const {
  auto* t = tabs(*this);
  // Qt answers an empty text for an index out of range.
  return t ? t->bar()->tabText(index).toStdString() : std::string();
}

bool TabCtrl::SetItemText(int index, const std::string& text) {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return false;
  t->bar()->setTabText(index, QString::fromStdString(text));
  return true;
}

LPARAM TabCtrl::GetItemData(int index) const {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return 0;
  return static_cast<LPARAM>(t->bar()->tabData(index).toLongLong());
}

bool TabCtrl::SetItemData(int index, LPARAM data) {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return false;
  t->bar()->setTabData(index, QVariant::fromValue<qlonglong>(data));
  return true;
}

int TabCtrl::GetCurSel() const {
  auto* t = tabs(*this);
  return t ? t->bar()->currentIndex() : -1;
}

int TabCtrl::SetCurSel(int index) {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return -1;
  // Answers the old selection; the change sends no notification.
  const int old = t->bar()->currentIndex();
  ControlWidget::Quiet quiet(t);
  t->bar()->setCurrentIndex(index);
  return old;
}

void TabCtrl::SetCurFocus(int index) {
  SetCurSel(index);
  if (auto* t = tabs(*this))
    t->bar()->setFocus(Qt::OtherFocusReason);
}

void TabCtrl::SetMinTabWidth(int pixels) {
  if (auto* t = tabs(*this))
    t->bar()->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: %1px; }").arg(pixels));
}

int TabCtrl::HitTest(QPoint point) const {
  auto* t = tabs(*this);
  // `point` is in the control's coordinates and is mapped into the bar's before the test.
  return t ? t->bar()->tabAt(t->bar()->mapFrom(t, point)) : -1;
}

QRect TabCtrl::GetItemRect(int index) const {
  auto* t = tabs(*this);
  if (!t || index < 0 || index >= t->bar()->count())
    return {};
  // The bar's own rect is moved by the bar's position into the control's coordinates.
  return t->bar()->tabRect(index).translated(t->bar()->pos());
}

void TabCtrl::AdjustRect(bool larger, QRect* rect) const {
  auto* t = tabs(*this);
  if (!t || !rect)
    return;
  // The page is the panel less 2 pixels on each side. For example, a 200 by 150 control with its
  // panel starting at y 30 gives the page (2,32)-(197,147). A rect of the whole control then
  // shrinks by (2,32,-2,-2) to the page, and `larger` grows it back the same amount.
  const QRect page = t->panel()->geometry().adjusted(2, 2, -2, -2);
  const QRect whole = t->rect();
  if (larger)
    rect->adjust(whole.left() - page.left(), whole.top() - page.top(), whole.right() - page.right(),
                 whole.bottom() - page.bottom());
  else
    rect->adjust(page.left() - whole.left(), page.top() - whole.top(), page.right() - whole.right(),
                 page.bottom() - whole.bottom());
}

}  // namespace ui
