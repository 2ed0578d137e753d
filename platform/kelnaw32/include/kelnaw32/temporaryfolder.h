#pragma once
// A folder made for one piece of work inside a folder it names, under a name
// of its own (the prefix, this process's number and a random part), removed
// with all it holds when the object goes, unless kept. It is noted while it
// lives (leftovernote.h), so one that a kill leaves behind is removed at the
// next start. Its prefix must be one of the forms the sweep takes.

#include <sys/types.h>

#include <filesystem>
#include <string>

#include <kelnaw32/leftovernote.h>

namespace keln {

class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  // Makes `under`/`prefix`PID-RANDOM with `mode` less the umask (0700: for
  // the work alone; 0777: a folder that becomes the user's, as new folders
  // are). False with `why` naming `under` when it cannot.
  [[nodiscard]] bool make(const std::filesystem::path& under, const char* prefix, std::string& why,
                          mode_t mode = 0700);
  const std::filesystem::path& path() const { return path_; }
  // The folder stays (it was renamed into its place).
  void keep();

 private:
  std::filesystem::path path_;
  LeftoverNote note_;
};

}  // namespace keln
