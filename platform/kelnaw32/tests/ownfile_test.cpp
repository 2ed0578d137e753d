// The writer of the program's own files writes a regular file alone: a link
// put at a file's name is never written through nor over (the user's file it
// leads to once took a stamp's text), a FIFO there is refused without waiting
// (the engine once waited on one for ever), and a folder held by descriptor
// is where the file lands, whatever takes the folder's name meanwhile.
#include <kelnaw32/atomicfile.h>
#include <kelnaw32/ownfile.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using keln::test::readFile;

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// How many entries `folder` holds.
std::ptrdiff_t entriesIn(const fs::path& folder) {
  return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

// What another program or the user puts at a name of the program's own.
struct Put {
  const char* what;
  std::function<void(const fs::path& at, const fs::path& users)> put;
  int error;  // the writer's errno
};

const std::vector<Put>& puts() {
  static const std::vector<Put> all = {
      {"a link to the user's file",
       [](const fs::path& at, const fs::path& users) { fs::create_symlink(users, at); }, ELOOP},
      {"a link that leads nowhere",
       [](const fs::path& at, const fs::path& users) {
         fs::create_symlink(users.parent_path() / "nowhere", at);
       },
       ELOOP},
      {"a FIFO",
       [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
       EINVAL},
      {"a folder",
       [](const fs::path& at, const fs::path&) {
         fs::create_directory(at);
         writeFile(at / "inside", "inside");
       },
       EISDIR},
  };
  return all;
}

TEST(OwnFile, AFileReplacedWholeIsRefusedAtALinkAFifoOrAFolderAndNothingIsWritten) {
  for (const Put& p : puts()) {
    SCOPED_TRACE(p.what);
    const fs::path dir = keln::test::freshFolder("own");
    const fs::path users = keln::test::freshFolder("user") / "thesis.txt";
    writeFile(users, "the user's thesis");
    const fs::path stamp = dir / "dvdwriter";
    p.put(stamp, users);

    keln::AtomicFile out;
    EXPECT_FALSE(out.open(stamp));
    EXPECT_EQ(out.error(), p.error);
    EXPECT_EQ(out.failedStep(), keln::AtomicFile::Step::Create);
    EXPECT_EQ(readFile(users), "the user's thesis");
    EXPECT_EQ(entriesIn(dir), 1) << "nothing made beside it";
    EXPECT_FALSE(keln::ownFileFailure(p.error).empty());
  }
}

// Put in after the check: the landing looks again and refuses the same.
TEST(OwnFile, WhatIsPutAtTheNameWhileTheFileIsWrittenStaysAsItIs) {
  for (const Put& p : puts()) {
    SCOPED_TRACE(p.what);
    const fs::path dir = keln::test::freshFolder("own");
    const fs::path users = keln::test::freshFolder("user") / "thesis.txt";
    writeFile(users, "the user's thesis");
    const fs::path tape = dir / "tape01.dat";
    writeFile(tape, "an earlier tape");

    keln::AtomicFile out;
    ASSERT_TRUE(out.open(tape));
    ASSERT_TRUE(out.write(std::string_view("tape data")));
    fs::remove(tape);
    p.put(tape, users);
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.error(), p.error);
    EXPECT_EQ(out.failedStep(), keln::AtomicFile::Step::Replace);
    EXPECT_EQ(readFile(users), "the user's thesis");
    EXPECT_EQ(entriesIn(dir), 1) << "no temporary file stays";
  }
}

TEST(OwnFile, AFileKeptOpenIsARegularFileOrNothing) {
  struct Case {
    keln::OwnOpen how;
    bool existing;  // a regular file is there first
    bool opens;
    int error;
  } cases[] = {
      {keln::OwnOpen::Existing, true, true, 0},  {keln::OwnOpen::Existing, false, false, ENOENT},
      {keln::OwnOpen::Kept, true, true, 0},      {keln::OwnOpen::Kept, false, true, 0},
      {keln::OwnOpen::New, true, false, EEXIST}, {keln::OwnOpen::New, false, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.how) << (c.existing ? " over" : " new"));
    const fs::path dir = keln::test::freshFolder("kept");
    if (c.existing)
      writeFile(dir / "lock", "held");
    keln::TreeFolder folder;
    ASSERT_TRUE(folder.open(dir));
    const int fd = keln::openOwnFile(folder, "lock", c.how);
    EXPECT_EQ(fd >= 0, c.opens);
    if (fd < 0) {
      EXPECT_EQ(errno, c.error);
      continue;
    }
    ::close(fd);
    EXPECT_EQ(readFile(dir / "lock"), c.existing ? "held" : "") << "nothing is cut";
  }
  // Whatever is put at the name instead, every way of opening refuses it.
  for (const Put& p : puts()) {
    for (const keln::OwnOpen how :
         {keln::OwnOpen::Existing, keln::OwnOpen::Kept, keln::OwnOpen::New}) {
      SCOPED_TRACE(testing::Message() << p.what << ", " << static_cast<int>(how));
      const fs::path dir = keln::test::freshFolder("kept");
      const fs::path users = keln::test::freshFolder("user") / "notes.txt";
      writeFile(users, "the user's");
      p.put(dir / "lock", users);
      EXPECT_EQ(keln::openOwnFile(dir / "lock", how), -1);
      EXPECT_EQ(errno, how == keln::OwnOpen::New ? EEXIST : p.error);
      EXPECT_EQ(readFile(users), "the user's");
    }
  }
}

TEST(OwnFile, AFileLandsInTheFolderHeldWhateverTakesTheFoldersNameMeanwhile) {
  const fs::path state = keln::test::freshFolder("state");
  const fs::path photos = keln::test::freshFolder("Photos");
  keln::TreeFolder stamps;
  ASSERT_TRUE(keln::openOwnFolder(state, "mountstamps", true, stamps));
  keln::AtomicFile out;
  ASSERT_TRUE(out.open(stamps, "dvdwriter"));
  ASSERT_TRUE(out.write(std::string_view("stamp")));
  fs::rename(state / "mountstamps", state / "moved");
  fs::create_directory_symlink(photos, state / "mountstamps");
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readFile(state / "moved" / "dvdwriter"), "stamp");
  EXPECT_TRUE(fs::is_empty(photos));
}

TEST(OwnFile, AFolderOfTheProgramsIsReachedWithoutFollowingALink) {
  const fs::path state = keln::test::freshFolder("state");
  const fs::path photos = keln::test::freshFolder("Photos");
  keln::TreeFolder unit;
  ASSERT_TRUE(keln::openOwnFolder(state, "tapes/tape", true, unit)) << std::strerror(errno);
  EXPECT_TRUE(fs::is_directory(state / "tapes" / "tape"));

  fs::remove(state / "tapes" / "tape");
  fs::create_directory_symlink(photos, state / "tapes" / "tape");
  EXPECT_FALSE(keln::openOwnFolder(state, "tapes/tape", true, unit));
  EXPECT_EQ(errno, ELOOP);
  writeFile(state / "file", "");
  EXPECT_FALSE(keln::openOwnFolder(state, "file/inner", true, unit));
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(keln::openOwnFolder(state, "../elsewhere", true, unit));
  EXPECT_EQ(errno, EINVAL);
  EXPECT_TRUE(fs::is_empty(photos));
}

}  // namespace
