/*
 * Builds a small tree by hand and checks that the byte total, the node count and path lookups
 * agree with its shape.
 */
#include "imagetree.h"

#include <gtest/gtest.h>

using namespace keln::tk::image;

namespace {

// Returns a node with no parent. A tree is built by moving it into a parent's children.
std::unique_ptr<ImageNode> node(NodeKind kind, std::string name, uint64_t size = 0) {
  auto n = std::make_unique<ImageNode>();
  n->kind = kind;
  n->name = std::move(name);
  n->size = size;
  return n;
}

}  // namespace

TEST(ImageTree, SizesCountsAndLookupsFollowTheTree) {
  auto root = node(NodeKind::Directory, "");
  auto docs = node(NodeKind::Directory, "docs");
  docs->children.push_back(node(NodeKind::File, "a.txt", 5'000'000'000ull));
  docs->children.push_back(node(NodeKind::Symlink, "link", 99));  // links carry no bytes
  root->children.push_back(std::move(docs));
  root->children.push_back(node(NodeKind::File, "b.bin", 7));

  // Only the two files count; their sum passes 32 bits.
  EXPECT_EQ(totalFileBytes(*root), 5'000'000'007ull);
  // The root itself is counted: root, docs, a.txt, link, b.bin.
  EXPECT_EQ(countNodes(*root), 5u);
  ASSERT_NE(findNode(*root, "docs/a.txt"), nullptr);
  // Leading and doubled slashes are skipped.
  EXPECT_EQ(findNode(*root, "/docs//a.txt")->size, 5'000'000'000ull);
  EXPECT_EQ(findNode(*root, ""), root.get());
  EXPECT_EQ(findNode(*root, "docs/missing"), nullptr);
  // A path that goes on through a file finds nothing.
  EXPECT_EQ(findNode(*root, "b.bin/x"), nullptr);
}
