// Notes of temporary files and folders, and the sweep of what killed
// processes left, over POSIX.
#include <kelnaw32/leftovernote.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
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

bool readAll(const fs::path& file, std::string& text) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return false;
  char buf[4096];
  ssize_t n = 0;
  text.clear();
  // A note holds one path; anything longer is no note of ours.
  while ((n = ::read(fd, buf, sizeof buf)) > 0 && text.size() < 8192)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return n == 0;
}

// The process a note's name says wrote it.
bool ownerOf(const std::string& name, pid_t& pid) {
  const std::size_t dash = name.find('-');
  long long n = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + std::min(dash, name.size()), n);
  if (ec != std::errc() || dash == std::string::npos || end != name.data() + dash || n <= 0 ||
      n > INT32_MAX)
    return false;
  pid = static_cast<pid_t>(n);
  return true;
}

bool processGone(pid_t pid) {
  return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes what one note of the ended process `pid` names, when it is what a
// process of ours made there.
void removeNoted(const std::string& text, pid_t pid, std::vector<std::string>& lines) {
  if (text.size() < 4 || text[1] != ' ' || text.back() != '\n')
    return;
  const char mark = text[0];
  const fs::path path = text.substr(2, text.size() - 3);
  const std::string name = path.filename().string();
  if (!path.is_absolute() || name.find("-" + std::to_string(pid) + "-") == std::string::npos)
    return;
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0)
    return;
  std::error_code ec;
  if (mark == kFileMark && S_ISREG(st.st_mode))
    fs::remove(path, ec);
  else if (mark == kFolderMark && S_ISDIR(st.st_mode))
    fs::remove_all(path, ec);
  else
    return;
  lines.push_back(ec ? path.string() +
                           ", left by an ended process, cannot be removed: " + ec.message()
                     : "Removed " + path.string() + ", left by an ended process");
}

}  // namespace

LeftoverNote::~LeftoverNote() {
  drop();
}

LeftoverNote::LeftoverNote(LeftoverNote&& other) noexcept : file_(std::move(other.file_)) {
  other.file_.clear();
}

LeftoverNote& LeftoverNote::operator=(LeftoverNote&& other) noexcept {
  if (this != &other) {
    drop();
    file_ = std::move(other.file_);
    other.file_.clear();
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
  if (ec)
    return false;
  fs::create_directories(folder.parent_path(), ec);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  const fs::path file = folder / ownNoteName();
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  const std::string text =
      std::string(1, kind == Kind::File ? kFileMark : kFolderMark) + " " + absolute.string() + "\n";
  // A note cut short has no line end and is no note to the sweep.
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::close(fd);
  if (!written) {
    ::unlink(file.c_str());
    return false;
  }
  file_ = file;
  return true;
}

void LeftoverNote::drop() {
  if (!file_.empty())
    ::unlink(file_.c_str());
  file_.clear();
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

void sweepLeftoverNotes(std::vector<std::string>& lines) {
  const fs::path folder = leftoverNotesFolder();
  if (folder.empty())
    return;
  std::error_code ec;
  std::vector<std::pair<fs::path, pid_t>> ended;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    pid_t pid = 0;
    std::error_code type;
    if (it->is_regular_file(type) && !it->is_symlink(type) &&
        ownerOf(it->path().filename().string(), pid) && pid != ::getpid() && processGone(pid))
      ended.emplace_back(it->path(), pid);
  }
  for (const auto& [note, pid] : ended) {
    std::string text;
    if (readAll(note, text))
      removeNoted(text, pid, lines);
    ::unlink(note.c_str());
  }
}

}  // namespace keln
