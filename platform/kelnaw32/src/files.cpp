// File helpers of the small runtime, over POSIX.
#include <kelnaw32/kelnaw32.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

// Builds an absolute, lexically normalized path from name and adds defaultExtension only when the
// name has none. For example, "disc" with ".img" and a current folder of /home/u gives
// "/home/u/disc.img". A relative name is resolved against the current folder at the time of the
// call. On any failure it returns 0, with Valid at 0 and FullPath empty.
int ft_make_standard_filename(FT_FILENAME* rec, const char* name, const char* defaultExtension,
                              int /*flag*/) {
  if (!rec)
    return 0;
  rec->Valid = 0;
  rec->FullPath[0] = '\0';
  if (!name || !*name)
    return 0;

  fs::path path(name);
  if (defaultExtension && *defaultExtension && !path.has_extension()) {
    path += defaultExtension;
  }
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec)
    return 0;
  std::string text = full.lexically_normal().string();
  // The test uses >= because the terminating NUL needs one more byte than the text.
  if (text.size() >= sizeof rec->FullPath)
    return 0;
  std::memcpy(rec->FullPath, text.c_str(), text.size() + 1);
  rec->Valid = 1;
  return 1;
}

int ft_open_file(const FT_FILENAME* rec, int mode) {
  if (!rec || !rec->Valid)
    return -1;
  // Mode 0 opens read-only and any other value opens read-write. There is no O_CREAT, so a missing
  // file fails.
  int flags = mode == 0 ? O_RDONLY : O_RDWR;
  int fd;
  // An open interrupted by a signal is retried rather than reported as a failure.
  do {
    fd = ::open(rec->FullPath, flags | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0)
    return -1;
  // A folder opens read-only on Linux but is no file.
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int64_t ft_file_length(int handle) {
  struct stat st;
  if (handle < 0 || fstat(handle, &st) != 0)
    return -1;
  return static_cast<int64_t>(st.st_size);
}

void ft_close_file(int* handle) {
  if (!handle || *handle < 0)
    return;
  ::close(*handle);
  *handle = -1;
}

int ft_make_closed_dirspec(char* path, size_t capacity) {
  if (!path || capacity == 0)
    return 0;
  // Uses strnlen so that a buffer with no NUL is never read past capacity.
  size_t len = strnlen(path, capacity);
  if (len == capacity)
    return 0;  // not terminated within its buffer
  if (len > 0 && path[len - 1] == '/')
    return 1;
  // For example, "/tmp" with capacity 6 becomes "/tmp/", while capacity 5 fails because 4 + 2 > 5.
  // An empty string becomes "/".
  if (len + 2 > capacity)
    return 0;
  path[len] = '/';
  path[len + 1] = '\0';
  return 1;
}

int ft_get_disk_free_space(const FT_FILENAME* rec, uint64_t* freeBytes, uint32_t* blockSize) {
  if (!rec || !rec->Valid)
    return 0;
  // The named file is usually a probe name that does not exist: ask its folder.
  std::string folder = fs::path(rec->FullPath).parent_path().string();
  if (folder.empty())
    folder = "/";
  struct statvfs sv;
  if (statvfs(folder.c_str(), &sv) != 0)
    return 0;
  struct stat st;
  // statvfs also succeeds on a file, so this check is what makes a parent that is not a folder
  // fail.
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return 0;
  if (freeBytes)
    *freeBytes = static_cast<uint64_t>(sv.f_bavail) * sv.f_frsize;
  if (blockSize)
    *blockSize = static_cast<uint32_t>(sv.f_bsize);
  return 1;
}
