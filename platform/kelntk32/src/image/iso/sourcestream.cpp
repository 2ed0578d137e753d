#include "iso/sourcestream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

#include "dataidentity.h"
#include "iso/sourcefailure.h"

// libisofs hides the layout of a stream from C++ because its first member is
// named "class"; the header asks C++ users to declare the same layout under
// other names.
struct iso_stream {
  IsoStreamIface* iface;
  int refcount;
  void* data;
};

namespace keln::tk::image::iso {
namespace {

// Large reads keep the disk streaming; libisofs asks for 2 KiB at a time.
constexpr uint64_t kReadPiece = 1 << 20;
// libisofs tells streams apart by these ids; a value of our own keeps ours
// from ever matching one of its file systems.
constexpr unsigned int kStreamFsId = 0x4B4C4E31;
std::atomic<ino_t> g_nextStreamId{1};

// The path of `file` in the image ("/A/b.txt"), found from the root: only
// messages need it, so no stream keeps one.
bool pathBelow(const ImageNode& dir, const ImageNode* file, std::string& path) {
  for (const auto& child : dir.children) {
    const std::size_t before = path.size();
    path += (path == "/" ? "" : "/") + child->name;
    if (child.get() == file || (child->isDirectory() && pathBelow(*child, file, path)))
      return true;
    path.resize(before);
  }
  return false;
}

std::string imagePathOf(const ImageNode& root, const ImageNode* file) {
  std::string path = "/";
  return pathBelow(root, file, path) ? path : "/" + file->name;
}

class SourceStream {
 public:
  SourceStream(SourceSpec spec, SourceFailure& failure)
      : spec_(std::move(spec)),
        failure_(failure),
        id_(g_nextStreamId++),
        identity_(DataIdentity::of(*spec_.file)) {}
  ~SourceStream() { closeFile(); }

  int open();
  int close() {
    int rc = checkSizeAtEnd() ? ISO_SUCCESS : ISO_FILE_ERROR;
    closeFile();
    return rc;
  }
  off_t size() const { return static_cast<off_t>(file().size); }
  int read(void* buf, size_t count);
  ino_t id() const { return id_; }
  // Orders streams so that those with the same bytes compare equal: libisofs
  // then writes those bytes once and points every name at them.
  int compare(const SourceStream& other) const {
    const DataIdentity& a = identity_;
    const DataIdentity& b = other.identity_;
    if (a.known != b.known)
      return a.known ? -1 : 1;
    if (!a.known)
      return id_ < other.id_ ? -1 : id_ > other.id_ ? 1 : 0;
    return a < b ? -1 : b < a ? 1 : 0;
  }

 private:
  bool checkSize(const struct stat& st);
  bool checkSizeAtEnd();
  bool isHole(uint64_t want) const;
  bool fill();
  void closeFile() {
    if (fd_ >= 0)
      ::close(fd_);
    fd_ = -1;
    buffer_.reset();
  }
  const ImageNode& file() const { return *spec_.file; }
  void fail(IsoWriteError kind, const std::string& why) {
    failure_.record(kind, "\"" + file().source + "\" (" + imagePathOf(*spec_.root, spec_.file) +
                              " in the image) " + why);
  }

