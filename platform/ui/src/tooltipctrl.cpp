/*
 * Keeps one tooltip text per dialog control id of an owner window and copies each onto the
 * matching Qt widget. Create must run first, since every other call finds widgets through the
 * stored owner. Activate hides or restores all texts at once.
 */
#include <kelnui/tooltipctrl.h>
#include <kelnui/wnd.h>

#include <QWidget>

#include <algorithm>

namespace ui {

bool ToolTipCtrl::Create(const Wnd& owner) {
  owner_ = &owner;
  // Only the owner pointer is stored; success means that owner already has a window.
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
  // A second call for the same id replaces the text instead of adding a duplicate pair.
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
