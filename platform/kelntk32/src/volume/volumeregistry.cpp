/*
 * Keeps the engine's open volumes in a map from handle to shared OpenVolume, plus a map from
 * recently taken-out handles to their volume names, both under one mutex. add refuses a second
 * volume of the same file. take and takeAll move volumes out and record each name, so closedName
 * can still report it later.
 */
#include "volume/volumeregistry.h"

#include "core/handletable.h"

#include <algorithm>
#include <cctype>

namespace keln::tk::volume {

namespace {

// Equal paths match at once; otherwise filesystem equivalence decides, and any error from it (such
// as a missing file) counts as no match.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code ec;
  return a == b || std::filesystem::equivalent(a, b, ec);
}

}  // namespace

TKHandle VolumeRegistry::add(std::shared_ptr<OpenVolume> v) {
  // The duplicate check and the insert share one lock, so two concurrent adds of the same file
  // cannot both get a handle.
  std::lock_guard lock(mutex_);
  for (const auto& [h, open] : open_)
    if (sameFile(open->file(), v->file()))
      return 0;
  TKHandle handle = newHandle();
  open_.emplace(handle, std::move(v));
  return handle;
}

std::shared_ptr<OpenVolume> VolumeRegistry::find(TKHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = open_.find(handle);
  return it == open_.end() ? nullptr : it->second;
}

void VolumeRegistry::rememberClosed(TKHandle handle, const std::string& name) {
  // The caller holds mutex_; closed_ is ordered by handle, so erasing from begin drops the lowest
  // handles first.
  closed_[handle] = name;
  // Handles grow: the oldest go first, so a long run keeps a bounded memory.
  while (closed_.size() > kClosedKept)
    closed_.erase(closed_.begin());
}

std::shared_ptr<OpenVolume> VolumeRegistry::take(TKHandle handle) {
  std::lock_guard lock(mutex_);
  auto it = open_.find(handle);
  if (it == open_.end())
    return nullptr;
  std::shared_ptr<OpenVolume> v = std::move(it->second);
  rememberClosed(handle, v->vol.name);
  open_.erase(it);
  return v;
}

std::string VolumeRegistry::closedName(TKHandle handle) const {
  std::lock_guard lock(mutex_);
  auto it = closed_.find(handle);
  return it == closed_.end() ? std::string() : it->second;
}

std::vector<TKHandle> VolumeRegistry::handles() const {
  std::lock_guard lock(mutex_);
  std::vector<TKHandle> out;
  for (const auto& [h, open] : open_)
    out.push_back(h);
  return out;
}

TKHandle VolumeRegistry::handleOf(const std::filesystem::path& file) const {
  std::lock_guard lock(mutex_);
  for (const auto& [h, open] : open_)
    if (sameFile(open->file(), file))
      return h;
  return 0;
}

TKHandle VolumeRegistry::handleOfName(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto same = [](const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  };
  // An exact match wins even after a case-only match. With "Disc" at handle 1 and "disc" at handle
  // 2, "disc" gives 2, while "DISC" gives 1, the first case-only match in handle order.
  TKHandle loose = 0;
  // A volume's name is set when it is made or read and never changes after.
  for (const auto& [h, open] : open_) {
    if (open->vol.name == name)
      return h;
    if (!loose && same(open->vol.name, name))
      loose = h;
  }
  return loose;
}

std::vector<std::shared_ptr<OpenVolume>> VolumeRegistry::takeAll() {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<OpenVolume>> all;
  // Each name is recorded before the map is cleared, so closedName answers for every handle taken
  // here.
  for (auto& [h, open] : open_) {
    rememberClosed(h, open->vol.name);
    all.push_back(std::move(open));
  }
  open_.clear();
  return all;
}

}  // namespace keln::tk::volume
