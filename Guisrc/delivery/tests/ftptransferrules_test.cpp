// The transfer window's rules: what a DDP set queues (layer folders yes,
// other sub-folders no), the zip that is not there, the 4 GiB border of the
// large-file path, the log's length, the buttons of each state and the name
// proposed for a new folder.
#include <delivery/ftptransferrules.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include <app/testing/englishtexts.h>

namespace delivery {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& file, size_t size) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << std::string(size, 'd');
}

TEST(FtpTransferRules, AFolderQueuesItsFilesAndItsLayerFoldersOnly) {
  const fs::path set = keln::test::freshFolder("rulesset") / "DDP_x_001";
  writeFile(set / "IMAGE.DAT", 10);
  writeFile(set / "DDPMS", 3);
  writeFile(set / "SIDEALAYER0" / "IMAGE.DAT", 5);
  writeFile(set / "sidealayer1" / "PQDESCR", 7);
  writeFile(set / "SIDEALAYER0" / "deeper" / "NOT.DAT", 1);
  writeFile(set / "OTHER" / "NOT.DAT", 1);
  FTPJob_t job;
  job.sendFolder = true;
  job.localFolder = set.string() + "/";
  bool zipMissing = true;
  std::string refused = "x";
  const auto queue = BuildTransferQueue(job, zipMissing, refused);
  EXPECT_FALSE(zipMissing);
  EXPECT_EQ(refused, "");
  std::vector<std::pair<std::string, int64_t>> got;
  for (const auto& e : queue)
    got.emplace_back(e.name, e.size);
  EXPECT_EQ(got, (std::vector<std::pair<std::string, int64_t>>{{"DDPMS", 3},
                                                               {"IMAGE.DAT", 10},
                                                               {"SIDEALAYER0/IMAGE.DAT", 5},
                                                               {"sidealayer1/PQDESCR", 7}}));
}

TEST(FtpTransferRules, AZipQueuesItsOneFileOrNothingWhenMissing) {
  const fs::path parent = keln::test::freshFolder("rulesszip");
  FTPJob_t job;
  job.localFolder = parent.string();
  job.setName = "DDP_x_001";
  bool zipMissing = false;
  std::string refused;
  EXPECT_TRUE(BuildTransferQueue(job, zipMissing, refused).empty());
  EXPECT_TRUE(zipMissing);
  writeFile(parent / "DDP_x_001.zip", 42);
  const auto queue = BuildTransferQueue(job, zipMissing, refused);
  EXPECT_FALSE(zipMissing);
  ASSERT_EQ(queue.size(), 1u);
  EXPECT_EQ(queue[0].name, "DDP_x_001.zip");
  EXPECT_EQ(queue[0].size, 42);
}

