#include <app/progress/operationscope.h>

#include <app/callbacks/enginecallbacks.h>
#include <app/progress/progressids.h>

namespace app {

namespace {

// Registers a target for the frame's life and puts back what it held.
void registerFor(ui::BusyFrame& frame, int target, QWidget* control, ui::Wnd* wnd = nullptr) {
  EngineCallbacks* c = EngineCallbacks::Current();
  if (!c)
    return;
  StatusTargets& t = c->Targets();
  TargetSlot before = t.Slot(target);
  if (wnd) {
    t.RegisterStatusTarget(target, wnd);
  } else {
    t.RegisterStatusTarget(target, control);
  }
  frame.AtExit([target, before] {
    if (EngineCallbacks* now = EngineCallbacks::Current())
      now->Targets().SetSlot(target, before);
  });
}

void clearInterrupt() {
  if (EngineCallbacks* c = EngineCallbacks::Current())
    (void)c->SetInterruptRequest(false);  // clearing; the previous value is not needed
}

}  // namespace

std::vector<TargetControl> BusyActionLine() {
  return {{TGT_ACTION, IDC_BUSY_LINE2}};
}

BusyWindowScope::BusyWindowScope(const std::string& clip, const std::string& title,
                                 const std::string& firstLine, bool showProgress, bool allowCancel,
                                 const std::vector<TargetControl>& targets, ui::Wnd* owner) {
  clearInterrupt();
  dlg_ = std::make_unique<CBusyDlg>(clip, title, firstLine, showProgress, allowCancel, owner);
  frame_.AtExit([this] { dlg_.reset(); });
  // A new dialog of a registered template: making its window cannot fail.
  (void)dlg_->Create(CBusyDlg::IDD, owner);
  for (const TargetControl& t : targets)
    registerFor(frame_, t.target, dlg_->GetDlgItem(t.ctrlId));
}

ProgressWindowScope::ProgressWindowScope(std::uint32_t kind, ui::Wnd* parent, bool speed,
                                         bool buffer) {
  clearInterrupt();
  dlg_ = std::make_unique<CWriteCDDlg>(kind, parent);
  frame_.AtExit([this] { dlg_.reset(); });
  // A new dialog of a registered template: making its window cannot fail.
  (void)dlg_->Create();
  dlg_->ShowCentred();
  registerFor(frame_, TGT_PROGRESS_TOTAL, dlg_->GetDlgItem(IDC_WRITECD_TOTAL));
  registerFor(frame_, TGT_PROGRESS_TRACK, dlg_->GetDlgItem(IDC_WRITECD_TRACK));
  if (buffer)
    registerFor(frame_, TGT_PROGRESS_BUFFER, dlg_->GetDlgItem(IDC_WRITECD_BUFFER));
  registerFor(frame_, TGT_ACTION, dlg_->GetDlgItem(IDC_WRITECD_ACTION));
  if (speed)
    registerFor(frame_, TGT_DIR2, dlg_->GetDlgItem(IDC_WRITECD_SPEED));
  registerFor(frame_, TGT_BUSYWND, nullptr, dlg_.get());
}

}  // namespace app
