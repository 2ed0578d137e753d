#include "jobs/outputfile.h"

#include <kelntk32/errors.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace keln::tk::jobs {

namespace fs = std::filesystem;

OutputFile::~OutputFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlink(temporary_.c_str());
  }
}

bool OutputFile::open(const fs::path& target, Failure& f) {
  target_ = target;
  fs::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, "the folder " + folder.string() + " is not there");
  std::string name = (folder / ".keln-read.XXXXXX").string();
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0)
    return refuse(f, TK_ERR_FILE_IO,
                  target.string() + ": cannot be written: " + std::strerror(errno));
  ::fchmod(fd_, 0644);
  temporary_ = name;
  return true;
}

bool OutputFile::commit(uint64_t size, Failure& f) {
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0 || ::fdatasync(fd_) != 0 ||
      ::rename(temporary_.c_str(), target_.c_str()) != 0)
    return refuse(f, TK_ERR_FILE_IO,
                  target_.string() + ": cannot be written: " + std::strerror(errno));
  ::close(fd_);
  fd_ = -1;
  return true;
}

}  // namespace keln::tk::jobs
