#pragma once
// Device and volume handles: pointer-sized numbers that are never handed out
// twice in the life of the process, so a stale handle can only miss. Devices
// are kept in a HandleTable under the engine lock; open volumes in the
// volume registry (volume/volumeregistry.h), which draws from the same numbers.

#include <kelntk32/records.h>

#include <cstddef>
#include <cstdint>
#include <map>

namespace keln::tk {

enum class HandleKind { Device, Volume };

// A handle never handed out before.
TKHandle newHandle();

class HandleTable {
 public:
  // A new handle for `object` (an index or id of the caller's choice).
  TKHandle add(HandleKind kind, uint64_t object);
  // The object behind `handle` when it is live and of `kind`.
  [[nodiscard]] bool find(TKHandle handle, HandleKind kind, uint64_t& object) const;
  // How many removed handles are remembered, the latest ones.
  static constexpr std::size_t kRemovedKept = 4096;

  // The object behind `handle` when it was of `kind` and has been removed
  // (one of the latest kRemovedKept): what a stale handle stood for, so a
  // refusal can name it.
  [[nodiscard]] bool findRemoved(TKHandle handle, HandleKind kind, uint64_t& object) const;
  // True when the handle was live (of any kind).
  bool contains(TKHandle handle) const;
  [[nodiscard]] bool remove(TKHandle handle);
  void clear() {
    live_.clear();
    removed_.clear();
  }
  bool empty() const { return live_.empty(); }

 private:
  struct Slot {
    HandleKind kind;
    uint64_t object;
  };
  [[nodiscard]] static bool lookUp(const std::map<TKHandle, Slot>& slots, TKHandle handle,
                                   HandleKind kind, uint64_t& object);
  std::map<TKHandle, Slot> live_;
  std::map<TKHandle, Slot> removed_;
};

}  // namespace keln::tk
