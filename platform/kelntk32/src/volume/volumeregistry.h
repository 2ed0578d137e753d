#pragma once
// The volumes the engine has open, by handle. The registry's lock is held
// only to look a volume up, add or take it out; work on a volume holds that
// volume's own lock (openvolume.h).

#include "volume/openvolume.h"

#include <kelntk32/records.h>

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace keln::tk::volume {

class VolumeRegistry {
 public:
  // Adds a volume unless one of the same file is open; returns its new
  // handle, or 0 when the file is open already.
  TKHandle add(std::shared_ptr<OpenVolume> v);
  std::shared_ptr<OpenVolume> find(TKHandle handle) const;
  std::shared_ptr<OpenVolume> take(TKHandle handle);
  // The name of the volume `handle` stood for once it was taken out (closed
  // or deleted), for the latest kClosedKept; empty for a handle that never
  // was a volume's.
  std::string closedName(TKHandle handle) const;
  static constexpr std::size_t kClosedKept = 4096;
  // The handle of the open volume of `file`, or 0.
  TKHandle handleOf(const std::filesystem::path& file) const;
  // The handle of the open volume named `name` (exactly, else without regard
  // to case), or 0.
  TKHandle handleOfName(const std::string& name) const;
  // The handles of every open volume.
  std::vector<TKHandle> handles() const;
  // Every open volume, taken out of the registry.
  std::vector<std::shared_ptr<OpenVolume>> takeAll();

 private:
  // Under mutex_.
  void rememberClosed(TKHandle handle, const std::string& name);

  mutable std::mutex mutex_;
  std::map<TKHandle, std::shared_ptr<OpenVolume>> open_;
  std::map<TKHandle, std::string> closed_;
};

}  // namespace keln::tk::volume
