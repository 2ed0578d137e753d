#pragma once
// The first thing that went wrong with the data of a file while libisofs was
// writing an image. libisofs reads file data on a thread of its own and only
// says that a read failed; the stream that met the failure records here which
// file it was and why, and the writer reports that text.

#include <atomic>
#include <mutex>
#include <string>

#include "iso/isowriter.h"

namespace keln::tk::image::iso {

class SourceFailure {
 public:
  // Keeps the first failure only: what follows it is its consequence.
  void record(IsoWriteError kind, std::string text) {
    std::lock_guard lock(mutex_);
    if (failed_.load())
      return;
    kind_ = kind;
    text_ = std::move(text);
    failed_.store(true);
  }
  [[nodiscard]] bool failed() const { return failed_.load(); }
  IsoWriteError kind() const {
    std::lock_guard lock(mutex_);
    return kind_;
  }
  std::string text() const {
    std::lock_guard lock(mutex_);
    return text_;
  }

 private:
  mutable std::mutex mutex_;
  std::atomic<bool> failed_{false};
  IsoWriteError kind_ = IsoWriteError::None;
  std::string text_;
};

}  // namespace keln::tk::image::iso
