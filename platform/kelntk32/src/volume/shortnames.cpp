/*
 * Lists the entries whose Joliet names the image writer gives them: for each track that shows a
 * Joliet tree, collect hands each folder's children to jolietNames and keeps those that come back
 * with a name, then descends into subfolders.
 */
#include "volume/shortnames.h"

#include "iso/jolietnames.h"
#include "volume/videocd.h"

#include <algorithm>

namespace keln::tk::volume {

namespace {

// Whether the track's image has a Joliet tree of the track's own files.
bool showsJoliet(const Volume& v, const Track& t) {
  if (!t.isVirtual() || !t.fs.iso9660 || !t.fs.joliet || carriesVideoCd(v, t))
    return false;
  const TrackKind kind = t.kind();
  return kind == TrackKind::Data || kind == TrackKind::DataUdf || kind == TrackKind::Xa ||
         kind == TrackKind::Cdi;
}

void collect(const Track& t, std::size_t number, uint32_t folder, std::vector<ShortenedName>& out) {
  const std::vector<uint32_t>& children = t.tree.children(folder);
  std::vector<image::iso::FolderEntry> entries;
  entries.reserve(children.size());
  for (uint32_t child : children) {
    const FsNode& n = t.tree.node(child);
    entries.push_back({n.name, n.isFolder()});
  }
  // The result is indexed like children, so joliet[i] belongs to children[i].
  const std::vector<std::optional<std::string>> joliet = image::iso::jolietNames(entries);
  const std::size_t first = out.size();
  for (std::size_t i = 0; i < children.size(); ++i)
    if (joliet[i])
      out.push_back({number, t.tree.shownPath(children[i]), *joliet[i]});
  // Only this folder's new entries are sorted; those of earlier folders keep their place.
  std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
            [](const ShortenedName& a, const ShortenedName& b) { return a.path < b.path; });
  // Recursing after the sort puts each subfolder's entries behind its parent folder's.
  for (uint32_t child : children)
    if (t.tree.node(child).isFolder())
      collect(t, number, child, out);
}

}  // namespace

std::vector<ShortenedName> shortenedNames(const Volume& v) {
  std::vector<ShortenedName> out;
  for (std::size_t i = 0; i < v.tracks.size(); ++i)
    if (showsJoliet(v, v.tracks[i]))
      collect(v.tracks[i], i + 1, FileTree::kRoot, out);
  return out;
}

}  // namespace keln::tk::volume
