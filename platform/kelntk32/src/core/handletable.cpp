#include "core/handletable.h"

#include <atomic>

namespace keln::tk {

namespace {
// Process-wide, so handles stay unique across an engine stop and restart.
std::atomic<TKHandle> g_next{0x1000};
}  // namespace

TKHandle newHandle() {
  return g_next.fetch_add(1, std::memory_order_relaxed);
}

TKHandle HandleTable::add(HandleKind kind, uint64_t object) {
  TKHandle h = newHandle();
  live_[h] = Slot{kind, object};
  return h;
}

bool HandleTable::lookUp(const std::map<TKHandle, Slot>& slots, TKHandle handle, HandleKind kind,
                         uint64_t& object) {
  auto it = slots.find(handle);
  if (it == slots.end() || it->second.kind != kind)
    return false;
  object = it->second.object;
  return true;
}

bool HandleTable::find(TKHandle handle, HandleKind kind, uint64_t& object) const {
  return lookUp(live_, handle, kind, object);
}

bool HandleTable::findRemoved(TKHandle handle, HandleKind kind, uint64_t& object) const {
  return lookUp(removed_, handle, kind, object);
}

bool HandleTable::contains(TKHandle handle) const {
  return live_.count(handle) > 0;
}

bool HandleTable::remove(TKHandle handle) {
  auto it = live_.find(handle);
  if (it == live_.end())
    return false;
  removed_.insert(*it);
  live_.erase(it);
  // Handles grow: the oldest removed ones go first, so a long run keeps a
  // bounded memory of them.
  while (removed_.size() > kRemovedKept)
    removed_.erase(removed_.begin());
  return true;
}

}  // namespace keln::tk
