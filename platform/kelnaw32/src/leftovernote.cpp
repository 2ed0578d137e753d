// Notes of temporary files and folders, over POSIX: writing them, locked,
// and reading them back.
#include <kelnaw32/leftovernote.h>

#include "notesfolder.h"
#include "ownopen.h"
#include "removeat.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <system_error>
#include <utility>

namespace keln {

namespace fs = std::filesystem;

namespace {

// A note's text: the kind's letter, a blank, the path and a line end. A note
// cut short by a kill has no line end and is read as no note.
constexpr char kFileMark = 'F';
constexpr char kFolderMark = 'D';

std::string ownNoteName() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  char name[64];
  std::snprintf(name, sizeof name, "%d-%u-%08x", static_cast<int>(::getpid()),
                counter.fetch_add(1, std::memory_order_relaxed), static_cast<unsigned>(random()));
  return name;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isHex(char c) {
  return isDigit(c) || (c >= 'a' && c <= 'f');
}
// The characters mkstemp and makeNotedFile() pick their six from.
bool isRandomLetter(char c) {
  return isDigit(c) || isLower(c) || (c >= 'A' && c <= 'Z');
}
// An extension the copies of disc tracks give their files ("wav", "md1").
bool isExtensionLetter(char c) {
  return isDigit(c) || isLower(c);
}

// A piece of a temporary form other than a literal: its characters and how
// many of them, at least and at most.
struct Run {
  std::string_view mark;
  bool (*takes)(char);
  std::size_t least, most;
};
constexpr Run kRuns[] = {
    {"#", isDigit, 1, 10},           // a decimal number
    {"%", isHex, 8, 8},              // eight hexadecimal digits
    {"?", isRandomLetter, 6, 6},     // six letters or digits at random
    {"*", isExtensionLetter, 1, 4},  // a short extension
};

// Whether `text` is exactly `pieces` in turn: a literal, or one of the runs
// above by its mark.
bool matches(std::string_view text, std::initializer_list<std::string_view> pieces) {
  std::size_t at = 0;
  for (std::string_view piece : pieces) {
    const Run* run = nullptr;
    for (const Run& r : kRuns)
      if (piece == r.mark)
        run = &r;
    if (run) {
      std::size_t end = at;
      while (end < text.size() && end - at < run->most && run->takes(text[end]))
        ++end;
      if (end - at < run->least)
        return false;
      at = end;
    } else if (text.substr(at, piece.size()) == piece) {
      at += piece.size();
    } else {
      return false;
    }
  }
  return at == text.size();
}

}  // namespace

namespace notes {

bool isTemporaryName(std::string_view name, LeftoverNote::Kind kind) {
  if (kind == LeftoverNote::Kind::File)
    return isTemporaryFileName(name);
  return matches(name, {".ddp-part-", "#", "-", "%"}) ||
         matches(name, {".keln-tape-", "#", "-", "%"}) ||
         matches(name, {".keln-copy-", "#", "-", "%"}) ||
         matches(name, {".keln-scratch-", "#", "-", "%"});
}

int openNotesFolder(const fs::path& folder, std::string& why) {
  why.clear();
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int e = errno;
    if (e == ELOOP || e == ENOTDIR)
      why = "it is not a folder (a link, or a file)";
    else if (e != ENOENT)
      why = std::strerror(e);
    errno = e;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    why = std::strerror(errno);
  else if (st.st_uid != ::geteuid())
    why = "it belongs to another user";
  else if ((st.st_mode & 07777) != 0700) {
    char mode[48];
    std::snprintf(mode, sizeof mode, "its mode is %04o, not 0700",
                  static_cast<unsigned>(st.st_mode & 07777));
    why = mode;
  }
  if (why.empty())
    return fd;
  ::close(fd);
  errno = EPERM;
  return -1;
}

}  // namespace notes

bool isTemporaryFileName(std::string_view name) {
  if (matches(name, {".keln-", "#", "-", "#", "-", "%", ".part"}) ||
      matches(name, {".keln-copy-", "?", ".", "*"}) ||
      matches(name, {"keln-track-", "?", ".wav"}) || matches(name, {"keln-undo-", "?"}))
    return true;
  for (std::string_view extension : {"wav", "bin", "iso"})
    if (matches(name, {".track", "#", ".", extension, ".", "#", ".part"}))
      return true;
  return false;
}

int makeNotedFile(const fs::path& folder, std::string_view prefix, std::string_view suffix,
                  LeftoverNote& note, fs::path& made) {
  // Noted before it exists, so a kill at any point leaves nothing unknown.
  // 0666 leaves a new file's mode to the user's umask.
  return own::makeUnique(
      folder, prefix, suffix, made, 0666,
      // unnoted, it is only unknown to the sweep
      [&note](const fs::path& path) { (void)note.note(path, LeftoverNote::Kind::File); },
      [&note] { note.drop(); });
}

LeftoverNote::~LeftoverNote() {
  drop();
}

LeftoverNote::LeftoverNote(LeftoverNote&& other) noexcept
    : file_(std::move(other.file_)), fd_(std::exchange(other.fd_, -1)) {
  other.file_.clear();
}

LeftoverNote& LeftoverNote::operator=(LeftoverNote&& other) noexcept {
  if (this != &other) {
    drop();
    file_ = std::move(other.file_);
    other.file_.clear();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

bool LeftoverNote::note(const fs::path& path, Kind kind) {
  drop();
  const fs::path folder = leftoverNotesFolder();
  if (folder.empty())
    return false;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec);
  const std::string name = absolute.filename().string();
  if (ec || !notes::isTemporaryName(name, kind))
    return false;
  // The sweep follows no link and no "..": the note names the folder as the
  // system resolves it.
  const fs::path real = fs::canonical(absolute.parent_path(), ec) / name;
  if (ec)
    return false;
  fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  std::string why;
  const int dir = notes::openNotesFolder(folder, why);
  if (dir < 0)
    return false;
  const std::string text =
      std::string(1, kind == Kind::File ? kFileMark : kFolderMark) + " " + real.string() + "\n";
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    const std::string noteName = ownNoteName();
    const int fd = own::openAt(dir, noteName.c_str(), OwnOpen::New, 0600);
    if (fd < 0) {
      if (errno == EEXIST)
        continue;
      break;
    }
    // Locked before it names anything. A sweep that took the empty note
    // first removes it as no note: another name then.
    struct stat st {};
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const bool sweeping = errno == EWOULDBLOCK;
      // An empty note left behind is no note to the sweep, which removes it.
      if (!sweeping)
        (void)removal::removeEntryAt(dir, noteName);
      ::close(fd);
      if (sweeping)
        continue;
      // No lock here: a note without one would let a sweep take this
      // writer for a killed one.
      break;
    }
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    // A note cut short has no line end and is no note to the sweep.
    if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      // Left behind, it is no whole note: the sweep removes it.
      (void)removal::removeEntryAt(dir, noteName);
      ::close(fd);
      break;
    }
    fd_ = fd;
    file_ = folder / noteName;
  }
  ::close(dir);
  return fd_ >= 0;
}

