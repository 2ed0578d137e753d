// Extracting a folder tree over a listing with one position, as the engine
// keeps per track. The listing here is a small in-memory tree so that it can
// hold names a foreign image may carry and the engine's own volumes never do.
#include <kelnaw32/treefolder.h>
#include <kelnaw32/userfile.h>
#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <project/model/tests/hosttree.h>
#include <project/model/treeextractor.h>

namespace project {
namespace {

namespace fs = std::filesystem;

// One entry of the in-memory tree. children holds indices into the listing's node vector in the
// order they were added, and parent is -1 only for the root.
struct Node {
  std::string name;
  bool folder = false;
  std::vector<int> children;
  int parent = -1;
};

class MemoryListing : public TrackListing {
 public:
  // The root is index 0 with an empty name, so Add(0, ...) makes top-level entries, and ".." from
  // the root fails on its parent of -1.
  MemoryListing() { nodes_.push_back({"", true, {}, -1}); }
  // Names are stored unchecked, which lets the hostile test place "..", "a/b" or an empty name.
  // The returned index serves as the parent for later Adds.
  int Add(int parent, const std::string& name, bool folder) {
    nodes_.push_back({name, folder, {}, parent});
    const int index = static_cast<int>(nodes_.size()) - 1;
    nodes_[parent].children.push_back(index);
    return index;
  }
  bool ChangeDirectory(const std::string& path) override {
    // Every change of folder resets the single position, even one that fails. This forces the
    // extractor to find its place in a listing again after visiting a subfolder.
    position_ = 0;
    // ".." always means the parent here, so a child folder literally named ".." can never be
    // entered.
    if (path == "..") {
      if (nodes_[current_].parent < 0)
        return false;
      current_ = nodes_[current_].parent;
      return true;
    }
    for (int c : nodes_[current_].children)
      if (nodes_[c].folder && nodes_[c].name == path) {
        current_ = c;
        return true;
      }
    return false;
  }
  bool GetFirstFile(FileInfo_t& info) override {
    position_ = 0;
    return GetNextFile(info);
  }
  bool GetNextFile(FileInfo_t& info) override {
    const std::vector<int>& children = nodes_[current_].children;
    if (position_ >= children.size())
      return false;
    const Node& n = nodes_[children[position_++]];
    std::memset(&info, 0, sizeof info);
    // The name is cut to one byte less than the field, so the byte left zero by memset keeps it
    // terminated.
    std::memcpy(info.FileName, n.name.data(), std::min(n.name.size(), sizeof info.FileName - 1));
    info.IsDirectory = n.folder ? 1 : 0;
    return true;
  }
  // As the engine reads, through the writer of the user's files.
  bool ReadFile(const std::string& entry, const keln::TreeFolder& folder, const std::string& name,
                bool replace) override {
    // The entry name itself becomes the file's content, which is why the swapped-link test finds
    // "c.txt" in the restored file. replace picks Existing::Replace or Existing::Keep.
    keln::UserFile out;
    if (!out.open(folder, name, replace ? keln::Existing::Replace : keln::Existing::Keep) ||
        !out.write(entry) || !out.commit())
      return false;
    // Only a committed write is counted, under the full listing path, such as "\sub\inner.txt".
    ++reads[PathOf(current_) + entry];
    return true;
  }
  std::string PathOf(int node) const {
    // The path is built by recursion up the parents: node "deeper" gives "\" + "sub\" + "deeper\"
    // = "\sub\deeper\". The root, or -1, ends the recursion with "\".
    return node <= 0 ? "\\" : PathOf(nodes_[node].parent) + nodes_[node].name + "\\";
  }
  std::map<std::string, int> reads;
  int current() const { return current_; }

