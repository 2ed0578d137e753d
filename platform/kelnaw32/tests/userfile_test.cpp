// The writer of the user's files: a file the user has is replaced only with
// the caller's word, never through or over a link, and a name taken while
// the file was written stays as it is.
#include <kelnaw32/treefolder.h>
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

// The two ways to name the file: by its path, or by its name in its folder
// held by descriptor. Both keep the same rules.
enum class Way { ByPath, InFolder };

bool openBy(Way way, keln::UserFile& file, const fs::path& name, keln::Existing existing,
            keln::TreeFolder& folder) {
  if (way == Way::ByPath)
    return file.open(name, existing);
  EXPECT_TRUE(folder.open(name.parent_path())) << std::strerror(errno);
  return file.open(folder, name.filename().string(), existing);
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
  for (const Way way : {Way::ByPath, Way::InFolder})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(way == Way::ByPath ? "by path" : "in a folder");
      const fs::path folder = keln::test::freshFolder("userfile");
      const fs::path name = folder / "out.dat";
      const fs::path outside = keln::test::freshFolder("outside") / "victim";
      make(c.before, name, outside);
      const std::size_t before = entriesIn(folder);
      keln::UserFile file;
      keln::TreeFolder held;
      const bool opened = openBy(way, file, name, c.existing, held);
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
  for (const Way way : {Way::ByPath, Way::InFolder})
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(way == Way::ByPath ? "by path" : "in a folder");
      const fs::path folder = keln::test::freshFolder("meanwhile");
      const fs::path name = folder / "out.dat";
      const fs::path outside = keln::test::freshFolder("outside") / "victim";
      make(c.atOpen, name, outside);
      keln::UserFile file;
      keln::TreeFolder held;
      ASSERT_TRUE(openBy(way, file, name, c.existing, held)) << std::strerror(file.error());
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

// A tree is written beneath the chosen folder by descriptor: once a folder
// is entered, a link put in its place (to a folder that holds a file of the
// same name, one the user agreed to replace) cannot move the write there.
// The file lands in the folder that was entered, wherever it is now.
TEST(UserFile, ALinkSwappedInForAnEnteredFolderDoesNotMoveTheWrite) {
  const fs::path chosen = keln::test::freshFolder("chosen");
  const fs::path elsewhere = keln::test::freshFolder("elsewhere");
  writeFile(elsewhere / "c.txt", "not the restore's");
  fs::create_directory(chosen / "sub");
  writeFile(chosen / "sub" / "c.txt", "agreed to lose");
  keln::TreeFolder root, sub;
  ASSERT_TRUE(root.open(chosen));
  ASSERT_TRUE(root.enter("sub", true, sub)) << std::strerror(errno);
  EXPECT_EQ(sub.path(), chosen / "sub");

  // Another process, between the check and the write.
  fs::rename(chosen / "sub", chosen / "moved");
  fs::create_directory_symlink(elsewhere, chosen / "sub");

  keln::UserFile file;
  ASSERT_TRUE(file.open(sub, "c.txt", keln::Existing::Replace)) << std::strerror(file.error());
  ASSERT_TRUE(file.write("restored"));
  ASSERT_TRUE(file.commit()) << std::strerror(file.error());
  EXPECT_EQ(contentsOf(elsewhere / "c.txt"), "not the restore's");
  EXPECT_EQ(contentsOf(chosen / "moved" / "c.txt"), "restored");
  EXPECT_EQ(entriesIn(chosen / "moved"), 1u) << "no temporary file stays";
  EXPECT_EQ(entriesIn(elsewhere), 1u);

  // The link now standing at the name is entered neither by a later walk.
  keln::TreeFolder again;
  EXPECT_FALSE(root.enter("sub", true, again));
  EXPECT_EQ(errno, ELOOP);
}

// Entering a folder takes only a real folder by one plain name, made when
// missing and asked to.
TEST(UserFile, EnteringAFolderOfTheTree) {
  const fs::path chosen = keln::test::freshFolder("enter");
  writeFile(chosen / "file", "x");
  fs::create_directory_symlink(chosen, chosen / "link");
  fs::create_directory(chosen / "real");
  keln::TreeFolder root;
  ASSERT_TRUE(root.open(chosen));
  struct Case {
    const char* name;
    bool make;
    int error;  // 0: entered
  } cases[] = {
      {"real", false, 0},    {"new", true, 0},        {"missing", false, ENOENT},
      {"link", true, ELOOP}, {"file", true, ENOTDIR}, {"..", true, EINVAL},
      {".", true, EINVAL},   {"", true, EINVAL},      {"a/b", true, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keln::TreeFolder inner;
    errno = 0;
    EXPECT_EQ(root.enter(c.name, c.make, inner), c.error == 0);
    if (c.error) {
      EXPECT_EQ(errno, c.error);
      EXPECT_FALSE(inner.isOpen());
    }
  }
  EXPECT_TRUE(fs::is_directory(fs::symlink_status(chosen / "new")));
  EXPECT_FALSE(fs::exists(chosen / "a"));
  keln::TreeFolder notAFolder;
  EXPECT_FALSE(notAFolder.open(chosen / "file"));
  EXPECT_EQ(errno, ENOTDIR);
  keln::UserFile file;
  EXPECT_FALSE(file.open(root, "../escape", keln::Existing::Keep));
  EXPECT_EQ(file.error(), EINVAL);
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