void LeftoverNote::drop() {
  if (fd_ < 0)
    return;
  // Gone before its lock goes, so no sweep ever holds it unlocked. One that
  // cannot go stays locked until the close below; the next sweep finds what
  // it names gone, or removes it as a leftover.
  (void)removal::removeEntryAt(AT_FDCWD, file_.string());
  ::close(fd_);
  fd_ = -1;
  file_.clear();
}

bool readLeftoverNote(std::string_view text, NotedLeftover& noted, std::string& why) {
  why.clear();
  if (text.size() < 4 || (text[0] != kFileMark && text[0] != kFolderMark) || text[1] != ' ' ||
      text.back() != '\n')
    return false;
  const std::string_view path = text.substr(2, text.size() - 3);
  // No path the system takes holds a NUL.
  if (path.find('\0') != std::string_view::npos)
    return false;
  noted.kind = text[0] == kFileMark ? LeftoverNote::Kind::File : LeftoverNote::Kind::Folder;
  noted.path = std::string(path);
  if (path.front() != '/') {
    why = "it is not a whole path from \"/\"";
    return false;
  }
  std::size_t start = 1;
  for (;;) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = path.substr(start, slash - start);
    if (part == "..") {
      why = "its path goes through \"..\"";
      return false;
    }
    if (part.empty() || part == ".") {
      why = "its path is not one the program writes (an empty or \".\" part)";
      return false;
    }
    if (slash == std::string_view::npos) {
      if (notes::isTemporaryName(part, noted.kind))
        return true;
      why = noted.kind == LeftoverNote::Kind::File ? "it is no temporary file of the program"
                                                   : "it is no temporary folder of the program";
      return false;
    }
    start = slash + 1;
  }
}

fs::path leftoverNotesFolder() {
  fs::path state;
  if (const char* xdg = std::getenv("XDG_STATE_HOME"); xdg && xdg[0] == '/')
    state = xdg;
  else if (const char* home = std::getenv("HOME"); home && home[0] == '/')
    state = fs::path(home) / ".local" / "state";
  else
    return {};
  return state / "keln" / "leftovers";
}

}  // namespace keln
