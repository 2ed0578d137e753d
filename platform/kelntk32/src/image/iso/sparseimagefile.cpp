#include "iso/sparseimagefile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace keln::tk::image::iso {
namespace {

// The block size of the file systems images land on: a zero block of this
// size (aligned in the file) is left as a hole.
constexpr uint64_t kHoleBlock = 4096;
const uint8_t kZeros[kHoleBlock] = {};

bool isZero(const uint8_t* data, size_t size) {
  return std::memcmp(data, kZeros, size) == 0;
}

std::string randomSuffix() {
  static thread_local std::mt19937_64 generator{std::random_device{}()};
  char text[20];
  std::snprintf(text, sizeof text, "%012llx",
                static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace

SparseImageFile::~SparseImageFile() {
  abandon();
}

std::string SparseImageFile::failed(const char* what, int err) const {
  return "The image file \"" + target_.string() + "\" " + what + ": " + std::strerror(err);
}

bool SparseImageFile::create(std::string& error) {
  std::filesystem::path folder = target_.parent_path();
  if (folder.empty())
    folder = ".";
  // A name of our own, made with O_EXCL so that no other file is ever
  // followed or reused; the process's umask applies as to any new file.
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary_ = folder / ("." + target_.filename().string() + "." + randomSuffix() + ".part");
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0)
      return true;
    if (errno != EEXIST)
      break;
  }
  const int err = errno;
  temporary_.clear();
  error = failed("cannot be created", err);
  return false;
}

bool SparseImageFile::writeAt(const uint8_t* data, size_t size, uint64_t offset,
                              std::string& error) {
  while (size > 0) {
    ssize_t n = ::pwrite(fd_, data, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      error = failed("cannot be written", n < 0 ? errno : ENOSPC);
      return false;
    }
    data += n;
    offset += static_cast<uint64_t>(n);
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool SparseImageFile::write(const uint8_t* data, size_t size, std::string& error) {
  // Non-zero blocks are gathered into one write; zero blocks end a run and
  // are stepped over.
  size_t runStart = 0, at = 0;
  while (at < size) {
    const uint64_t fileAt = size_ + at;
    const size_t unit =
        static_cast<size_t>(std::min<uint64_t>(kHoleBlock - fileAt % kHoleBlock, size - at));
    if (isZero(data + at, unit)) {
      if (at > runStart && !writeAt(data + runStart, at - runStart, size_ + runStart, error))
        return false;
      runStart = at + unit;
    }
    at += unit;
  }
  if (size > runStart && !writeAt(data + runStart, size - runStart, size_ + runStart, error))
    return false;
  size_ += size;
  return true;
}

bool SparseImageFile::commit(std::string& error) {
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
    error = failed("cannot be given its size", errno);
    return false;
  }
  const int closed = ::close(fd_);
  fd_ = -1;
  if (closed != 0) {
    error = failed("cannot be written", errno);
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error = failed("cannot be put in place", errno);
    return false;
  }
  temporary_.clear();
  return true;
}

void SparseImageFile::abandon() {
  if (fd_ >= 0)
    ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
  temporary_.clear();
}

}  // namespace keln::tk::image::iso
