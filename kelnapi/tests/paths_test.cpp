// Host-path helpers of the session: splitting at "/", extensions of the last
// component only, and refusal (never overflow) of texts that do not fit.
#include <kelnapi/kelnapi.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Each case checks both outputs of mf_SplitPath. The split falls at the last '/'. A file directly
// under the root keeps "/" as its folder. A backslash stays inside the file name. A trailing slash
// gives an empty file part.
TEST(SplitPath, SplitsHostPathsAtTheLastSlash) {
  struct Case {
    const char* name;
    const char* path;
    const char* folder;
    const char* file;
  } cases[] = {
      {"bare name", "NAME.VOL", "", "NAME.VOL"},
      {"relative", "work/NAME.VOL", "work", "NAME.VOL"},
      {"absolute", "/home/u/KELNIMG/NAME.VOL", "/home/u/KELNIMG", "NAME.VOL"},
      {"root file keeps the root", "/NAME.VOL", "/", "NAME.VOL"},
      {"backslash is part of a host name", "dir/a\\b.VOL", "dir", "a\\b.VOL"},
      {"trailing slash", "dir/", "dir", ""},
  };
  // Both buffers are seeded with "x", so an expected empty part proves the function wrote a
  // terminator instead of leaving the seed behind.
  for (const auto& c : cases) {
    char folder[64] = "x";
    char file[64] = "x";
    // The sizes passed are the whole arrays, terminator included; 64 bytes is more than any case
    // needs.
    EXPECT_TRUE(CKELNApi::mf_SplitPath(c.path, folder, sizeof folder, file, sizeof file)) << c.name;
    EXPECT_STREQ(folder, c.folder) << c.name;
    EXPECT_STREQ(file, c.file) << c.name;
  }
}

// The expected rule is all or nothing. "very-long-name.VOL" has 18 characters and cannot fit an
// 8-byte buffer (7 characters plus the terminator). Its folder "a" would fit, yet the folder must
// stay "keep" too.
TEST(SplitPath, RefusesPartsThatDoNotFitAndLeavesBothBuffersUntouched) {
  char folder[8] = "keep";
  char file[8] = "keep";
  EXPECT_FALSE(
      CKELNApi::mf_SplitPath("a/very-long-name.VOL", folder, sizeof folder, file, sizeof file));
  EXPECT_STREQ(folder, "keep");
  EXPECT_STREQ(file, "keep");
  // "folder-too-long" has 15 characters, so the folder part is the one that fails here. Only the
  // file buffer is checked afterwards, even though its part "x" would have fit.
  EXPECT_FALSE(
      CKELNApi::mf_SplitPath("folder-too-long/x", folder, sizeof folder, file, sizeof file));
  EXPECT_STREQ(file, "keep");

  // Linux paths run to 4096 bytes; one that long with no terminator in reach is refused.
  std::string huge(KELN_PATH_SIZE, 'a');
  // big receives the file part: KELN_PATH_SIZE bytes filled with 'b', so no terminator lies inside
  // the buffer before the call.
  std::string big(KELN_PATH_SIZE, 'b');
  std::string out(KELN_PATH_SIZE, '\0');
  // huge has no '/', so the whole text is the file part. It needs KELN_PATH_SIZE + 1 bytes with
  // its terminator, one more than big holds, and is refused.
  EXPECT_FALSE(
      CKELNApi::mf_SplitPath(huge.c_str(), out.data(), out.size(), big.data(), big.size()));
  // KELN_PATH_SIZE - 1 characters plus the terminator exactly fill the KELN_PATH_SIZE-byte buffer,
  // the longest text that is accepted.
  std::string longest(KELN_PATH_SIZE - 1, 'c');
  EXPECT_TRUE(
      CKELNApi::mf_SplitPath(longest.c_str(), out.data(), out.size(), big.data(), big.size()));
  // strlen proves the terminator was written in the last byte of big, which was filled with 'b'
  // before the call.
  EXPECT_EQ(std::strlen(big.c_str()), KELN_PATH_SIZE - 1);
}

