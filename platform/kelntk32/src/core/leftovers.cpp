#include "core/leftovers.h"

#include "volume/openvolume.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

// The process number at the start of `text` up to `end`, or 0.
pid_t pidAt(const std::string& text, std::size_t start, char end) {
  const std::size_t stop = text.find(end, start);
  if (stop == std::string::npos || stop == start)
    return 0;
  char* after = nullptr;
  const long n = std::strtol(text.c_str() + start, &after, 10);
  return after == text.c_str() + stop && n > 0 ? static_cast<pid_t>(n) : 0;
}

bool processGone(pid_t pid) {
  return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

bool endsWith(const std::string& s, const std::string& tail) {
  return s.size() > tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

void removeLeftovers(const fs::path& folder, std::vector<std::string>& lines) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    bool stale = false;
    if (name.rfind(".keln-", 0) == 0 && endsWith(name, ".part")) {
      const pid_t pid = pidAt(name, 6, '-');
      stale = pid && processGone(pid);
    } else if (name.size() > 1 && name[0] == '.' && endsWith(name, ".lock")) {
      // The volume file's own path: the lock's name without its dot and ".lock".
      const fs::path volume = folder / name.substr(1, name.size() - 6);
      stale = !volume::OpenVolume::lockedByOthers(volume);
    }
    if (!stale || !it->is_regular_file(ec))
      continue;
    std::error_code gone;
    if (fs::remove(it->path(), gone))
      lines.push_back("Left over from an ended program, removed: " + it->path().string());
  }
}

void removeStaleJobFolders(const fs::path& jobsFolder, std::vector<std::string>& lines) {
  std::error_code ec;
  for (fs::directory_iterator it(jobsFolder, ec), end; !ec && it != end; it.increment(ec)) {
    // DEVICE.PID.N: the process number is the second last part.
    const std::string name = it->path().filename().string();
    const std::size_t last = name.rfind('.');
    const std::size_t before =
        last == std::string::npos || last == 0 ? std::string::npos : name.rfind('.', last - 1);
    if (before == std::string::npos)
      continue;
    const pid_t pid = pidAt(name, before + 1, '.');
    if (!pid || !processGone(pid))
      continue;
    std::error_code gone;
    if (fs::remove_all(it->path(), gone) > 0 && !gone)
      lines.push_back("Left over from an ended program, removed: " + it->path().string());
  }
}

}  // namespace keln::tk
