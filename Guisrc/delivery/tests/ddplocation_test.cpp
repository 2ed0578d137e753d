/*
 * Checks that SplitDdpFolder splits a chosen folder path into the set's name and the folder
 * holding it, and that DdpZipFile names the zip beside the set. CheckDdpSet, fed that split, is
 * expected to accept a folder with a DDPID file or layer folders. It must report NoSet or
 * NotPlain, with the offending path, for anything else.
 */
#include <delivery/ddplocation.h>

#include <testsupport/hermetic.h>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace delivery::test {
namespace {

TEST(DdpLocationTest, TheSetIsSplitFromTheFolderThatHoldsIt) {
  struct Case {
    const char* chosen;
    const char* setName;
    const char* parent;
    const char* zip;
  };
  // A trailing slash changes nothing, and repeated separators collapse: "/srv//Images///DDP 2//"
  // gives "DDP 2" under "/srv/Images". A set at the root has an empty parent, yet its zip is
  // "/DDP_1.zip".
  const Case cases[] = {
      {"/srv/Images/DDP_x_001/", "DDP_x_001", "/srv/Images", "/srv/Images/DDP_x_001.zip"},
      {"/srv/Images/DDP_x_001", "DDP_x_001", "/srv/Images", "/srv/Images/DDP_x_001.zip"},
      {"/srv//Images///DDP 2//", "DDP 2", "/srv/Images", "/srv/Images/DDP 2.zip"},
      {"/DDP_1/", "DDP_1", "", "/DDP_1.zip"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chosen);
    const DdpSetLocation location = SplitDdpFolder(c.chosen);
    EXPECT_EQ(location.setName, c.setName);
    EXPECT_EQ(location.parentFolder, c.parent);
    EXPECT_EQ(DdpZipFile(location).string(), c.zip);
  }
  // A path with no last part, root or empty, gives an empty set name.
  EXPECT_EQ(SplitDdpFolder("/").setName, "");
  EXPECT_EQ(SplitDdpFolder("").setName, "");
}

// Transfer DDP Image once ended without a word on a folder that holds no
// set: each folder that cannot be delivered is named with its fault.
TEST(DdpLocationTest, AFolderIsASetOnlyWithItsDdpidOrLayersAndNoLink) {
  namespace fs = std::filesystem;
  const fs::path root = keln::test::freshFolder("ddpsets");
  // The link target lies outside `root`, so a set linking to it reaches a file that is not its
  // own.
  const fs::path outside = keln::test::freshFolder("ddpprivate") / "id_rsa";
  std::ofstream(outside) << "private";
  auto file = [](const fs::path& p) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "x";
  };
  struct Case {
    const char* what;
    std::function<fs::path()> make;  // the folder chosen
    DdpSetFault fault;
    // An empty `at` means the fault names the chosen folder itself.
    std::string at;  // the path named, relative to the folder ("" for itself)
  };
  const Case cases[] = {
      {"a set",
       [&] {
         file(root / "a" / "DDPID");
         file(root / "a" / "IMAGE.DAT");
         return root / "a";
       },
       DdpSetFault::None, ""},
      {"a two-layer set",
       [&] {
         file(root / "b" / "SIDEALAYER0" / "DDPID");
         file(root / "b" / "SIDEALAYER1" / "DDPID");
         return root / "b";
       },
       DdpSetFault::None, ""},
      {"files of something else",
       [&] {
         file(root / "c" / "notes.txt");
         return root / "c";
       },
       DdpSetFault::NoSet, ""},
      {"an empty folder",
       [&] {
         fs::create_directories(root / "d");
         return root / "d";
       },
       DdpSetFault::NoSet, ""},
      {"a folder called DDPID",
       [&] {
         // Only a file called DDPID marks a set; a folder of that name does not.
         fs::create_directories(root / "e" / "DDPID");
         return root / "e";
       },
       DdpSetFault::NoSet, ""},
      {"a link deep in a layer",
       [&] {
         file(root / "f" / "SIDEALAYER0" / "DDPID");
         // A link nested inside a layer folder is still found, and its full path is reported.
         fs::create_symlink(outside, root / "f" / "SIDEALAYER0" / "CDTEXT.BIN");
         return root / "f";
       },
       DdpSetFault::NotPlain, "SIDEALAYER0/CDTEXT.BIN"},
      {"a DDPID that is a link",
       [&] {
         fs::create_directories(root / "g");
         fs::create_symlink(outside, root / "g" / "DDPID");
         return root / "g";
       },
       DdpSetFault::NotPlain, "DDPID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path folder = c.make();
    // The trailing slash makes the split go through the same separator handling as a folder the
    // user picks.
    const DdpSetCheck check = CheckDdpSet(SplitDdpFolder(folder.string() + "/"));
    EXPECT_EQ(check.fault, c.fault);
    if (c.fault != DdpSetFault::None) {
      EXPECT_EQ(check.path, c.at.empty() ? folder.string() : (folder / c.at).string());
    }
  }
  // The root splits to an empty set name, yet the fault still names "/".
  const DdpSetCheck atRoot = CheckDdpSet(SplitDdpFolder("/"));
  EXPECT_EQ(atRoot.fault, DdpSetFault::NoSet);
  EXPECT_EQ(atRoot.path, "/");
}

}  // namespace
}  // namespace delivery::test
