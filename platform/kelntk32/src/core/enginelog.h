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
  // What the file could not take since it was started.
  struct Losses {
    uint64_t lines = 0;
    int error = 0;  // errno of the first loss
  };

  ~EngineLog() {
    Losses ignored;
    (void)stop(ignored);  // a log left on at the engine's end has no one to tell
  }
  // Starts a new file that takes the name `file` at once, through the writer
  // of the user's files: a file there is replaced only as `existing` says,
  // and a link, folder, device or named pipe there is refused. False with
  // the engine's code and text in `f`.
  [[nodiscard]] bool start(const std::filesystem::path& file, keln::Existing existing, Failure& f);
  // Closes the file; false when logging was off. `lost` gets the lines the
  // file could not take since it started (a failure to close counts as one).
  [[nodiscard]] bool stop(Losses& lost);
  bool active() const;
  std::filesystem::path path() const;
  // The lines lost so far.
  Losses losses() const;
  // Appends one line; a line the file cannot take (a full disk) leaves no
  // part of it behind and is counted, and the first lost leaves words for
  // the user that takeNotice() hands out once.
  void write(const std::string& line);
  // The words about lost lines not yet shown, or empty; shown where the
  // engine's lines are shown (the log window), by a caller without the
  // engine lock.
  std::string takeNotice();

 private:
  mutable std::mutex mutex_;
  keln::UserFile file_;
  std::filesystem::path path_;
  Losses lost_;
  std::string notice_;
};

}  // namespace keln::tk
