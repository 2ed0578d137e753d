/*
 * Keeps libburn's process-wide state in one BurnLibrary object. Its start and finish are guarded
 * by mutex_, and it runs the machine scan and drains libburn's message queue. It also keeps weak
 * pointers by address, so every caller asking for one address shares one HeldDrive. GrabbedDrive
 * grabs and releases under the same mutex_ and counts into grabbed_, which finish checks so
 * libburn is not ended while a drive is held. A pseudo-drive also holds an flock on its medium
 * file. driveFailure drains the queue after a failed call and turns its worst message into the
 * failure text.
 */
#include "devices/burn/burnlibrary.h"

#include <kelnaw32/ownfile.h>
#include <kelntk32/errors.h>

#include <libburn/libburn.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <cstring>
#include <thread>

using namespace ::burn;

namespace keln::tk::burnbackend {

namespace {

// Profiles a drive writes, by medium (libburn's list of the profiles it
// writes).
bool isCdWriteProfile(int p) {
  // These profile lists add write abilities on top of the drive-info flags set in scanMachine.
  return p == 0x09 || p == 0x0a;
}
bool isDvdWriteProfile(int p) {
  return p == 0x11 || p == 0x12 || p == 0x13 || p == 0x14 || p == 0x15 || p == 0x1a || p == 0x1b ||
         p == 0x2b;
}
bool isBdWriteProfile(int p) {
  return p == 0x41 || p == 0x43;
}

// Turns a libburn severity name into its number so levels can be compared.
int severityOf(const char* name) {
  int n = 0;
  burn_text_to_sev(const_cast<char*>(name), &n, 0);
  return n;
}

}  // namespace

BurnLibrary& BurnLibrary::instance() {
  static BurnLibrary library;
  return library;
}

bool BurnLibrary::start(Failure& f) {
  std::lock_guard lock(mutex_);
  if (started_)
    return true;
  if (!burn_initialize())
    return refuse(f, TK_ERR_DRIVE_FAILED, "libburn cannot be started");
  // Queued for the engine's texts, never printed: the engine's callers show
  // what the user sees.
  burn_msgs_set_severities(const_cast<char*>("NOTE"), const_cast<char*>("NEVER"),
                           const_cast<char*>("libburn: "));
  started_ = true;
  return true;
}

void BurnLibrary::finish() {
  std::lock_guard lock(mutex_);
  // Does nothing while any drive is grabbed; started_ then stays true.
  if (!started_ || grabbed_.load() != 0)
    return;
  burn_finish();
  started_ = false;
}

bool BurnLibrary::scanMachine(std::vector<ScannedDrive>& out, Failure& f) {
  // start takes mutex_ itself, and std::mutex is not recursive, so it must run before the lock
  // here.
  if (!start(f))
    return false;
  std::lock_guard lock(mutex_);
  ++scans_;
  burn_drive_info* infos = nullptr;
  unsigned int count = 0;
  int done = 0;
  // burn_drive_scan returns 0 while it is still scanning, so it is polled every 10 ms; a negative
  // result fails the scan.
  while ((done = burn_drive_scan(&infos, &count)) == 0)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (done < 0)
    return refuse(f, TK_ERR_DRIVE_FAILED, "libburn's drive scan failed");
  for (unsigned int i = 0; i < count; ++i) {
    const burn_drive_info& info = infos[i];
    ScannedDrive d;
    char adr[BURN_DRIVE_ADR_LEN] = {};
    if (burn_drive_d_get_adr(info.drive, adr) > 0)
      d.address = adr;
    d.vendor = info.vendor;
    d.product = info.product;
    d.revision = info.revision;
    d.writesCd = info.write_cdr || info.write_cdrw;
    d.writesDvd = info.write_dvdr || info.write_dvdram;
    d.readsDvd = info.read_dvdrom || info.read_dvdr || info.read_dvdram;
    d.testWrite = info.write_simulate;
    int profiles[64] = {};
    char current[64] = {};
    int n = 0;
    if (burn_drive_get_all_profiles(info.drive, &n, profiles, current) > 0) {
      // n is capped at 64 to match the array.
      for (int k = 0; k < n && k < 64; ++k) {
        d.writesCd = d.writesCd || isCdWriteProfile(profiles[k]);
        d.writesDvd = d.writesDvd || isDvdWriteProfile(profiles[k]);
        d.writesBd = d.writesBd || isBdWriteProfile(profiles[k]);
      }
    }
    burn_speed_descriptor* speeds = nullptr;
    if (burn_drive_get_speedlist(info.drive, &speeds) > 0) {
      for (burn_speed_descriptor* s = speeds; s; s = s->next) {
        // When several descriptors name a loaded profile, the last one wins.
        if (s->profile_loaded > 0)
          d.loadedProfile = s->profile_loaded;
        if (s->write_speed > 0)
          d.writeSpeeds.push_back(s->write_speed);
        if (s->read_speed > 0)
          d.readSpeeds.push_back(s->read_speed);
      }
      burn_drive_free_speedlist(&speeds);
    }
    // A drive without an address is left out.
    if (!d.address.empty())
      out.push_back(std::move(d));
  }
  // The scan opened every drive; none stays held by this process.
  for (unsigned int i = 0; i < count; ++i)
    burn_drive_info_forget(&infos[i], 0);
  burn_drive_info_free(infos);
  return true;
}

void BurnLibrary::takeMessages(std::string& worst, std::vector<std::string>& lines) {
  // messages_ is separate from mutex_, so draining the queue does not wait for a scan or grab.
  std::lock_guard lock(messages_);
  const int sorry = severityOf("SORRY");
  int worstSeverity = 0;
  int code = 0;
  int osErrno = 0;
  char text[BURN_MSGS_MESSAGE_LEN];
  char severity[80];
  while (burn_msgs_obtain(const_cast<char*>("ALL"), &code, text, &osErrno, severity) == 1) {
    std::string line = text;
    if (osErrno != 0)
      line += std::string(" (") + std::strerror(osErrno) + ")";
    const int level = severityOf(severity);
    // With >=, a later message of equal severity replaces the earlier worst, which moves to lines:
    // SORRY A, FAILURE B, SORRY C leave worst B and lines A, C.
    if (level >= sorry && level >= worstSeverity) {
      if (!worst.empty())
        lines.push_back(worst);
      worst = line;
      worstSeverity = level;
    } else {
      lines.push_back(line);
    }
  }
}

bool GrabbedDrive::grab(const std::string& address, bool load, Failure& f) {
  // A previous grab is released first, so one object holds at most one drive.
  release(false);
  BurnLibrary& library = BurnLibrary::instance();
  if (!library.start(f))
    return false;
  if (address.rfind("stdio:", 0) == 0) {
    // The medium the world names is locked on a descriptor to read: taking
    // the lock writes nothing. A medium not made yet is made empty, as a
    // file of the engine's own.
    const std::string file = address.substr(6);
    lockFd_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (lockFd_ < 0 && errno == ENOENT)
      lockFd_ = keln::openOwnFile(file, keln::OwnOpen::Kept);
    // LOCK_NB makes a second holder fail at once with EWOULDBLOCK; errno is saved before close can
    // change it.
    if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (lockFd_ >= 0)
        ::close(lockFd_);
      lockFd_ = -1;
      return refuse(f, TK_ERR_DRIVE_ACCESS,
                    address + ": " +
                        (error == EWOULDBLOCK ? std::string("held by another program")
                                              : std::strerror(error)));
    }
  }
  int got = 0;
  {
    std::lock_guard lock(library.mutex_);
    got = burn_drive_scan_and_grab(&infos_, const_cast<char*>(address.c_str()), load ? 1 : 0);
    if (got > 0) {
      drive_ = infos_[0].drive;
      // Counted under mutex_, which finish also takes before it reads the count.
      ++library.grabbed_;
    } else if (infos_) {
      burn_drive_info_free(infos_);
      infos_ = nullptr;
    }
  }
  if (got > 0)
    return true;
  // The file lock is dropped when libburn cannot grab the drive.
  if (lockFd_ >= 0)
    ::close(lockFd_);
  lockFd_ = -1;
  f = driveFailure(TK_ERR_DRIVE_ACCESS, address,
                   "it is missing, held by another program, or this user may not open it");
  return false;
}

