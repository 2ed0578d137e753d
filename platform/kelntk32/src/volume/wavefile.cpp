#include "volume/wavefile.h"

#include "discs/wavedata.h"
#include "volume/audiodecoder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace keln::tk::volume {

namespace {

constexpr std::size_t kHeaderBytes = discs::kWaveHeaderBytes;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - kHeaderBytes;

bool writeAll(int fd, const uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

WaveWriter::~WaveWriter() {
  abandon();
}

void WaveWriter::abandon() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temp_.c_str());
    fd_ = -1;
  }
}

bool WaveWriter::open(const std::filesystem::path& target, std::string& error) {
  abandon();
  target_ = target;
  dataBytes_ = 0;
  std::filesystem::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  temp_ = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  fd_ = ::mkostemp(temp_.data(), O_CLOEXEC);
  if (fd_ < 0)
    return (error = target.string() + ": cannot be written: " + std::strerror(errno), false);
  ::fchmod(fd_, 0644);
  const auto h = discs::cdWaveHeader(0);
  if (!writeAll(fd_, h.data(), h.size())) {
    error = target.string() + ": cannot be written: " + std::strerror(errno);
    abandon();
    return false;
  }
  return true;
}

bool WaveWriter::write(const uint8_t* data, std::size_t size, std::string& error) {
  if (dataBytes_ + size > kMaxData) {
    error = target_.string() + ": the audio is longer than a WAV file holds";
    abandon();
    return false;
  }
  if (!writeAll(fd_, data, size)) {
    error = target_.string() + ": cannot be written: " + std::strerror(errno);
    abandon();
    return false;
  }
  dataBytes_ += size;
  return true;
}

bool WaveWriter::padToSector(std::string& error) {
  const uint64_t rest = dataBytes_ % kCdSectorBytes;
  if (rest == 0)
    return true;
  std::vector<uint8_t> silence(kCdSectorBytes - rest, 0);
  return write(silence.data(), silence.size(), error);
}

bool WaveWriter::finish(std::string& error) {
  const auto h = discs::cdWaveHeader(static_cast<uint32_t>(dataBytes_));
  bool ok =
      ::pwrite(fd_, h.data(), h.size(), 0) == static_cast<ssize_t>(h.size()) && ::fsync(fd_) == 0;
  if (ok) {
    ok = ::close(fd_) == 0;
    fd_ = -1;
    if (ok && ::rename(temp_.c_str(), target_.c_str()) != 0)
      ok = false;
  }
  if (!ok) {
    error = target_.string() + ": cannot be written: " + std::strerror(errno);
    if (fd_ < 0)
      ::unlink(temp_.c_str());
    abandon();
    return false;
  }
  return true;
}

}  // namespace keln::tk::volume
