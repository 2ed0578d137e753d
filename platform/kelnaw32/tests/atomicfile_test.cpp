// Replacing a file whole: the target holds either its old contents or all of
// the new ones, never a part; nothing of an abandoned or failed write stays
// behind; the permissions are the ones the file should have.
#include <kelnaw32/atomicfile.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/otherwriter.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string contentsOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const fs::path& p, const std::string& text, mode_t mode = 0644) {
  std::ofstream(p, std::ios::binary) << text;
  fs::permissions(p, static_cast<fs::perms>(mode));
}

std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

mode_t modeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

// Files may grow to `bytes` while it lives: a write past that fails with
// EFBIG, as a full disk fails with ENOSPC, whoever runs the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST(AtomicFile, StreamedAndPositionedWritesReplaceTheTargetAtCommit) {
  const fs::path dir = keln::test::freshFolder("replace");
  const fs::path target = dir / "track.wav";
  writeFile(target, "the old contents");

  keln::AtomicFile out;
  ASSERT_TRUE(out.open(target));
  EXPECT_EQ(out.temporaryPath().parent_path(), dir) << "beside the target, so rename is atomic";
  ASSERT_TRUE(out.write(std::string_view("HEAD")));
  ASSERT_TRUE(out.write(std::string_view("body")));
  ASSERT_TRUE(out.writeAt(0, "head", 4)) << "a header written last";
  EXPECT_EQ(out.seek(0, SEEK_CUR), 8) << "a positioned write leaves the position alone";
  ASSERT_TRUE(out.resize(12)) << "extended with zeros";
  EXPECT_EQ(out.size(), 12);
  EXPECT_EQ(contentsOf(target), "the old contents") << "nothing shows before commit";

  ASSERT_TRUE(out.commit()) << std::strerror(out.error());
  EXPECT_EQ(contentsOf(target), std::string("headbody\0\0\0\0", 12));
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"track.wav"});
  EXPECT_FALSE(out.isOpen());
  EXPECT_TRUE(out.temporaryPath().empty());
}

TEST(AtomicFile, AFailedWriteNeverReachesTheTarget) {
  const fs::path dir = keln::test::freshFolder("failed");
  const fs::path target = dir / "image.iso";
  writeFile(target, "old image");
  const std::string block(4096, 'x');

  keln::AtomicFile out;
  ASSERT_TRUE(out.open(target));
  ASSERT_TRUE(out.write(block));
  {
    FileSizeLimit limit(8192);
    EXPECT_TRUE(out.write(block));
    EXPECT_FALSE(out.write(block)) << "past the limit";
  }
  EXPECT_EQ(out.error(), EFBIG) << "the system's reason, for the caller's text";
  EXPECT_EQ(out.failedStep(), keln::AtomicFile::Step::Write);

  // A caller that goes on and commits anyway still gets no partial file.
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(out.error(), EFBIG) << "the write's failure is the one reported";
  EXPECT_EQ(contentsOf(target), "old image");
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"image.iso"}) << "the temporary file is gone";
}

TEST(AtomicFile, AbandonedOrDestroyedWithoutCommitLeavesNothing) {
  const fs::path dir = keln::test::freshFolder("abandon");
  writeFile(dir / "kept.txt", "kept");
  {
    keln::AtomicFile out;
    ASSERT_TRUE(out.open(dir / "kept.txt"));
    ASSERT_TRUE(out.write(std::string_view("replacement")));
    ASSERT_TRUE(fs::exists(out.temporaryPath()));
  }
  keln::AtomicFile other;
  ASSERT_TRUE(other.open(dir / "new.txt"));
  ASSERT_TRUE(other.write(std::string_view("never committed")));
  other.abandon();
  EXPECT_FALSE(other.isOpen());

  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"kept.txt"});
  EXPECT_EQ(contentsOf(dir / "kept.txt"), "kept");
}

TEST(AtomicFile, ModeIsTheReplacedFilesOrTheUmasksOrTheOneAskedFor) {
  struct Case {
    const char* name;
    int existing;  // the target's mode before, -1 when there is none
    std::optional<mode_t> asked;
    mode_t expected;
  } cases[] = {
      {"new file: 0666 less the umask", -1, std::nullopt, 0640},
      {"replaced file keeps its mode", 0600, std::nullopt, 0600},
      {"replaced executable keeps its mode", 0751, std::nullopt, 0751},
      {"a mode asked for wins over the old one", 0644, 0600, 0600},
      {"a mode asked for is not masked", -1, 0666, 0666},
  };
  const mode_t oldMask = ::umask(027);
  const fs::path dir = keln::test::freshFolder("mode");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = dir / c.name;
    if (c.existing >= 0)
      writeFile(target, "old", static_cast<mode_t>(c.existing));
    keln::AtomicFile out;
    ASSERT_TRUE(out.open(target, c.asked));
    ASSERT_TRUE(out.write(std::string_view("new")));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(modeOf(target), c.expected) << std::oct << modeOf(target);
  }
  ::umask(oldMask);
}

