/*
 * Builds the UDF view of an image tree and places its metadata in partition blocks. build walks
 * the tree depth-first through add, which encodes each name, numbers each entry and counts files
 * and folders. It also sizes each folder's identifiers and each link's path, storing parents
 * before their children. place then gives every entry one file entry block and puts folder and
 * link content right after it. Files get their length here but no extents, and shift moves only
 * the metadata.
 */
#include "udftree.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <cstring>

#include "udfstrings.h"
#include "udftag.h"

namespace keln::tk::image::udf {

namespace {

const char* problemText(NameProblem problem) {
  switch (problem) {
    case NameProblem::Empty:
      return "an empty name";
    case NameProblem::NotUtf8:
      return "a name that is not UTF-8 text";
    case NameProblem::Forbidden:
      return "a name UDF cannot hold";
    case NameProblem::TooLong:
      return "a name longer than UDF allows (254 characters up to U+00FF, 127 others)";
    case NameProblem::None:
      break;
  }
  return "";
}

bool nameError(ImageError& error, const std::string& path, NameProblem problem,
               const char* what = "") {
  error.code = TK_ERR_UDF_NAME;
  // The optional prefix, such as the link-target wording, goes between the path and the problem.
  error.text = "\"" + path + "\": " + what + problemText(problem);
  return false;
}

// Path components (component type, identifier length, version 0, identifier)
// of a POSIX link target.
NameProblem encodeLinkPath(const std::string& target, std::vector<uint8_t>& out) {
  out.clear();
  if (target.empty())
    return NameProblem::Empty;
  auto component = [&](uint8_t type, const std::vector<uint8_t>& id) {
    out.push_back(type);
    out.push_back(static_cast<uint8_t>(id.size()));
    out.push_back(0);
    out.push_back(0);
    out.insert(out.end(), id.begin(), id.end());
  };
  // An absolute target begins with a root component, and empty parts from repeated or trailing
  // slashes are dropped, so "/a/../b" gives component types 2, 5 ("a"), 3, 5 ("b").
  if (target[0] == '/')
    component(2, {});
  size_t pos = 0;
  while (pos < target.size()) {
    size_t end = target.find('/', pos);
    if (end == std::string::npos)
      end = target.size();
    std::string part = target.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty())
      continue;
    if (part == ".") {
      component(4, {});
    } else if (part == "..") {
      component(3, {});
    } else {
      std::vector<uint8_t> id;
      NameProblem problem = encodeName(part, id);
      if (problem != NameProblem::None)
        return problem;
      component(5, id);
    }
  }
  return NameProblem::None;
}

uint32_t blocksFor(uint64_t bytes) {
  return static_cast<uint32_t>((bytes + kSectorSize - 1) / kSectorSize);
}

}  // namespace

uint32_t fileIdentifierSize(size_t nameBytes) {
  // The fixed 38 bytes plus the name, rounded up to a multiple of 4: a 5-byte name gives 44, and
  // no name gives 40.
  return static_cast<uint32_t>((38 + nameBytes + 3) & ~size_t{3});
}

void appendExtents(std::vector<Extent>& out, uint32_t block, uint64_t length) {
  // A zero length adds no extent; longer data is split into pieces of at most kMaxExtentBytes,
  // each starting after the blocks of the one before.
  while (length > 0) {
    const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(length, kMaxExtentBytes));
    out.push_back({block, piece});
    block += piece / kSectorSize;
    length -= piece;
  }
}

std::string UdfTree::pathOf(const UdfEntry& entry) {
  // The root is "/"; any other path joins the names up to, but not including, the root.
  if (!entry.parent)
    return "/";
  std::string path;
  for (const UdfEntry* e = &entry; e->parent; e = e->parent)
    path = "/" + e->node->name + path;
  return path;
}

UdfEntry* UdfTree::find(const ImageNode* node) const {
  auto it = byNode_.find(node);
  // Null for a node that has no entry, such as one hidden from UDF.
  return it == byNode_.end() ? nullptr : it->second;
}

bool UdfTree::build(const ImageNode& root, ImageError& error) {
  // Clearing everything lets the same tree be built again.
  entries_.clear();
  byNode_.clear();
  files_ = directories_ = 0;
  nextUniqueId_ = 16;  // 0 is the root's; 1 to 15 are reserved
  if (!root.isDirectory()) {
    error.code = TK_ERR_INVALID_ARGUMENT;
    error.text = "The root of a UDF image must be a folder";
    return false;
  }
  if (!add(root, nullptr, "", error))
    return false;
  place();
  return true;
}

