// The mark of a folder the program made, over POSIX: read and added to
// through the descriptor of the folder it lies in, never through a link.
#include "mademark.h"

#include <kelnaw32/remover.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>

namespace keln::removal {

namespace {

// Owns a descriptor to the mark kMadeMark inside folder and closes it once, since copying is
// deleted. O_NOFOLLOW makes a link in that place fail to open, and O_NONBLOCK keeps a FIFO there
// from blocking the open. Mode 0644 applies only when flags hold O_CREAT.
class OpenMark {
 public:
  OpenMark(int folder, int flags)
      : fd_(::openat(folder, kMadeMark, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY,
                     0644)) {}
  ~OpenMark() {
    if (fd_ >= 0)
      ::close(fd_);
  }
  OpenMark(const OpenMark&) = delete;
  OpenMark& operator=(const OpenMark&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Whether the open mark `fd` is the user's regular file; `st` gets its
// status.
bool ownRegular(int fd, struct stat& st) {
  return fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Splits on every tab and keeps empty fields. "a\t\tb" gives three fields, and a line without tabs
// gives one.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (std::size_t tab; (tab = line.find('\t', from)) != std::string::npos; from = tab + 1)
    out.push_back(line.substr(from, tab - from));
  out.push_back(line.substr(from));
  return out;
}

template <typename T>
bool number(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && at == end;
}

// "SECONDS.NANOSECONDS"
bool instant(const std::string& text, int64_t& seconds, uint32_t& nanoseconds) {
  // The part after the dot is read as a whole number of nanoseconds, not as a decimal fraction:
  // "12.500" gives 12 seconds and 500 nanoseconds. recordLine writes it unpadded in the same way.
  const std::size_t dot = text.find('.');
  return dot != std::string::npos && number(text.substr(0, dot), seconds) &&
         number(text.substr(dot + 1), nanoseconds);
}

// "wrote OWNER NAME MAJOR:MINOR INO BORN SIZE MODIFIED", tab-separated.
bool record(const std::vector<std::string>& f, Mark::Record& r) {
  // On a bad number this returns false, but r.owner and r.name have already been filled.
  if (f.size() != 8 || f[0] != "wrote")
    return false;
  const std::size_t colon = f[3].find(':');
  Written& w = r.file;
  r.owner = f[1];
  r.name = f[2];
  return colon != std::string::npos && number(f[3].substr(0, colon), w.id.devMajor) &&
         number(f[3].substr(colon + 1), w.id.devMinor) && number(f[4], w.id.ino) &&
         instant(f[5], w.id.bornSeconds, w.id.bornNanoseconds) && number(f[6], w.size) &&
         instant(f[7], w.changedSeconds, w.changedNanoseconds);
}

std::string recordLine(const std::string& owner, const std::string& name, const Written& w) {
  return "wrote\t" + owner + "\t" + name + "\t" + std::to_string(w.id.devMajor) + ":" +
         std::to_string(w.id.devMinor) + "\t" + std::to_string(w.id.ino) + "\t" +
         std::to_string(w.id.bornSeconds) + "." + std::to_string(w.id.bornNanoseconds) + "\t" +
         std::to_string(w.size) + "\t" + std::to_string(w.changedSeconds) + "." +
         std::to_string(w.changedNanoseconds) + "\n";
}

}  // namespace

// Rejects empty text and every control character, tab and line end included, since those would
// split the tab fields and lines of the mark.
bool markable(const std::string& text) {
  return !text.empty() && std::none_of(text.begin(), text.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
}

std::string markText(const Identity& folder, const std::string& owner) {
  // The first line ties the mark to the folder's inode and birth time. readMark compares it
  // against markText(id, ""), so a mark lying in any other folder is refused.
  std::string text = "keln made this folder " + std::to_string(folder.ino) + " " +
                     std::to_string(folder.bornSeconds) + "." +
                     std::to_string(folder.bornNanoseconds) + "\n";
  if (!owner.empty())
    text += "for\t" + owner + "\n";
  return text;
}

bool readMark(int fd, Mark& mark) {
  mark = Mark{};
  struct stat folder {};
  struct stat st {};
  Identity id;
  if (::fstat(fd, &folder) != 0 || folder.st_uid != ::geteuid() || !identityAt(fd, "", id))
    return false;
  const OpenMark in(fd, O_RDONLY);
  if (!ownRegular(in.get(), st) || static_cast<uint64_t>(st.st_size) > kLongestMark)
    return false;
  // Reads one byte past st_size so that a mark that grew since fstat is seen and then refused by
  // the kLongestMark test below.
  std::string text(static_cast<std::size_t>(st.st_size) + 1, '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n =
        ::pread(in.get(), text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR)
      continue;
    // A read error ends the loop with only the bytes read so far, and the checks that follow judge
    // those.
    if (n <= 0)
      break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  const std::string first = markText(id, "");
  if (text.size() > kLongestMark || text.compare(0, first.size(), first) != 0)
    return false;
  mark.valid = true;
  // Complete lines only: a record cut short by a full disk names nothing.
  for (std::size_t from = first.size(), end; (end = text.find('\n', from)) != std::string::npos;
       from = end + 1) {
    const std::vector<std::string> f = fields(text.substr(from, end - from));
    Mark::Record r;
    // Only the first "for" line sets the owner; any later one is skipped, and lines matching
    // neither form are ignored.
    if (f.size() == 2 && f[0] == "for" && !mark.owner)
      mark.owner = f[1];
    else if (record(f, r))
      mark.written.push_back(std::move(r));
  }
  return true;
}

bool writtenAt(int folder, const char* name, Written& file) {
  struct statx sx {};
  // With AT_SYMLINK_NOFOLLOW a link is described rather than followed, so it fails the S_ISREG
  // test below with EINVAL.
  if (::statx(folder, name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
    return false;
  if (!S_ISREG(sx.stx_mode)) {
    errno = EINVAL;
    return false;
  }
  file = Written{};
  file.id.devMajor = sx.stx_dev_major;
  file.id.devMinor = sx.stx_dev_minor;
  file.id.ino = sx.stx_ino;
  // The birth time stays zero when the file system does not report one.
  if (sx.stx_mask & STATX_BTIME) {
    file.id.bornSeconds = sx.stx_btime.tv_sec;
    file.id.bornNanoseconds = sx.stx_btime.tv_nsec;
  }
  file.size = sx.stx_size;
  file.changedSeconds = sx.stx_mtime.tv_sec;
  file.changedNanoseconds = sx.stx_mtime.tv_nsec;
  return true;
}

int addRecord(int fd, const std::string& owner, const std::string& name, const Written& file) {
  const OpenMark out(fd, O_RDWR | O_APPEND);
  struct stat st {};
  if (!ownRegular(out.get(), st))
    return out.get() < 0 ? errno : EPERM;
  std::string line = recordLine(owner, name, file);
  // A line an earlier write left unfinished is ended first, so this one
  // stands on its own.
  char lastByte = '\n';
  // pread reads at the offset it is given even on an O_APPEND descriptor; only the write below is
  // forced to the end.
  if (st.st_size > 0 && ::pread(out.get(), &lastByte, 1, st.st_size - 1) == 1 && lastByte != '\n')
    line.insert(line.begin(), '\n');
  // The limit counts any inserted line end. EFBIG is returned before anything is written, so the
  // mark is left unchanged.
  if (static_cast<uint64_t>(st.st_size) + line.size() > kLongestMark)
    return EFBIG;
  const ssize_t n = ::write(out.get(), line.data(), line.size());
  if (n == static_cast<ssize_t>(line.size()))
    return 0;
  // A short write is reported as ENOSPC because errno is not set for it.
  return n < 0 ? errno : ENOSPC;
}

int makeMark(int fd, const std::string& text) {
  // O_EXCL makes this fail with EEXIST when a mark is already there, so an existing mark is never
  // overwritten.
  const OpenMark mark(fd, O_WRONLY | O_CREAT | O_EXCL);
  if (mark.get() < 0)
    return errno;
  const ssize_t n = ::write(mark.get(), text.data(), text.size());
  if (n == static_cast<ssize_t>(text.size()))
    return 0;
  return n < 0 ? errno : ENOSPC;
}

}  // namespace keln::removal