TEST(AtomicFile, FailuresToCreateOrReplaceNameTheStepAndLeaveNothing) {
  const fs::path dir = keln::test::freshFolder("steps");

  keln::AtomicFile missing;
  EXPECT_FALSE(missing.open(dir / "no" / "such" / "file"));
  EXPECT_EQ(missing.failedStep(), keln::AtomicFile::Step::Create);
  EXPECT_EQ(missing.error(), ENOENT);
  EXPECT_FALSE(missing.commit());
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST(AtomicFile, WritersOfOneTargetNeverShareATemporaryFile) {
  const fs::path dir = keln::test::freshFolder("two");
  const fs::path target = dir / "disc.cue";
  keln::AtomicFile first, second;
  ASSERT_TRUE(first.open(target));
  ASSERT_TRUE(second.open(target));
  EXPECT_NE(first.temporaryPath(), second.temporaryPath());
  ASSERT_TRUE(first.write(std::string_view("first")));
  ASSERT_TRUE(second.write(std::string_view("second")));
  ASSERT_TRUE(second.commit());
  ASSERT_TRUE(first.commit());
  EXPECT_EQ(contentsOf(target), "first") << "the last commit wins, whole";
  EXPECT_EQ(namesIn(dir), std::vector<std::string>{"disc.cue"});
}

TEST(AtomicFile, AMovedWriterCarriesTheFileAlong) {
  const fs::path dir = keln::test::freshFolder("moved");
  std::vector<keln::AtomicFile> files;
  for (const char* name : {"track01.iso", "track02.iso"}) {
    keln::AtomicFile out;
    ASSERT_TRUE(out.open(dir / name));
    ASSERT_TRUE(out.write(std::string_view(name)));
    files.push_back(std::move(out));
    EXPECT_FALSE(out.isOpen());
  }
  files.reserve(16);  // moves them again
  for (keln::AtomicFile& f : files)
    ASSERT_TRUE(f.commit());
  EXPECT_EQ(namesIn(dir), (std::vector<std::string>{"track01.iso", "track02.iso"}));
  EXPECT_EQ(contentsOf(dir / "track02.iso"), "track02.iso");
}

// A file mkstemp made private takes the mode the user's umask gives new
// files, whatever that umask is.
TEST(NewFileMode, FollowsTheUmask) {
  const fs::path dir = keln::test::freshFolder("newfilemode");
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
    SCOPED_TRACE(mask);
    const mode_t before = ::umask(mask);
    std::string name = (dir / "made-XXXXXX").string();
    const int fd = ::mkstemp(name.data());
    ASSERT_GE(fd, 0);
    EXPECT_TRUE(keln::GiveNewFileMode(fd));
    ::close(fd);
    ::umask(before);
    struct stat st {};
    ASSERT_EQ(::stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
  }
}

// A rename that must not replace: a name taken by a file or by a dangling
// link stays as it was, and the file to move stays where it was.
TEST(RenameWithoutReplacing, ANameTakenStaysAsItWas) {
  const struct {
    const char* name;
    void (*take)(const fs::path& to);
    int error;  // 0: renamed
  } cases[] = {
      {"a free name", [](const fs::path&) {}, 0},
      {"a file of the name", [](const fs::path& to) { writeFile(to, "the user's"); }, EEXIST},
      {"a dangling link of the name",
       [](const fs::path& to) { fs::create_symlink(to.parent_path() / "nowhere", to); }, EEXIST},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = keln::test::freshFolder("noreplace");
    writeFile(dir / ".part", "the copy");
    c.take(dir / "song.wav");
    errno = 0;
    EXPECT_EQ(keln::renameWithoutReplacing(dir / ".part", dir / "song.wav"), c.error == 0);
    EXPECT_EQ(errno, c.error);
    if (c.error == 0) {
      EXPECT_EQ(contentsOf(dir / "song.wav"), "the copy");
      EXPECT_FALSE(fs::exists(dir / ".part"));
    } else {
      EXPECT_EQ(contentsOf(dir / ".part"), "the copy");
      if (fs::is_symlink(dir / "song.wav")) {
        EXPECT_FALSE(fs::exists(dir / "nowhere")) << "a link is not followed";
      } else {
        EXPECT_EQ(contentsOf(dir / "song.wav"), "the user's");
      }
    }
  }
}

// A save in a process of its own, as another instance of the program would
// make it: it opens a file for `target`, writes, and says where its
// temporary file is; end() makes it leave as a kill would.
class Writer {
 public:
  explicit Writer(const fs::path& target)
      : other_([target] {
          // Left to the process's end, which runs no destructor.
          auto* out = new keln::AtomicFile;
          return out->open(target) && out->write("part of a save") ? out->temporaryPath().string()
                                                                   : std::string();
        }),
        temporary_(other_.said()) {}
  void end() { other_.end(); }
  const fs::path& temporary() const { return temporary_; }

 private:
  keln::test::OtherWriter other_;
  fs::path temporary_;
};

bool hasLineNaming(const std::vector<std::string>& lines, const fs::path& path) {
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(path.string()) != std::string::npos;
  });
}

