// The one remover: nothing is reached through a link, a link is removed only
// when the program made it, a folder only when the program made it, and
// every refusal says why.
#include <kelnaw32/remover.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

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
  enum class Setup { File, Nothing, LinkToFile, LinkOnTheWay, Folder, DotDot, Absolute, Fifo };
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
      {"a folder", Setup::Folder, "sub", keln::Removal::Outcome::Refused, EISDIR},
      {"a way out", Setup::DotDot, "../Documents/thesis.odt", keln::Removal::Outcome::Refused,
       EINVAL},
      {"an absolute path", Setup::Absolute, "", keln::Removal::Outcome::Refused, EINVAL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    std::string beneath = c.beneath;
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
      case Setup::Folder:
        fs::create_directory(w.work / "sub");
        break;
      case Setup::Absolute:
        beneath = w.thesis.string();
        break;
    }
    const keln::Removal r = keln::removeFile(w.work, beneath);
    EXPECT_EQ(r.outcome(), c.outcome);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(r.ok(), c.error == 0);
    if (c.error) {
      // The words name the path and say why.
      EXPECT_NE(r.why().find(" was not removed: "), std::string::npos) << r.why();
    } else {
      EXPECT_TRUE(r.why().empty());
      EXPECT_FALSE(present(w.work / beneath));
    }
    EXPECT_TRUE(fs::is_regular_file(w.thesis));
    if (c.setup == Setup::LinkToFile) {
      EXPECT_TRUE(fs::is_symlink(w.work / "a.iso"));
    }
  }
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
