#include "devices/mountfolder.h"

#include <kelnaw32/remover.h>
#include <kelnaw32/treefolder.h>

#include "devices/devicebackend.h"
#include "devices/sectorcopy.h"
#include "discs/discfolder.h"
#include "iso/isoreader.h"

#include <win/drivetype.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

namespace keln::tk {

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kSectorBytes = 2048;

// The disc a folder shows: its folder and its state file, which is
// replaced whole at every change of the disc. Empty without a disc.
std::string discStamp(const fs::path& discFolder) {
  struct stat st {};
  if (discFolder.empty() || ::stat((discFolder / discs::kStateFileName).c_str(), &st) != 0)
    return {};
  std::ostringstream out;
  out << discFolder.string() << '\n'
      << st.st_ino << ' ' << st.st_size << ' ' << st.st_mtim.tv_sec << '.' << st.st_mtim.tv_nsec;
  return out.str();
}

std::string readStamp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return in ? text.str() : std::string();
}

// The engine's folder of the simulated drives' mount folders, one a drive
// by its id, each reached as the remover reaches what it removes: a link or
// mount point put at a drive's folder is refused, never followed.
fs::path mountsOf(const fs::path& stateFolder) {
  return stateFolder / "mounts";
}

// A name of the disc that stays one entry of its folder.
bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

class DiscFiles {
 public:
  DiscFiles(const discs::DiscLayout& disc, const fs::path& discFolder)
      : disc_(disc), folder_(discFolder) {}

  // The disc's sectors as a reader finds them: the data tracks' 2048 bytes.
  image::IsoSectorReader reader() const {
    return [this](uint32_t sector, uint8_t* into, std::string& why) {
      const discs::DiscTrack* t = dataTrackAt(sector);
      if (!t)
        return (why = "sector " + std::to_string(sector) + " is in no data track", false);
      std::ifstream in(folder_ / t->file, std::ios::binary);
      in.seekg(static_cast<std::streamoff>(uint64_t{sector - t->start} * kSectorBytes));
      if (!in.read(reinterpret_cast<char*>(into), kSectorBytes))
        return (why = t->file + ": sector " + std::to_string(sector) + " cannot be read", false);
      return true;
    };
  }

  // Copies the pieces of a file's data into `fd`, one after another.
  bool copy(const std::vector<image::IsoExtent>& extents, int fd, std::string& error) const {
    uint64_t at = 0;
    for (const image::IsoExtent& e : extents) {
      const discs::DiscTrack* t = dataTrackAt(e.sector);
      const uint64_t sectors = (uint64_t{e.bytes} + kSectorBytes - 1) / kSectorBytes;
      if (!t || e.sector + sectors > t->end())
        return (error = "sector " + std::to_string(e.sector) + " is in no data track", false);
      const fs::path file = folder_ / t->file;
      const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
      if (in < 0)
        return (error = file.string() + ": " + std::strerror(errno), false);
      const CopyEnd end = copyBytes(in, uint64_t{e.sector - t->start} * kSectorBytes, fd, at,
                                    e.bytes, nullptr, error);
      ::close(in);
      if (end != CopyEnd::Done)
        return false;
      at += e.bytes;
    }
    return true;
  }

  // The last data track: its session holds the disc's whole tree.
  const discs::DiscTrack* lastDataTrack() const {
    const discs::DiscTrack* last = nullptr;
    for (const discs::DiscTrack& t : disc_.tracks)
      if (t.mode == discs::TrackMode::Mode1)
        last = &t;
    return last;
  }

 private:
  const discs::DiscTrack* dataTrackAt(uint32_t sector) const {
    const discs::DiscTrack* t = disc_.trackAt(sector);
    return t && t->mode == discs::TrackMode::Mode1 ? t : nullptr;
  }

  const discs::DiscLayout& disc_;
  fs::path folder_;
};