// A save killed half-way leaves its hidden part file beside the file; the
// next start removes it, wherever it lies, and nothing of a writer that
// still runs (another instance, or this process).
TEST(LeftoverNotes, TheSweepRemovesWhatAKilledWriterLeftAndNothingOfARunningOne) {
  const fs::path dir = keln::test::freshFolder("killedsave");
  Writer running(dir / "running.wav");
  Writer killed(dir / "killed.wav");
  ASSERT_FALSE(running.temporary().empty());
  ASSERT_FALSE(killed.temporary().empty());
  killed.end();
  ASSERT_TRUE(fs::exists(killed.temporary())) << "a kill leaves the part file";
  keln::AtomicFile own;
  ASSERT_TRUE(own.open(dir / "own.wav"));

  std::vector<std::string> lines;
  keln::sweepLeftoverNotes(lines);
  EXPECT_FALSE(fs::exists(killed.temporary()));
  EXPECT_TRUE(hasLineNaming(lines, killed.temporary()));
  EXPECT_TRUE(fs::exists(running.temporary()));
  EXPECT_TRUE(fs::exists(own.temporaryPath()));
  EXPECT_EQ(lines.size(), 1u);

  running.end();
  lines.clear();
  keln::sweepLeftoverNotes(lines);
  EXPECT_FALSE(fs::exists(running.temporary()));
  own.abandon();
  EXPECT_TRUE(fs::is_empty(dir));
  EXPECT_TRUE(fs::is_empty(keln::leftoverNotesFolder())) << "every note went with its file";
}

// What a note names is removed only while it is what was made there: a
// link put in its place (here to a file the user keeps) and a folder stay,
// with a line that says so, and their notes go all the same.
TEST(LeftoverNotes, APathThatIsNoLongerThePartFileIsLeftAlone) {
  const fs::path dir = keln::test::freshFolder("swappedpart");
  writeFile(dir / "precious.txt", "kept");
  const struct {
    const char* name;
    void (*swap)(const fs::path& part, const fs::path& dir);
  } cases[] = {
      {"a link",
       [](const fs::path& part, const fs::path& dir) {
         fs::remove(part);
         fs::create_symlink(dir / "precious.txt", part);
       }},
      {"a folder",
       [](const fs::path& part, const fs::path&) {
         fs::remove(part);
         fs::create_directory(part);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Writer killed(dir / "song.wav");
    killed.end();
    c.swap(killed.temporary(), dir);
    std::vector<std::string> lines;
    keln::sweepLeftoverNotes(lines);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(hasLineNaming(
        lines, killed.temporary().string() + ", named by a note of temporary files, is left alone"))
        << lines[0];
    EXPECT_TRUE(fs::exists(fs::symlink_status(killed.temporary())));
    EXPECT_EQ(contentsOf(dir / "precious.txt"), "kept");
    EXPECT_TRUE(fs::is_empty(keln::leftoverNotesFolder()));
    fs::remove(killed.temporary());
  }
}

// A save into a folder reached through a link is noted where it really is,
// so the sweep, which follows no link, still finds what a kill left there.
TEST(LeftoverNotes, ASaveThroughALinkedFolderIsSweptWhereItReallyIs) {
  const fs::path dir = keln::test::freshFolder("linkedsave");
  fs::create_directory(dir / "real");
  fs::create_directory_symlink(dir / "real", dir / "link");
  Writer killed(dir / "link" / "song.wav");
  killed.end();
  ASSERT_EQ(namesIn(dir / "real").size(), 1u) << "a kill leaves the part file";
  std::vector<std::string> lines;
  keln::sweepLeftoverNotes(lines);
  EXPECT_TRUE(fs::is_empty(dir / "real"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(hasLineNaming(lines, (dir / "real").string())) << lines[0];
}

}  // namespace
