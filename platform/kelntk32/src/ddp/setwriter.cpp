#include "ddp/setwriter.h"

#include "core/fileio.h"
#include "ddp/checksums.h"
#include "ddp/chunkrunner.h"
#include "ddp/crc32.h"
#include "ddp/tempfolder.h"

#include <kelnaw32/ownfile.h>
#include <kelnaw32/treefolder.h>
#include <kelnaw32/utf8.h>
#include <kelntk32/errors.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace keln::tk::ddp {

namespace fs = std::filesystem;

namespace {

std::string systemError(const fs::path& path) {
  return path.string() + ": " + std::strerror(errno);
}

// A new file `name` of `folder`, made through its descriptor; the caller
// closes it. -1 with errno set.
int makeFile(const keln::TreeFolder& folder, const std::string& name) {
  return keln::openOwnFile(folder, name, keln::OwnOpen::New);
}

bool writeSmall(const keln::TreeFolder& folder, const std::string& name, const std::string& data,
                Failure& f) {
  const fs::path file = folder.path() / name;
  const int fd = makeFile(folder, name);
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

namespace {

// writePieces() into the new file `fd` (closed here), shown as `target`.
bool writePiecesTo(int fd, const std::vector<Piece>& pieces, const fs::path& target,
                   const std::function<bool(uint64_t)>& tick, uint32_t* crc, Failure& f) {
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

bool writePieces(const std::vector<Piece>& pieces, const keln::TreeFolder& folder,
                 const std::string& name, const std::function<bool(uint64_t)>& tick, uint32_t* crc,
                 Failure& f) {
  return writePiecesTo(makeFile(folder, name), pieces, folder.path() / name, tick, crc, f);
}

}  // namespace

bool writePieces(const std::vector<Piece>& pieces, const fs::path& target,
                 const std::function<bool(uint64_t)>& tick, uint32_t* crc, Failure& f) {
  return writePiecesTo(keln::openOwnFile(target, keln::OwnOpen::New), pieces, target, tick, crc, f);
}

bool writeSetFolder(const SetPlan& plan, const fs::path& destination, const std::string& setName,
                    JobContext& ctx, Failure& f) {
  if (!checkSetTarget(destination, setName, f))
    return false;
  const fs::path target = destination / setName;
  // The folder chosen is held open; the set's folder is made in it and
  // every folder of the set entered from its parent by descriptor, so a
  // link put in place of one meanwhile cannot move a file elsewhere.
  keln::TreeFolder chosen;
  if (!chosen.open(destination))
    return refuse(f, TK_ERR_FOLDER_NOT_FOUND, systemError(destination));
  TemporaryFolder part;
  // The set's folder is the user's, with the mode new folders get.
  if (!part.make(destination, ".ddp-part-", f, 0777))
    return false;
  const std::string partName = part.path().filename().string();
  keln::TreeFolder root;
  if (!chosen.enter(partName, false, root))
    return refuse(f, TK_ERR_FILE_IO, systemError(part.path()));
  ctx.setState(kStateWriting);
  const uint64_t total = std::max<uint64_t>(plan.bytes(), 1);
  uint64_t before = 0;
  std::vector<ChecksumEntry> sums;
  // The folders of the set by their path in it ("" the set's own), each
  // made once from its parent; `made` keeps the order they were made in.
  std::map<std::string, keln::TreeFolder> folders;
  std::vector<std::string> made{std::string()};
  folders.emplace(std::string(), std::move(root));
  const std::function<const keln::TreeFolder*(const std::string&)> folderOf =
      [&](const std::string& inside) -> const keln::TreeFolder* {
    if (const auto known = folders.find(inside); known != folders.end())
      return &known->second;
    const std::size_t slash = inside.rfind('/');
    const keln::TreeFolder* parent =
        folderOf(slash == std::string::npos ? std::string() : inside.substr(0, slash));
    keln::TreeFolder folder;
    if (!parent ||
        !parent->enter(inside.substr(slash == std::string::npos ? 0 : slash + 1), true, folder))
      return nullptr;
    made.push_back(inside);
    return &folders.emplace(inside, std::move(folder)).first->second;
  };
  for (const PlannedFile& file : plan.files) {
    const std::size_t slash = file.name.rfind('/');
    const std::string inside =
        slash == std::string::npos ? std::string() : file.name.substr(0, slash);
    const std::string name = file.name.substr(slash == std::string::npos ? 0 : slash + 1);
    const keln::TreeFolder* folder = folderOf(inside);
    if (!folder)
      return refuse(f, TK_ERR_FILE_IO, systemError(part.path() / inside));
    const keln::TreeFolder& into = *folder;
    ChecksumEntry sum{file.name, 0};
    if (!file.image) {
      if (!writeSmall(into, name, file.data, f))
        return false;
      sum.crc = crc32(0, file.data.data(), file.data.size());
    } else {
      auto tick = [&](uint64_t done) {
        const int percent = static_cast<int>((before + done) * 100 / total);
        ctx.setProgress(0, percent, percent);
        return !ctx.stopRequested();
      };
      if (!writePieces(file.pieces, into, name, tick, &sum.crc, f)) {
        if (f.code == TK_ERR_INTERRUPTED)
          f.text = "stopped on request; nothing was left under " + target.string();
        return false;
      }
    }
    before += file.size();
    sums.push_back(sum);
  }
  const keln::TreeFolder& setFolder = folders.at(std::string());
  if (!writeSmall(setFolder, kChecksumFile, checksumText(setName, sums), f))
    return false;

  for (auto it = made.rbegin(); it != made.rend(); ++it)
    if (::fsync(folders.at(*it).fd()) != 0)
      return refuse(f, TK_ERR_FILE_IO, systemError(folders.at(*it).path()));
  // The name put in place is the set's own folder, not what may have taken
  // its temporary name meanwhile.
  struct stat held {};
  struct stat named {};
  if (::fstat(setFolder.fd(), &held) != 0 ||
      ::fstatat(chosen.fd(), partName.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    return refuse(f, TK_ERR_FILE_IO,
                  part.path().string() + " was replaced while the set was written");
  if (::renameat2(chosen.fd(), partName.c_str(), chosen.fd(), setName.c_str(), RENAME_NOREPLACE) !=
      0)
    return refuse(f, errno == EEXIST ? TK_ERR_SET_EXISTS : TK_ERR_FILE_IO,
                  errno == EEXIST ? target.string() + " appeared while the set was written"
                                  : systemError(target));
  part.keep();
  // The rename has happened; flushing the folder only makes it outlast a
  // crash sooner.
  ::fsync(chosen.fd());
  ctx.setProgress(0, 100, 100);
  ctx.line("DDP image set written: " + target.string() + " (" + plan.summary + ")");
  return true;
}

}  // namespace keln::tk::ddp