  SourceSpec spec_;
  SourceFailure& failure_;
  ino_t id_;
  DataIdentity identity_;
  int fd_ = -1;
  bool opened_ = false;
  uint64_t delivered_ = 0;  // bytes handed to libisofs since open
  std::unique_ptr<char[]> buffer_;
  uint64_t bufferCapacity_ = 0;
  uint64_t bufferStart_ = 0;  // stream position of buffer_[0]
  uint64_t bufferFill_ = 0;
};

int SourceStream::open() {
  delivered_ = 0;
  bufferStart_ = bufferFill_ = 0;
  opened_ = true;
  if (file().source.empty())
    return ISO_SUCCESS;
  closeFile();
  fd_ = ::open(file().source.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    fail(IsoWriteError::SourceUnreadable, std::string("cannot be opened: ") + std::strerror(errno));
    return ISO_FILE_ERROR;
  }
  struct stat st {};
  if (::fstat(fd_, &st) != 0) {
    fail(IsoWriteError::SourceUnreadable, std::string("cannot be read: ") + std::strerror(errno));
    return ISO_FILE_ERROR;
  }
  if (S_ISDIR(st.st_mode)) {
    fail(IsoWriteError::SourceUnreadable, "is a folder, not a file");
    return ISO_FILE_ERROR;
  }
  if (!checkSize(st))
    return ISO_FILE_ERROR;
  ::posix_fadvise(fd_, static_cast<off_t>(file().sourceOffset), static_cast<off_t>(file().size),
                  POSIX_FADV_SEQUENTIAL);
  bufferCapacity_ = std::min<uint64_t>(kReadPiece, std::max<uint64_t>(file().size, 1));
  buffer_ = std::make_unique_for_overwrite<char[]>(bufferCapacity_);
  return ISO_SUCCESS;
}

// Only regular files have a size to compare; a device holding an earlier
// image is read as it is.
bool SourceStream::checkSize(const struct stat& st) {
  if (!S_ISREG(st.st_mode))
    return true;
  const uint64_t have = static_cast<uint64_t>(st.st_size);
  const bool whole = file().sourceOffset == 0;
  if (whole ? have == file().size : have >= file().sourceOffset + file().size)
    return true;
  if (whole)
    fail(IsoWriteError::SourceChanged, "has changed size: " + std::to_string(have) +
                                           " bytes instead of " + std::to_string(file().size));
  else
    fail(IsoWriteError::SourceChanged, "has changed size: " + std::to_string(have) +
                                           " bytes, too short for " + std::to_string(file().size) +
                                           " bytes from offset " +
                                           std::to_string(file().sourceOffset));
  return false;
}

// A file that grew or shrank while it was read is as wrong as one that had
// changed before.
bool SourceStream::checkSizeAtEnd() {
  if (fd_ < 0 || !opened_ || delivered_ < file().size)
    return true;
  struct stat st {};
  if (::fstat(fd_, &st) != 0)
    return true;
  return checkSize(st);
}

// True when the next `want` bytes of the source are a hole: zeros that need
// no reading. Only a hole that lies wholly within the file's current size
// counts, so a file that shrank is still caught by the read.
bool SourceStream::isHole(uint64_t want) const {
  const off_t at = static_cast<off_t>(file().sourceOffset + bufferStart_);
  off_t data = ::lseek(fd_, at, SEEK_DATA);
  if (data < 0) {
    struct stat st {};
    if (errno != ENXIO || ::fstat(fd_, &st) != 0)
      return false;
    data = st.st_size;
  }
  return data >= at + static_cast<off_t>(want);
}

bool SourceStream::fill() {
  bufferStart_ += bufferFill_;
  bufferFill_ = 0;
  const uint64_t want = std::min(bufferCapacity_, file().size - bufferStart_);
  if (isHole(want)) {
    std::memset(buffer_.get(), 0, want);
    bufferFill_ = want;
    return true;
  }
  while (bufferFill_ < want) {
    ssize_t n = ::pread(fd_, buffer_.get() + bufferFill_, want - bufferFill_,
                        static_cast<off_t>(file().sourceOffset + bufferStart_ + bufferFill_));
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      fail(IsoWriteError::SourceUnreadable, std::string("cannot be read: ") + std::strerror(errno));
      return false;
    }
    if (n == 0) {
      fail(IsoWriteError::SourceChanged, "has changed size: it ended after " +
                                             std::to_string(bufferStart_ + bufferFill_) + " of " +
                                             std::to_string(file().size) + " bytes");
      return false;
    }
    bufferFill_ += static_cast<uint64_t>(n);
  }
  return true;
}

int SourceStream::read(void* buf, size_t count) {
  if (!opened_)
    return ISO_FILE_NOT_OPENED;
  const uint64_t left = file().size - delivered_;
  const size_t n = static_cast<size_t>(std::min<uint64_t>(count, left));
  if (n == 0)
    return 0;
  if (fd_ < 0) {
    std::memset(buf, 0, n);
    delivered_ += n;
    return static_cast<int>(n);
  }
  char* out = static_cast<char*>(buf);
  size_t copied = 0;
  while (copied < n) {
    if (delivered_ >= bufferStart_ + bufferFill_ && !fill())
      return ISO_FILE_READ_ERROR;
    const uint64_t at = delivered_ - bufferStart_;
    const size_t piece = static_cast<size_t>(std::min<uint64_t>(n - copied, bufferFill_ - at));
    std::memcpy(out + copied, buffer_.get() + at, piece);
    copied += piece;
    delivered_ += piece;
  }
  return static_cast<int>(n);
}

SourceStream* self(IsoStream* stream) {
  return static_cast<SourceStream*>(stream->data);
}

int streamOpen(IsoStream* s) {
  return self(s)->open();
}
int streamClose(IsoStream* s) {
  return self(s)->close();
}
off_t streamSize(IsoStream* s) {
  return self(s)->size();
}
int streamRead(IsoStream* s, void* buf, size_t count) {
  return self(s)->read(buf, count);
}
int streamRepeatable(IsoStream*) {
  return 1;
}
void streamId(IsoStream* s, unsigned int* fsId, dev_t* devId, ino_t* inoId) {
  *fsId = kStreamFsId;
  *devId = 0;
  *inoId = self(s)->id();
}
int streamCompare(IsoStream* a, IsoStream* b) {
  return self(a)->compare(*self(b));
}
void streamFree(IsoStream* s) {
  delete self(s);
}
int streamUpdateSize(IsoStream*) {
  return ISO_SUCCESS;
}
IsoStream* streamInput(IsoStream*, int) {
  return nullptr;
}

IsoStreamIface g_sourceStreamClass = {
    .version = 3,
    .type = {'u', 's', 'e', 'r'},
    .open = streamOpen,
    .close = streamClose,
    .get_size = streamSize,
    .read = streamRead,
    .is_repeatable = streamRepeatable,
    .get_id = streamId,
    .free = streamFree,
    .update_size = streamUpdateSize,
    .get_input_stream = streamInput,
    .cmp_ino = streamCompare,
    .clone_stream = nullptr,  // version 3: never asked for
};

}  // namespace

IsoStream* newSourceStream(SourceSpec spec, SourceFailure& failure) {
  // libisofs releases the stream with free() once its last reference goes.
  auto* stream = static_cast<iso_stream*>(std::malloc(sizeof(iso_stream)));
  if (!stream)
    return nullptr;
  stream->iface = &g_sourceStreamClass;
  stream->refcount = 1;
  stream->data = new SourceStream(std::move(spec), failure);
  return stream;
}

}  // namespace keln::tk::image::iso
