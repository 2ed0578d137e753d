#pragma once
// A folder made for one job inside a folder it names, under a name of its
// own (the prefix, this process's number and a random part), removed with
// all it holds when the object goes, unless kept. It is noted while it lives
// (kelnaw32/leftovernote.h), so one that a kill leaves behind is removed at
// the next start.

#include "core/errorrecord.h"

#include <kelnaw32/leftovernote.h>
#include <sys/types.h>

#include <filesystem>

namespace keln::tk::ddp {

class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  // Makes `under`/`prefix`PID-RANDOM with `mode` less the umask (0700: for
  // the job alone; 0777: a folder that becomes the user's, as new folders
  // are); TK_ERR_FILE_IO naming `under` when it cannot.
  bool make(const std::filesystem::path& under, const char* prefix, Failure& f, mode_t mode = 0700);
  const std::filesystem::path& path() const { return path_; }
  // The folder stays (it was renamed into its place).
  void keep();

 private:
  std::filesystem::path path_;
  keln::LeftoverNote note_;
};

}  // namespace keln::tk::ddp
