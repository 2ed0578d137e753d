#include "discs/discstore.h"

#include <kelnaw32/remover.h>

#include "discs/discfolder.h"
#include "discs/filesystems.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

namespace keln::tk::discs {

namespace fs = std::filesystem;

namespace {

// The file systems each data track of `d` holds, read from its file in
// `folder`; a file that cannot be read holds none.
void probeTracks(const fs::path& folder, DiscLayout& d) {
  for (DiscTrack& t : d.tracks) {
    t.fileSystems = 0;
    if (t.audio())
      continue;
    const int fd = ::open((folder / t.file).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
      continue;
    // A mode 2 sector's user data follows its 8-byte subheader.
    const uint64_t sectorBytes = fileSectorBytes(t.mode);
    const uint64_t skip = t.mode == TrackMode::Mode2 ? 8 : 0;
    auto read = [&](uint32_t sector, uint8_t* into) {
      if (sector >= t.length)
        return false;
      const off_t at = static_cast<off_t>(sector * sectorBytes + skip);
      return ::pread(fd, into, 2048, at) == 2048;
    };
    t.fileSystems = probeFileSystems(read, t.start);
    ::close(fd);
  }
}

}  // namespace

void DiscStore::open(const World& world, std::vector<std::string>& lines) {
  std::lock_guard lock(mutex_);
  discs_.clear();
  for (const Disc& disc : world.discs) {
    const fs::path here = folder(disc.id);
    const std::string origin = worldOrigin(disc);
    Entry e;
    std::string error;
    std::error_code ec;
    if (fs::exists(here / kStateFileName, ec)) {
      if (loadDiscFolder(here, e.layout, e.origin, error) && e.origin == origin) {
        probeTracks(here, e.layout);
        discs_.emplace(disc.id, std::move(e));
        continue;
      }
      if (!error.empty()) {
        // Kept for a look, out of the way of the disc made anew.
        const fs::path aside = folder_ / (disc.id + ".damaged");
        // An earlier damaged folder that cannot go keeps this one where it
        // is; the disc is made anew in it below all the same.
        (void)keln::removeFolder(folder_, aside.filename());
        fs::rename(here, aside, ec);
        lines.push_back("Disc " + disc.id + ": its folder cannot be read (" + error +
                        "); it is kept as " + aside.string() + " and the disc made anew");
      }
    }
    if (!makeWorldDisc(here, disc, e.layout, error)) {
      // The disc is still what the world says; only its files are missing.
      lines.push_back("Disc " + disc.id + ": " + error);
      e.layout = layoutOfWorldDisc(disc);
    }
    e.origin = origin;
    probeTracks(here, e.layout);
    discs_.emplace(disc.id, std::move(e));
  }
}

bool DiscStore::layout(const std::string& id, DiscLayout& out) const {
  std::lock_guard lock(mutex_);
  auto it = discs_.find(id);
  if (it == discs_.end())
    return false;
  out = it->second.layout;
  return true;
}

bool DiscStore::recordWriteStart(const std::string& id, const DiscLayout& interrupted,
                                 std::string& error) {
  std::lock_guard lock(mutex_);
  auto it = discs_.find(id);
  if (it == discs_.end()) {
    error = "the disc " + id + " is not in the world";
    return false;
  }
  return saveDiscFolder(folder(id), interrupted, it->second.origin, error);
}

bool DiscStore::commit(const std::string& id, const DiscLayout& layout, std::string& error) {
  std::lock_guard lock(mutex_);
  auto it = discs_.find(id);
  if (it == discs_.end()) {
    error = "the disc " + id + " is not in the world";
    return false;
  }
  if (!saveDiscFolder(folder(id), layout, it->second.origin, error))
    return false;
  it->second.layout = layout;
  probeTracks(folder(id), it->second.layout);
  return true;
}

}  // namespace keln::tk::discs
