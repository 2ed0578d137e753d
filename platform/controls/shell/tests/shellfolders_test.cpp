// Listing the host's folders without widgets: order, filters, hidden
// entries, parents and new folder names.
#include <controls/shell/shellfolders.h>
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <filesystem>
#include <fstream>

namespace {

using namespace keln::controls;
namespace fs = std::filesystem;

// Matching ignores case, an empty pattern list matches every name, patterns are split at ";" with
// the spaces around them ignored, and a pattern must match the end of the name, so "a.wav.txt"
// fails "*.wav".
TEST(ShellFolders, FilterPatternsWithoutRegardToCase) {
  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  } cases[] = {
      {"song.wav", "", true},
      {"song.WAV", "*.wav", true},
      {"song.mp3", "*.wav;*.mp3", true},
      {"song.mp3", "*.wav", false},
      {"a.wav.txt", "*.wav", false},
      {"track01.cda", " *.cda ; *.wav", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFilter(c.name, c.patterns), c.match) << c.name << " / " << c.patterns;
}

TEST(ShellFolders, PathsAndParents) {
  // A trailing slash is dropped and ".." folded away, so "/tmp/a/../b/" becomes "/tmp/b"; the
  // root's parent is the empty string.
  EXPECT_EQ(CleanPath("/tmp/a/../b/"), "/tmp/b");
  EXPECT_EQ(CleanPath("/"), "/");
  EXPECT_EQ(ParentFolder("/tmp/b"), "/tmp");
  EXPECT_EQ(ParentFolder("/tmp"), "/");
  EXPECT_EQ(ParentFolder("/"), "");
}

TEST(ShellFolders, ListingOrderHiddenEntriesAndNewFolders) {
  QTemporaryDir tmp;
  ASSERT_TRUE(tmp.isValid());
  const fs::path root = tmp.path().toStdString();
  fs::create_directories(root / "beta");
  fs::create_directories(root / "Alpha" / "inner");
  fs::create_directories(root / ".secret");
  std::ofstream(root / "b.txt") << "12345";
  std::ofstream(root / "a.WAV") << "x";

  auto names = [](const std::vector<ShellEntry>& es) {
    std::vector<std::string> out;
    for (const auto& e : es)
      out.push_back(e.name);
    return out;
  };
  // With default options, folders come before files, each group is sorted without regard to case,
  // and ".secret" is left out; size is the byte count, 5 for "12345".
  std::vector<ShellEntry> all = ListFolder(root.string(), {});
  EXPECT_EQ(names(all), (std::vector<std::string>{"Alpha", "beta", "a.WAV", "b.txt"}));
  EXPECT_TRUE(all[0].folder);
  EXPECT_EQ(all[3].size, 5u);
  // Judged by the results, the first option keeps only folders, the second shows hidden entries,
  // and the pattern filters files while folders pass it.
  EXPECT_EQ(names(ListFolder(root.string(), {true, false, ""})),
            (std::vector<std::string>{"Alpha", "beta"}));
  EXPECT_EQ(names(ListFolder(root.string(), {false, true, "*.wav"})),
            (std::vector<std::string>{".secret", "Alpha", "beta", "a.WAV"}));
  EXPECT_TRUE(ListFolder((root / "missing").string(), {}).empty());
  // Alpha holds "inner" and beta holds nothing.
  EXPECT_TRUE(HasSubfolders((root / "Alpha").string(), false));
  EXPECT_FALSE(HasSubfolders((root / "beta").string(), false));

  // A taken name gets the first free " (n)" suffix, starting at 2; CreateNewFolder returns the
  // full path it made, or an empty string when the parent is missing.
  EXPECT_EQ(NewFolderName(root.string(), "beta"), "beta (2)");
  const std::string made = CreateNewFolder(root.string(), "beta");
  EXPECT_EQ(made, (root / "beta (2)").string());
  EXPECT_TRUE(fs::is_directory(made));
  EXPECT_EQ(NewFolderName(root.string(), "beta"), "beta (3)");
  EXPECT_EQ(CreateNewFolder((root / "missing").string(), "x"), "");
}

}  // namespace
