// The one remover: nothing is reached through a link, a link is removed only
// when the program made it, a folder only when the program made it, and
// every refusal says why.
#include <kelnaw32/remover.h>
#include <kelnaw32/treefolder.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/rerun.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr const char* kWithoutOpenat2 = "KELN_TEST_WITHOUT_OPENAT2";

// In the child that runs the remover's tests as on a kernel without
// openat2(2), the call answers ENOSYS from the start, as there.
bool takeOpenat2Away() {
  if (!keln::test::rerunWith(kWithoutOpenat2))
    return false;
  struct sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat2, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  struct sock_fprog program {};
  program.len = static_cast<unsigned short>(sizeof filter / sizeof filter[0]);
  program.filter = filter;
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0 ||
      ::syscall(SYS_openat2, AT_FDCWD, ".", nullptr, 0) != -1 || errno != ENOSYS) {
    std::perror("openat2 cannot be taken away");
    std::exit(3);
  }
  return true;
}
[[maybe_unused]] const bool withoutOpenat2 = takeOpenat2Away();

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// A folder of the user's outside the one the remover is pointed at, with a
// file the user would miss.
struct World {
  fs::path base = keln::test::freshFolder("remover");
  fs::path work = base / "work";
  fs::path documents = base / "Documents";
  fs::path thesis = documents / "thesis.odt";

  World() {
    fs::create_directories(work);
    fs::create_directories(documents);
    writeFile(thesis, "years of work");
  }
};

TEST(RemoverTest, RemovesFilesAndRefusesWhatItMustNotTouch) {
  // What stands beneath the trusted folder, the path named, and the outcome.
  enum class Setup {
    File,
    Nothing,
    LinkToFile,
    LinkOnTheWay,
    TrustedIsLink,
    Folder,
    DotDot,
    Absolute,
    Fifo
  };
  struct Case {
    const char* what;
    Setup setup;
    const char* beneath;
    keln::Removal::Outcome outcome;
    int error;
  };
  const Case cases[] = {
      {"a regular file", Setup::File, "a.iso", keln::Removal::Outcome::Removed, 0},
      {"a FIFO", Setup::Fifo, "a.iso", keln::Removal::Outcome::Removed, 0},
      {"nothing", Setup::Nothing, "a.iso", keln::Removal::Outcome::Absent, 0},
      {"a missing folder on the way", Setup::Nothing, "gone/a.iso", keln::Removal::Outcome::Absent,
       0},
      {"a link at the name", Setup::LinkToFile, "a.iso", keln::Removal::Outcome::Refused, ELOOP},
      {"a link on the way", Setup::LinkOnTheWay, "shared/thesis.odt",
       keln::Removal::Outcome::Refused, ELOOP},
      // The user's working folder may be a link the user made to another
      // disk: the caller's own folder is the one meant.
      {"a link at the trusted folder itself", Setup::TrustedIsLink, "a.iso",
       keln::Removal::Outcome::Removed, 0},
      {"a folder", Setup::Folder, "sub", keln::Removal::Outcome::Refused, EISDIR},
      {"a way out", Setup::DotDot, "../Documents/thesis.odt", keln::Removal::Outcome::Refused,
       EINVAL},
      {"an absolute path", Setup::Absolute, "", keln::Removal::Outcome::Refused, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    std::string beneath = c.beneath;
    fs::path trusted = w.work;
    switch (c.setup) {
      case Setup::File:
        writeFile(w.work / "a.iso", "image");
        break;
      case Setup::Fifo:
        ASSERT_EQ(::mkfifo((w.work / "a.iso").c_str(), 0600), 0);
        break;
      case Setup::Nothing:
      case Setup::DotDot:
        break;
      case Setup::LinkToFile:
        fs::create_symlink(w.thesis, w.work / "a.iso");
        break;
      case Setup::LinkOnTheWay:
        fs::create_directory_symlink(w.documents, w.work / "shared");
        break;
      case Setup::TrustedIsLink:
        fs::create_directory(w.base / "disk2");
        writeFile(w.base / "disk2" / "a.iso", "image");
        trusted = w.base / "linked";
        fs::create_directory_symlink(w.base / "disk2", trusted);
        break;
      case Setup::Folder:
        fs::create_directory(w.work / "sub");
        break;
      case Setup::Absolute:
        beneath = w.thesis.string();
        break;
    }
    const keln::Removal r = keln::removeFile(trusted, beneath);
    EXPECT_EQ(r.outcome(), c.outcome);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.ok(), c.error == 0);
    if (c.error) {
      // The words name the path and say why.
      EXPECT_NE(r.why().find(" was not removed: "), std::string::npos) << r.why();
    } else {
      EXPECT_TRUE(r.why().empty());
      EXPECT_FALSE(present(trusted / beneath));
    }
    EXPECT_TRUE(fs::is_regular_file(w.thesis));
    if (c.setup == Setup::LinkToFile) {
      EXPECT_TRUE(fs::is_symlink(w.work / "a.iso"));
    }
  }
}

