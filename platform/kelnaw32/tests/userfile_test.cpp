// The writer of the user's files: a file the user has is replaced only with
// the caller's word, never through or over a link, and a name taken while
// the file was written stays as it is.
#include <kelnaw32/userfile.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

std::size_t entriesIn(const fs::path& folder) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

// What stands at the name before the write.
enum class Before { Nothing, File, Link, DanglingLink, Folder, Fifo };

void make(Before before, const fs::path& name, const fs::path& outside) {
  switch (before) {
    case Before::Nothing:
      break;
    case Before::File:
      writeFile(name, "the user's");
      break;
    case Before::Link:
      writeFile(outside, "outside");
      fs::create_symlink(outside, name);
      break;
    case Before::DanglingLink:
      fs::create_symlink(outside, name);
      break;
    case Before::Folder:
      fs::create_directory(name);
      break;
    case Before::Fifo:
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
      break;
  }
}

TEST(UserFile, ANameIsTakenOnlyWhenFreeOrWithTheUsersWordForAPlainFile) {
  struct Case {
    const char* name;
    Before before;
    keln::Existing existing;
    int error;  // 0: written
  };
  using keln::Existing;
  const Case cases[] = {
      {"free", Before::Nothing, Existing::Keep, 0},
      {"free, replace", Before::Nothing, Existing::Replace, 0},
      {"file kept", Before::File, Existing::Keep, EEXIST},
      {"file replaced", Before::File, Existing::Replace, 0},
      {"link kept", Before::Link, Existing::Keep, ELOOP},
      {"link never replaced", Before::Link, Existing::Replace, ELOOP},
      {"dangling link", Before::DanglingLink, Existing::Keep, ELOOP},
      {"dangling link, replace", Before::DanglingLink, Existing::Replace, ELOOP},
      {"folder", Before::Folder, Existing::Replace, EISDIR},
      {"fifo kept", Before::Fifo, Existing::Keep, EEXIST},
      {"fifo never replaced", Before::Fifo, Existing::Replace, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = keln::test::freshFolder("userfile");
    const fs::path name = folder / "out.dat";
    const fs::path outside = keln::test::freshFolder("outside") / "victim";
    make(c.before, name, outside);
    const std::size_t before = entriesIn(folder);
    keln::UserFile file;
    const bool opened = file.open(name, c.existing);
    if (c.error) {
      EXPECT_FALSE(opened);
      EXPECT_EQ(file.error(), c.error);
      EXPECT_EQ(entriesIn(folder), before) << "nothing is made for a refused name";
      if (c.before == Before::File) {
        EXPECT_EQ(contentsOf(name), "the user's");
      }
      if (c.before == Before::Link) {
        EXPECT_EQ(contentsOf(outside), "outside");
      }
      if (c.before == Before::Link || c.before == Before::DanglingLink) {
        EXPECT_TRUE(fs::is_symlink(name));
      }
      continue;
    }
    ASSERT_TRUE(opened) << std::strerror(file.error());
    ASSERT_TRUE(file.write("new"));
    ASSERT_TRUE(file.commit()) << std::strerror(file.error());
    EXPECT_EQ(contentsOf(name), "new");
    EXPECT_EQ(entriesIn(folder), 1u) << "no temporary file stays";
  }
}

// Between the check at open() and the rename, someone else may put a file,
// a link or a folder at the name: none of them is replaced or followed.
TEST(UserFile, WhatTakesTheNameMeanwhileStaysAsItIs) {
  struct Case {
    const char* name;
    Before atOpen;
    keln::Existing existing;
    Before meanwhile;
    int error;
  };
  using keln::Existing;
  const Case cases[] = {
      {"free, then a file", Before::Nothing, Existing::Keep, Before::File, EEXIST},
      {"free with replace, then a file", Before::Nothing, Existing::Replace, Before::File, EEXIST},
      {"free, then a dangling link", Before::Nothing, Existing::Keep, Before::DanglingLink, EEXIST},
      {"agreed file, then a link", Before::File, Existing::Replace, Before::Link, ELOOP},
      {"agreed file, then a folder", Before::File, Existing::Replace, Before::Folder, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = keln::test::freshFolder("meanwhile");
    const fs::path name = folder / "out.dat";
    const fs::path outside = keln::test::freshFolder("outside") / "victim";
    make(c.atOpen, name, outside);
    keln::UserFile file;
    ASSERT_TRUE(file.open(name, c.existing)) << std::strerror(file.error());
    ASSERT_TRUE(file.write("new"));
    fs::remove(name);
    make(c.meanwhile, name, outside);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), c.error);
    EXPECT_EQ(file.failedStep(), keln::AtomicFile::Step::Replace);
    if (c.meanwhile == Before::File) {
      EXPECT_EQ(contentsOf(name), "the user's");
    }
    if (c.meanwhile == Before::Link) {
      EXPECT_TRUE(fs::is_symlink(name));
      EXPECT_EQ(contentsOf(outside), "outside");
    }
    EXPECT_EQ(entriesIn(folder), 1u) << "the temporary file goes";
  }
}

