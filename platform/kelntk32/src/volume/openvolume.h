#pragma once
// A volume the engine has open: its content, the position the track calls
// work from (the selected track, its current folder and the listing), and its
// own lock, so a long call on one volume holds neither the engine nor any
// other volume.

#include "volume/volume.h"

#include <kelntk32/records.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace keln::tk::volume {

class OpenVolume {
 public:
  explicit OpenVolume(std::filesystem::path file) : file_(std::move(file)) {}
  ~OpenVolume();
  OpenVolume(const OpenVolume&) = delete;
  OpenVolume& operator=(const OpenVolume&) = delete;

  const std::filesystem::path& file() const { return file_; }
  Volume vol;

  // The selected track (from 1; 0 = none) and the folder of the track calls.
  std::size_t current = 0;
  uint32_t folder = FileTree::kRoot;
  // Position of tk_getnextfile in the folder's listing.
  std::size_t listPosition = 0;
  TKHandle device = 0;  // the recorder given at open or to a packet-written track
  // Set once closed; later calls fail as for a stale handle. Read after a
  // call ends without the volume's lock.
  std::atomic<bool> closed{false};
  // True while `vol` may hold something its file does not: set by every call
  // that may change the volume, cleared when the file is made, loaded or
  // saved. Under the volume's lock.
  bool unsaved = true;

  Track* track() { return current ? &vol.tracks[current - 1] : nullptr; }
  // Selects track n (from 1; 0 for none) and its root folder.
  void select(std::size_t n);

  // Takes the lock that keeps other processes from opening the same volume
  // (a lock file beside the volume file); false when one holds it.
  [[nodiscard]] bool lockAgainstOthers(std::string& error);
  // True when another process holds the lock of the volume file `file`.
  [[nodiscard]] static bool lockedByOthers(const std::filesystem::path& file);

  // The volume's own lock. enter() fails instead of waiting when the calling
  // thread is already inside a call on this volume (a callback calling back).
  [[nodiscard]] bool enter();
  void leave();

  // Gives up the lock against other processes (closing does).
  void releaseLock();

  // Notes the volume file as this engine has just read or written it.
  void noteFile();
  // What stands at the volume file's name now, when it is not the file this
  // engine last read or wrote: "" when it is (or the name is free), else
  // words saying what another program put there meanwhile.
  std::string fileTakenOver() const;

 private:
  std::filesystem::path file_;
  // The volume file as last read or written: device, number, size, and its
  // modification and change times.
  bool fileKnown_ = false;
  dev_t fileDevice_ = 0;
  ino_t fileNumber_ = 0;
  off_t fileSize_ = 0;
  struct timespec fileTime_ {};
  struct timespec fileChange_ {};
  int lockFd_ = -1;
  std::mutex mutex_;
  std::atomic<std::thread::id> owner_{};
};

}  // namespace keln::tk::volume
