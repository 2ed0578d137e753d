// Replacing a file whole, over POSIX.
#include <kelnaw32/atomicfile.h>

#include "ownopen.h"
#include "removeat.h"

#include <kelnaw32/remover.h>
#include <kelnaw32/wholefile.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>

namespace keln {

namespace fs = std::filesystem;

namespace {

fs::path folderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// A short name of our own: a target whose name is as long as a name may be
// leaves no room for a suffix. The process, a counter and a random number
// keep two writers, in one process or two, from meeting.
std::string temporaryName() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  char name[64];
  std::snprintf(name, sizeof name, ".keln-%d-%u-%08x.part", static_cast<int>(::getpid()),
                counter.fetch_add(1, std::memory_order_relaxed), static_cast<unsigned>(random()));
  return name;
}

// renameWithoutReplacing() between two names of one folder.
bool renameWithoutReplacingAt(int folder, const char* from, const char* to) {
  if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
    return true;
  // EINVAL: a file system that cannot rename without replacing (NFS); a
  // link fails just the same on a name that is taken.
  if (errno != EINVAL)
    return false;
  if (::linkat(folder, from, folder, to, 0) != 0)
    return false;
  // The file is in place under `to`; a second name left behind is the
  // caller's temporary one, which its note leaves to the sweep.
  (void)removal::removeEntryAt(folder, from);
  return true;
}

// Moves all `size` bytes of `data` with `call(bytes, count, done)` (a write
// of what is left after `done` bytes), going on after interrupted and short
// calls. 0, or the errno of the failure.
template <typename Call>
int moveAll(const void* data, std::size_t size, Call call) {
  const auto* p = static_cast<const char*>(data);
  uint64_t done = 0;
  while (done < size) {
    const ssize_t n = call(p + done, size - done, done);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return n < 0 ? errno : EIO;
    done += static_cast<uint64_t>(n);
  }
  return 0;
}

// What has the name `name` in `folder`, as the writer of the program's own
// files takes it: 0 and the mode of a regular file there (none when the name
// is free), else the errno it refuses the name with.
int ownTarget(int folder, const fs::path& name, std::optional<mode_t>& mode) {
  mode.reset();
  struct stat st {};
  if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? 0 : errno;
  if (S_ISLNK(st.st_mode))
    return ELOOP;
  if (S_ISDIR(st.st_mode))
    return EISDIR;
  if (!S_ISREG(st.st_mode))
    return EINVAL;
  mode = st.st_mode & 07777;
  return 0;
}

}  // namespace

AtomicFile::~AtomicFile() {
  abandon();
  closeFolder();
}

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : target_(std::move(other.target_)),
      temporary_(std::move(other.temporary_)),
      folder_(std::exchange(other.folder_, kNoFolder)),
      targetName_(std::move(other.targetName_)),
      temporaryName_(std::move(other.temporaryName_)),
      note_(std::move(other.note_)),
      fd_(std::exchange(other.fd_, -1)),
      error_(other.error_),
      step_(other.step_),
      spoiled_(other.spoiled_),
      landing_(other.landing_) {
  other.temporary_.clear();
  other.temporaryName_.clear();
}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    abandon();
    closeFolder();
    target_ = std::move(other.target_);
    temporary_ = std::move(other.temporary_);
    other.temporary_.clear();
    folder_ = std::exchange(other.folder_, kNoFolder);
    targetName_ = std::move(other.targetName_);
    temporaryName_ = std::move(other.temporaryName_);
    other.temporaryName_.clear();
    note_ = std::move(other.note_);
    fd_ = std::exchange(other.fd_, -1);
    error_ = other.error_;
    step_ = other.step_;
    spoiled_ = other.spoiled_;
    landing_ = other.landing_;
  }
  return *this;
}

bool AtomicFile::fail(Step step, int error) {
  error_ = error ? error : EIO;
  step_ = step;
  return false;
}

bool AtomicFile::refuseOpen(const fs::path& target, int error) {
  abandon();
  closeFolder();
  spoiled_ = false;
  target_ = target;
  return fail(Step::Create, error);
}

bool AtomicFile::spoil(int error) {
  spoiled_ = true;
  return fail(Step::Write, error);
}

