#include <kelnui/buttonctrl.h>
#include <kelnui/wnd.h>

#include <QAbstractButton>
#include <QToolButton>

#include <algorithm>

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
  if (auto* t = qobject_cast<QToolButton*>(b))
    t->setToolButtonStyle(above ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
}

void ButtonCtrl::SetCheck(int check) {
  QAbstractButton* b = button(*this);
  if (!b)
    return;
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

// ---------------------------------------------------------------- tool tips

bool ToolTipCtrl::Create(const Wnd& owner) {
  owner_ = &owner;
  return owner.GetSafeHwnd() != nullptr;
}

bool ToolTipCtrl::AddTool(int ctrlId, const std::string& text) {
  if (!owner_ || !owner_->GetDlgItem(ctrlId))
    return false;
  UpdateTipText(text, ctrlId);
  return true;
}

void ToolTipCtrl::UpdateTipText(const std::string& text, int ctrlId) {
  auto it =
      std::find_if(tips_.begin(), tips_.end(), [&](const auto& t) { return t.first == ctrlId; });
  if (it == tips_.end())
    tips_.emplace_back(ctrlId, text);
  else
    it->second = text;
  apply(ctrlId);
}

void ToolTipCtrl::DelTool(int ctrlId) {
  tips_.erase(
      std::remove_if(tips_.begin(), tips_.end(), [&](const auto& t) { return t.first == ctrlId; }),
      tips_.end());
  if (QWidget* w = owner_ ? owner_->GetDlgItem(ctrlId) : nullptr)
    w->setToolTip(QString());
}

std::string ToolTipCtrl::GetText(int ctrlId) const {
  for (const auto& [id, text] : tips_)
    if (id == ctrlId)
      return text;
  return {};
}

void ToolTipCtrl::Activate(bool active) {
  active_ = active;
  for (const auto& tip : tips_)
    apply(tip.first);
}

void ToolTipCtrl::apply(int ctrlId) const {
  QWidget* w = owner_ ? owner_->GetDlgItem(ctrlId) : nullptr;
  if (w)
    w->setToolTip(active_ ? QString::fromStdString(GetText(ctrlId)) : QString());
}

}  // namespace ui
