/*
 * Runs ZipFolder from start to finish on a set of four files that each test builds anew in fresh
 * folders, with the set inside the folder where the archive lands. A successful run is checked by
 * the archive's mode, the progress counts and an empty temporary folder, and its contents are
 * checked with the external unzip and 7z tools. The other tests cover a password, cancelling at
 * three points, links or special files inside the set, a file swapped for a link while zipping,
 * and failures that must name where and why. Each failing run must leave nothing at the
 * destination and nothing in the temporary folder.
 */
#include <controls/zip/folderzipper.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <testsupport/runtool.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;

// The bytes follow a repeatable pattern from the seed, so each file differs from the others and an
// unzipped copy can be compared byte for byte; missing parent folders are made first.
void makeFile(const fs::path& file, size_t size, char seed) {
  fs::create_directories(file.parent_path());
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(seed + (i * 31) % 251);
  std::ofstream(file, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(size));
}

// A file that cannot be opened reads as an empty string.
std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FolderZipperTest : public ::testing::Test {
 protected:
  void SetUp() override { makeSet(); }

  // DDPMS has size 0, which takes the size == 0 branch of the progress mapping, reported as 100
  // percent.
  void makeSet() {
    makeFile(set / "IMAGE.DAT", 300000, 'a');
    makeFile(set / "DDPID", 128, 'b');
    makeFile(set / "SIDEALAYER0" / "IMAGE.DAT", 70000, 'c');
    makeFile(set / "SIDEALAYER1" / "DDPMS", 0, 'd');
  }

  // The fields fill ZipRequest in order: folder, destination, temporary folder, password, level;
  // existing stays Keep.
  ZipRequest request(const std::string& password = {}) {
    return {set, parent / "DDP_x_001.zip", temp, password, 6};
  }

  fs::path parent = keln::test::freshFolder("zipparent");
  fs::path set = parent / "DDP_x_001";
  fs::path temp = keln::test::freshFolder("ziptemp");
};