// Each case checks the found flag and the dot-inclusive extension from mf_GetFileExtension, then
// the remainder from mf_RemoveFileExtension. A dot in a folder such as ".local" never counts. Only
// the last dot of the last component does, so "a.b.vol" keeps "a.b", and a trailing dot yields "."
// and is stripped.
TEST(FileExtension, LooksForTheDotInTheLastComponentOnly) {
  struct Case {
    const char* name;
    const char* path;
    int found;
    const char* ext;
    const char* without;
  } cases[] = {
      {"plain", "NAME.VOL", 1, ".VOL", "NAME"},
      {"only the last dot", "a.b.vol", 1, ".vol", "a.b"},
      {"none", "NAME", 0, "", "NAME"},
      {"dotted folder, plain file", "/home/u/.local/vol", 0, "", "/home/u/.local/vol"},
      {"dotted folder and file", "/home/u/.local/x.iso", 1, ".iso", "/home/u/.local/x"},
      {"trailing dot", "name.", 1, ".", "name"},
  };
  for (const auto& c : cases) {
    // Seeding with "x" makes the cases with no extension prove that an empty extension is written
    // rather than the buffer being left alone.
    char ext[32] = "x";
    char without[64] = "x";
    EXPECT_EQ(CKELNApi::mf_GetFileExtension(c.path, ext, sizeof ext), c.found) << c.name;
    EXPECT_STREQ(ext, c.ext) << c.name;
    EXPECT_TRUE(CKELNApi::mf_RemoveFileExtension(c.path, without, sizeof without)) << c.name;
    EXPECT_STREQ(without, c.without) << c.name;
  }
  // small holds at most 3 characters plus its terminator.
  char small[4] = "ab";
  // "long-name" has 9 characters, so removing the extension is refused and small keeps "ab".
  EXPECT_FALSE(CKELNApi::mf_RemoveFileExtension("long-name.vol", small, sizeof small));
  EXPECT_STREQ(small, "ab");
  // ".long" needs 6 bytes with its terminator, but small has 4, so nothing is copied.
  EXPECT_FALSE(CKELNApi::mf_GetFileExtension("x.long", small, sizeof small));
  EXPECT_STREQ(small, "ab");
}

// The length is 64-bit. Missing names, the empty name and a folder all answer -1.
TEST(FileLength, SixtyFourBitLengthOrMinusOne) {
  auto dir = keln::test::freshFolder("length");
  auto sparse = dir / "big.iso";
  int fd = ::open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // ftruncate extends the file without writing data, giving a sparse file. 6LL keeps the product
  // 64-bit: 6442450944 bytes, above 2^32, so a 32-bit length could not represent it.
  ASSERT_EQ(ftruncate(fd, 6LL * 1024 * 1024 * 1024), 0);
  ::close(fd);
  EXPECT_EQ(CKELNApi::mf_GetFileLength(sparse.c_str()), 6LL * 1024 * 1024 * 1024);
  EXPECT_EQ(CKELNApi::mf_GetFileLength((dir / "missing").c_str()), -1);
  EXPECT_EQ(CKELNApi::mf_GetFileLength(""), -1);
  // A folder exists but is not a regular file, so it is answered -1 like a missing one.
  EXPECT_EQ(CKELNApi::mf_GetFileLength(dir.c_str()), -1);
}

// Guards against a hang: opening a named pipe for reading waits for a writer
// that never comes, so the pipe is answered -1 without being opened.
TEST(FileLength, ANamedPipeIsNotOpened) {
  // The pipe carries an image-style name, and the detection call below must still refuse it.
  auto pipe = keln::test::freshFolder("pipe") / "image.iso";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // If the pipe were opened for reading here, the call would block and the test would never
  // finish.
  EXPECT_EQ(CKELNApi::mf_GetFileLength(pipe.c_str()), -1);
  // The outputs are given starting values, but only the false answer is checked.
  TKTrackType type = TK_TRACK_DATA;
  int32_t sectorSize = 0;
  uint32_t media = 0;
  EXPECT_FALSE(
      CKELNApi::mf_AutoDetectForeignTrackImageFile(pipe.c_str(), &type, &sectorSize, &media));
}

