// No removal crosses into another file system: a mount point (a bind mount
// of the user's folder, or a file system of its own) on the way to what is
// removed, at it, or inside a tree that goes, is refused and named, and what
// is mounted there stays. The mounts are made in a mount namespace of the
// test's own: the test runs again in a child made by `unshare -rm`, and is
// skipped where no such child can be made.
#include <kelnaw32/remover.h>
#include <kelnaw32/treefolder.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/rerun.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

TEST(RemoverMounts, NoRemovalCrossesAMountPoint) {
  bool inside = false;
  keln::test::rerunInMountNamespace(inside);
  if (!inside)
    return;
  enum class Mount { BindOfTheUsersFolder, FileSystemOfItsOwn };
  // What is asked, beneath the state folder's mounts; the words of the
  // refusal, empty when it was not refused for the mount point.
  using Act = std::function<std::string(const fs::path& mounts)>;
  auto refusal = [](const keln::Removal& r) {
    return r.outcome() == keln::Removal::Outcome::Refused && r.error() == EXDEV ? r.why() : "";
  };
  const struct {
    const char* what;
    bool noted;  // the state folder noted as the program's own
    Act act;
    bool takesTheRest = false;  // what else the tree holds goes all the same
  } cases[] = {
      {"a file in it, the mount point trusted", true,
       [&](const fs::path& m) { return refusal(keln::removeFile(m / "dvd", "beach.jpg")); }},
      {"a file in it", true,
       [&](const fs::path& m) { return refusal(keln::removeFile(m, "dvd/beach.jpg")); }},
      {"a file in it, in a folder not noted", false,
       [&](const fs::path& m) { return refusal(keln::removeFile(m, "dvd/beach.jpg")); }},
      {"the mount point as a folder", true,
       [&](const fs::path& m) { return refusal(keln::removeFolder(m, "dvd")); }},
      {"a tree holding it", true,
       [&](const fs::path& m) { return refusal(keln::removeFolder(m.parent_path(), "mounts")); },
       true},
      {"the mount point emptied", true,
       [&](const fs::path& m) {
         keln::TreeFolder held;
         return refusal(keln::emptyFolder(m, "dvd", held));
       }},
      {"a folder holding it emptied", true,
       [&](const fs::path& m) {
         keln::TreeFolder held;
         return refusal(keln::emptyFolder(m.parent_path(), "mounts", held));
       },
       true},
      {"the mount point reached to be written into", true,
       [&](const fs::path& m) {
         keln::TreeFolder held;
         std::string why;
         return keln::reachFolder(m, "dvd", true, held, why) ? "" : why;
       }},
  };
  for (const Mount mount : {Mount::BindOfTheUsersFolder, Mount::FileSystemOfItsOwn}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) +
                   (mount == Mount::BindOfTheUsersFolder ? ", a bind mount" : ", a tmpfs"));
      const fs::path base = keln::test::freshFolder("mounts");
      const fs::path photos = base / "Photos";
      const fs::path mounts = base / "state" / "mounts";
      const fs::path dvd = mounts / "dvd";
      fs::create_directories(photos);
      fs::create_directories(dvd);
      fs::create_directories(mounts / "cdr");
      writeFile(mounts / "cdr" / "track01.iso", "the engine's");
      if (mount == Mount::BindOfTheUsersFolder) {
        ASSERT_EQ(::mount(photos.c_str(), dvd.c_str(), nullptr, MS_BIND, nullptr), 0)
            << std::strerror(errno);
      } else {
        ASSERT_EQ(::mount("none", dvd.c_str(), "tmpfs", 0, "size=64k"), 0) << std::strerror(errno);
      }
      writeFile(dvd / "beach.jpg", "sand");
      if (c.noted)
        keln::noteMade(base / "state");
      const std::string why = c.act(mounts);
      EXPECT_NE(why.find(dvd.string() + " is a mount point"), std::string::npos) << why;
      EXPECT_EQ(keln::test::readFile(dvd / "beach.jpg"), "sand");
      EXPECT_EQ(fs::exists(mounts / "cdr"), !c.takesTheRest);
      ASSERT_EQ(::umount2(dvd.c_str(), MNT_DETACH), 0) << std::strerror(errno);
      if (mount == Mount::BindOfTheUsersFolder) {
        EXPECT_EQ(keln::test::readFile(photos / "beach.jpg"), "sand");
      }
    }
  }
}

}  // namespace
