/*
 * Keeps a map from target number to the window, or status-bar pane, that shows that target. Each
 * registration overwrites the whole slot and answers the window it held before, and ids outside
 * kTargets are refused. Windows are held by QPointer, so a destroyed window reads as null through
 * GetStatusTarget without being unregistered. Slot and SetSlot let a caller save a slot and put it
 * back later.
 */
#include <app/callbacks/statustargets.h>

#include <algorithm>

#include <app/callbacks/kelnstatusbar.h>

namespace app {

namespace {
// The same numbers as the StatusTarget enum; IsTarget accepts only these.
constexpr int kTargets[] = {10, 11, 12, 13, 14, 15, 16, 17, 18, 30, 31, 32, 50, 51, 80};
}  // namespace

bool StatusTargets::IsTarget(int id) {
  return std::find(std::begin(kTargets), std::end(kTargets), id) != std::end(kTargets);
}

bool StatusTargets::IsPaneTarget(int id) {
  return id == TGT_ACTION || id == TGT_FREE_SECTORS || id == TGT_SUBACTION;
}

QWidget* StatusTargets::RegisterStatusTarget(int id, QWidget* window) {
  if (!IsTarget(id))
    return nullptr;
  QWidget* before = GetStatusTarget(id);
  // A new slot is built whole, so a pane flag or message handle left by an earlier registration is
  // dropped.
  slots_[id] = TargetSlot{window, {}, false, 0};
  return before;
}

QWidget* StatusTargets::RegisterStatusTarget(int id, ui::Wnd* window) {
  if (!IsTarget(id))
    return nullptr;
  QWidget* before = GetStatusTarget(id);
  // A null Wnd empties the slot; otherwise the slot keeps both the widget and the Wnd's handle for
  // sending it messages.
  slots_[id] =
      window ? TargetSlot{window->GetSafeHwnd(), window->Handle(), false, 0} : TargetSlot{};
  return before;
}

QWidget* StatusTargets::RegisterStatusPane(int id, CKELNStatusBar* bar, int pane) {
  if (!IsPaneTarget(id))
    return nullptr;
  QWidget* before = GetStatusTarget(id);
  // The pane flag is set only for a non-null bar, so a null bar leaves an empty, non-pane slot.
  slots_[id] = TargetSlot{bar, {}, bar != nullptr, pane};
  return before;
}

void StatusTargets::RegisterStatusTargets(const StatusTargetRow* table) {
  // Stops at the row with id 0 and a null window; a null table registers nothing.
  for (; table && (table->id != 0 || table->window != nullptr); ++table) {
    RegisterStatusTarget(table->id, table->window);
  }
}

QWidget* StatusTargets::GetStatusTarget(int id) const {
  auto it = slots_.find(id);
  return it == slots_.end() ? nullptr : it->second.window.data();
}

TargetSlot StatusTargets::Slot(int id) const {
  auto it = slots_.find(id);
  return it == slots_.end() ? TargetSlot{} : it->second;
}

void StatusTargets::SetSlot(int id, const TargetSlot& slot) {
  if (IsTarget(id))
    slots_[id] = slot;
}

void StatusTargets::ResetStatusTargets(CKELNStatusBar* bar) {
  RegisterStatusPane(TGT_ACTION, bar, 0);
  RegisterStatusPane(TGT_SUBACTION, bar, 1);
  RegisterStatusPane(TGT_FREE_SECTORS, bar, 2);
  for (int id : {TGT_DEVICE, TGT_DIR, TGT_TRACK, TGT_PROGRESS_TOTAL, TGT_PROGRESS_TRACK,
                 TGT_PROGRESS_BUFFER}) {
    RegisterStatusTarget(id, static_cast<QWidget*>(nullptr));
  }
}

void StatusTargets::ClearTargetsOf(const QWidget* window) {
  if (!window)
    return;
  for (auto& [id, slot] : slots_) {
    QWidget* w = slot.window.data();
    // isAncestorOf also catches controls inside the window, such as a label on a dialog that is
    // closing.
    if (w && (w == window || window->isAncestorOf(w)))
      slot = TargetSlot{};
  }
}

}  // namespace app
