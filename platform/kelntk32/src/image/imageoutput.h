#pragma once
// An image file on its way to its final name: a keln::UserFile, which puts
// it under the target's name only when every byte is there, so a failed or
// cancelled write never leaves a partial image behind. A file at the name is
// replaced only with the caller's word, and never through a link. Runs of
// zero bytes are skipped rather than written, so a sparse source stays
// sparse.

#include <kelnaw32/userfile.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "imagetree.h"

namespace keln::tk::image {

class ImageOutput {
 public:
  ImageOutput() = default;
  ImageOutput(const ImageOutput&) = delete;
  ImageOutput& operator=(const ImageOutput&) = delete;
  // The temporary file goes unless commit() succeeded.

  // Creates the temporary file beside `target`; `existing` says whether a
  // file at that name may be replaced (keln::UserFile's rules).
  [[nodiscard]] bool open(const std::filesystem::path& target, keln::Existing existing,
                          ImageError& error);
  // Writes `size` bytes at byte `offset`; blocks of zeros become holes.
  [[nodiscard]] bool write(uint64_t offset, const void* data, size_t size, ImageError& error);
  // Gives the file `size` bytes (a hole to the end) and puts it under the
  // target's name.
  [[nodiscard]] bool commit(uint64_t size, ImageError& error);
  // Removes the temporary file; the target stays as it was.
  void discard();
  // The file being written, for a writer that reads back what it wrote
  // before committing it. Empty unless open.
  const std::filesystem::path& temporaryPath() const { return file_.temporaryPath(); }

 private:
  bool fail(ImageError& error, const char* what);

  keln::UserFile file_;
};

// The failure of a writer whose Progress asked it to stop.
ImageError writingStopped();

// How much of a source a copy takes: the whole file, which must be `size`
// bytes from its first to its last, or a part of a larger one.
enum class SourceExtent { Whole, Part };

// A node's source is the whole file unless it lies at an offset in another
// (a file of an earlier session, read from that session's image).
inline SourceExtent extentOf(const ImageNode& node) {
  return node.sourceOffset == 0 ? SourceExtent::Whole : SourceExtent::Part;
}

// Copies `size` bytes of the host file `source` from `sourceOffset` to byte
// `offset` of `out`, in pieces of at most 1 MiB; `advance` is told the bytes
// of each piece and stops the copy by answering false (the copy then fails
// with TK_ERR_INTERRUPTED). Holes of the source are skipped without reading.
// A source that ends early fails with TK_ERR_FILE_IO, and so does a whole
// file of another size, before the copy or after it.
[[nodiscard]] bool copyFileData(ImageOutput& out, uint64_t offset,
                                const std::filesystem::path& source, uint64_t sourceOffset,
                                uint64_t size, SourceExtent extent,
                                const std::function<bool(uint64_t)>& advance, ImageError& error);

}  // namespace keln::tk::image
