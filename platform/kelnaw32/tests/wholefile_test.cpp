// Reading a small file whole: only a regular file is read, and no more than
// the limit, whatever its size claims.
#include <kelnaw32/wholefile.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(WholeFile, ReadsARegularFileOfTheLimitAndRefusesTheRestInWords) {
  const fs::path dir = keln::test::freshFolder("wholefile");
  std::ofstream(dir / "job.kbf", std::ios::binary) << "NEWVOL A\r\nCLOSEVOL\r\n";
  std::ofstream(dir / "long.kbf") << std::string(33, 'x');
  ASSERT_EQ(::mkfifo((dir / "fifo.kbf").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    bool read;
    std::string text;  // the bytes, or the reason
  } cases[] = {
      {dir / "job.kbf", true, "NEWVOL A\r\nCLOSEVOL\r\n"},
      {dir / "long.kbf", false, "is larger than 32 bytes"},
      {dir, false, "is a folder, not a file"},
      {dir / "fifo.kbf", false, "is not a regular file"},
      {"/dev/zero", false, "is not a regular file"},
      {dir / "missing.kbf", false, "cannot be read: No such file or directory"},
      // A size of 0 and more bytes than the limit behind it.
      {"/proc/self/status", false, "is larger than 32 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string bytes = "earlier", why;
    EXPECT_EQ(keln::readWholeFile(c.file, 32, bytes, why), c.read);
    EXPECT_EQ(c.read ? bytes : why, c.text);
    if (!c.read) {
      EXPECT_TRUE(bytes.empty());
    }
  }
  std::string bytes, why;
  EXPECT_TRUE(keln::readWholeFile(dir / "long.kbf", keln::kMaxBatchBytes, bytes, why));
  fs::resize_file(dir / "long.kbf", keln::kMaxBatchBytes + 1);
  EXPECT_FALSE(keln::readWholeFile(dir / "long.kbf", keln::kMaxBatchBytes, bytes, why));
  EXPECT_EQ(why, "is larger than 16 MiB");
}

}  // namespace
