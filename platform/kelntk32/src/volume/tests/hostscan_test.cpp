// Reading host trees: what cannot be taken fails the scan with the path
// named, before anything is added.
#include "volume/hostscan.h"

#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace keln::tk::volume;
namespace fs = std::filesystem;

void touch(const fs::path& p, const std::string& text = "x") {
  std::ofstream(p) << text;
}

TEST(HostScan, ReadsTheTreeParentsFirstAndFollowsLinks) {
  const fs::path top = keln::test::freshFolder("tree");
  fs::create_directories(top / "a" / "b");
  touch(top / "a" / "b" / "deep.txt", "12345");
  touch(top / "target.txt");
  fs::create_symlink(top / "target.txt", top / "link.txt");
  ::mkfifo((top / "pipe").c_str(), 0644);
  HostScan scan;
  std::string error;
  ASSERT_TRUE(scanHostTree(top.string(), {}, scan, error)) << error;
  ASSERT_EQ(scan.entries.size(), 5u);
  for (std::size_t i = 0; i < scan.entries.size(); ++i) {
    if (scan.entries[i].parent != HostScan::kTop) {
      EXPECT_LT(scan.entries[i].parent, i);
    }
  }
  // The pipe is left out and said so; it is never opened.
  ASSERT_EQ(scan.skipped.size(), 1u);
  EXPECT_NE(scan.skipped[0].find("pipe"), std::string::npos);
}

TEST(HostScan, LoopsLinksToNothingAndUnreadableEntriesNameThemselves) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* expected;
  } cases[] = {
      {"a link to itself", [](const fs::path& t) { fs::create_symlink(t / "self", t / "self"); },
       "self: is a symbolic-link loop"},
      {"a link to a folder above",
       [](const fs::path& t) {
         fs::create_directories(t / "sub");
         fs::create_directory_symlink(t, t / "sub" / "up");
       },
       "up: is a symbolic-link loop"},
      {"a link to nothing",
       [](const fs::path& t) { fs::create_symlink(t / "gone", t / "dangling"); },
       "dangling: is a symbolic link to nothing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path top = keln::test::freshFolder("bad");
    touch(top / "fine.txt");
    c.make(top);
    HostScan scan;
    scan.entries.push_back({});
    std::string error;
    EXPECT_FALSE(scanHostTree(top.string(), {}, scan, error));
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    EXPECT_EQ(scan.entries.size(), 1u) << "the caller's scan is untouched";
  }
}

TEST(HostScan, AnUnreadableFileFailsTheScan) {
  // Root reads everything, so the check is replaced for the one name.
  const fs::path top = keln::test::freshFolder("locked");
  touch(top / "open.txt");
  touch(top / "secret.txt");
  HostScanOptions options;
  options.readable = [](int, const char* name) { return std::strcmp(name, "secret.txt") != 0; };
  HostScan scan;
  std::string error;
  EXPECT_FALSE(scanHostTree(top.string(), options, scan, error));
  EXPECT_EQ(error, (top / "secret.txt").string() + ": cannot be read");
  uint64_t size = 0;
  int64_t mtime = 0;
  EXPECT_FALSE(statHostFile((top / "secret.txt").string(), options, size, mtime, error));
  EXPECT_TRUE(statHostFile((top / "open.txt").string(), options, size, mtime, error)) << error;
}

}  // namespace
