/*
 * Recursively walks an ImageNode tree: it sums the sizes of File nodes, counts every node, and
 * resolves a '/'-separated path one component at a time against child names.
 */
#include "imagetree.h"

namespace keln::tk::image {

uint64_t totalFileBytes(const ImageNode& node) {
  uint64_t sum = node.kind == NodeKind::File ? node.size : 0;
  for (const auto& child : node.children)
    sum += totalFileBytes(*child);
  return sum;
}

uint64_t countNodes(const ImageNode& node) {
  uint64_t n = 1;
  for (const auto& child : node.children)
    n += countNodes(*child);
  return n;
}

const ImageNode* findNode(const ImageNode& root, const std::string& path) {
  const ImageNode* node = &root;
  size_t pos = 0;
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos)
      end = path.size();
    // Empty components are skipped, so "a//b" and a trailing '/' resolve like single slashes, and
    // "" or "/" gives the root.
    if (end > pos) {
      const std::string part = path.substr(pos, end - pos);
      const ImageNode* next = nullptr;
      // When names repeat, the first matching child wins.
      for (const auto& child : node->children) {
        if (child->name == part) {
          next = child.get();
          break;
        }
      }
      if (!next)
        return nullptr;
      node = next;
    }
    pos = end + 1;
  }
  return node;
}

}  // namespace keln::tk::image
