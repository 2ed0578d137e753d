// Volume file names: splitting paths, joining folders, and the free
// numbered names of wrapper and fixed-packet volumes.
#include <project/model/volumenames.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <fstream>

namespace project {
namespace {

namespace fs = std::filesystem;

TEST(SplitVolumePath, OnlyTheLastExtensionGoes) {
  struct Row {
    const char* path;
    bool ok;
    const char* folder;
    const char* name;
  };
  for (const Row& r :
       {Row{"/home/ann/Projects/Holiday.VOL", true, "/home/ann/Projects", "Holiday"},
        Row{"/p/a.b.vol", true, "/p", "a.b"}, Row{"/p/noext", false, "/p", "noext"},
        Row{"Holiday.vol", false, "", "Holiday.vol"}, Row{"/Holiday.vol", true, "", "Holiday"}}) {
    std::string folder = "x", name = "x";
    EXPECT_EQ(SplitVolumePath(r.path, folder, name), r.ok) << r.path;
    EXPECT_EQ(folder, r.folder) << r.path;
    EXPECT_EQ(name, r.name) << r.path;
  }
}

TEST(SplitDrivePath, FirstComponentAndTheRest) {
  struct Row {
    const char* path;
    const char* first;
    const char* rest;
  };
  for (const Row& r : {Row{"X:\\Music\\Live\\a.wav", "Music", "Live\\a.wav"},
                       Row{"\\Music", "Music", ""}, Row{"Music\\a", "Music", "a"},
                       Row{"D:", "", ""}, Row{"/media/disc/x", "media", "disc/x"}}) {
    std::string first, rest;
    EXPECT_TRUE(SplitDrivePath(r.path, first, rest));
    EXPECT_EQ(first, r.first) << r.path;
    EXPECT_EQ(rest, r.rest) << r.path;
  }
}

TEST(JoinFolder, OneSeparatorWhateverTheFolderEndsWith) {
  EXPECT_EQ(JoinFolder("/work", "A.VOL"), "/work/A.VOL");
  EXPECT_EQ(JoinFolder("/work/", "A.VOL"), "/work/A.VOL");
  EXPECT_EQ(JoinFolder("/", "A.VOL"), "/A.VOL");
  EXPECT_EQ(JoinFolder("", "A.VOL"), "A.VOL");
}

class FreeNumber : public ::testing::Test {
 protected:
  void touch(const std::string& name) { std::ofstream(folder / name) << "x"; }
  fs::path folder = keln::test::freshFolder("names");
};

TEST_F(FreeNumber, ExternalWrapperAfterTheTakenOnes) {
  touch("Extern000.vol");
  touch("Extern001.vol");
  touch("Extern003.vol");
  EXPECT_EQ(FindFreeVolumeNumber(folder, ExternalWrapperName, 0, 1000000), 2);
  EXPECT_EQ(ExternalWrapperName(2), "Extern002");
}

TEST_F(FreeNumber, FixedPacketFromOne) {
  touch("FPW001.vol");
  EXPECT_EQ(FindFreeVolumeNumber(folder, FixedPacketName, 1, 1000), 2);
  EXPECT_EQ(FixedPacketName(2), "FPW002");
  EXPECT_EQ(FixedPacketName(1234), "FPW1234");
}

// A name that cannot be opened for reading is still taken: a dangling
// link, a folder, another case of the letters.
TEST_F(FreeNumber, AnythingListedTakesTheName) {
  fs::create_symlink(folder / "gone", folder / "Extern000.vol");
  fs::create_directory(folder / "Extern001.vol");
  touch("EXTERN002.VOL");
  EXPECT_EQ(FindFreeVolumeNumber(folder, ExternalWrapperName, 0, 1000000), 3);
}

// A new project would take over a folder of images or a file of track
// titles left under its name, and delete them with it.
TEST_F(FreeNumber, ANameWhoseImagesOrTitlesAreTakenIsNotFree) {
  fs::create_directory(folder / "Extern000.images");
  touch("extern001.WTT");
  fs::create_symlink(folder / "gone", folder / "Extern002.images");
  EXPECT_EQ(FindFreeVolumeNumber(folder, ExternalWrapperName, 0, 1000000), 3);
}

TEST_F(FreeNumber, NothingWhenEveryNumberIsTaken) {
  touch("Extern000.vol");
  touch("Extern001.vol");
  EXPECT_EQ(FindFreeVolumeNumber(folder, ExternalWrapperName, 0, 2), std::nullopt);
}

}  // namespace
}  // namespace project
