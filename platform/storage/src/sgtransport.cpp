#include <fcntl.h>
#include <linux/fs.h>
#include <storage/sgtransport.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace keln::storage {

int SgTransport::open(const std::filesystem::path& node, OpenMode mode) {
  // Read and write: the sg driver lets a read-only opener send only the
  // commands it deems harmless, and recorders need the others.
  int flags = O_NONBLOCK | O_CLOEXEC;
  flags |= mode == OpenMode::Exclusive ? (O_RDONLY | O_EXCL) : O_RDWR;
  const int fd = ::open(node.c_str(), flags);
  return fd < 0 ? -errno : fd;
}

void SgTransport::close(int handle) {
  ::close(handle);
}

int SgTransport::execute(int handle, sg_io_hdr_t& request) {
  // Not repeated on EINTR: the command may already have reached the device.
  return ::ioctl(handle, SG_IO, &request) < 0 ? errno : 0;
}

uint32_t SgTransport::maxTransferBytes(int handle) {
  struct stat st = {};
  if (::fstat(handle, &st) != 0)
    return 0;
  if (S_ISBLK(st.st_mode)) {
    unsigned short sectors = 0;
    return ::ioctl(handle, BLKSECTGET, &sectors) == 0 ? uint32_t{sectors} * 512u : 0;
  }
  if (S_ISCHR(st.st_mode)) {
    int bytes = 0;
    return ::ioctl(handle, BLKSECTGET, &bytes) == 0 && bytes > 0 ? static_cast<uint32_t>(bytes) : 0;
  }
  return 0;
}

}  // namespace keln::storage
