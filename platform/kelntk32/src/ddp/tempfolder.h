#pragma once
// A folder made for one job inside a folder it names (mkdtemp, so its name is
// its own), removed with all it holds when the object goes, unless kept.

#include "core/errorrecord.h"

#include <filesystem>

namespace keln::tk::ddp {

class TemporaryFolder {
 public:
  TemporaryFolder() = default;
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;
  ~TemporaryFolder();

  // Makes `under`/`prefix`XXXXXX; TK_ERR_FILE_IO naming `under` when it cannot.
  bool make(const std::filesystem::path& under, const char* prefix, Failure& f);
  const std::filesystem::path& path() const { return path_; }
  // The folder stays (it was renamed into its place).
  void keep() { path_.clear(); }

 private:
  std::filesystem::path path_;
};

}  // namespace keln::tk::ddp
