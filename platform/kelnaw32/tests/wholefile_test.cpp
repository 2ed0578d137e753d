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
  fs::create_symlink(dir / "job.kbf", dir / "link.kbf");
  using Links = keln::FileLinks;
  using Outcome = keln::WholeRead::Outcome;
  struct Case {
    fs::path file;
    Links links;
    Outcome outcome;
    std::string text;  // the bytes, or the reason
  } cases[] = {
      {dir / "job.kbf", Links::Follow, Outcome::Read, "NEWVOL A\r\nCLOSEVOL\r\n"},
      {dir / "long.kbf", Links::Follow, Outcome::TooLarge, "is larger than 32 bytes"},
      {dir, Links::Follow, Outcome::NotAFile, "is a folder, not a file"},
      {dir / "fifo.kbf", Links::Follow, Outcome::NotAFile, "is a FIFO (a named pipe), not a file"},
      {"/dev/zero", Links::Follow, Outcome::NotAFile, "is a device, not a file"},
      {dir / "missing.kbf", Links::Follow, Outcome::Missing,
       "cannot be read: No such file or directory"},
      // A size of 0 and more bytes than the limit behind it.
      {"/proc/self/status", Links::Follow, Outcome::TooLarge, "is larger than 32 bytes"},
      // A link the user named is the user's choice; at a name of the
      // program's own it leads nowhere.
      {dir / "link.kbf", Links::Follow, Outcome::Read, "NEWVOL A\r\nCLOSEVOL\r\n"},
      {dir / "link.kbf", Links::Refuse, Outcome::NotAFile, "is a link, which is not followed here"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string() + (c.links == Links::Refuse ? ", links refused" : ""));
    std::string bytes = "earlier";
    const keln::WholeRead read = keln::readWholeFile(c.file, 32, bytes, c.links);
    EXPECT_EQ(read.outcome, c.outcome);
    EXPECT_EQ(read.read() ? bytes : read.why, c.text);
    if (!read.read()) {
      EXPECT_TRUE(bytes.empty());
    }
  }
  std::string bytes, why;
  EXPECT_TRUE(keln::readWholeFile(dir / "long.kbf", keln::kMaxBatchBytes, bytes, why));
  fs::resize_file(dir / "long.kbf", keln::kMaxBatchBytes + 1);
  EXPECT_FALSE(keln::readWholeFile(dir / "long.kbf", keln::kMaxBatchBytes, bytes, why));
  EXPECT_EQ(why, "is larger than 16 MiB");
}

// The head of a file that is larger than what is wanted of it, by the same
// rule: a FIFO is refused there too.
TEST(WholeFile, TheStartOfAFileIsReadUpToWhatIsWanted) {
  const fs::path dir = keln::test::freshFolder("filestart");
  std::ofstream(dir / "Long.VOL") << "KELNVOL 1\n" << std::string(1000, 'x');
  ASSERT_EQ(::mkfifo((dir / "Fifo.VOL").c_str(), 0600), 0);
  std::string bytes;
  ASSERT_TRUE(keln::readFileStart(dir / "Long.VOL", 10, bytes, keln::FileLinks::Follow).read());
  EXPECT_EQ(bytes, "KELNVOL 1\n");
  EXPECT_EQ(keln::readFileStart(dir / "Fifo.VOL", 10, bytes, keln::FileLinks::Follow).outcome,
            keln::WholeRead::Outcome::NotAFile);
}

}  // namespace
