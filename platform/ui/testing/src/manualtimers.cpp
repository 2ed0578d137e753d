/*
 * Test timers are kept in a map from window and id to interval; nothing fires on its own.
 */
#include <kelnui/testing/manualtimers.h>
#include <kelnui/wnd.h>

namespace ui::testing {

void ManualTimers::StopAll(Wnd& w) {
  for (auto it = running_.begin(); it != running_.end();) {
    it = it->first.first == &w ? running_.erase(it) : std::next(it);
  }
}

bool ManualTimers::IsRunning(const Wnd& w, int id) const {
  return running_.count({&w, id}) > 0;
}

int ManualTimers::Interval(const Wnd& w, int id) const {
  auto it = running_.find({&w, id});
  return it == running_.end() ? -1 : it->second;
}

bool ManualTimers::Fire(Wnd& w, int id) {
  if (!IsRunning(w, id))
    return false;
  // Fire leaves the timer running, so it can fire again, as a real interval would.
  w.DispatchTimer(id);
  return true;
}

}  // namespace ui::testing
