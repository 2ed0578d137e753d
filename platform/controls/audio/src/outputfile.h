#pragma once
// A new file written under a temporary name in its target's folder and
// renamed onto the target when it is complete. Until then the target is
// untouched; an output that is dropped, or never committed, leaves nothing.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace keln::controls::detail {

class OutputFile {
 public:
  OutputFile() = default;
  ~OutputFile();  // drops an uncommitted file
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file (a fresh name, never an existing file).
  bool Create(const std::string& target);
  // Writes all of `data`; the byte count, or a negative errno value.
  int64_t Write(const uint8_t* data, size_t size);
  // As lseek; the new position, or a negative errno value.
  int64_t Seek(int64_t offset, int whence);
  // The current size, or a negative errno value.
  int64_t Size() const;
  // Flushes the file to disk, closes it and renames it onto the target.
  bool Commit();
  void Drop();

 private:
  int fd_ = -1;
  std::string target_;
  std::string temporary_;
};

}  // namespace keln::controls::detail
