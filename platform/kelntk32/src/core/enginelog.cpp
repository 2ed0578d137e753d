#include "core/enginelog.h"

#include "core/userfiles.h"

#include <cstdio>
#include <utility>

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
  lost_ = {};
  notice_.clear();
  return true;
}

bool EngineLog::stop(Losses& lost) {
  std::lock_guard lock(mutex_);
  lost = {};
  if (!file_.isOpen())
    return false;
  // Each line was written as it came; a file system that reports a failed
  // write only at the close has lost some of them.
  if (!file_.commit() && lost_.lines == 0)
    lost_ = {1, file_.error()};
  lost = lost_;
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
  // program ends abruptly.
  const int64_t before = file_.size();
  if (before >= 0 && file_.write(line + "\n"))
    return;
  const bool first = lost_.lines++ == 0;
  if (first)
    lost_.error = file_.error();
  // What part of the line got in comes out again, so the next line starts
  // on a line of its own; a cut that fails leaves the count to say it.
  if (before >= 0 && file_.resize(static_cast<uint64_t>(before)))
    (void)file_.seek(before, SEEK_SET);  // failing, the count already says lines are missing
  if (first)
    notice_ = "The engine log " + path_.string() + " could not take a line (" +
              keln::userFileFailure(file_.error()) +
              "); the lines missing from it are counted when it stops";
}

EngineLog::Losses EngineLog::losses() const {
  std::lock_guard lock(mutex_);
  return lost_;
}

std::string EngineLog::takeNotice() {
  std::lock_guard lock(mutex_);
  return std::exchange(notice_, {});
}

}  // namespace keln::tk