bool UdfTree::add(const ImageNode& node, UdfEntry* parent, const std::string& path,
                  ImageError& error) {
  auto owned = std::make_unique<UdfEntry>();
  UdfEntry* entry = owned.get();
  entry->node = &node;
  entry->parent = parent;
  // Only the root has no parent, so it records no name and keeps its default unique id.
  if (parent) {
    NameProblem problem = encodeName(node.name, entry->name);
    if (problem != NameProblem::None)
      return nameError(error, path.empty() ? node.name : path, problem);
    entry->uniqueId = nextUniqueId_++;
  }
  entries_.push_back(std::move(owned));
  // Registered before any children are added, so entries_ holds every folder before its contents,
  // the order place follows.
  byNode_[&node] = entry;

  switch (node.kind) {
    case NodeKind::File:
      ++files_;
      entry->length = node.size;
      return true;
    case NodeKind::Symlink: {
      ++files_;
      NameProblem problem = encodeLinkPath(node.linkTarget, entry->linkPath);
      if (problem != NameProblem::None)
        return nameError(error, path, problem, "the link target holds ");
      entry->length = entry->linkPath.size();
      return true;
    }
    case NodeKind::Directory:
      break;
  }

  ++directories_;
  std::vector<const ImageNode*> shown;
  for (const auto& child : node.children) {
    if (!child->hiddenFromUdf)
      shown.push_back(child.get());
  }
  // Sorting by name bytes puts equal names next to each other, so one pass over neighbours finds
  // every duplicate.
  std::sort(shown.begin(), shown.end(),
            [](const ImageNode* a, const ImageNode* b) { return a->name < b->name; });
  for (size_t i = 1; i < shown.size(); ++i) {
    if (shown[i]->name == shown[i - 1]->name) {
      error.code = TK_ERR_UDF_NAME;
      error.text = "\"" + path + "/" + shown[i]->name + "\": the name is there twice";
      return false;
    }
  }
  entry->length = fileIdentifierSize(0);  // the parent's identifier
  for (const ImageNode* child : shown) {
    if (!add(*child, entry, path + "/" + child->name, error))
      return false;
    // add registered the child, so this lookup finds the entry just built.
    UdfEntry* added = byNode_[child];
    entry->children.push_back(added);
    entry->length += fileIdentifierSize(added->name.size());
    // Each subfolder's parent identifier names this folder too; the count
    // stops at its field's largest value.
    if (added->isDirectory() && entry->linkCount < UINT16_MAX)
      ++entry->linkCount;
  }
  return true;
}

void UdfTree::place() {
  // Block 0: the file set descriptor, block 1 its terminator.
  fileSetBlock_ = 0;
  uint32_t next = 2;
  for (const auto& entry : entries_) {
    entry->entryBlock = next++;
    // A file gets only its entry block, while folders and links have their content in the blocks
    // right after their entry. Example: a root folder holding one 5-byte name is 40 + 44 = 84
    // bytes, so it takes entry block 2 and content block 3, and next becomes 4.
    if (entry->node->kind == NodeKind::File)
      continue;
    entry->extents.clear();
    appendExtents(entry->extents, next, entry->length);
    next += blocksFor(entry->length);
  }
  metadataBlocks_ = next;
}

void UdfTree::shift(uint32_t blocks) {
  fileSetBlock_ += blocks;
  for (const auto& entry : entries_) {
    entry->entryBlock += blocks;
    // File extents stay where they are, since they are not part of the metadata.
    if (entry->node->kind == NodeKind::File)
      continue;
    for (Extent& extent : entry->extents)
      extent.block += blocks;
  }
}

bool UdfTree::checkExtentsFit(size_t headerSize, ImageError& error) const {
  // Each extent takes 8 bytes of the block after the header, so a 200-byte header leaves room for
  // 231.
  const size_t room = (kSectorSize - headerSize) / 8;
  for (const auto& entry : entries_) {
    if (entry->extents.size() > room) {
      error.code = TK_ERR_UDF_LAYOUT;
      error.text = "\"" + pathOf(*entry) + "\": the file lies in more pieces than UDF can record";
      return false;
    }
  }
  return true;
}

}  // namespace keln::tk::image::udf
