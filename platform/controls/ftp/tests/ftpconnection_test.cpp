#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/testing/localftpserver.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMiB = 1024 * 1024;

void makeFile(const fs::path& file, uint64_t size) {
  std::ofstream out(file, std::ios::binary);
  std::string block(64 * 1024, '\0');
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<char>(i * 7);
  for (uint64_t left = size; left > 0;) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(left, block.size()));
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FtpConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Running()) << server.Error();
    ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  }

  fs::path local = keln::test::freshFolder("ftplocal");
  LocalFtpServer server{keln::test::freshFolder("ftphome")};
  std::unique_ptr<FtpConnection> ftp = MakeFtpConnection();
};

TEST_F(FtpConnectionTest, ProgressComesEveryStepAndExactlyOnceAtEachFilesEnd) {
  struct Case {
    const char* name;
    uint64_t size;
    std::vector<uint64_t> reports;
  };
  const Case cases[] = {
      {"empty.bin", 0, {0}},
      {"small.bin", 1000, {1000}},
      {"onestep.bin", kMiB, {kMiB}},
      {"steps.bin", 2 * kMiB, {kMiB, 2 * kMiB}},
      {"steps-and-a-byte.bin", 2 * kMiB + 1, {kMiB, 2 * kMiB, 2 * kMiB + 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    makeFile(local / c.name, c.size);
    std::vector<uint64_t> reports;
    const auto status = ftp->Put(local / c.name, c.name, kMiB, [&](uint64_t sent, uint64_t total) {
      EXPECT_EQ(total, c.size);
      reports.push_back(sent);
      return true;
    });
    EXPECT_EQ(status, FtpStatus::Ok) << ftp->LastResponse();
    EXPECT_EQ(reports, c.reports);
    EXPECT_EQ(readBytes(server.Home() / c.name), readBytes(local / c.name));
    uint64_t size = 1;
    EXPECT_EQ(ftp->Size(c.name, size), FtpStatus::Ok);
    EXPECT_EQ(size, c.size);
  }
}

TEST_F(FtpConnectionTest, AFalseFromTheProgressStopsTheTransfer) {
  makeFile(local / "long.bin", 8 * kMiB);
  int calls = 0;
  const auto status = ftp->Put(local / "long.bin", "long.bin", kMiB, [&](uint64_t, uint64_t) {
    ++calls;
    return false;
  });
  EXPECT_EQ(status, FtpStatus::Aborted);
  EXPECT_EQ(calls, 1);
  // The connection stays usable after a stopped transfer.
  std::vector<std::string> names;
  EXPECT_EQ(ftp->ListNames(names), FtpStatus::Ok);
}

TEST_F(FtpConnectionTest, SizesOver4GiBComeWhole) {
  uint64_t size = 0;
  ASSERT_EQ(ftp->Size("huge.bin", size), FtpStatus::Ok);
  EXPECT_EQ(size, 5000000000ull);
  EXPECT_EQ(ftp->Size("absent.bin", size), FtpStatus::Refused);
}

TEST_F(FtpConnectionTest, NamesAreListedAndFolderCommandsWork) {
  makeFile(server.Home() / "a.bin", 1);
  makeFile(server.Home() / "b c.bin", 1);
  ASSERT_EQ(ftp->MakeDir("DDP_001"), FtpStatus::Ok);
  std::vector<std::string> names;
  ASSERT_EQ(ftp->ListNames(names), FtpStatus::Ok);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DDP_001", "a.bin", "b c.bin"}));
  ASSERT_EQ(ftp->ChangeDir("DDP_001"), FtpStatus::Ok);
  std::string where;
  ASSERT_EQ(ftp->CurrentDir(where), FtpStatus::Ok);
  EXPECT_EQ(where, "/DDP_001");
  ASSERT_EQ(ftp->ChangeDirUp(), FtpStatus::Ok);
  ASSERT_EQ(ftp->Rename("a.bin", "d.bin"), FtpStatus::Ok);
  ASSERT_EQ(ftp->Delete("d.bin"), FtpStatus::Ok);
  ASSERT_EQ(ftp->RemoveDir("DDP_001"), FtpStatus::Ok);
  ASSERT_EQ(ftp->ListNames(names), FtpStatus::Ok);
  EXPECT_EQ(names, std::vector<std::string>{"b c.bin"});
}

TEST_F(FtpConnectionTest, LineBreaksAndNulsInNamesNeverReachTheServer) {
  makeFile(server.Home() / "kept.bin", 1);
  makeFile(local / "x.bin", 1);
  const std::string names[] = {"a\r\nDELE kept.bin", "a\nDELE kept.bin", std::string("a\0b", 3),
                               ""};
  for (const auto& name : names) {
    EXPECT_EQ(ftp->MakeDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->ChangeDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Delete(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->RemoveDir(name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Rename("kept.bin", name), FtpStatus::BadName);
    EXPECT_EQ(ftp->Rename(name, "other.bin"), FtpStatus::BadName);
    uint64_t size = 0;
    EXPECT_EQ(ftp->Size(name, size), FtpStatus::BadName);
    EXPECT_EQ(ftp->Put(local / "x.bin", name, kMiB, {}), FtpStatus::BadName);
  }
  EXPECT_TRUE(fs::exists(server.Home() / "kept.bin"));
  EXPECT_FALSE(fs::exists(server.Home() / "a"));
}

TEST_F(FtpConnectionTest, RefusedAndDroppedStoresFail) {
  makeFile(local / "x.bin", 10);
  EXPECT_EQ(ftp->Put(local / "x.bin", "refused.bin", kMiB, {}), FtpStatus::Refused);
  EXPECT_EQ(ftp->LastResponse().substr(0, 3), "552");
  EXPECT_EQ(ftp->Put(local / "missing.bin", "x.bin", kMiB, {}), FtpStatus::LocalFileError);
  EXPECT_EQ(ftp->Put(local / "x.bin", "dropped.bin", kMiB, {}), FtpStatus::Refused);
}

// A link is never followed: what it points at (here a private file) is not
// sent, and nothing arrives.
TEST_F(FtpConnectionTest, ALinkIsNotSent) {
  const fs::path secret = keln::test::freshFolder("ftpprivate") / "id_rsa";
  makeFile(secret, 10);
  fs::create_symlink(secret, local / "IMAGE.DAT");
  EXPECT_EQ(ftp->Put(local / "IMAGE.DAT", "IMAGE.DAT", kMiB, {}), FtpStatus::LocalFileError);
  EXPECT_FALSE(fs::exists(server.Home() / "IMAGE.DAT"));
}

TEST(FtpConnectionLoginTest, CredentialsOverTheLibrarysLimitAreRefusedBeforeSending) {
  LocalFtpServer server{keln::test::freshFolder("ftphome")};
  ASSERT_TRUE(server.Running()) << server.Error();
  auto ftp = MakeFtpConnection();
  EXPECT_EQ(ftp->Login("u", "p"), FtpStatus::NotConnected);
  ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  const std::string longest(kFtpMaxCredentialBytes, 'u');
  EXPECT_EQ(ftp->Login(longest + "u", "p"), FtpStatus::CredentialsTooLong);
  EXPECT_EQ(ftp->Login("u", longest + "p"), FtpStatus::CredentialsTooLong);
  EXPECT_EQ(ftp->Login(LocalFtpServer::kUser, "wrong"), FtpStatus::Refused);
  EXPECT_EQ(ftp->LastResponse().substr(0, 3), "530");
}

TEST(FtpConnectionLoginTest, NothingListensGivesConnectFailed) {
  // A port that was free a moment ago: bound, then closed.
  uint16_t port = 0;
  const int s = BindLoopback(port, false);
  ASSERT_GE(s, 0);
  close(s);
  auto ftp = MakeFtpConnection();
  EXPECT_EQ(ftp->Connect("127.0.0.1", port), FtpStatus::ConnectFailed);
  EXPECT_FALSE(ftp->Connected());
}

TEST(FtpSizeReplyTest, OnlyWholeSizeRepliesParse) {
  const std::pair<const char*, bool> cases[] = {
      {"213 5000000000", true}, {"213 0", true},
      {"213 12 ", true},        {"550 No such file", false},
      {"213 ", false},          {"213 12x", false},
      {"213 -1", false},        {"213 99999999999999999999999", false},
  };
  for (const auto& [reply, ok] : cases) {
    uint64_t size = 0;
    EXPECT_EQ(ParseFtpSizeReply(reply, size), ok) << reply;
  }
}

}  // namespace
}  // namespace keln::controls::test
