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

bool HandleTable::find(TKHandle handle, HandleKind kind, uint64_t& object) const {
  auto it = live_.find(handle);
  if (it == live_.end() || it->second.kind != kind)
    return false;
  object = it->second.object;
  return true;
}

bool HandleTable::findRemoved(TKHandle handle, HandleKind kind, uint64_t& object) const {
  auto it = removed_.find(handle);
  if (it == removed_.end() || it->second.kind != kind)
    return false;
  object = it->second.object;
  return true;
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
  return true;
}

}  // namespace keln::tk