void AtomicFile::restart(const fs::path& target, const fs::path& name, Landing landing) {
  abandon();
  closeFolder();
  error_ = 0;
  step_ = Step::None;
  spoiled_ = false;
  landing_ = landing;
  target_ = target;
  targetName_ = name;
}

bool AtomicFile::open(const fs::path& target, std::optional<mode_t> mode) {
  return openLanding(target, mode, Landing::Own);
}

bool AtomicFile::open(const TreeFolder& folder, const std::string& name,
                      std::optional<mode_t> mode) {
  return openLandingIn(folder, name, mode, Landing::Own);
}

bool AtomicFile::openLanding(const fs::path& target, std::optional<mode_t> mode, Landing landing) {
  // The folder is reached by its path, the caller's to trust; the file is
  // then made, checked and renamed through the folder's descriptor alone.
  TreeFolder folder;
  if (!target.has_filename())
    return refuseOpen(target, target.empty() ? ENOENT : EINVAL);
  if (!folder.open(folderOf(target)))
    return refuseOpen(target, errno);
  restart(target, target.filename(), landing);
  return openIn(folder, folderOf(target), mode);
}

bool AtomicFile::openLandingIn(const TreeFolder& folder, const std::string& name,
                               std::optional<mode_t> mode, Landing landing) {
  restart(folder.path() / name, name, landing);
  if (!TreeFolder::isOnePart(name))
    return fail(Step::Create, EINVAL);
  if (!folder.isOpen())
    return fail(Step::Create, EBADF);
  return openIn(folder, folder.path(), mode);
}

bool AtomicFile::openIn(const TreeFolder& folder, const fs::path& shown,
                        std::optional<mode_t> mode) {
  folder_ = ::fcntl(folder.fd(), F_DUPFD_CLOEXEC, 0);
  if (folder_ < 0) {
    folder_ = kNoFolder;
    return fail(Step::Create, errno);
  }
  // A file of the program's own replaces only a regular file of its name:
  // a link, a folder or a FIFO there is refused before anything is made.
  // The replacement keeps the permissions of what it replaces.
  std::optional<mode_t> was;
  if (const int refused = ownTarget(folder_, targetName_, was)) {
    closeFolder();
    return fail(Step::Create, refused);
  }
  if (!mode)
    mode = was;
  // The note names the folder the descriptor holds, wherever it is now.
  return makeTemporary(shown, "/proc/self/fd/" + std::to_string(folder_), mode);
}

bool AtomicFile::makeTemporary(const fs::path& shown, const fs::path& noted,
                               std::optional<mode_t> mode) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const std::string name = temporaryName();
    // Noted before it exists, so a kill at any point leaves nothing unknown.
    // Unnoted, the file is only unknown to the sweep.
    (void)note_.note(noted / name, LeftoverNote::Kind::File);
    // 0666 leaves a new file's mode to the user's umask.
    const int fd = own::openAt(folder_, name.c_str(), OwnOpen::New, 0666);
    if (fd < 0) {
      const int e = errno;
      note_.drop();
      if (e == EEXIST)
        continue;
      return fail(Step::Create, e);
    }
    fd_ = fd;
    temporaryName_ = name;
    temporary_ = shown / name;
    if (mode && ::fchmod(fd_, *mode) != 0) {
      const int e = errno;
      abandon();
      return fail(Step::Create, e);
    }
    return true;
  }
  return fail(Step::Create, EEXIST);
}

void AtomicFile::closeFolder() {
  if (folder_ >= 0)
    ::close(folder_);
  folder_ = kNoFolder;
}

bool AtomicFile::write(const void* data, std::size_t size) {
  if (fd_ < 0)
    return fail(Step::Write, EBADF);
  const int e = moveAll(
      data, size, [this](const char* p, std::size_t n, uint64_t) { return ::write(fd_, p, n); });
  return e == 0 || spoil(e);
}

bool AtomicFile::writeAt(uint64_t offset, const void* data, std::size_t size) {
  if (fd_ < 0)
    return fail(Step::Write, EBADF);
  const int e = moveAll(data, size, [this, offset](const char* p, std::size_t n, uint64_t done) {
    return ::pwrite(fd_, p, n, static_cast<off_t>(offset + done));
  });
  return e == 0 || spoil(e);
}

