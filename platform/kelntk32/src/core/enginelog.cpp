#include "core/enginelog.h"

#include "core/userfiles.h"

namespace keln::tk {

bool EngineLog::start(const std::filesystem::path& file, keln::Existing existing, Failure& f) {
  std::lock_guard lock(mutex_);
  keln::UserFile next;
  // Under its name from the start: the log of a run that ends abruptly is
  // the user's to read, never a temporary file of ours.
  if (!openUserFile(next, file, existing, f))
    return false;
  if (!next.commitOpen())
    return refuseUserFile(f, file, next.error());
  if (file_.isOpen())
    (void)file_.commit();  // the log that ends here is complete as far as it got
  file_ = std::move(next);
  path_ = file;
  return true;
}

bool EngineLog::stop() {
  std::lock_guard lock(mutex_);
  if (!file_.isOpen())
    return false;
  // Each line was flushed as it came; a failure to close loses nothing more.
  (void)file_.commit();
  path_.clear();
  return true;
}

bool EngineLog::active() const {
  std::lock_guard lock(mutex_);
  return file_.isOpen();
}

std::filesystem::path EngineLog::path() const {
  std::lock_guard lock(mutex_);
  return path_;
}

void EngineLog::write(const std::string& line) {
  std::lock_guard lock(mutex_);
  if (!file_.isOpen())
    return;
  // One write a line, so the file is complete up to the last line if the
  // program ends abruptly; a line that cannot be written is dropped, as a
  // log line is when logging is off.
  (void)file_.write(line + "\n");
}

}  // namespace keln::tk
