// A file over 4 GiB (sparse: nothing is written to the disk) sent to a
// server that counts and discards what it receives: the counts stay exact
// past 32 bits and the end is reported once.
#include <controls/ftp/ftpconnection.h>
#include <controls/ftp/testing/localftpserver.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>

namespace keln::controls::test {
namespace {

TEST(FtpLargeFileTest, CountsPast4GiBStayExact) {
  constexpr uint64_t kMiB = 1024 * 1024;
  constexpr uint64_t kSize = 4096 * kMiB + kMiB + 1;
  LocalFtpServer server{keln::test::freshFolder("ftpbig")};
  ASSERT_TRUE(server.Running()) << server.Error();
  const auto local = keln::test::freshFolder("ftpbiglocal") / "IMAGE.DAT";
  { std::ofstream(local, std::ios::binary); }
  std::filesystem::resize_file(local, kSize);

  auto ftp = MakeFtpConnection();
  ASSERT_EQ(ftp->Connect("127.0.0.1", server.Port()), FtpStatus::Ok);
  ASSERT_EQ(ftp->Login(LocalFtpServer::kUser, LocalFtpServer::kPassword), FtpStatus::Ok);
  uint64_t calls = 0;
  uint64_t last = 0;
  bool ordered = true;
  const auto status = ftp->Put(local, "discard.bin", kMiB, [&](uint64_t sent, uint64_t total) {
    ordered = ordered && sent > last && total == kSize;
    last = sent;
    ++calls;
    return true;
  });
  EXPECT_EQ(status, FtpStatus::Ok) << ftp->LastResponse();
  EXPECT_TRUE(ordered);
  EXPECT_EQ(last, kSize);
  EXPECT_EQ(calls, 4097u + 1u);
}

}  // namespace
}  // namespace keln::controls::test
