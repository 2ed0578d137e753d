/*
 * Rebuilds an earlier session's image tree inside a track without copying file data.
 * carryOverFiles first maps each file's path to the sector of its first extent. CarryOver::add
 * then walks the image tree depth first, making folders and on-disc file entries under the track's
 * root, and counts every node it cannot place.
 */
#include "volume/earlierfiles.h"

#include <string>
#include <unordered_map>

namespace keln::tk::volume {

namespace {

struct CarryOver {
  Track& t;
  std::unordered_map<std::string, uint32_t> firstSector;  // by path from the root, "/A/B"
  uint32_t trackStart;
  uint32_t leftOut = 0;

  void add(const image::ImageNode& from, uint32_t into, const std::string& path) {
    for (const auto& child : from.children) {
      const image::ImageNode& c = *child;
      // A symlink is not placed, nor is a name that is empty, "." or "..", holds "/", "\" or NUL,
      // or is already taken in the target folder; the whole subtree of such a node counts as left
      // out.
      const bool holdable =
          c.kind != image::NodeKind::Symlink && !c.name.empty() && c.name != "." &&
          c.name != ".." &&
          c.name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos &&
          t.tree.find(into, c.name) == kNoIndex;
      if (!holdable) {
        leftOut += static_cast<uint32_t>(image::countNodes(c));
        continue;
      }
      const std::string here = path + "/" + c.name;
      const uint32_t index =
          c.isDirectory() ? t.tree.addFolder(into, c.name) : t.tree.addFile(into, c.name);
      FsNode& n = t.tree.node(index);
      n.mode = c.mode & 07777;
      n.uid = c.uid;
      n.gid = c.gid;
      n.mtime = c.mtime;
      if (c.isDirectory()) {
        add(c, index, here);
        continue;
      }
      n.size = c.size;
      n.flags |= kNodeOnDisc;
      const auto at = firstSector.find(here);
      // The key is built as "/A/B", the same form as the paths in firstSector; a file absent there
      // has no extents and starts at trackStart.
      n.startSector = static_cast<int32_t>(at != firstSector.end() ? at->second : trackStart);
    }
  }
};

}  // namespace

uint32_t carryOverFiles(Track& t, const image::ImageNode& root,
                        const std::vector<image::IsoFileExtents>& files, uint32_t trackStart) {
  CarryOver c{t, {}, trackStart, 0};
  for (const image::IsoFileExtents& file : files)
    if (!file.extents.empty())
      c.firstSector.emplace(file.path, file.extents.front().sector);
  c.add(root, FileTree::kRoot, "");
  return c.leftOut;
}

}  // namespace keln::tk::volume
