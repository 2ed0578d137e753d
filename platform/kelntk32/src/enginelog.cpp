/*
 * Appends text lines to one log file at a time, each call holding the mutex. start opens the new
 * file before it closes any old one, so a start that fails keeps the current log. write does
 * nothing until start succeeds.
 */
#include "enginelog.h"

#include <cerrno>
#include <cstring>

namespace keln::tk {

bool EngineLog::start(const std::filesystem::path& file, std::string& error) {
  std::lock_guard lock(mutex_);
  // Append mode, so starting again on the same path keeps the lines already there.
  std::FILE* f = std::fopen(file.c_str(), "a");
  if (!f) {
    error = file.string() + ": " + std::strerror(errno);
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
