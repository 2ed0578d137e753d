/*
 * Implements the track's node table. Nodes are appended and never reused: a removed node keeps its
 * slot with parent kNoIndex. Each folder node points at a Children record that holds its sorted
 * children plus recently added ones. Single additions and renames go through insertRecent and bulk
 * additions through addMany; children(), eraseChild and walk settle a folder first, while find
 * reads both lists without merging. revision_ rises on each add, removal or writable node access,
 * and fileSectors caches its sum against it.
 */
#include "volume/filetree.h"

#include <algorithm>

namespace keln::tk::volume {

FileTree::FileTree() {
  // The root's parent stays kNoIndex, which is why alive() names the root separately; the root
  // takes folder record 0.
  FsNode root;
  root.folder = 0;
  root.mode = 0755;
  nodes_.push_back(std::move(root));
  folders_.emplace_back();
}

bool FileTree::alive(uint32_t index) const {
  return index == kRoot || (index < nodes_.size() && nodes_[index].parent != kNoIndex);
}

const std::vector<uint32_t>& FileTree::children(uint32_t folder) const {
  Children& c = folders_[nodes_[folder].folder];
  settle(c);
  return c.sorted;
}

uint32_t FileTree::find(uint32_t folder, std::string_view name) const {
  const Children& c = folders_[nodes_[folder].folder];
  // find never settles a folder: a recent child is matched by hash, and the rest by binary search
  // over sorted.
  if (!c.recentIndex.empty()) {
    auto hit = c.recentIndex.find(name);
    if (hit != c.recentIndex.end())
      return hit->second;
  }
  const std::vector<uint32_t>& list = c.sorted;
  auto it = std::lower_bound(list.begin(), list.end(), name,
                             [&](uint32_t i, std::string_view n) { return nodes_[i].name < n; });
  return it != list.end() && nodes_[*it].name == name ? *it : kNoIndex;
}

// Only creates the node; the caller links it into the parent's lists, either one at a time or in
// one merge.
uint32_t FileTree::add(uint32_t parent, std::string name, bool folder) {
  ++revision_;
  const uint32_t index = static_cast<uint32_t>(nodes_.size());
  FsNode& n = nodes_.emplace_back();
  n.name = std::move(name);
  n.parent = parent;
  if (folder) {
    n.folder = static_cast<uint32_t>(folders_.size());
    folders_.emplace_back();
    ++liveFolders_;
  } else {
    ++liveFiles_;
  }
  return index;
}

uint32_t FileTree::addFolder(uint32_t parent, std::string name) {
  uint32_t index = add(parent, std::move(name), true);
  insertRecent(parent, index);
  return index;
}

uint32_t FileTree::addFile(uint32_t parent, std::string name) {
  uint32_t index = add(parent, std::move(name), false);
  insertRecent(parent, index);
  return index;
}

std::vector<uint32_t> FileTree::addMany(uint32_t parent, const std::vector<std::string>& names,
                                        const std::vector<bool>& folders) {
  std::vector<uint32_t> added;
  added.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    added.push_back(add(parent, names[i], folders[i]));
  // One merge instead of one insertion per name keeps large folders linear.
  std::vector<uint32_t> sorted = added;
  std::sort(sorted.begin(), sorted.end(),
            [&](uint32_t a, uint32_t b) { return nodes_[a].name < nodes_[b].name; });
  Children& c = folders_[nodes_[parent].folder];
  settle(c);
  mergeSorted(c.sorted, sorted);
  return added;
}

void FileTree::insertRecent(uint32_t parent, uint32_t child) {
  Children& c = folders_[nodes_[parent].folder];
  c.recent.push_back(child);
  c.recentIndex.emplace(nodes_[child].name, child);
  // Merged once the waiting names are a share of the folder: each merge
  // moves the folder once, so a name costs a few moves however many come.
  if (c.recent.size() > 64 + c.sorted.size() / 4)
    settle(c);
}

void FileTree::settle(Children& c) const {
  if (c.recent.empty())
    return;
  std::sort(c.recent.begin(), c.recent.end(),
            [&](uint32_t a, uint32_t b) { return nodes_[a].name < nodes_[b].name; });
  mergeSorted(c.sorted, c.recent);
  // Swapping with empty containers frees their memory, which clear() would keep.
  std::vector<uint32_t>().swap(c.recent);
  NameIndex().swap(c.recentIndex);
}

void FileTree::mergeSorted(std::vector<uint32_t>& list, std::vector<uint32_t>& more) const {
  const auto byName = [&](uint32_t a, uint32_t b) { return nodes_[a].name < nodes_[b].name; };
  if (list.empty()) {
    // An empty folder simply takes the run, and the caller's vector is left empty.
    list.swap(more);
    return;
  }
  const std::size_t front = list.size();
  list.insert(list.end(), more.begin(), more.end());
  std::inplace_merge(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(front), list.end(),
                     byName);
}

void FileTree::eraseChild(uint32_t parent, uint32_t child) {
  Children& c = folders_[nodes_[parent].folder];
  // The folder is settled first so that the child, wherever it waits, is in sorted before it is
  // erased.
  settle(c);
  std::erase(c.sorted, child);
}

void FileTree::remove(uint32_t index) {
  if (index == kRoot || !alive(index))
    return;
  ++revision_;
  eraseChild(nodes_[index].parent, index);
  // Indices are gathered before anything is cleared, because walk iterates each folder's children
  // vector, which clearing would destroy mid-walk.
  std::vector<uint32_t> doomed;
  walk(index, [&](uint32_t i) { doomed.push_back(i); });
  for (uint32_t i : doomed) {
    FsNode& n = nodes_[i];
    if (n.isFolder()) {
      // Folder records and node slots stay in place, emptied, so every other index remains valid.
      folders_[n.folder] = Children{};
      --liveFolders_;
    } else {
      --liveFiles_;
    }
    n.parent = kNoIndex;
    std::string().swap(n.name);
    hostNames_.erase(i);
  }
}

void FileTree::rename(uint32_t index, std::string name) {
  const uint32_t parent = nodes_[index].parent;
  eraseChild(parent, index);
  // The first rename of a file records its current name as the host name; renaming it back to that
  // name drops the record.
  if (!nodes_[index].isFolder() && hostName(index).empty())
    hostNames_[index] = nodes_[index].name;  // the host file keeps its own name
  nodes_[index].name = std::move(name);
  if (hostName(index) == nodes_[index].name)
    hostNames_.erase(index);
  insertRecent(parent, index);
}

std::string_view FileTree::hostName(uint32_t index) const {
  auto it = hostNames_.find(index);
  return it == hostNames_.end() ? std::string_view() : std::string_view(it->second);
}

void FileTree::setHostName(uint32_t index, std::string hostName) {
  if (hostName.empty() || hostName == nodes_[index].name)
    hostNames_.erase(index);
  else
    hostNames_[index] = std::move(hostName);
}

uint64_t FileTree::fileSectors(uint64_t sectorBytes) const {
  FileSectors& kept = fileSectors_;
  if (kept.revision == revision_ && kept.sectorBytes == sectorBytes)
    return kept.sectors;
  uint64_t sectors = 0;
  // Starts at 1 to skip the root. Each file rounds up on its own: 5000 bytes at 2048 per sector
  // take 2 + 1 = 3 sectors.
  for (uint32_t i = 1; i < nodes_.size(); ++i) {
    const FsNode& n = nodes_[i];
    if (n.parent != kNoIndex && !n.isFolder() && !(n.flags & kNodeOnDisc))
      sectors += n.size / sectorBytes + (n.size % sectorBytes != 0 ? 1 : 0);
  }
  kept = FileSectors{revision_, sectorBytes, sectors};
  return sectors;
}

uint32_t FileTree::depth(uint32_t index) const {
  uint32_t d = 0;
  while (index != kRoot) {
    index = nodes_[index].parent;
    ++d;
  }
  return d;
}

std::string shownPath(std::string_view enginePath) {
  std::string out(enginePath);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string FileTree::path(uint32_t index) const {
  if (index == kRoot)
    return "\\";
  std::vector<const std::string*> parts;
  // Names are gathered from the node up to the root, then joined in reverse: node B in folder A
  // gives "\A\B".
  for (uint32_t i = index; i != kRoot; i = nodes_[i].parent)
    parts.push_back(&nodes_[i].name);
  std::string out;
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    out += '\\';
    out += **it;
  }
  return out;
}

}  // namespace keln::tk::volume