// A file the user agreed to lose that is gone by the rename leaves a free
// name: it is taken, as any free name.
TEST(UserFile, AnAgreedFileThatWentMeanwhileLeavesAFreeName) {
  const fs::path name = keln::test::freshFolder("gone") / "out.dat";
  writeFile(name, "the user's");
  keln::UserFile file;
  ASSERT_TRUE(file.open(name, keln::Existing::Replace));
  ASSERT_TRUE(file.write("new"));
  fs::remove(name);
  ASSERT_TRUE(file.commit()) << std::strerror(file.error());
  EXPECT_EQ(contentsOf(name), "new");
}

// A log is under its name while it grows: a kill at any moment leaves what
// was written, and it is never a temporary file the sweep would take.
TEST(UserFile, AFileLandedOpenTakesMoreWritesAndClosesOnCommit) {
  const fs::path folder = keln::test::freshFolder("log");
  const fs::path name = folder / "run.log";
  writeFile(name, "an older log");
  keln::UserFile file;
  ASSERT_TRUE(file.open(name, keln::Existing::Replace));
  ASSERT_TRUE(file.write("first\n"));
  ASSERT_TRUE(file.commitOpen()) << std::strerror(file.error());
  EXPECT_EQ(contentsOf(name), "first\n");
  EXPECT_TRUE(file.temporaryPath().empty());
  ASSERT_TRUE(file.write("second\n"));
  EXPECT_EQ(contentsOf(name), "first\nsecond\n");
  ASSERT_TRUE(file.commit());
  EXPECT_FALSE(file.isOpen());
  EXPECT_EQ(entriesIn(folder), 1u);
}

TEST(UserFile, LandingAFinishedFileKeepsTheSameRules) {
  struct Case {
    const char* name;
    Before before;
    keln::Existing existing;
    bool landed;
  };
  using keln::Existing;
  const Case cases[] = {
      {"free", Before::Nothing, Existing::Keep, true},
      {"file kept", Before::File, Existing::Keep, false},
      {"file replaced", Before::File, Existing::Replace, true},
      {"link", Before::Link, Existing::Replace, false},
      {"dangling link", Before::DanglingLink, Existing::Keep, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = keln::test::freshFolder("land");
    const fs::path outside = keln::test::freshFolder("outside") / "victim";
    const fs::path from = folder / ".part";
    writeFile(from, "finished");
    make(c.before, folder / "out.dat", outside);
    EXPECT_EQ(keln::landUserFile(from, folder / "out.dat", c.existing), c.landed);
    EXPECT_EQ(fs::exists(from), !c.landed) << "a file that did not land stays the caller's";
    if (c.landed) {
      EXPECT_EQ(contentsOf(folder / "out.dat"), "finished");
    }
    if (c.before == Before::Link) {
      EXPECT_EQ(contentsOf(outside), "outside");
    }
  }
}

TEST(UserFile, NamesAndFailuresInWords) {
  const fs::path folder = keln::test::freshFolder("uses");
  writeFile(folder / "file", "x");
  fs::create_symlink(folder / "nowhere", folder / "link");
  EXPECT_EQ(keln::nameUse(folder / "free"), keln::NameUse::Free);
  EXPECT_EQ(keln::nameUse(folder / "file" / "below"), keln::NameUse::Free);
  EXPECT_EQ(keln::nameUse(folder / "file"), keln::NameUse::RegularFile);
  EXPECT_EQ(keln::nameUse(folder / "link"), keln::NameUse::Link);
  EXPECT_EQ(keln::nameUse(folder), keln::NameUse::Folder);
  EXPECT_NE(keln::userFileFailure(ELOOP).find("link"), std::string::npos);
  EXPECT_NE(keln::userFileFailure(EEXIST).find("exists"), std::string::npos);
  EXPECT_EQ(keln::userFileFailure(ENOSPC), std::strerror(ENOSPC));
}

}  // namespace