// Writes `node`'s children into the folder `into`, held open; `path` is
// the node's path on the disc, as the extents name files. Every entry is
// made by name in the folder's descriptor, so nothing lands elsewhere.
bool writeChildren(const image::ImageNode& node, const std::string& path,
                   const keln::TreeFolder& into,
                   const std::map<std::string, const image::IsoFileExtents*>& extents,
                   const DiscFiles& disc, std::string& error) {
  for (const auto& child : node.children) {
    if (!plainName(child->name))
      continue;
    const std::string childPath = (path == "/" ? "/" : path + "/") + child->name;
    const fs::path target = into.path() / child->name;
    const char* name = child->name.c_str();
    if (child->isDirectory()) {
      keln::TreeFolder inner;
      if (!into.enter(child->name, true, inner))
        return (error = target.string() + " cannot be made: " + std::strerror(errno), false);
      if (!writeChildren(*child, childPath, inner, extents, disc, error))
        return false;
    } else if (child->kind == image::NodeKind::Symlink) {
      if (::symlinkat(child->linkTarget.c_str(), into.fd(), name) != 0)
        return (error = target.string() + " cannot be made: " + std::strerror(errno), false);
    } else {
      const int fd =
          ::openat(into.fd(), name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
      if (fd < 0)
        return (error = target.string() + ": " + std::strerror(errno), false);
      const auto found = extents.find(childPath);
      bool copied = true;
      if (found != extents.end())
        copied = disc.copy(found->second->extents, fd, error);
      if (copied && ::ftruncate(fd, static_cast<off_t>(child->size)) != 0)
        copied = (error = target.string() + ": " + std::strerror(errno), false);
      ::close(fd);
      if (!copied)
        return false;
    }
    if (child->mtime != 0 && child->kind != image::NodeKind::Symlink) {
      const struct timespec times[2] = {{child->atime ? child->atime : child->mtime, 0},
                                        {child->mtime, 0}};
      ::utimensat(into.fd(), name, times, AT_SYMLINK_NOFOLLOW);
    }
  }
  return true;
}

}  // namespace

bool mountFolder(const fs::path& stateFolder, const Device& d, fs::path& out, std::string& error) {
  out.clear();
  if (d.burnAddress.rfind("stdio:", 0) == 0)
    return true;
  if (!d.burnAddress.empty()) {
    out = keln::win::mountPointOf(d.burnAddress);
    return true;
  }
  const fs::path mounts = mountsOf(stateFolder);
  std::error_code ec;
  fs::create_directories(mounts, ec);
  if (ec) {
    error = mounts.string() + ": cannot be made: " + ec.message();
    return false;
  }
  keln::noteMade(mounts);  // the engine's mounts, made now or at its start
  keln::TreeFolder folder;
  if (!keln::reachFolder(mounts, d.id, true, folder, error))
    return (error += ", so the disc's files are not shown there", false);
  out = mounts / d.id;
  return true;
}

bool syncMountFolder(const fs::path& stateFolder, const Device& d, const DeviceBackend& drive,
                     std::string& error) {
  const fs::path stampPath = stateFolder / "mountstamps" / d.id;
  discs::DiscLayout disc;
  const bool loaded = !drive.trayOpen() && drive.discLayout(disc);
  const fs::path discFolder = loaded ? drive.discFolder() : fs::path();
  const std::string stamp = discStamp(discFolder);
  const bool shown = readStamp(stampPath) == stamp;
  if (shown && !stamp.empty())
    return true;
  std::error_code ec;
  if (!shown) {
    // A stamp that stays is written anew once the folder is filled.
    (void)keln::removeFile(stampPath);
    fs::create_directories(stampPath.parent_path(), ec);
  }
  // Emptied and filled through the one descriptor it was checked on.
  keln::TreeFolder folder;
  if (const keln::Removal emptied = keln::emptyFolder(mountsOf(stateFolder), d.id, folder);
      !emptied)
    return (error = emptied.why(), false);
  if (shown)
    return true;  // no disc, as before, and nothing left in the folder
  const DiscFiles files(disc, discFolder);
  const discs::DiscTrack* data = loaded ? files.lastDataTrack() : nullptr;
  if (data) {
    image::IsoReadOptions options;
    options.sessionStart = data->start;
    std::vector<image::IsoFileExtents> extents;
    std::string unread;
    const std::unique_ptr<image::ImageNode> tree =
        image::readSessionFiles(files.reader(), options, "The disc", extents, unread);
    // A track of another file system (pure UDF) has no ISO 9660 tree: the
    // folder stays empty, as a system without that file system leaves it.
    if (tree) {
      std::map<std::string, const image::IsoFileExtents*> byPath;
      for (const image::IsoFileExtents& e : extents)
        byPath[e.path] = &e;
      if (!writeChildren(*tree, "/", folder, byPath, files, error))
        return false;
    }
  }
  std::ofstream out(stampPath, std::ios::binary | std::ios::trunc);
  out << stamp;
  if (!out.flush())
    return (error = stampPath.string() + " cannot be written", false);
  return true;
}

}  // namespace keln::tk
