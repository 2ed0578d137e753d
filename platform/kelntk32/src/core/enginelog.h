#pragma once
// The engine's log file: while it is on, every line the engine writes
// through WriteLine is appended to it.

#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>

namespace keln::tk {

class EngineLog {
 public:
  ~EngineLog() { stop(); }
  // Opens `file` for appending. False (with `error`) when it cannot be opened
  // at once; a named pipe without a reader is refused rather than waited for.
  bool start(const std::filesystem::path& file, std::string& error);
  // Closes the file; false when logging was off.
  bool stop();
  bool active() const;
  std::filesystem::path path() const;
  void write(const std::string& line);

 private:
  mutable std::mutex mutex_;
  std::FILE* file_ = nullptr;
  std::filesystem::path path_;
};

}  // namespace keln::tk
