// Folder tests on real folders of the test's own.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <app/common/folderhelpers.h>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& p) {
  // Binary mode and rdbuf read the file byte for byte, so the comparison sees the exact content.
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

size_t entries(const fs::path& folder) {
  // Counts only the direct entries of the folder. A leftover probe file would raise it above what
  // the test made.
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(PathExists, FilesAndFoldersButNotMissingOrEmpty) {
  fs::path dir = keln::test::freshFolder("exists");
  std::ofstream(dir / "file.txt") << "x";
  EXPECT_TRUE(app::PathExists(dir));
  EXPECT_TRUE(app::PathExists(dir / "file.txt"));
  EXPECT_FALSE(app::PathExists(dir / "missing"));
  // An empty path counts as missing, not as the current folder.
  EXPECT_FALSE(app::PathExists(""));
}

// The probe used to be a file of a fixed name created in "create" mode,
// which emptied and then deleted a user's file of that name.
TEST(IsFolderWritable, LeavesAnExistingFileOfTheOldProbeNameIntact) {
  fs::path dir = keln::test::freshFolder("writable");
  std::ofstream(dir / "KELNWRITETEXT.txt") << "the user's notes";
  EXPECT_TRUE(app::IsFolderWritable(dir));
  EXPECT_EQ(readText(dir / "KELNWRITETEXT.txt"), "the user's notes");
  // Only the user's file remains, so the probe was made under a name of its own and deleted again.
  EXPECT_EQ(entries(dir), 1u) << "the probe is removed again";
}

TEST(IsFolderWritable, MissingFolderAndAFileAreNotWritable) {
  fs::path dir = keln::test::freshFolder("notwritable");
  std::ofstream(dir / "plain") << "x";
  EXPECT_FALSE(app::IsFolderWritable(dir / "missing"));
  EXPECT_FALSE(app::IsFolderWritable(dir / "plain"));
  // A plain file is not a writable folder, and neither is an empty path.
  EXPECT_FALSE(app::IsFolderWritable(""));
}

TEST(CreateSubFolder, NewFolderIsCreatedButNotReportedWritable) {
  fs::path base = keln::test::freshFolder("subnew");
  bool created = false, writable = true;
  // base / "" gives the base a trailing separator, which must still join with the sub-folder name.
  // A folder just created is reported as created but not as tested writable.
  EXPECT_TRUE(app::CreateSubFolder(base / "", "KELN Projects", &created, &writable));
  EXPECT_TRUE(created);
  EXPECT_FALSE(writable);
  EXPECT_TRUE(fs::is_directory(base / "KELN Projects"));
}

TEST(CreateSubFolder, ExistingWritableFolderIsTestedNotCreated) {
  fs::path base = keln::test::freshFolder("subexisting");
  fs::create_directory(base / "KELN Projects");
  bool created = true, writable = false;
  EXPECT_TRUE(app::CreateSubFolder(base, "KELN Projects", &created, &writable));
  EXPECT_FALSE(created);
  EXPECT_TRUE(writable);
  // Testing an existing folder leaves no probe behind in it.
  EXPECT_EQ(entries(base / "KELN Projects"), 0u);
}

TEST(CreateSubFolder, EmptyBaseAndMissingBaseFail) {
  bool created = true, writable = true;
  EXPECT_FALSE(app::CreateSubFolder("", "x", &created, &writable));
  EXPECT_FALSE(created);
  EXPECT_FALSE(writable);
  fs::path base = keln::test::freshFolder("submissing");
  // Only the last level is created, so a base whose own parent is missing fails and created stays
  // false.
  EXPECT_FALSE(app::CreateSubFolder(base / "no" / "such", "x", &created, &writable))
      << "one level only";
  EXPECT_FALSE(created);
}

TEST(CreateSubFolder, ExistingReadOnlyFolderReportsNeitherFlag) {
  // Root writes whatever the permission bits say, so this case is meaningless under root.
  if (keln::test::runningAsRoot())
    GTEST_SKIP() << "root writes into a read-only folder; the /proc case covers it";
  fs::path base = keln::test::freshFolder("subreadonly");
  fs::create_directory(base / "locked");
  // Read and enter but no write: the folder exists yet refuses new entries.
  fs::permissions(base / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  bool created = true, writable = true;
  EXPECT_FALSE(app::CreateSubFolder(base, "locked", &created, &writable));
  EXPECT_FALSE(created);
  EXPECT_FALSE(writable);
  // Gives write back, so the folder and its parent can be removed again.
  fs::permissions(base / "locked", fs::perms::owner_all);
}

// A folder that refuses new files whoever asks, root included.
TEST(CreateSubFolder, ExistingFolderThatRefusesFilesReportsNeitherFlag) {
  if (!fs::is_directory("/proc/self"))
    GTEST_SKIP() << "no /proc";
  bool created = true, writable = true;
  // /proc/self exists as a folder yet takes no new files even from root. The base here also ends
  // in a separator.
  EXPECT_FALSE(app::CreateSubFolder("/proc/", "self", &created, &writable));
  EXPECT_FALSE(created);
  EXPECT_FALSE(writable);
}

}  // namespace