TEST_F(FolderZipperTest, AnUnprotectedArchiveHoldsTheSetUnderItsOwnName) {
  std::vector<std::pair<int, int>> counts;
  ZipEvents events;
  events.counts = [&](int total, int done) { counts.emplace_back(total, done); };
  // With umask 022 a new file gets 0644, so the check shows the archive took a new file's mode and
  // not the 0600 of its temporary name.
  const mode_t umaskBefore = ::umask(022);
  const auto result = ZipFolder(request(), events);
  ::umask(umaskBefore);
  ASSERT_EQ(result.code, ZipCode::Ok) << result.detail;
  // The archive is the user's file, with the mode new files get.
  struct stat st {};
  ASSERT_EQ(::stat((parent / "DDP_x_001.zip").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_FALSE(counts.empty());
  // The last call comes from ZipFolder after zip_close and counts only files: 4 of 4, the three
  // folders aside.
  EXPECT_EQ(counts.back(), std::make_pair(4, 4));
  EXPECT_TRUE(fs::is_empty(temp));

  const auto tested = keln::test::runTool({"unzip", "-t", (parent / "DDP_x_001.zip").string()});
  EXPECT_EQ(tested.exitCode, 0) << tested.out << tested.err;
  // -Z1 lists bare names one per line, so appending "\n" keeps a name from matching the start of a
  // longer one.
  const auto listed = keln::test::runTool({"unzip", "-Z1", (parent / "DDP_x_001.zip").string()});
  for (const char* name : {"DDP_x_001/IMAGE.DAT", "DDP_x_001/DDPID",
                           "DDP_x_001/SIDEALAYER0/IMAGE.DAT", "DDP_x_001/SIDEALAYER1/DDPMS"})
    EXPECT_NE(listed.out.find(std::string(name) + "\n"), std::string::npos) << name;
  const auto details =
      keln::test::runTool({"7z", "l", "-slt", (parent / "DDP_x_001.zip").string()});
  // 7z's -slt listing shows "Encrypted = +" for each encrypted entry, so its absence means none
  // is.
  EXPECT_EQ(details.out.find("Encrypted = +"), std::string::npos);

  const fs::path out = keln::test::freshFolder("unzipped");
  ASSERT_EQ(
      keln::test::runTool({"unzip", "-q", (parent / "DDP_x_001.zip").string(), "-d", out.string()})
          .exitCode,
      0);
  EXPECT_EQ(readBytes(out / "DDP_x_001" / "IMAGE.DAT"), readBytes(set / "IMAGE.DAT"));
}

TEST_F(FolderZipperTest, APasswordMakesAnAes256ArchiveThatOpensOnlyWithIt) {
  const auto result = ZipFolder(request("sesame 42"), {});
  ASSERT_EQ(result.code, ZipCode::Ok) << result.detail;
  const std::string zip = (parent / "DDP_x_001.zip").string();
  const auto details = keln::test::runTool({"7z", "l", "-slt", "-psesame 42", zip});
  EXPECT_NE(details.out.find("AES-256"), std::string::npos) << details.out;
  EXPECT_EQ(keln::test::runTool({"7z", "t", "-psesame 42", zip}).exitCode, 0);
  EXPECT_NE(keln::test::runTool({"7z", "t", "-pwrong", zip}).exitCode, 0);
}

// The old 10-byte file at the destination must survive, since existing is Keep and the archive
// only lands when complete.
TEST_F(FolderZipperTest, CancelLeavesNoArchiveAndKeepsAnOldOne) {
  makeFile(parent / "DDP_x_001.zip", 10, 'z');
  const std::string before = readBytes(parent / "DDP_x_001.zip");
  // The set has 7 entries (the top folder, 3 files, 2 layer folders and the file in SIDEALAYER1...
  // plus DDPMS), each asked about once while adding, so question 1 comes before any entry,
  // question 3 comes mid-loop, and question 8 is the first one onCancel asks while libzip writes.
  struct Case {
    const char* name;
    int cancelAt;  // the number of the question answered with yes
  };
  // Before any entry, while adding entries, and while libzip writes.
  for (const Case c : {Case{"at once", 1}, Case{"adding", 3}, Case{"writing", 8}}) {
    SCOPED_TRACE(c.name);
    int asked = 0;
    ZipEvents events;
    // Every question from the cancelAt-th on answers yes.
    events.cancelRequested = [&] { return ++asked >= c.cancelAt; };
    EXPECT_EQ(ZipFolder(request(), events).code, ZipCode::Cancelled);
    EXPECT_EQ(readBytes(parent / "DDP_x_001.zip"), before);
    EXPECT_TRUE(fs::is_empty(temp));
  }
}

// A set received from elsewhere may link to the user's private files: a
// link anywhere inside it, or an entry that is no file or folder (a FIFO's
// open would block), refuses the zip with its name, and nothing private is
// read.
TEST_F(FolderZipperTest, ALinkOrASpecialFileInsideTheSetRefusesItNamingIt) {
  const fs::path secrets = keln::test::freshFolder("private");
  makeFile(secrets / "id_rsa", 100, 'k');
  struct Case {
    const char* name;
    fs::path entry;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a file link", set / "CDTEXT.BIN",
       [&](const fs::path& at) { fs::create_symlink(secrets / "id_rsa", at); }},
      {"a linked layer folder", set / "SIDEALAYER1",
       [&](const fs::path& at) {
         // The real folder goes first so the directory link can take its name.
         fs::remove_all(at);
         fs::create_directory_symlink(secrets, at);
       }},
      {"a FIFO", set / "SIDEALAYER0" / "PQDESCR",
       [&](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The set is rebuilt for each case, so every run meets only that case's fault.
    fs::remove_all(set);
    makeSet();
    c.make(c.entry);
    const auto result = ZipFolder(request(), {});
    EXPECT_EQ(result.code, ZipCode::NotPlain);
    EXPECT_NE(result.detail.find(c.entry.string()), std::string::npos) << result.detail;
    EXPECT_FALSE(fs::exists(parent / "DDP_x_001.zip"));
    EXPECT_TRUE(fs::is_empty(temp));
  }
}

// A file swapped for a link after the set was listed is not read either:
// the archive fails naming it.
TEST_F(FolderZipperTest, AFileSwappedForALinkWhileZippingIsNotRead) {
  const fs::path secret = keln::test::freshFolder("private") / "id_rsa";
  makeFile(secret, 100, 'k');
  ZipEvents events;
  bool swapped = false;
  // The first question comes after the set is listed and before any entry is added, so DDPID was
  // seen as a plain file and is a link only when it is opened at write time.
  events.cancelRequested = [&] {
    if (!swapped) {
      swapped = true;
      fs::remove(set / "DDPID");
      fs::create_symlink(secret, set / "DDPID");
    }
    return false;
  };
  const auto result = ZipFolder(request(), events);
  ASSERT_TRUE(swapped);
  // The open at write time fails, so the result is ReadFailed, not NotPlain.
  EXPECT_EQ(result.code, ZipCode::ReadFailed);
  EXPECT_NE(result.detail.find((set / "DDPID").string()), std::string::npos) << result.detail;
  EXPECT_FALSE(fs::exists(parent / "DDP_x_001.zip"));
  EXPECT_TRUE(fs::is_empty(temp));
}

// A zip that cannot be made said only "Permission denied" or nothing at
// all: each failure names the folder or file at fault. The destination
// lies under a regular file, which no one can write into, root included.
TEST_F(FolderZipperTest, AZipThatCannotBeMadeNamesWhereAndWhy) {
  const fs::path empty = keln::test::freshFolder("zipempty") / "DDP_0";
  // The subfolder alone makes no file, so the run stops with NoFiles.
  fs::create_directories(empty / "SIDEALAYER0");
  std::ofstream(parent / "plain") << "a file";
  const struct Case {
    const char* what;
    ZipRequest request;
    ZipCode code;
    std::string named;
  } cases[] = {
      {"a set without files",
       {empty, parent / "e.zip", temp, {}, 6},
       ZipCode::NoFiles,
       empty.string() + " holds no file"},
      {"a missing temporary folder",
       {set, parent / "f.zip", temp / "gone", {}, 6},
       ZipCode::WriteFailed,
       (temp / "gone").string() + ": "},
      {"a destination that cannot be made",
       {set, parent / "plain" / "g.zip", temp, {}, 6},
       ZipCode::WriteFailed,
       (parent / "plain" / "g.zip").string() + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZipResult result = ZipFolder(c.request, {});
    EXPECT_EQ(result.code, c.code);
    // The detail must start with the named path; rfind at position 0 tests for a prefix.
    EXPECT_EQ(result.detail.rfind(c.named, 0), 0u) << result.detail;
    // The NoFiles detail is the whole message, while the other cases append the system's reason
    // after ": ".
    if (c.code != ZipCode::NoFiles) {
      EXPECT_GT(result.detail.size(), c.named.size()) << "the system's reason follows";
    }
    EXPECT_FALSE(fs::exists(c.request.destination));
  }
  // All cases share one temporary folder, so a single check after the loop covers them all.
  EXPECT_TRUE(fs::is_empty(temp)) << "nothing is left behind";
}

}  // namespace
}  // namespace keln::controls::test