// The program's own folder (the engine's mounts) with a link put at a
// drive's folder, to the user's documents: beneath a folder the program
// keeps for itself, the way down is walked without following a link too, so
// no removal, emptying or reaching of that folder gets to the documents.
TEST(RemoverTest, BeneathTheProgramsOwnFolderALinkLeadsNowhere) {
  using Act = std::function<std::string(const fs::path& mounts)>;  // the refusal's words
  auto removal = [](const keln::Removal& r) {
    return r.outcome() == keln::Removal::Outcome::Refused && r.error() == ELOOP ? r.why() : "";
  };
  const struct {
    const char* what;
    Act act;
  } cases[] = {
      {"a file beneath the link, the link trusted",
       [&](const fs::path& m) { return removal(keln::removeFile(m / "dvd", "thesis.odt")); }},
      {"a file beneath the link",
       [&](const fs::path& m) { return removal(keln::removeFile(m, "dvd/thesis.odt")); }},
      {"a folder beneath the link",
       [&](const fs::path& m) { return removal(keln::removeFolder(m / "dvd", "sub")); }},
      {"the folder emptied",
       [&](const fs::path& m) {
         keln::TreeFolder held;
         const keln::Removal r = keln::emptyFolder(m, "dvd", held);
         return r.ok() || held.isOpen() ? "" : r.why();
       }},
      {"the folder reached to be written into",
       [&](const fs::path& m) {
         keln::TreeFolder held;
         std::string why;
         return keln::reachFolder(m, "dvd", true, held, why) || held.isOpen() ? "" : why;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    fs::create_directory(w.documents / "sub");
    writeFile(w.documents / "sub" / "draft.odt", "a draft");
    const fs::path mounts = w.base / "state" / "mounts";
    fs::create_directories(mounts);
    keln::noteMade(mounts);
    fs::create_directory_symlink(w.documents, mounts / "dvd");
    const std::string why = c.act(mounts);
    EXPECT_NE(why.find((mounts / "dvd").string() + " is a link"), std::string::npos) << why;
    EXPECT_EQ(keln::test::readFile(w.thesis), "years of work");
    EXPECT_EQ(keln::test::readFile(w.documents / "sub" / "draft.odt"), "a draft");
    EXPECT_TRUE(fs::is_symlink(mounts / "dvd"));
  }
}

// A folder of the user's swapped in for one the program is removing
// (renameat2 with RENAME_EXCHANGE from another thread, over and over):
// the folder checked is the folder emptied, and its name goes only as an
// empty folder, so the user's file survives every round.
TEST(RemoverTest, AFolderSwappedInWhileOneIsRemovedLosesNothing) {
  World w;
  const fs::path made = w.work / "made";
  const fs::path users = w.work / "users";
  fs::create_directory(users);
  writeFile(users / "beach.jpg", "sand");
  constexpr int kRounds = 150;
  int lost = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::string why;
    ASSERT_TRUE(keln::makeFolder(made, keln::Made::ThisRun, why)) << why;
    std::atomic<bool> done{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
      while (!done.load(std::memory_order_relaxed))
        if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, users.c_str(), RENAME_EXCHANGE) == 0)
          swaps.fetch_add(1, std::memory_order_relaxed);
    });
    // The removal starts while the names change hands.
    while (swaps.load(std::memory_order_relaxed) == 0)
      std::this_thread::yield();
    (void)keln::removeFolder(w.work, "made");
    done = true;
    swapper.join();
    // The user's folder back under its name, the program's gone, for the
    // next round.
    if (present(made / "beach.jpg")) {
      ASSERT_EQ(present(users)
                    ? ::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, users.c_str(), RENAME_EXCHANGE)
                    : ::rename(made.c_str(), users.c_str()),
                0);
    } else if (!present(users / "beach.jpg")) {
      ++lost;
      fs::create_directories(users);
      writeFile(users / "beach.jpg", "sand");
    }
    fs::remove_all(made);
  }
  EXPECT_EQ(lost, 0) << "rounds of " << kRounds << " in which the user's file was lost";
}

// The remover's tests again where the kernel has no openat2(2): the way down
// is then walked part by part with O_NOFOLLOW and a look at each folder's
// file system.
TEST(RemoverWithoutOpenat2, RefusesTheSameLinksAndMounts) {
  if (keln::test::rerunWith(kWithoutOpenat2))
    GTEST_SKIP() << "run by the parent only";
  // The race's own steps do not depend on how the folders are opened.
  const std::string tests = std::string("RemoverTest.*:RemoveWritten.*") +
                            (keln::test::mountNamespaceAvailable() ? ":RemoverMounts.*" : "") +
                            "-RemoverTest.AFolderSwappedInWhileOneIsRemovedLosesNothing";
  std::string why;
  EXPECT_TRUE(keln::test::rerunPassed(keln::test::rerun({}, kWithoutOpenat2, tests), why)) << why;
}