void GrabbedDrive::release(bool eject) {
  if (!drive_)
    return;
  // A drive is released idle only: a job that ends early cancels first.
  burn_progress p{};
  // Polls every 10 ms until the drive is idle, with no time limit.
  if (burn_drive_get_status(drive_, &p) != BURN_DRIVE_IDLE) {
    burn_drive_cancel(drive_);
    while (burn_drive_get_status(drive_, &p) != BURN_DRIVE_IDLE)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // mutex_ is taken only after the wait, so other grabs are not blocked while a cancel finishes.
  BurnLibrary& library = BurnLibrary::instance();
  std::lock_guard lock(library.mutex_);
  burn_drive_release(drive_, eject ? 1 : 0);
  burn_drive_info_free(infos_);
  drive_ = nullptr;
  infos_ = nullptr;
  if (lockFd_ >= 0)
    ::close(lockFd_);
  lockFd_ = -1;
  --library.grabbed_;
}

int GrabbedDrive::role() const {
  return drive_ ? burn_drive_get_drive_role(drive_) : 0;
}

std::shared_ptr<HeldDrive> BurnLibrary::hold(const std::string& address, Failure& f) {
  std::lock_guard lock(holders_);
  // operator[] inserts an empty entry for a new address, and an expired one locks to null;
  // holders_ makes concurrent calls for one address grab only once.
  if (std::shared_ptr<HeldDrive> held = held_[address].lock())
    return held;
  auto held = std::make_shared<HeldDrive>();
  // On failure the map keeps an empty weak entry, and the next call tries again.
  if (!held->grabbed.grab(address, false, f))
    return nullptr;
  held_[address] = held;
  return held;
}

void HeldDrive::remember(const discs::DiscLayout& layout) {
  std::lock_guard lock(cacheMutex_);
  cache_ = layout;
  cached_ = true;
}

bool HeldDrive::recall(discs::DiscLayout& out) const {
  std::lock_guard lock(cacheMutex_);
  if (cached_)
    out = cache_;
  return cached_;
}

Failure driveFailure(uint32_t code, const std::string& what, const std::string& fallback) {
  std::string worst;
  std::vector<std::string> lines;
  BurnLibrary::instance().takeMessages(worst, lines);
  // Only the worst text is used; the other lines are discarded.
  return Failure{TK_CLASS_ENGINE, code, what + ": " + (worst.empty() ? fallback : worst)};
}

}  // namespace keln::tk::burnbackend
