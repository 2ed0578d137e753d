#include <app/callbacks/enginecallbacks.h>

#include <kelnui/messages.h>
#include <kelnui/services.h>
#include <kelnui/windowtext.h>

#include <QListWidget>
#include <QProgressBar>

#include <algorithm>

#include <app/callbacks/callbackrules.h>
#include <app/callbacks/kelnstatusbar.h>

namespace app {

namespace {
std::atomic<EngineCallbacks*> g_current{nullptr};
constexpr int kPumpRounds = 25;
constexpr int kLinePumpRounds = 3;
std::string textOf(const char* s) {
  return s ? std::string(s) : std::string();
}
}  // namespace

EngineCallbacks::EngineCallbacks() {
  g_current.store(this, std::memory_order_release);
}

EngineCallbacks::~EngineCallbacks() {
  EngineCallbacks* self = this;
  g_current.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

EngineCallbacks* EngineCallbacks::Current() {
  return g_current.load(std::memory_order_acquire);
}

// ---------------------------------------------------------------- status

void EngineCallbacks::DisplayStatus(const char* text, std::int32_t item) {
  queue_.Post([this, t = textOf(text), item] { ShowStatus(t, item); });
}

void EngineCallbacks::ShowStatus(const std::string& text, std::int32_t item) {
  int target = StatusItemTarget(item);
  TargetSlot slot = targets_.Slot(target);
  if (target && slot.window) {
    std::string shown = StatusText(item, text, ui::AppName());
    if (slot.pane) {
      if (auto* bar = dynamic_cast<CKELNStatusBar*>(slot.window.data())) {
        bar->SetPaneText(slot.paneIndex, shown);
      }
    } else {
      ui::SetWindowTextOf(slot.window, shown);
      slot.window->repaint();  // now: the GUI thread may be inside an engine call
    }
  }
  pump_.PumpMessages(kPumpRounds);
}

std::int32_t EngineCallbacks::DisplayPercentage(std::int32_t percent, std::int32_t type) {
  if (queue_.OnGuiThread())
    return ShowPercentage(percent, type);
  // Nothing is pumped for another thread: its answer is 0.
  queue_.Post([this, percent, type] { ShowPercentage(percent, type); });
  return 0;
}

std::int32_t EngineCallbacks::ShowPercentage(std::int32_t percent, std::int32_t type) {
  PercentageRoute route = RouteOfPercentage(type);
  ui::Wnd* busy = targets_.Slot(TGT_BUSYWND).wnd.get();
  if (route.animationCode >= 0 && route.animationCode != lastAnimation_) {
    lastAnimation_ = route.animationCode;
    if (busy)
      busy->SendMessage(ui::WM_ANIMATION_CODE, static_cast<ui::WPARAM>(lastAnimation_), percent);
  }
  if ((percent == 0 || percent == -1) && (route.group == 1 || route.group == 2)) {
    if (percent == -1)
      lastAnimation_ = -1;
    // The window may have gone while it handled the first message.
    busy = targets_.Slot(TGT_BUSYWND).wnd.get();
    if (busy) {
      busy->SendMessage(ui::WM_ANIMATION_PERCENT, static_cast<ui::WPARAM>(lastAnimation_), percent);
    }
  }
  if (auto* bar = qobject_cast<QProgressBar*>(targets_.GetStatusTarget(route.target))) {
    bar->setValue(std::clamp(percent < 0 ? 0 : percent, bar->minimum(), bar->maximum()));
  }
  return pump_.PumpMessages(kPumpRounds);
}

// ---------------------------------------------------------------- log lines

void EngineCallbacks::WriteLine(const char* text) {
  if (std::FILE* echo = logEcho_.load(std::memory_order_acquire); echo && text) {
    std::fprintf(echo, "%s\n", text);
    std::fflush(echo);
  }
  if (!text)
    return queue_.Post([this] { AddLine(TGT_LOGLINE, nullptr, false); });
  queue_.Post([this, t = LogLineText(text)] { AddLine(TGT_LOGLINE, t.c_str(), false); });
}

void EngineCallbacks::TemporaryLine(const char* text) {
  if (!text)
    return queue_.Post([this] { AddLine(TGT_TEMPLINE, nullptr, true); });
  queue_.Post([this, t = LogLineText(text)] { AddLine(TGT_TEMPLINE, t.c_str(), true); });
}

void EngineCallbacks::AddLine(int target, const char* text, bool temporary) {
  auto* box = qobject_cast<QListWidget*>(targets_.GetStatusTarget(target));
  if (!box)
    return;
  if (!text)
    return LogLineWriter::AddPlainLine(box, "pszMessage == NULL !?!");
  // Once a frame, while a busy or progress window is up, the user's input
  // gets its turn too: a long listing keeps the window answering.
  if (lines_.AddLogLine(box, text, temporary))
    pump_.PumpMessages(kLinePumpRounds);
}

// ---------------------------------------------------------------- interrupt

std::int32_t EngineCallbacks::GetUserInterrupt() {
  // The pump delivers a Cancel click or an Esc like any other input. The
  // engine polls once a file or block, far more often than a user acts, so
  // the queue is looked at only when the pump has not run for a while.
  if (queue_.OnGuiThread())
    pump_.PumpMessagesIfDue(3);
  bool stop = IsInterruptRequested();
  if (stop)
    WriteLine("User interrupt detected");
  return stop ? 1 : 0;
}

}  // namespace app