TEST(RemoverTest, RemovesALinkOnlyWhenThisProcessMadeIt) {
  World w;
  fs::create_symlink(w.thesis, w.work / "made");
  keln::noteMade(w.work / "made");
  ASSERT_TRUE(keln::removeFile(w.work / "made").ok());
  EXPECT_FALSE(present(w.work / "made"));
  EXPECT_TRUE(fs::is_regular_file(w.thesis));

  // Another link put at the same name later is not the one made.
  fs::create_symlink(w.thesis, w.work / "made");
  const keln::Removal r = keln::removeFile(w.work / "made");
  EXPECT_EQ(r.outcome(), keln::Removal::Outcome::Refused);
  EXPECT_TRUE(fs::is_symlink(w.work / "made"));
}

TEST(RemoverTest, RemovesOnlyFoldersTheProgramMade) {
  World w;
  // The user's own folder, with a name the program might have chosen.
  fs::create_directories(w.work / "Photos.images" / "2019");
  writeFile(w.work / "Photos.images" / "2019" / "beach.jpg", "sand");
  keln::Removal r = keln::removeFolder(w.work / "Photos.images");
  EXPECT_EQ(r.outcome(), keln::Removal::Outcome::Refused);
  EXPECT_EQ(r.error(), EPERM);
  EXPECT_NE(r.why().find("did not make"), std::string::npos) << r.why();
  EXPECT_TRUE(fs::is_regular_file(w.work / "Photos.images" / "2019" / "beach.jpg"));

  // makeFolder refuses a name taken by a folder: it would not be the
  // program's.
  std::string why;
  EXPECT_FALSE(keln::makeFolder(w.work / "Photos.images", keln::Made::ThisRun, why));
  EXPECT_NE(why.find("Photos.images"), std::string::npos);
  EXPECT_FALSE(keln::madeFolder(w.work / "Photos.images"));

  // A link named like a folder of the program's, to the user's folder.
  fs::create_directory_symlink(w.documents, w.work / "Shots.images");
  r = keln::removeFolder(w.work / "Shots.images");
  EXPECT_EQ(r.error(), ELOOP);
  EXPECT_TRUE(fs::is_symlink(w.work / "Shots.images"));

  // A folder made in this run goes with all it holds; a link inside goes as
  // a link.
  const fs::path made = w.work / "Made.images";
  ASSERT_TRUE(keln::makeFolder(made, keln::Made::ThisRun, why)) << why;
  ASSERT_TRUE(keln::makeFolders(made / "a" / "b", keln::Made::ThisRun, why)) << why;
  writeFile(made / "a" / "b" / "track01.iso", "image");
  fs::create_directory_symlink(w.documents, made / "shared");
  fs::create_symlink(w.thesis, made / "a" / "thesis.odt");
  // Beneath a folder the program made, a link and a folder count as made.
  ASSERT_TRUE(keln::removeFile(made, "a/thesis.odt").ok());
  EXPECT_TRUE(fs::is_regular_file(w.thesis));
  EXPECT_TRUE(keln::removeFolder(made, "a/b").ok());
  r = keln::removeFolder(made);
  EXPECT_EQ(r.outcome(), keln::Removal::Outcome::Removed) << r.why();
  EXPECT_FALSE(present(made));
  EXPECT_TRUE(fs::is_regular_file(w.thesis));

  // A folder the program keeps for itself: what lies in it, however deep,
  // is the program's.
  const fs::path state = w.base / "state";
  fs::create_directories(state / "discs" / "d1" / "inner");
  keln::noteMade(state);
  r = keln::removeFolder(state / "discs" / "d1");
  EXPECT_TRUE(r.ok()) << r.why();
  EXPECT_FALSE(present(state / "discs" / "d1"));

  // A file is no folder.
  writeFile(w.work / "plain", "x");
  EXPECT_EQ(keln::removeFolder(w.work / "plain").error(), ENOTDIR);
}

TEST(RemoverTest, ALastingMarkHoldsForTheFolderMadeAndNotForACopy) {
  World w;
  const fs::path made = w.work / "P.images";
  // Made by another process: only the mark can say it is the program's.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    ::_exit(keln::makeFolder(made, keln::Made::Lasting, why) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  writeFile(made / "track01.iso", "image");

  // A copy carries the mark, but names another folder.
  fs::copy(made, w.work / "Q.images", fs::copy_options::recursive);
  EXPECT_FALSE(keln::madeFolder(w.work / "Q.images"));
  EXPECT_EQ(keln::removeFolder(w.work / "Q.images").error(), EPERM);
  EXPECT_TRUE(fs::is_regular_file(w.work / "Q.images" / "track01.iso"));

  // A mark written over by hand with other words is no mark.
  fs::create_directory(w.work / "R.images");
  writeFile(w.work / "R.images" / keln::kMadeMark, "keln made this folder 1\n");
  EXPECT_FALSE(keln::madeFolder(w.work / "R.images"));

  EXPECT_TRUE(keln::madeFolder(made));
  const keln::Removal r = keln::removeFolder(made);
  EXPECT_TRUE(r.ok()) << r.why();
  EXPECT_FALSE(present(made));
}

}  // namespace
