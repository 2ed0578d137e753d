#pragma once
// The folders and files of one data or audio track: a flat table of nodes,
// node 0 the root. Each folder keeps its children sorted by name, so a name
// is found by binary search and listings come out in name order. A file
// records where its bytes come from on the host: a folder of the volume's
// source table and a host name, which is the node's own name unless the
// track changed it. The table is sized for 100,000 files and more: a node
// costs well under 100 bytes while its name fits the string's own buffer.
//
// Children added one at a time (a file copied in per call) wait in a short
// unsorted list, found by a hash of their names, and join the sorted ones in
// one merge when the folder is next listed or walked, or once that list has
// grown to a share of the folder: a folder filled one file at a time costs
// about what one filled at once does. The tree is used by one thread at a
// time (the volume's lock); reading it may finish such a merge.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace keln::tk::volume {

inline constexpr uint32_t kNoIndex = UINT32_MAX;

enum NodeFlags : uint32_t {
  kNodeHidden = 0x1,       // the FileInfo_t IsHidden flag
  kNodeStartSector = 0x2,  // startSector was given by the user
  // A file of the disc's earlier session that a session project continues:
  // its bytes lie on the disc from startSector on, it has no host source.
  kNodeOnDisc = 0x4,
  // The host source was a symbolic link when it was added (a folder's links
  // are followed); Verify takes a link there only when one was added.
  kNodeHostLink = 0x8,
};

struct FsNode {
  std::string name;
  uint32_t parent = kNoIndex;     // kNoIndex for the root and for removed nodes
  uint32_t folder = kNoIndex;     // index into the folder table; kNoIndex for files
  uint32_t sourceDir = kNoIndex;  // files: the host folder in the volume's source table
  uint32_t mode = 0;              // permission bits, setuid, setgid and sticky (07777)
  uint32_t uid = 0;
  uint32_t gid = 0;
  uint32_t flags = 0;  // NodeFlags
  int32_t startSector = 0;
  uint32_t audioSectors = 0;  // audio files: their length as CD audio, in sectors
  int64_t mtime = 0;          // seconds since 1970, UTC
  uint64_t size = 0;          // bytes of the host file

  bool isFolder() const { return folder != kNoIndex; }
};

// A path inside a track as texts for the user show it: the engine's "\"
// separators become "/", as the disc's readers show its paths.
std::string shownPath(std::string_view enginePath);

class FileTree {
 public:
  static constexpr uint32_t kRoot = 0;

  FileTree();

  const FsNode& node(uint32_t index) const { return nodes_[index]; }
  // A node handed out for writing may change any sum the tree keeps.
  FsNode& node(uint32_t index) {
    ++revision_;
    return nodes_[index];
  }
  // Every slot of the table, removed ones too (their parent is kNoIndex).
  uint32_t slotCount() const { return static_cast<uint32_t>(nodes_.size()); }
  bool alive(uint32_t index) const;
  // The children of a folder, sorted by name.
  const std::vector<uint32_t>& children(uint32_t folder) const;

  // The child of `folder` named exactly `name`, or kNoIndex.
  uint32_t find(uint32_t folder, std::string_view name) const;
  // Adds a child; the caller has checked that the name is free.
  uint32_t addFolder(uint32_t parent, std::string name);
  uint32_t addFile(uint32_t parent, std::string name);
  // Adds many children of one folder at once: `names` need not be sorted and
  // must be free and distinct. Returns the new indices in the order given.
  std::vector<uint32_t> addMany(uint32_t parent, const std::vector<std::string>& names,
                                const std::vector<bool>& folders);
  // Removes a node and everything below it.
  void remove(uint32_t index);
  // Gives a node a new name (free in its folder) and keeps the order.
  void rename(uint32_t index, std::string name);

  // The host name of a file when it differs from its name, else empty.
  std::string_view hostName(uint32_t index) const;
  void setHostName(uint32_t index, std::string hostName);

  // Depth of a node: the root 0, its children 1.
  uint32_t depth(uint32_t index) const;
  // Live folders and files below the root.
  uint32_t folderCount() const { return liveFolders_; }
  uint32_t fileCount() const { return liveFiles_; }
  // The sectors of `sectorBytes` bytes that the live files' bytes take, each
  // file rounded up on its own; files on the disc already take none. The
  // sum is kept until a node is added, removed, renamed or handed out for
  // writing, so that asking it after every entry of a listing costs nothing
  // more than once.
  uint64_t fileSectors(uint64_t sectorBytes) const;
  // The path of a node inside the track: "\" for the root, "\A\B" otherwise.
  std::string path(uint32_t index) const;
  // The path as texts for the user show it, as the disc's readers do: "/A/B".
  std::string shownPath(uint32_t index) const { return volume::shownPath(path(index)); }
  // Visits every live node below `from` (itself first), parents before children.
  template <typename Visit>
  void walk(uint32_t from, Visit visit) const {
    visit(from);
    if (nodes_[from].isFolder())
      for (uint32_t child : children(from))
        walk(child, visit);
  }

 private:
  // A folder's children: `sorted` by name, then `recent` in the order they
  // came, each of those found by name through `recentIndex`.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  using NameIndex = std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>>;
  struct Children {
    std::vector<uint32_t> sorted;
    std::vector<uint32_t> recent;
    NameIndex recentIndex;
  };

  uint32_t add(uint32_t parent, std::string name, bool folder);
  void insertRecent(uint32_t parent, uint32_t child);
  void eraseChild(uint32_t parent, uint32_t child);
  // Moves a folder's recent children into its sorted ones.
  void settle(Children& c) const;
  // Merges the sorted run `more` into `list`, keeping name order.
  void mergeSorted(std::vector<uint32_t>& list, std::vector<uint32_t>& more) const;

  std::vector<FsNode> nodes_;
  mutable std::vector<Children> folders_;
  std::unordered_map<uint32_t, std::string> hostNames_;
  uint32_t liveFolders_ = 0;
  uint32_t liveFiles_ = 0;
  // Counts the changes that may move fileSectors(); the sum is kept with
  // the count and the sector size it was made for.
  uint64_t revision_ = 0;
  struct FileSectors {
    uint64_t revision = UINT64_MAX;
    uint64_t sectorBytes = 0;
    uint64_t sectors = 0;
  };
  mutable FileSectors fileSectors_;
};

}  // namespace keln::tk::volume