 private:
  std::vector<Node> nodes_;
  int current_ = 0;
  std::size_t position_ = 0;
};

// The folder comes first, so its listing moves the one position before the
// files after it are read.
TEST(ExtractTree, AFolderBeforeFilesGivesEveryEntryOnce) {
  MemoryListing track;
  const int sub = track.Add(0, "sub", true);
  track.Add(sub, "inner.txt", false);
  const int deeper = track.Add(sub, "deeper", true);
  track.Add(deeper, "deep.txt", false);
  track.Add(sub, "after.txt", false);
  track.Add(0, "one.txt", false);
  track.Add(0, "two.txt", false);
  const fs::path host = keln::test::freshFolder("extract");

  // sub is listed before the root's files and holds a folder of its own, so each descent resets
  // the position that the root and sub listings still need.
  const ExtractOutcome outcome = ExtractTree(track, host.string());
  ASSERT_TRUE(outcome.ok()) << outcome.path;
  EXPECT_EQ(test::HostTree(host),
            (std::vector<std::string>{"one.txt", "sub/", "sub/after.txt", "sub/deeper/",
                                      "sub/deeper/deep.txt", "sub/inner.txt", "two.txt"}));
  // Five files, each read exactly once, show that no entry was skipped or read again after
  // returning from a subfolder.
  for (const auto& [path, count] : track.reads)
    EXPECT_EQ(count, 1) << path;
  EXPECT_EQ(track.reads.size(), 5u);
  // The listing must be left at the root afterwards.
  EXPECT_EQ(track.current(), 0);
}

TEST(ExtractTree, HostileNamesAreRefusedAndNothingLeavesTheTarget) {
  struct Row {
    const char* name;
    bool folder;
  } rows[] = {{"..", true},    {"..", false},     {".", true}, {"a/b", false}, {"/etc/x", false},
              {"a\\b", false}, {"..\\up", false}, {"", false}, {"../up", true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.name) + (r.folder ? " (folder)" : ""));
    const fs::path base = keln::test::freshFolder("hostile");
    const fs::path host = base / "target";
    fs::create_directory(host);
    MemoryListing track;
    track.Add(0, "before.txt", false);
    // The bad entry sits between two good ones. As a folder it holds payload.txt, so following
    // ".." or "../up" would write beside the target.
    const int bad = track.Add(0, r.name, r.folder);
    if (r.folder)
      track.Add(bad, "payload.txt", false);
    track.Add(0, "later.txt", false);

    const ExtractOutcome outcome = ExtractTree(track, host.string());
    EXPECT_EQ(outcome.failure, r.folder ? ExtractOutcome::Folder : ExtractOutcome::File);
    // What came before stays; nothing was written beside the target.
    EXPECT_EQ(test::HostTree(base), (std::vector<std::string>{"target/", "target/before.txt"}));
    // later.txt is never read, because extraction stops at the first refused entry.
    EXPECT_EQ(track.reads.count("\\later.txt"), 0u);
  }
}

TEST(ExtractTree, LinksOnTheHostAreNeverFollowed) {
  const fs::path base = keln::test::freshFolder("links");
  const fs::path outside = base / "outside";
  fs::create_directory(outside);
  std::ofstream(outside / "victim.txt") << "keep";
  const fs::path host = base / "target";
  fs::create_directory(host);
  // sub is a directory link and file.txt a file link, and both point out of the target into
  // outside.
  fs::create_directory_symlink(outside, host / "sub");
  fs::create_symlink(outside / "victim.txt", host / "file.txt");

  {
    MemoryListing track;
    const int sub = track.Add(0, "sub", true);
    track.Add(sub, "victim.txt", false);
    EXPECT_EQ(ExtractTree(track, host.string()).failure, ExtractOutcome::Folder);
  }
  {
    MemoryListing track;
    track.Add(0, "file.txt", false);
    const ExtractOutcome outcome = ExtractTree(track, host.string());
    EXPECT_EQ(outcome.failure, ExtractOutcome::File);
    // The reported path is the link's own place in the target.
    EXPECT_EQ(outcome.path, (host / "file.txt").string());
  }
  // The victim keeps its text and outside gains no file, so neither link was written through.
  std::ifstream in(outside / "victim.txt");
  std::string text;
  in >> text;
  EXPECT_EQ(text, "keep");
  EXPECT_EQ(test::HostTree(outside), std::vector<std::string>{"victim.txt"});
}

// Between the check of a folder and the writes into it another process may
// put a link in the folder's place: the writes still land in the folder
// that was checked, never where the link points.
TEST(ExtractTree, ALinkSwappedInForAFolderMeanwhileMovesNoWrite) {
  const fs::path base = keln::test::freshFolder("swapped");
  const fs::path host = base / "target";
  const fs::path elsewhere = base / "elsewhere";
  fs::create_directories(host / "sub");
  fs::create_directory(elsewhere);
  std::ofstream(host / "sub" / "c.txt") << "agreed";
  std::ofstream(elsewhere / "c.txt") << "keep";
  MemoryListing track;
  const int sub = track.Add(0, "sub", true);
  track.Add(sub, "c.txt", false);
  int swaps = 0;
  // The hook receives each file's path before that file is restored and acts only on
  // host/sub/c.txt. swaps++ limits it to the first such call, which renames sub to moved and puts
  // a link to elsewhere under the old name.
  SetBeforeRestoreWriteHook([&](const std::string& file) {
    if (file != (host / "sub" / "c.txt").string() || swaps++)
      return;
    fs::rename(host / "sub", host / "moved");
    fs::create_directory_symlink(elsewhere, host / "sub");
  });
  const ExtractOutcome outcome =
      ExtractTree(track, host.string(), {(host / "sub" / "c.txt").string()});
  // The hook is set through a free function, so it is cleared here to keep later tests from
  // running it.
  SetBeforeRestoreWriteHook({});
  EXPECT_TRUE(outcome.ok()) << outcome.path;
  EXPECT_EQ(swaps, 1);
  std::ifstream kept(elsewhere / "c.txt"), restored(host / "moved" / "c.txt");
  std::string keptText, restoredText;
  kept >> keptText;
  restored >> restoredText;
  // elsewhere still holds "keep", and moved/c.txt holds the entry name. So the write landed in the
  // checked folder, now renamed, and not behind the link.
  EXPECT_EQ(keptText, "keep");
  EXPECT_EQ(restoredText, "c.txt");
}

}  // namespace
}  // namespace project
