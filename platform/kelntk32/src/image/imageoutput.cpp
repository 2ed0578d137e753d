#include "imageoutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <kelntk32/errors.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace keln::tk::image {

namespace fs = std::filesystem;

namespace {

// The granularity of holes: the page size of the host file systems that
// matter, so a skipped block is a block the file system need not allocate.
constexpr size_t kHoleBlock = 4096;
constexpr size_t kCopyPiece = 1 << 20;

// A block is zero when its first byte is and every byte equals the one
// before it: the library's memcmp compares a word at a time, where a loop
// over single bytes took seconds for each GiB of a sparse file.
bool allZero(const uint8_t* p, size_t n) {
  return n == 0 || (p[0] == 0 && std::memcmp(p, p + 1, n - 1) == 0);
}

bool failWith(ImageError& error, uint32_t code, std::string text) {
  error.code = code;
  error.text = std::move(text);
  return false;
}

}  // namespace

ImageError writingStopped() {
  return {TK_ERR_INTERRUPTED, "Writing the image was stopped"};
}

bool ImageOutput::fail(ImageError& error, const char* what) {
  std::string text = file_.target().string() + ": " + what;
  if (file_.error())
    text += std::string(": ") + keln::userFileFailure(file_.error());
  return failWith(error, TK_ERR_FILE_IO, text);
}

bool ImageOutput::open(const fs::path& target, keln::Existing existing, ImageError& error) {
  return file_.open(target, existing) || fail(error, "cannot create the image");
}

bool ImageOutput::write(uint64_t offset, const void* data, size_t size, ImageError& error) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  size_t pos = 0;
  while (pos < size) {
    // Pieces end on hole-block boundaries of the file, not of the buffer.
    size_t piece = kHoleBlock - static_cast<size_t>((offset + pos) % kHoleBlock);
    piece = std::min(piece, size - pos);
    if (allZero(bytes + pos, piece)) {
      pos += piece;
      continue;
    }
    size_t end = pos + piece;
    while (end < size) {
      size_t next = std::min(kHoleBlock, size - end);
      if (allZero(bytes + end, next))
        break;
      end += next;
    }
    if (!file_.writeAt(offset + pos, bytes + pos, end - pos))
      return fail(error, "cannot write the image");
    pos = end;
  }
  return true;
}

bool ImageOutput::commit(uint64_t size, ImageError& error) {
  if (!file_.isOpen())
    return fail(error, "the image is not open");
  if (file_.resize(size) && file_.commit())
    return true;
  return fail(error, file_.failedStep() == keln::UserFile::Step::Replace
                         ? "cannot replace the image"
                         : "cannot write the image");
}

void ImageOutput::discard() {
  file_.abandon();
}

bool copyFileData(ImageOutput& out, uint64_t offset, const fs::path& source, uint64_t sourceOffset,
                  uint64_t size, SourceExtent extent, const std::function<bool(uint64_t)>& advance,
                  ImageError& error) {
  int fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return failWith(error, TK_ERR_FILE_IO,
                    source.string() + ": cannot open: " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return failWith(error, TK_ERR_FILE_IO, source.string() + ": " + std::strerror(errno));
  if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) < sourceOffset + size)
    return failWith(error, TK_ERR_FILE_IO,
                    source.string() + ": the file is shorter than the image expects");
  const bool whole = extent == SourceExtent::Whole && S_ISREG(st.st_mode);
  // A whole file of another size, before the copy or after it (it grew or
  // shrank while it was read), would be written cut or with a tail missing.
  auto checkWhole = [&]() {
    struct stat now {};
    if (::fstat(fd, &now) != 0)
      return failWith(error, TK_ERR_FILE_IO, source.string() + ": " + std::strerror(errno));
    if (static_cast<uint64_t>(now.st_size) != size)
      return failWith(error, TK_ERR_FILE_IO,
                      source.string() + ": has changed size: " + std::to_string(now.st_size) +
                          " bytes instead of " + std::to_string(size));
    return true;
  };
  if (whole && !checkWhole())
    return false;

  std::vector<uint8_t> buffer(kCopyPiece);
  const uint64_t end = sourceOffset + size;
  uint64_t pos = sourceOffset;
  bool holesKnown = S_ISREG(st.st_mode);
  while (pos < end) {
    uint64_t stop = std::min<uint64_t>(end, pos + kCopyPiece);
    if (holesKnown) {
      off_t data = ::lseek(fd, static_cast<off_t>(pos), SEEK_DATA);
      if (data < 0 && errno == ENXIO) {
        data = static_cast<off_t>(end);  // nothing but a hole up to the end
      } else if (data < 0) {
        holesKnown = false;  // the file system cannot tell; read everything
        data = static_cast<off_t>(pos);
      }
      if (static_cast<uint64_t>(data) > pos) {
        uint64_t skip = std::min<uint64_t>(static_cast<uint64_t>(data), end) - pos;
        pos += skip;
        if (advance && !advance(skip))
          return (error = writingStopped(), false);
        continue;
      }
    }
    size_t want = static_cast<size_t>(stop - pos);
    ssize_t got = ::pread(fd, buffer.data(), want, static_cast<off_t>(pos));
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return failWith(error, TK_ERR_FILE_IO,
                      source.string() + ": cannot read: " + std::strerror(errno));
    if (got == 0)
      return failWith(error, TK_ERR_FILE_IO,
                      source.string() + ": the file is shorter than the image expects");
    if (!out.write(offset + (pos - sourceOffset), buffer.data(), static_cast<size_t>(got), error))
      return false;
    pos += static_cast<uint64_t>(got);
    if (advance && !advance(static_cast<uint64_t>(got)))
      return (error = writingStopped(), false);
  }
  return !whole || checkWhole();
}

}  // namespace keln::tk::image
