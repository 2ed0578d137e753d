#pragma once
// Window timers that fire only when a test says so: no clock, no sleeps.
#include <kelnui/services.h>

#include <map>
#include <utility>

namespace ui::testing {

class ManualTimers : public TimerSource {
 public:
  void Start(Wnd& w, int id, int intervalMs) override { running_[{&w, id}] = intervalMs; }
  [[nodiscard]] bool Stop(Wnd& w, int id) override { return running_.erase({&w, id}) > 0; }
  void StopAll(Wnd& w) override;

  bool IsRunning(const Wnd& w, int id) const;
  // The interval of a running timer, or -1.
  int Interval(const Wnd& w, int id) const;
  // Fires a running timer once (as its interval passing); false if it is not running.
  bool Fire(Wnd& w, int id);
  int RunningCount() const { return static_cast<int>(running_.size()); }

 private:
  std::map<std::pair<const Wnd*, int>, int> running_;
};

}  // namespace ui::testing
