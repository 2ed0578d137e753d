#pragma once
// A file a read job makes for the user: written into a temporary file beside
// its target and renamed over it only when complete, so a failed or stopped
// read never leaves a partial file under the target's name (and an earlier
// file of that name stays as it was).

#include "core/errorrecord.h"

#include <cstdint>
#include <filesystem>

namespace keln::tk::jobs {

class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  // Removes the temporary file unless commit() succeeded.
  ~OutputFile();

  bool open(const std::filesystem::path& target, Failure& f);
  int fd() const { return fd_; }
  // Gives the file `size` bytes, flushes it and renames it into place.
  bool commit(uint64_t size, Failure& f);

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
};

}  // namespace keln::tk::jobs
