// The tree of a track: children added one at a time wait unsorted until the
// folder is listed or their share grows, so every way of reading the folder
// must still see each child once, in name order, and find it by name.
#include "volume/filetree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace keln::tk::volume;

std::vector<std::string> namesOf(const FileTree& tree, uint32_t folder) {
  std::vector<std::string> names;
  for (uint32_t child : tree.children(folder))
    names.push_back(tree.node(child).name);
  return names;
}

// Names in an order that is not their sorted one, as files copied by hand come.
std::vector<std::string> shuffledNames(int count) {
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i)
    names.push_back("file" + std::to_string(i) + ".dat");
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  return names;
}

TEST(FileTree, ChildrenAddedOneAtATimeAreFoundAtOnceAndListedInNameOrder) {
  // Counts below and past the share at which waiting children are merged.
  for (int count : {1, 60, 300, 5000}) {
    SCOPED_TRACE(count);
    FileTree tree;
    const uint32_t folder = tree.addFolder(FileTree::kRoot, "Docs");
    std::vector<std::string> names = shuffledNames(count);
    for (const std::string& name : names) {
      ASSERT_EQ(tree.find(folder, name), kNoIndex) << name << " is not there yet";
      const uint32_t added = tree.addFile(folder, name);
      ASSERT_EQ(tree.find(folder, name), added) << name << " is found at once";
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(namesOf(tree, folder), names);
    EXPECT_EQ(tree.fileCount(), static_cast<uint32_t>(count));
    std::vector<std::string> walked;
    tree.walk(folder, [&](uint32_t i) {
      if (i != folder)
        walked.push_back(tree.node(i).name);
    });
    EXPECT_EQ(walked, names);
  }
}

TEST(FileTree, ChildrenThatStillWaitCanBeRenamedRemovedAndMixedWithABulkAdd) {
  FileTree tree;
  const uint32_t folder = tree.addFolder(FileTree::kRoot, "Mixed");
  const uint32_t b = tree.addFile(folder, "b.txt");
  const uint32_t d = tree.addFile(folder, "d.txt");
  tree.addFile(folder, "f.txt");
  tree.rename(d, "a.txt");
  EXPECT_EQ(tree.find(folder, "d.txt"), kNoIndex);
  EXPECT_EQ(tree.find(folder, "a.txt"), d);
  EXPECT_EQ(tree.hostName(d), "d.txt") << "the host file keeps its own name";
  tree.remove(b);
  EXPECT_EQ(tree.find(folder, "b.txt"), kNoIndex);
  tree.addFile(folder, "c.txt");
  tree.addMany(folder, {"e.txt", "0.txt"}, {false, true});
  tree.addFile(folder, "b.txt");
  EXPECT_EQ(namesOf(tree, folder),
            (std::vector<std::string>{"0.txt", "a.txt", "b.txt", "c.txt", "e.txt", "f.txt"}));
  EXPECT_EQ(tree.fileCount(), 5u);
  EXPECT_EQ(tree.folderCount(), 2u);
  tree.remove(folder);
  EXPECT_EQ(tree.fileCount(), 0u);
  EXPECT_TRUE(tree.children(FileTree::kRoot).empty());
}

// The files' sectors are kept between questions, as a listing asks after
// every entry: each change in between must show in the next answer.
TEST(FileTree, KeptFileSectorsFollowEveryChange) {
  FileTree tree;
  const FileTree& reader = tree;
  EXPECT_EQ(reader.fileSectors(2048), 0u);
  const uint32_t folder = tree.addFolder(FileTree::kRoot, "F");
  const uint32_t a = tree.addFile(folder, "a");
  EXPECT_EQ(reader.fileSectors(2048), 0u) << "a new file holds no bytes yet";
  tree.node(a).size = 2049;
  EXPECT_EQ(reader.fileSectors(2048), 2u) << "a size written through node()";
  EXPECT_EQ(reader.fileSectors(512), 5u) << "another sector size";
  const std::vector<uint32_t> more = tree.addMany(FileTree::kRoot, {"b", "c"}, {false, false});
  tree.node(more[0]).size = 1;
  tree.node(more[1]).size = 4096;
  EXPECT_EQ(reader.fileSectors(2048), 5u);
  tree.rename(more[0], "renamed");
  EXPECT_EQ(reader.fileSectors(2048), 5u);
  tree.remove(folder);
  EXPECT_EQ(reader.fileSectors(2048), 3u) << "the folder's file went with it";
  tree.remove(more[1]);
  EXPECT_EQ(reader.fileSectors(2048), 1u);
}

}  // namespace
