#pragma once
// libburn inside the engine: its start and end, the machine's drive scan,
// grabbing one drive, and its message queue. libburn's state is global to the
// process, so everything here is one object; grabbing and releasing take its
// lock, because libburn keeps its drives in one list.
//
// libburn prints nothing: its messages are queued and taken after each
// operation, the most severe one becoming the failure's text, the others
// lines for the log.

#include "core/errorrecord.h"
#include "discs/disclayout.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// libburn declares its types in a namespace of its own in C++.
namespace burn {
struct burn_drive;
struct burn_drive_info;
}  // namespace burn

namespace keln::tk::burnbackend {

struct HeldDrive;

// One drive of the machine as the scan found it.
struct ScannedDrive {
  std::string address;  // the device node, "/dev/sr0"
  std::string vendor;
  std::string product;
  std::string revision;
  bool writesCd = false;
  bool writesDvd = false;
  bool writesBd = false;
  bool readsDvd = false;
  bool testWrite = false;
  // Write speeds in kB/s for the medium loaded at the scan (profile), if any.
  int loadedProfile = 0;
  std::vector<int> writeSpeeds;
  std::vector<int> readSpeeds;
};

class BurnLibrary {
 public:
  static BurnLibrary& instance();

  // Starts libburn when it is not running; false with `f` when it cannot.
  [[nodiscard]] bool start(Failure& f);
  // Ends libburn once no drive is grabbed. Called at the engine's stop,
  // after every job has ended.
  void finish();

  // libburn's scan of the machine's drives. Every drive it opened is let go
  // before it returns. Never called when the world keeps real drives off.
  [[nodiscard]] bool scanMachine(std::vector<ScannedDrive>& out, Failure& f);
  // How many scans of the machine ran in this process.
  uint32_t machineScans() const { return scans_.load(); }
  // Drives grabbed now, in this process.
  int grabbedDrives() const { return grabbed_.load(); }

  // The drive at `address`, grabbed for this process: shared with whatever
  // works with it now (a job and a status call), released when the last
  // holder lets go. Null with `f` when it cannot be grabbed.
  std::shared_ptr<HeldDrive> hold(const std::string& address, Failure& f);

  // The messages libburn queued since the last call. `worst` gets the text
  // of the most severe one at or above "SORRY" (empty when none), `lines`
  // the others at or above "NOTE".
  void takeMessages(std::string& worst, std::vector<std::string>& lines);

 private:
  friend class GrabbedDrive;
  BurnLibrary() = default;

  std::mutex mutex_;  // libburn's drive list and start/end
  std::mutex messages_;
  std::mutex holders_;
  std::map<std::string, std::weak_ptr<HeldDrive>> held_;
  bool started_ = false;
  std::atomic<uint32_t> scans_{0};
  std::atomic<int> grabbed_{0};
};

// One grabbed drive, released when the object goes, on every way out.
class GrabbedDrive {
 public:
  GrabbedDrive() = default;
  GrabbedDrive(const GrabbedDrive&) = delete;
  GrabbedDrive& operator=(const GrabbedDrive&) = delete;
  ~GrabbedDrive() { release(false); }

  // Grabs the drive at `address` ("/dev/sr0", "stdio:/path"); `load` closes
  // its tray first. Fails with TK_ERR_DRIVE_ACCESS when the drive is held by
  // someone else or cannot be opened. libburn opens a real drive exclusively;
  // a pseudo-drive's medium file is locked (flock) for as long as it is held.
  [[nodiscard]] bool grab(const std::string& address, bool load, Failure& f);
  // Lets the drive go (opening its tray when `eject`); nothing when none is
  // grabbed. A drive still working is cancelled and waited for first.
  void release(bool eject);

  ::burn::burn_drive* drive() const { return drive_; }
  explicit operator bool() const { return drive_ != nullptr; }
  // libburn's role of the drive: 1 a real drive, 2 to 5 pseudo-drives.
  int role() const;

 private:
  ::burn::burn_drive_info* infos_ = nullptr;
  ::burn::burn_drive* drive_ = nullptr;
  int lockFd_ = -1;
};

// A drive while this process holds it. One operation works with it at a
// time (`use`); a status call that finds it taken by a job answers from the
// layout the job saw last.
struct HeldDrive {
  GrabbedDrive grabbed;
  std::mutex use;

  void remember(const discs::DiscLayout& layout);
  // False when no layout was seen yet.
  [[nodiscard]] bool recall(discs::DiscLayout& out) const;

 private:
  mutable std::mutex cacheMutex_;
  bool cached_ = false;
  discs::DiscLayout cache_;
};

// The engine's failure for a libburn operation that did not succeed: the
// drive's own text when libburn queued one, else `fallback`.
Failure driveFailure(uint32_t code, const std::string& what, const std::string& fallback);

}  // namespace keln::tk::burnbackend
