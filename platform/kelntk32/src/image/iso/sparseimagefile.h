#pragma once
// The file an image is written to: a temporary file beside the target,
// renamed over it only when the image is whole, so a failed or cancelled
// write never leaves a partial image under the target's name. Blocks of
// zeros are skipped, not written, so they stay holes of the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::image::iso {

class SparseImageFile {
 public:
  explicit SparseImageFile(std::filesystem::path target) : target_(std::move(target)) {}
  ~SparseImageFile();
  SparseImageFile(const SparseImageFile&) = delete;
  SparseImageFile& operator=(const SparseImageFile&) = delete;

  // Makes the temporary file. On failure `error` names the target.
  bool create(std::string& error);
  // Appends `size` bytes.
  bool write(const uint8_t* data, size_t size, std::string& error);
  // Gives the file its full size and puts it in place of the target.
  bool commit(std::string& error);
  // Removes the temporary file; the target stays as it was.
  void abandon();

  uint64_t size() const { return size_; }
  const std::filesystem::path& temporaryPath() const { return temporary_; }

 private:
  bool writeAt(const uint8_t* data, size_t size, uint64_t offset, std::string& error);
  std::string failed(const char* what, int err) const;

  std::filesystem::path target_;
  std::filesystem::path temporary_;
  int fd_ = -1;
  uint64_t size_ = 0;
};

}  // namespace keln::tk::image::iso
