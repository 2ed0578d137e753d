// A folder made for one owner (a volume's images) gives back only what the
// program recorded writing there for that owner, each file while it is
// still the file written, and goes itself only once nothing else is left:
// the user's own files there, a folder renamed from another owner's, a
// file replaced or changed since, a link at the folder all stay, and the
// words say which folder stayed and why.
#include <kelnaw32/remover.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& text,
               std::ios::openmode mode = std::ios::binary) {
  std::ofstream(p, mode) << text;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Writes `name` into `folder` as the program does, and records it for
// `owner`.
void written(const fs::path& folder, const std::string& name, const std::string& owner) {
  writeFile(folder / name, "the program's " + name);
  std::string why;
  ASSERT_TRUE(keln::noteWritten(folder, name, owner, why)) << why;
}

TEST(RemoveWritten, OnlyWhatWasWrittenForTheOwnerGoes) {
  using keln::Removal;
  const struct {
    const char* what;
    // Changes the folder `images` of the work folder `work` as the user did.
    std::function<void(const fs::path& work, const fs::path& images)> user;
    const char* folder;  // the folder then removed for P, in `work`
    Removal::Outcome outcome;
    int error;
    std::vector<std::string> stay;  // in `work`
    std::vector<std::string> gone;
    const char* said;  // in the refusal's words
  } cases[] = {
      {"nothing of the user's",
       [](const fs::path&, const fs::path&) {},
       "P.images",
       Removal::Outcome::Removed,
       0,
       {},
       {"P.images"},
       ""},
      {"the user's photos kept there",
       [](const fs::path&, const fs::path& images) {
         fs::create_directory(images / "holiday");
         writeFile(images / "holiday" / "beach.jpg", "sand");
       },
       "P.images",
       Removal::Outcome::Refused,
       ENOTEMPTY,
       {"P.images/holiday/beach.jpg"},
       {"P.images/track01.iso", "P.images/P.cue"},
       "what the program did not write there for P: holiday"},
      {"a recorded image replaced by another file of its name",
       [](const fs::path&, const fs::path& images) {
         fs::remove(images / "track01.iso");
         writeFile(images / "track01.iso", "the user's own");
       },
       "P.images",
       Removal::Outcome::Refused,
       ENOTEMPTY,
       {"P.images/track01.iso"},
       {"P.images/P.cue"},
       "track01.iso"},
      {"a recorded image changed since",
       [](const fs::path&, const fs::path& images) {
         writeFile(images / "track01.iso", " and the user's notes", std::ios::app);
       },
       "P.images",
       Removal::Outcome::Refused,
       ENOTEMPTY,
       {"P.images/track01.iso"},
       {"P.images/P.cue"},
       "track01.iso"},
      {"another volume's folder renamed to this volume's name",
       [](const fs::path& work, const fs::path& images) {
         fs::rename(images, work / "Q.images");
         writeFile(work / "Q.images" / "letter.odt", "dear");
       },
       "Q.images",
       Removal::Outcome::Refused,
       EPERM,
       {"Q.images/letter.odt", "Q.images/track01.iso", "Q.images/P.cue"},
       {},
       "made it for P, not for Q"},
      {"a link at the folder's name",
       [](const fs::path& work, const fs::path& images) {
         fs::rename(images, work / "moved");
         fs::create_directory_symlink(work / "moved", images);
       },
       "P.images",
       Removal::Outcome::Refused,
       ELOOP,
       {"P.images", "moved/track01.iso", "moved/P.cue"},
       {},
       "is a link"},
      {"a folder of the user's of that name",
       [](const fs::path&, const fs::path& images) {
         fs::remove_all(images);
         fs::create_directory(images);
         writeFile(images / "track01.iso", "the user's own");
       },
       "P.images",
       Removal::Outcome::Refused,
       EPERM,
       {"P.images/track01.iso"},
       {},
       "did not make"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path work = keln::test::freshFolder("written");
    const fs::path images = work / "P.images";
    std::string why;
    ASSERT_TRUE(keln::makeOwnedFolder(images, "P", why)) << why;
    written(images, "track01.iso", "P");
    written(images, "P.cue", "P");
    c.user(work, images);
    // The owner the folder is removed for: the volume of its name.
    const std::string owner = fs::path(c.folder).stem().string();
    const keln::Removal r = keln::removeWritten(work, c.folder, owner);
    EXPECT_EQ(r.outcome(), c.outcome) << r.why();
    EXPECT_EQ(r.error(), c.error);
    if (c.outcome != Removal::Outcome::Removed) {
      EXPECT_EQ(r.why().rfind((work / c.folder).string() + " was not removed: ", 0), 0) << r.why();
      EXPECT_NE(r.why().find(c.said), std::string::npos) << r.why();
    }
    for (const std::string& p : c.stay)
      EXPECT_TRUE(present(work / p)) << p;
    for (const std::string& p : c.gone)
      EXPECT_FALSE(present(work / p)) << p;
  }
}

TEST(RemoveWritten, NothingIsRecordedInAFolderThatIsNotTheOwners) {
  const fs::path work = keln::test::freshFolder("written");
  std::string why;
  ASSERT_TRUE(keln::makeOwnedFolder(work / "Q0.images", "Q0", why)) << why;
  writeFile(work / "Q0.images" / "Q.cue", "sheet");
  EXPECT_FALSE(keln::noteWritten(work / "Q0.images", "Q.cue", "Q", why));
  EXPECT_NE(why.find("made for Q0"), std::string::npos) << why;

  fs::create_directory(work / "mine");
  writeFile(work / "mine" / "Q.cue", "sheet");
  EXPECT_FALSE(keln::noteWritten(work / "mine", "Q.cue", "Q", why));
  EXPECT_NE(why.find("not a folder the program made"), std::string::npos) << why;

  // Only regular files are recorded: a link there is not the program's.
  fs::create_symlink(work / "mine" / "Q.cue", work / "Q0.images" / "link.cue");
  EXPECT_FALSE(keln::noteWritten(work / "Q0.images", "link.cue", "Q0", why));
  EXPECT_FALSE(keln::makeOwnedFolder(work / "R.images", "R\nwrote", why)) << "no line of its own";

  // Nothing was recorded for Q, so nothing goes for Q.
  EXPECT_EQ(keln::removeWritten(work, "Q0.images", "Q").error(), EPERM);
  EXPECT_TRUE(present(work / "Q0.images" / "Q.cue"));
}

// A folder an earlier version made holds a mark without an owner: it is
// not provably this owner's, so only the files recorded for the owner since
// go, and the folder once it is empty.
TEST(RemoveWritten, AnEarlierVersionsFolderGivesBackOnlyWhatWasRecorded) {
  const fs::path work = keln::test::freshFolder("written");
  const fs::path images = work / "P.images";
  // Made by another process, as a run of an earlier version would.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::string why;
    ::_exit(keln::makeFolder(images, keln::Made::Lasting, why) ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  writeFile(images / "track01.iso", "written by the earlier version");
  written(images, "track02.iso", "P");
  // A record a full disk cut short stands alone: the next one still counts.
  writeFile(images / keln::kMadeMark, "wrote\tP\ttrack0", std::ios::app);
  written(images, "P.cue", "P");

  keln::Removal r = keln::removeWritten(work, "P.images", "P");
  EXPECT_EQ(r.error(), ENOTEMPTY) << r.why();
  EXPECT_NE(r.why().find("track01.iso"), std::string::npos) << r.why();
  EXPECT_TRUE(present(images / "track01.iso"));
  EXPECT_FALSE(present(images / "track02.iso"));
  EXPECT_FALSE(present(images / "P.cue"));

  fs::remove(images / "track01.iso");
  r = keln::removeWritten(work, "P.images", "P");
  EXPECT_EQ(r.outcome(), keln::Removal::Outcome::Removed) << r.why();
  EXPECT_FALSE(present(images));
}

// A folder made for an owner is no folder the program made as a whole: the
// remover's whole-tree removal leaves it to removeWritten.
TEST(RemoveWritten, AnOwnersFolderIsNeverRemovedWhole) {
  const fs::path work = keln::test::freshFolder("written");
  std::string why;
  ASSERT_TRUE(keln::makeOwnedFolder(work / "P.images", "P", why)) << why;
  written(work / "P.images", "track01.iso", "P");
  EXPECT_FALSE(keln::madeFolder(work / "P.images"));
  EXPECT_EQ(keln::removeFolder(work, "P.images").error(), EPERM);
  EXPECT_TRUE(present(work / "P.images" / "track01.iso"));
}

}  // namespace