// A set received from elsewhere may link to the user's private files: a
// link (to a file, or a layer folder that is one), an entry that is neither
// file nor folder, or a zip that is a link, leaves nothing queued and is
// named; a link in a folder that is never sent is named all the same.
TEST(FtpTransferRules, ALinkOrASpecialFileInTheSetQueuesNothingAndIsNamed) {
  const fs::path secrets = keln::test::freshFolder("rulesprivate");
  writeFile(secrets / "id_rsa", 9);
  const fs::path parent = keln::test::freshFolder("ruleslinks");
  const fs::path set = parent / "DDP_x_001";
  struct Case {
    const char* name;
    bool sendFolder;
    fs::path entry;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"a file link", true, set / "CDTEXT.BIN",
       [&](const fs::path& at) { fs::create_symlink(secrets / "id_rsa", at); }},
      {"a linked layer folder", true, set / "SIDEALAYER0",
       [&](const fs::path& at) {
         fs::remove_all(at);
         fs::create_directory_symlink(secrets, at);
       }},
      {"a link in a layer folder", true, set / "SIDEALAYER0" / "PQDESCR",
       [&](const fs::path& at) { fs::create_symlink(secrets / "id_rsa", at); }},
      {"a link to a folder never sent", true, set / "OTHER",
       [&](const fs::path& at) { fs::create_directory_symlink(secrets, at); }},
      {"a FIFO", true, set / "DDPMS",
       [&](const fs::path& at) {
         fs::remove(at);
         ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
       }},
      {"a zip that is a link", false, parent / "DDP_x_001.zip",
       [&](const fs::path& at) { fs::create_symlink(secrets / "id_rsa", at); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(parent);
    writeFile(set / "IMAGE.DAT", 10);
    writeFile(set / "DDPMS", 3);
    writeFile(set / "SIDEALAYER0" / "IMAGE.DAT", 5);
    c.make(c.entry);
    FTPJob_t job;
    job.sendFolder = c.sendFolder;
    job.localFolder = c.sendFolder ? set.string() + "/" : parent.string();
    job.setName = "DDP_x_001";
    bool zipMissing = true;
    std::string refused;
    EXPECT_TRUE(BuildTransferQueue(job, zipMissing, refused).empty());
    EXPECT_FALSE(zipMissing);
    EXPECT_EQ(fs::path(refused).lexically_normal(), c.entry.lexically_normal());
  }
}

TEST(FtpTransferRules, FilesOf4GiBAndMoreTakeTheLargeFilePath) {
  constexpr int64_t k4GiB = int64_t{1} << 32;
  struct Row {
    int64_t largest;
    bool large;
  } rows[] = {{0, false}, {k4GiB - 1, false}, {k4GiB, true}, {5 * k4GiB, true}};
  for (const Row& r : rows)
    EXPECT_EQ(NeedsLargeFilePath({{"small", 1, false}, {"big", r.largest, false}}), r.large)
        << r.largest;
  // The size read from a sparse file of exactly 4 GiB, not a 32-bit one.
  const fs::path set = keln::test::freshFolder("rulessparse");
  std::ofstream(set / "IMAGE.DAT").close();
  fs::resize_file(set / "IMAGE.DAT", static_cast<uintmax_t>(k4GiB));
  FTPJob_t job;
  job.sendFolder = true;
  job.localFolder = set.string();
  bool zipMissing = false;
  std::string refused;
  EXPECT_TRUE(NeedsLargeFilePath(BuildTransferQueue(job, zipMissing, refused)));
}

TEST(FtpTransferRules, TheLogKeepsItsLast251Lines) {
  std::deque<std::string> log;
  for (int i = 0; i < 400; ++i)
    AppendLogLine(log, std::to_string(i));
  ASSERT_EQ(log.size(), kMaxLogLines);
  EXPECT_EQ(log.front(), "149");
  EXPECT_EQ(log.back(), "399");
  EXPECT_EQ(AsLogLine("250 OK\r\nnext"), "250 OK  next");
}

TEST(FtpTransferRules, EachStateOffersItsButtons) {
  struct Row {
    int state;
    bool cancelling;
    bool connect, cancel, folder, close;
  } rows[] = {
      {0, false, true, false, false, true},    // disconnected
      {1, false, false, false, false, false},  // between
      {2, false, false, false, true, true},    // connected and idle
      {3, false, false, true, false, false},   // sending
      {3, true, false, false, false, false},   // a cancel on its way
      {0, true, true, false, false, false},
  };
  for (const Row& r : rows) {
    const TransferButtons b = ButtonsFor(r.state, r.cancelling);
    EXPECT_EQ(b.connect, r.connect) << r.state << r.cancelling;
    EXPECT_EQ(b.cancel, r.cancel) << r.state << r.cancelling;
    EXPECT_EQ(b.folderCommands, r.folder) << r.state << r.cancelling;
    EXPECT_EQ(b.close, r.close) << r.state << r.cancelling;
  }
}

TEST(FtpTransferRules, ANewFolderIsTheFirstFreeDirName) {
  EXPECT_EQ(ProposedFolderName({}), "DIR0");
  EXPECT_EQ(ProposedFolderName({{"dir0", 0, true}, {"DIR1", 0, false}, {"DIR3", 0, true}}), "DIR2");
}

TEST(FtpTransferRules, SendStatusShowsThePercentageUntilSent) {
  apptest::EnglishTexts texts;
  EXPECT_EQ(SendStatusText(0), "Sending... 0%");
  EXPECT_EQ(SendStatusText(99), "Sending... 99%");
  EXPECT_EQ(SendStatusText(100), "Sent");
}

}  // namespace
}  // namespace delivery
