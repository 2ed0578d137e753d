/*
 * Tests the library's file helpers against real files made in a fresh test folder: file length,
 * standard file names, closing a folder spec with a slash, and free disk space. The lengthOf
 * helper makes the calls in the order a caller would: fill an FT_FILENAME record, open it, read
 * the length, then close the handle. It returns -2 when the name is refused and -1 when the open
 * fails, so a test can tell which step went wrong.
 */
#include <kelnaw32/kelnaw32.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

int64_t lengthOf(const fs::path& p) {
  FT_FILENAME rec;
  if (!ft_make_standard_filename(&rec, p.c_str(), "", 1))
    return -2;
  int h = ft_open_file(&rec, 0);
  if (h < 0)
    return -1;
  int64_t len = ft_file_length(h);
  // Closing takes the handle by address, and the check that follows expects the call to reset it
  // to -1.
  ft_close_file(&h);
  EXPECT_EQ(h, -1);
  return len;
}

TEST(FileLength, EmptySmallAndSparseFiles) {
  auto dir = keln::test::freshFolder("length");
  std::ofstream(dir / "empty").close();
  std::ofstream(dir / "small") << "twelve bytes";

  // A sparse file of 5 GiB: beyond 32 bits, yet no disk space.
  auto sparse = dir / "sparse.iso";
  int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // 5 GiB is 5368709120 bytes, above the 4294967295 that 32 bits can hold, so a length cut to 32
  // bits would read 1073741824 instead.
  ASSERT_EQ(ftruncate(fd, 5LL * 1024 * 1024 * 1024), 0);
  ::close(fd);

  EXPECT_EQ(lengthOf(dir / "empty"), 0);
  EXPECT_EQ(lengthOf(dir / "small"), 12);
  EXPECT_EQ(lengthOf(sparse), 5LL * 1024 * 1024 * 1024);
  EXPECT_EQ(lengthOf(dir / "missing"), -1);
  EXPECT_EQ(lengthOf(dir), -1) << "a folder is not a file";
}

TEST(StandardFileName, MakesRelativeNamesFullAndRefusesEmptyOnes) {
  FT_FILENAME rec;
  ASSERT_TRUE(ft_make_standard_filename(&rec, "x/../name.vol", "", 0));
  // The relative "x/../name.vol" is expected to fold to name.vol directly beneath the current
  // folder.
  EXPECT_EQ(fs::path(rec.FullPath), fs::current_path() / "name.vol");
  ASSERT_TRUE(ft_make_standard_filename(&rec, "/tmp/batch", ".kbf", 0));
  EXPECT_STREQ(rec.FullPath, "/tmp/batch.kbf");
  EXPECT_FALSE(ft_make_standard_filename(&rec, "", "", 1));
  // Opening the record left by a refused empty name must still give -1.
  EXPECT_EQ(ft_open_file(&rec, 0), -1);
}

TEST(ClosedDirSpec, AddsOneSlashWithinTheCapacity) {
  struct Case {
    const char* name;
    const char* path;
    size_t capacity;
    const char* expected;
    int ok;
  } cases[] = {
      {"adds slash", "/data", 8, "/data/", 1},
      {"keeps slash", "/data/", 7, "/data/", 1},
      {"exact fit", "/data", 7, "/data/", 1},
      {"no room", "/data", 6, "/data", 0},
  };
  for (const auto& c : cases) {
    char buf[16];
    // Filling with 'X' lets buf[capacity] show whether the call wrote past its capacity: "/data/"
    // needs 7 bytes with its terminator, so capacity 6 must leave "/data" unchanged.
    std::memset(buf, 'X', sizeof buf);
    std::strcpy(buf, c.path);
    EXPECT_EQ(ft_make_closed_dirspec(buf, c.capacity), c.ok) << c.name;
    EXPECT_STREQ(buf, c.expected) << c.name;
    EXPECT_EQ(buf[c.capacity], 'X') << c.name;
  }
}

TEST(DiskFreeSpace, ExistingFolderAnswersMissingFolderLeavesOutputsAlone) {
  auto dir = keln::test::freshFolder("free");
  FT_FILENAME rec;
  ASSERT_TRUE(ft_make_standard_filename(&rec, (dir / "__KELNChk.chk").c_str(), "", 1));
  uint64_t freeBytes = 0;
  uint32_t block = 0;
  ASSERT_TRUE(ft_get_disk_free_space(&rec, &freeBytes, &block));
  EXPECT_GT(freeBytes, 0u);
  EXPECT_GE(block, 512u);
  EXPECT_EQ(block & (block - 1), 0u) << "a block size is a power of two";

  ASSERT_TRUE(ft_make_standard_filename(&rec, (dir / "gone" / "__KELNChk.chk").c_str(), "", 1));
  // These values are kept so the test can show that a failed query leaves both outputs untouched.
  freeBytes = 12345;
  block = 678;
  EXPECT_FALSE(ft_get_disk_free_space(&rec, &freeBytes, &block));
  EXPECT_EQ(freeBytes, 12345u);
  EXPECT_EQ(block, 678u);
}

}  // namespace
