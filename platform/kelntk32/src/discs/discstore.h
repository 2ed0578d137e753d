#pragma once
// The discs of the simulated world as their folders hold them (discfolder.h).
// At the engine's start each disc of the world is read from its folder, or
// made from the world's description when it has none yet (or the world now
// describes it differently); afterwards the folder is what the disc is, so a
// disc that was written is still written at the next start. The store has a
// lock of its own: drives read a disc under the engine lock, jobs change one
// from their own threads without it.

#include "discs/disclayout.h"
#include "world/world.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace keln::tk::discs {

class DiscStore {
 public:
  // `discsFolder` is the state folder's "discs".
  explicit DiscStore(std::filesystem::path discsFolder) : folder_(std::move(discsFolder)) {}

  // Reads or makes the folder of every disc of `world`, first removing the
  // partial files of processes that are gone. A folder that cannot
  // be read is set aside as "ID.damaged" and the disc made anew; what
  // happened is added to `lines`.
  void open(const World& world, std::vector<std::string>& lines);

  // A copy of the disc's layout; false for a disc the store does not hold.
  [[nodiscard]] bool layout(const std::string& id, DiscLayout& out) const;
  // The folder of the disc's files.
  std::filesystem::path folder(const std::string& id) const { return folder_ / id; }
  // Saves `interrupted`, what the disc is should the process end before the
  // write that starts now commits (a session left unfinished), without
  // taking it: the disc read meanwhile is the one before the write.
  [[nodiscard]] bool recordWriteStart(const std::string& id, const DiscLayout& interrupted,
                                      std::string& error);
  // Saves `layout` as the disc's and takes it. False with `error` when the
  // folder cannot be written; the disc then stays as it was.
  [[nodiscard]] bool commit(const std::string& id, const DiscLayout& layout, std::string& error);

 private:
  struct Entry {
    DiscLayout layout;
    std::string origin;
  };
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  std::map<std::string, Entry> discs_;
};

}  // namespace keln::tk::discs
