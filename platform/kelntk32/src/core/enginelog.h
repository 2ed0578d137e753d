#pragma once
// The engine's log file: while it is on, every line the engine writes
// through WriteLine goes to it.

#include "core/errorrecord.h"

#include <kelnaw32/userfile.h>

#include <filesystem>
#include <mutex>
#include <string>

namespace keln::tk {

class EngineLog {
 public:
  ~EngineLog() { stop(); }
  // Starts a new file that takes the name `file` at once, through the writer
  // of the user's files: a file there is replaced only as `existing` says,
  // and a link, folder, device or named pipe there is refused. False with
  // the engine's code and text in `f`.
  bool start(const std::filesystem::path& file, keln::Existing existing, Failure& f);
  // Closes the file; false when logging was off.
  bool stop();
  bool active() const;
  std::filesystem::path path() const;
  void write(const std::string& line);

 private:
  mutable std::mutex mutex_;
  keln::UserFile file_;
  std::filesystem::path path_;
};

}  // namespace keln::tk
