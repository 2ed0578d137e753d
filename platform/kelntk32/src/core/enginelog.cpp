#include "core/enginelog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keln::tk {

bool EngineLog::start(const std::filesystem::path& file, std::string& error) {
  std::lock_guard lock(mutex_);
  // Opened without waiting: a named pipe without a reader would otherwise
  // hold the caller, and with it the engine lock, until a reader comes.
  // Writes block again once the file is open.
  int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = file.string() + ": " + std::strerror(errno);
    if (fd >= 0)
      ::close(fd);
    return false;
  }
  std::FILE* f = ::fdopen(fd, "a");
  if (!f) {
    error = file.string() + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  if (file_)
    std::fclose(file_);
  file_ = f;
  path_ = file;
  return true;
}

bool EngineLog::stop() {
  std::lock_guard lock(mutex_);
  if (!file_)
    return false;
  std::fclose(file_);
  file_ = nullptr;
  path_.clear();
  return true;
}

bool EngineLog::active() const {
  std::lock_guard lock(mutex_);
  return file_ != nullptr;
}

std::filesystem::path EngineLog::path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

void EngineLog::write(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!file_)
    return;
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  // Flushed per line so the file is complete if the program ends abruptly.
  std::fflush(file_);
}

}  // namespace keln::tk
