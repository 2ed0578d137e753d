// Saving: a crash or failure during a save never leaves a half-written file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <win/profilefile.h>

#include <fstream>

#include "readfile.h"

namespace fs = std::filesystem;
using keln::win::ProfileError;
using keln::win::ProfileFile;

namespace {

// Counts every entry of a folder, so a test can see that no temporary file is left beside the
// profile.
int entriesIn(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir))
    ++n;
  return n;
}

TEST(ProfileSave, InterruptedBeforeRenameLeavesTheOldFile) {
  fs::path dir = keln::test::freshFolder("interrupted");
  fs::path p = dir / "KELN.INI";
  const std::string old = "[Generic]\nLanguage=DE\n; hand-written\n";
  std::ofstream(p, std::ios::binary) << old;

  ProfileFile f(p);
  ASSERT_TRUE(f.load());
  ASSERT_TRUE(f.setString("Generic", "Language", "EN"));
  bool called = false;
  // The hook runs after the new content is written; its false return makes save fail with
  // WriteFailed, as the checks below expect.
  f.setBeforeRenameHook([&] {
    called = true;
    return false;  // the process "dies" between write and rename
  });
  EXPECT_FALSE(f.save());
  EXPECT_TRUE(called);
  EXPECT_EQ(f.error(), ProfileError::WriteFailed);
  EXPECT_FALSE(f.errorText().empty());
  // The old file keeps every byte, including the hand-written comment.
  EXPECT_EQ(readFile(p), old);
  EXPECT_EQ(entriesIn(dir), 1) << "the temporary file is cleaned up";

  // The edit is still in memory; the next save succeeds.
  f.setBeforeRenameHook(nullptr);
  // With the hook removed, the edit still held in memory is saved, and the comment line keeps its
  // place.
  ASSERT_TRUE(f.save());
  EXPECT_EQ(readFile(p), "[Generic]\nLanguage=EN\n; hand-written\n");
  EXPECT_EQ(entriesIn(dir), 1);
}

TEST(ProfileSave, NewFileIsPrivateAndExistingKeepsItsMode) {
  fs::path dir = keln::test::freshFolder("modes");
  ProfileFile fresh(dir / "new.ini");
  ASSERT_TRUE(fresh.writeString("Generic", "A", "1"));
  struct stat st;
  ASSERT_EQ(::stat((dir / "new.ini").c_str(), &st), 0);
  // Masking with 07777 drops the file-type bits, leaving permissions and special bits: a new file
  // is readable and writable by its owner only.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  fs::path shared = dir / "shared.ini";
  std::ofstream(shared) << "[Generic]\n";
  ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
  ProfileFile f(shared);
  ASSERT_TRUE(f.load());
  ASSERT_TRUE(f.writeString("Generic", "A", "1"));
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  // Replacing an existing file keeps its earlier mode 0644 instead of the private default.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

TEST(ProfileSave, MissingFolderFailsAndSaysSo) {
  ProfileFile f(keln::test::freshFolder("nofolder") / "absent" / "KELN.INI");
  EXPECT_FALSE(f.writeString("Generic", "A", "1"));
  EXPECT_EQ(f.error(), ProfileError::WriteFailed);
  // The error text names the missing folder, here absent.
  EXPECT_NE(f.errorText().find("absent"), std::string::npos);
}

}  // namespace
