// Reading host trees: what cannot be taken fails the scan with the path
// named, before anything is added.
#include "volume/hostscan.h"

#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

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

// A link that leads nowhere holds nothing to add: a tree leaves it out and
// names it, while a caller that needs every file (a DVD's) fails on it. A
// link to a folder above would make the tree endless and always fails.
TEST(HostScan, LinksThatLeadNowhereAreLeftOutAndLoopsOfFoldersFail) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* expected;
    bool leftOut;  // by a scan whose broken links do not fail
  } cases[] = {
      {"a link to itself", [](const fs::path& t) { fs::create_symlink(t / "self", t / "self"); },
       "self: is a symbolic-link loop", true},
      {"a link to nothing",
       [](const fs::path& t) { fs::create_symlink(t / "gone", t / "dangling"); },
       "dangling: is a symbolic link to nothing", true},
      {"a link to a folder above",
       [](const fs::path& t) {
         fs::create_directories(t / "sub");
         fs::create_directory_symlink(t, t / "sub" / "up");
       },
       "up: is a symbolic-link loop", false},
  };
  for (const Case& c : cases) {
    for (bool brokenLinksFail : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (brokenLinksFail ? ", broken links fail" : ""));
      const fs::path top = keln::test::freshFolder("bad");
      touch(top / "fine.txt");
      c.make(top);
      HostScanOptions options;
      options.brokenLinksFail = brokenLinksFail;
      HostScan scan;
      scan.entries.push_back({});
      std::string error;
      if (c.leftOut && !brokenLinksFail) {
        ASSERT_TRUE(scanHostTree(top.string(), options, scan, error)) << error;
        ASSERT_EQ(scan.entries.size(), 1u);
        EXPECT_EQ(scan.entries[0].name, "fine.txt");
        ASSERT_EQ(scan.skipped.size(), 1u);
        EXPECT_NE(scan.skipped[0].find(c.expected), std::string::npos) << scan.skipped[0];
        continue;
      }
      EXPECT_FALSE(scanHostTree(top.string(), options, scan, error));
      EXPECT_NE(error.find(c.expected), std::string::npos) << error;
      EXPECT_EQ(scan.entries.size(), 1u) << "the caller's scan is untouched";
    }
  }
}

// Links are followed wherever they lead; those that leave the scanned folder
// are named, each once, and links that stay inside (by any way) are not.
TEST(HostScan, LinksOutOfTheScannedFolderAreNamedOnce) {
  const fs::path base = keln::test::freshFolder("outside");
  const fs::path top = base / "tree";
  fs::create_directories(top / "sub");
  fs::create_directories(base / "elsewhere" / "inner");
  touch(top / "own.txt");
  touch(base / "lonely.txt");
  touch(base / "elsewhere" / "inner" / "far.txt");
  fs::create_symlink(base / "lonely.txt", top / "abs-link");
  fs::create_symlink("../../elsewhere", top / "sub" / "folder-link");
  fs::create_symlink("../own.txt", top / "sub" / "inside-link");
  // A link inside that leads in through the folder's other name.
  fs::create_directory_symlink(top, base / "alias");
  fs::create_symlink(base / "alias" / "own.txt", top / "sub" / "round-about");
  HostScan scan;
  std::string error;
  // The folder given through a link of its own is still the same folder.
  ASSERT_TRUE(scanHostTree((base / "alias").string(), {}, scan, error)) << error;
  std::sort(scan.outside.begin(), scan.outside.end());
  const fs::path real = fs::canonical(base);
  const std::vector<std::string> expected = {
      (base / "alias" / "abs-link").string() + " leads to " + (real / "lonely.txt").string(),
      (base / "alias" / "sub" / "folder-link").string() + " leads to " +
          (real / "elsewhere").string(),
  };
  EXPECT_EQ(scan.outside, expected);
  // The folder outside is read all the same.
  const bool far = std::any_of(scan.entries.begin(), scan.entries.end(),
                               [](const HostEntry& e) { return e.name == "far.txt"; });
  EXPECT_TRUE(far);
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
