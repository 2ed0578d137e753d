#include "ddp/setwriter.h"

#include "core/fileio.h"
#include "ddp/checksums.h"
#include "ddp/chunkrunner.h"
#include "ddp/crc32.h"
#include "ddp/tempfolder.h"

#include <kelnaw32/utf8.h>
#include <kelntk32/errors.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

namespace {

std::string systemError(const fs::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

bool syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

bool writeSmall(const fs::path& file, const std::string& data, Failure& f) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return refuse(f, TK_ERR_FILE_IO, systemError(file));
  const bool ok = writeAllAt(fd, data.data(), data.size(), 0) && ::fdatasync(fd) == 0;
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok || refuse(f, TK_ERR_FILE_IO, systemError(file));
}

// Bytes [from, to) of the file the pieces make, written to `fd` and their
// CRC taken: through a buffer of the worker's own, read from the sources
// (the page cache, for sources just read) and handed to the kernel.
bool writeChunk(const std::vector<Piece>& pieces, int fd, const fs::path& target, uint64_t from,
                uint64_t to, uint32_t* crc, std::string& why) {
  thread_local PieceReader reader;
  thread_local std::vector<uint8_t> buffer;
  const std::size_t n = static_cast<std::size_t>(to - from);
  buffer.resize(n);
  if (!reader.read(pieces, from, buffer.data(), n, why))
    return false;
  if (crc)
    *crc = crc32(0, buffer.data(), n);
  if (!writeAllAt(fd, buffer.data(), n, from)) {
    why = systemError(target);
    return false;
  }
  // The disk starts on the data now, so the flush at the end is short.
  ::sync_file_range(fd, static_cast<off_t>(from), static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
  return true;
}

}  // namespace

bool validSetName(const std::string& name, std::string& why) {
  if (name.empty()) {
    why = "the set name is empty";
    return false;
  }
  if (name.size() > 255 || name == "." || name == "..") {
    why = "\"" + name + "\" is not a folder name";
    return false;
  }
  for (std::size_t pos = 0; pos < name.size();) {
    const char32_t c = keln::utf8Next(name, pos);
    if (c == keln::kNotUtf8 || c < 0x20 || c == 0x7F || c == '/' || c == '\\') {
      why = "the set name \"" + name +
            "\" holds a separator, a control character or bytes "
            "that are not UTF-8";
      return false;
    }
  }
  return true;
}

bool checkSetTarget(const fs::path& destination, const std::string& setName, Failure& f) {
  std::string why;
  if (destination.empty())
    return refuse(f, TK_ERR_INVALID_ARGUMENT, "the destination folder name is empty");
  if (!validSetName(setName, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why);
  struct stat st {};
  if (::stat(destination.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, destination.string() + " is not a folder");
  const fs::path target = destination / setName;
  if (::lstat(target.c_str(), &st) == 0)
    return refuse(f, TK_ERR_SET_EXISTS, target.string() + " is already there");
  return true;
}

bool writePieces(const std::vector<Piece>& pieces, const fs::path& target,
                 const std::function<bool(uint64_t)>& tick, uint32_t* crc, Failure& f) {
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0)
    return refuse(f, TK_ERR_FILE_IO, systemError(target));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  const auto chunk = [&](uint64_t from, uint64_t to, uint32_t& chunkCrc, std::string& why) {
    return writeChunk(pieces, fd, target, from, to, crc ? &chunkCrc : nullptr, why);
  };
  if (!runFileChunks(piecesSize(pieces), chunk, tick, crc, f))
    return false;
  if (::fdatasync(fd) != 0)
    return refuse(f, TK_ERR_FILE_IO, systemError(target));
  return true;
}

bool writeSetFolder(const SetPlan& plan, const fs::path& destination, const std::string& setName,
                    JobContext& ctx, Failure& f) {
  if (!checkSetTarget(destination, setName, f))
    return false;
  const fs::path target = destination / setName;
  TemporaryFolder part;
  // The set's folder is the user's, with the mode new folders get.
  if (!part.make(destination, ".ddp-part-", f, 0777))
    return false;
  ctx.setState(kStateWriting);
  const uint64_t total = std::max<uint64_t>(plan.bytes(), 1);
  uint64_t before = 0;
  std::vector<ChecksumEntry> sums;
  std::vector<fs::path> folders{part.path()};
  for (const PlannedFile& file : plan.files) {
    const fs::path path = part.path() / file.name;
    if (path.parent_path() != folders.back() && !fs::exists(path.parent_path())) {
      std::error_code ec;
      fs::create_directories(path.parent_path(), ec);
      if (ec)
        return refuse(f, TK_ERR_FILE_IO, path.parent_path().string() + ": " + ec.message());
      folders.push_back(path.parent_path());
    }
    ChecksumEntry sum{file.name, 0};
    if (!file.image) {
      if (!writeSmall(path, file.data, f))
        return false;
      sum.crc = crc32(0, file.data.data(), file.data.size());
    } else {
      auto tick = [&](uint64_t done) {
        const int percent = static_cast<int>((before + done) * 100 / total);
        ctx.setProgress(0, percent, percent);
        return !ctx.stopRequested();
      };
      if (!writePieces(file.pieces, path, tick, &sum.crc, f)) {
        if (f.code == TK_ERR_INTERRUPTED)
          f.text = "stopped on request; nothing was left under " + target.string();
        return false;
      }
    }
    before += file.size();
    sums.push_back(sum);
  }
  if (!writeSmall(part.path() / kChecksumFile, checksumText(setName, sums), f))
    return false;

  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    if (!syncFolder(*it))
      return refuse(f, TK_ERR_FILE_IO, systemError(*it));
  if (::renameat2(AT_FDCWD, part.path().c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
    return refuse(f, errno == EEXIST ? TK_ERR_SET_EXISTS : TK_ERR_FILE_IO,
                  errno == EEXIST ? target.string() + " appeared while the set was written"
                                  : systemError(target));
  part.keep();
  syncFolder(destination);
  ctx.setProgress(0, 100, 100);
  ctx.line("DDP image set written: " + target.string() + " (" + plan.summary + ")");
  return true;
}

}  // namespace keln::tk::ddp