int64_t AtomicFile::seek(int64_t offset, int whence) {
  if (fd_ < 0)
    return fail(Step::Write, EBADF), -1;
  const off_t at = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (at < 0)
    return fail(Step::Write, errno), -1;
  return static_cast<int64_t>(at);
}

int64_t AtomicFile::size() {
  struct stat st {};
  if (fd_ < 0)
    return fail(Step::Write, EBADF), -1;
  if (::fstat(fd_, &st) != 0)
    return fail(Step::Write, errno), -1;
  return static_cast<int64_t>(st.st_size);
}

bool AtomicFile::resize(uint64_t bytes) {
  if (fd_ < 0)
    return fail(Step::Write, EBADF);
  if (::ftruncate(fd_, static_cast<off_t>(bytes)) != 0)
    return spoil(errno);
  return true;
}

bool AtomicFile::flush() {
  if (fd_ < 0)
    return fail(Step::Write, EBADF);
  // Data whose flush failed may be lost even when a later flush succeeds.
  if (::fsync(fd_) != 0)
    return spoil(errno);
  return true;
}

bool AtomicFile::commit() {
  return finish(false);
}

bool AtomicFile::commitKeepingOpen() {
  return finish(true);
}

bool AtomicFile::finish(bool keepOpen) {
  if (spoiled_) {
    // The contents are not what the caller wrote; its error stays.
    abandon();
    return false;
  }
  if (!flush()) {
    abandon();
    return false;
  }
  if (temporary_.empty()) {
    // Under its name already and kept open: what is left is closing it.
    if (keepOpen)
      return true;
    const int closed = ::close(fd_);
    fd_ = -1;
    return closed == 0 || fail(Step::Write, errno);
  }
  if (!keepOpen) {
    // A file system may report a failed write only when the file is closed.
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
      const int e = errno;
      abandon();
      return fail(Step::Write, e);
    }
  }
  if (const int e = land()) {
    abandon();
    return fail(Step::Replace, e);
  }
  temporary_.clear();
  temporaryName_.clear();
  note_.drop();
  // The rename outlasts a crash once the folder is flushed. It has happened
  // whatever this answers, so its failure is not the caller's to handle.
  ::fsync(folder_);
  return true;
}

int AtomicFile::land() const {
  const char* from = temporaryName_.c_str();
  const char* to = targetName_.c_str();
  if (landing_ == Landing::WithoutReplacing)
    return renameWithoutReplacingAt(folder_, from, to) ? 0 : errno;
  struct stat st {};
  if (::fstatat(folder_, to, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT)
      return errno;
    // Gone meanwhile: a file that takes the name now is none the user
    // agreed to lose. A file of the program's own just takes the name.
    if (landing_ == Landing::OverRegularFile)
      return renameWithoutReplacingAt(folder_, from, to) ? 0 : errno;
  } else if (S_ISLNK(st.st_mode)) {
    return ELOOP;
  } else if (S_ISDIR(st.st_mode)) {
    return EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    return EINVAL;
  }
  return ::renameat(folder_, from, folder_, to) == 0 ? 0 : errno;
}

void AtomicFile::abandon() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  // A temporary file that cannot be removed stays noted for the sweep until
  // the note goes below, and is one of the sweep's forms after a kill.
  if (!temporaryName_.empty())
    (void)removal::removeEntryAt(folder_, temporaryName_);
  temporary_.clear();
  temporaryName_.clear();
  note_.drop();
}

namespace {

// The process's umask, read without changing it (umask() would, for every
// thread at once); the usual 022 where the kernel does not say.
mode_t currentUmask() {
  std::string status;
  if (!readWholeFile("/proc/self/status", 1u << 20, status, FileLinks::Follow))
    return 022;
  const std::size_t at = status.find("\nUmask:");
  if (at == std::string::npos)
    return 022;
  return static_cast<mode_t>(std::strtoul(status.c_str() + at + 7, nullptr, 8) & 0777);
}

}  // namespace

bool GiveNewFileMode(int fd) {
  return ::fchmod(fd, 0666 & ~currentUmask()) == 0;
}

bool renameWithoutReplacing(const fs::path& from, const fs::path& to) {
  return renameWithoutReplacingAt(AT_FDCWD, from.c_str(), to.c_str());
}

}  // namespace keln
