// Files sent under a temporary name and renamed once the server holds them
// whole, against a pyftpdlib server on 127.0.0.1: a stopped send leaves
// nothing under the file's name, a leftover of an earlier send is
// overwritten, a server that does not rename gets the file under its name
// with its size checked, and a short copy is reported on both ways.
#include <controls/ftp/ftpsendfile.h>
#include <controls/ftp/testing/localftpserver.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <iterator>

namespace keln::controls::test {
namespace {

namespace fs = std::filesystem;
constexpr uint64_t kMiB = 1024 * 1024;

std::string pattern(size_t size, char seed) {
  std::string s(size, '\0');
  for (size_t i = 0; i < size; ++i)
    s[i] = static_cast<char>(seed + i * 13 + i / 511);
  return s;
}

void writeFile(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class FtpSendFileTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Running()) << server.Error(); }

  std::unique_ptr<FtpConnection> login(const char* user = LocalFtpServer::kUser) {
    auto ftp = MakeFtpConnection();
    EXPECT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
    EXPECT_EQ(ftp->Login(user, LocalFtpServer::kPassword), FtpStatus::Ok);
    return ftp;
  }

  fs::path local = keln::test::freshFolder("sendlocal");
  LocalFtpServer server{keln::test::freshFolder("sendhome")};
};

TEST_F(FtpSendFileTest, AFileArrivesUnderItsNameOnlyWhenWholeAndItsEndIsReportedOnce) {
  const std::string image = pattern(2 * kMiB + 5, 'a');
  writeFile(local / "IMAGE.DAT", image);
  fs::create_directories(server.Home() / "SIDEALAYER0");
  // What an earlier, broken send left: a longer part and an older file.
  writeFile(server.Home() / "SIDEALAYER0" / "IMAGE.DAT.part", pattern(3 * kMiB, 'z'));
  writeFile(server.Home() / "SIDEALAYER0" / "IMAGE.DAT", "old");
  struct Case {
    const char* user;
    bool renameRefused;
  };
  for (const Case c :
       {Case{LocalFtpServer::kUser, false}, Case{LocalFtpServer::kNoRenameUser, true}}) {
    SCOPED_TRACE(c.user);
    auto ftp = login(c.user);
    FtpSendPlan plan;
    std::vector<uint64_t> reports;
    const FtpSendOutcome sent = SendFileSafely(
        *ftp, local / "IMAGE.DAT", "SIDEALAYER0/IMAGE.DAT", kMiB,
        [&](uint64_t done, uint64_t total) {
          EXPECT_EQ(total, image.size());
          reports.push_back(done);
          return true;
        },
        plan);
    EXPECT_EQ(sent.status, FtpStatus::Ok) << ftp->LastResponse();
    EXPECT_EQ(plan.renameRefused, c.renameRefused);
    EXPECT_EQ(readFile(server.Home() / "SIDEALAYER0" / "IMAGE.DAT"), image);
    EXPECT_FALSE(fs::exists(server.Home() / "SIDEALAYER0" / "IMAGE.DAT.part"));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(std::count(reports.begin(), reports.end(), image.size()), 1) << "one end";
    EXPECT_EQ(reports.back(), image.size());
  }
}

TEST_F(FtpSendFileTest, AStoppedSendLeavesNothingUnderTheFilesName) {
  writeFile(local / "big.bin", pattern(4 * kMiB, 'b'));
  auto ftp = login();
  FtpSendPlan plan;
  const FtpSendOutcome sent = SendFileSafely(
      *ftp, local / "big.bin", "big.bin", kMiB, [](uint64_t, uint64_t) { return false; }, plan);
  EXPECT_EQ(sent.status, FtpStatus::Aborted);
  EXPECT_FALSE(fs::exists(server.Home() / "big.bin"))
      << "a broken send never shows under the file's name";
}

TEST_F(FtpSendFileTest, AShortCopyIsReportedAndNeverTakesTheFilesName) {
  writeFile(local / "short.bin", pattern(5000, 's'));
  for (const char* user : {LocalFtpServer::kUser, LocalFtpServer::kNoRenameUser}) {
    SCOPED_TRACE(user);
    auto ftp = login(user);
    FtpSendPlan plan;
    const FtpSendOutcome sent =
        SendFileSafely(*ftp, local / "short.bin", "short.bin", kMiB, {}, plan);
    EXPECT_EQ(sent.status, FtpStatus::Refused);
    EXPECT_TRUE(sent.shortCopy);
    EXPECT_EQ(sent.sent, 5000u);
    EXPECT_EQ(sent.held, 100u);
    if (!plan.renameRefused) {
      EXPECT_FALSE(fs::exists(server.Home() / "short.bin"));
    }
  }
}

}  // namespace
}  // namespace keln::controls::test