// Only a regular file is opened to be measured: a device (a terminal's open
// can block, a tape's close rewinds it) or a socket is answered -1 by what
// stat says of it, and the guess of an image refuses it too.
TEST(FileLength, DevicesAndSocketsAreNotFiles) {
  const fs::path socket = keln::test::freshFolder("socket") / "image.iso";
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // sun_path is a fixed array, so this check ensures the path and its terminator fit before strcpy
  // copies it.
  ASSERT_LT(socket.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socket.c_str());
  // bind creates the socket's entry in the file system; without it the path would simply be
  // missing, not a socket.
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // The two character devices and the bound socket exist, yet none is a regular file.
  for (const fs::path& path : {fs::path("/dev/null"), fs::path("/dev/zero"), socket}) {
    // SCOPED_TRACE labels any failure with the path being tried.
    SCOPED_TRACE(path.string());
    EXPECT_EQ(CKELNApi::mf_GetFileLength(path.c_str()), -1);
    TKTrackType type = TK_TRACK_DATA;
    int32_t sectorSize = 0;
    uint32_t media = 0;
    EXPECT_FALSE(
        CKELNApi::mf_AutoDetectForeignTrackImageFile(path.c_str(), &type, &sectorSize, &media));
  }
  ::close(s);
}

TEST(DiskFreeSpace, AnswersForAFolderAndLeavesOutputsOnFailure) {
  auto dir = keln::test::freshFolder("free");
  // Both outputs are seeded with 7, so a later check can tell whether a call wrote them.
  uint64_t freeBytes = 7;
  uint32_t blockSize = 7;
  ASSERT_TRUE(CKELNApi::mf_GetDiskFreeSpace(dir.c_str(), &freeBytes, &blockSize));
  EXPECT_GT(blockSize, 0u);
  // The same folder with a trailing slash must also be accepted.
  std::string closed = dir.string() + "/";
  EXPECT_TRUE(CKELNApi::mf_GetDiskFreeSpace(closed.c_str(), &freeBytes, &blockSize));

  // The outputs are seeded again, so the checks after both failing calls prove that neither call
  // wrote them.
  freeBytes = 7;
  blockSize = 7;
  EXPECT_FALSE(CKELNApi::mf_GetDiskFreeSpace((dir / "missing").c_str(), &freeBytes, &blockSize));
  // A folder so long that the probe name no longer fits is refused.
  std::string tooLong = "/" + std::string(KELN_PATH_SIZE - 10, 'd');
  // "/" plus KELN_PATH_SIZE - 10 characters gives a folder of KELN_PATH_SIZE - 9 characters,
  // leaving 9 bytes (terminator included) in a KELN_PATH_SIZE buffer.
  EXPECT_FALSE(CKELNApi::mf_GetDiskFreeSpace(tooLong.c_str(), &freeBytes, &blockSize));
  EXPECT_EQ(freeBytes, 7u);
  EXPECT_EQ(blockSize, 7u);
}

// The result must equal the current folder joined with NAME.VOL, so "x/.." has to collapse away.
TEST(MakeFullPath, MakesRelativeNamesFullWithinTheBuffer) {
  char out[KELN_PATH_SIZE];
  ASSERT_TRUE(CKELNApi::mf_MakeFullPath(out, sizeof out, "x/../NAME.VOL"));
  // Comparing as fs::path makes the check a path comparison rather than a byte-for-byte string
  // one.
  EXPECT_EQ(fs::path(out), fs::current_path() / "NAME.VOL");
  char small[8] = "keep";
  // "/tmp/long-name.vol" has 18 characters, so an 8-byte buffer refuses it and keeps "keep".
  EXPECT_FALSE(CKELNApi::mf_MakeFullPath(small, sizeof small, "/tmp/long-name.vol"));
  EXPECT_STREQ(small, "keep");
  // An empty name is refused.
  EXPECT_FALSE(CKELNApi::mf_MakeFullPath(out, sizeof out, ""));
}

}  // namespace
