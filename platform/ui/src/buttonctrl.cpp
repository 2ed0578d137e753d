/*
 * Maps button calls onto whatever Qt button the handle's widget is. Each method does nothing, or
 * answers 0 or an empty string, when the widget is missing or is not a QAbstractButton.
 */
#include <kelnui/buttonctrl.h>
#include <kelnui/wnd.h>

#include <QAbstractButton>
#include <QToolButton>

namespace ui {

namespace {
QAbstractButton* button(const CtrlHandle& h) {
  return qobject_cast<QAbstractButton*>(h.widget());
}
}  // namespace

void ButtonCtrl::SetIcon(const QIcon& icon, bool above) {
  QAbstractButton* b = button(*this);
  if (!b)
    return;
  b->setIcon(icon);
  // Only tool buttons take a text placement, so the above flag has no effect on push, check and
  // radio buttons.
  if (auto* t = qobject_cast<QToolButton*>(b))
    t->setToolButtonStyle(above ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
}

void ButtonCtrl::SetCheck(int check) {
  QAbstractButton* b = button(*this);
  if (!b)
    return;
  // Made checkable first, because Qt ignores setChecked on a button that is not checkable. Any
  // nonzero check, 2 included, counts as checked.
  b->setCheckable(true);
  b->setChecked(check != 0);
}

int ButtonCtrl::GetCheck() const {
  QAbstractButton* b = button(*this);
  return b && b->isChecked() ? 1 : 0;
}

void ButtonCtrl::SetWindowText(const std::string& caption) {
  if (QAbstractButton* b = button(*this))
    b->setText(QString::fromStdString(caption));
}

std::string ButtonCtrl::GetWindowText() const {
  QAbstractButton* b = button(*this);
  return b ? b->text().toStdString() : std::string();
}

}  // namespace ui
