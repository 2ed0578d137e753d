// The driver store: packages kept once for each content, references counted
// once per application, a package leaving with its last reference, and the
// store's own folder the only place that changes.

#include <gtest/gtest.h>
#include <storage/driverstore.h>
#include <testsupport/hermetic.h>

#include <fstream>
#include <sstream>

namespace keln::storage {
namespace {

namespace fs = std::filesystem;

// The smallest package the store takes; the cases below show that a file without a [Version]
// section is refused as invalid data.
constexpr char kInf[] = "; package\n[Version]\nSignature = \"$KELN$\"\n";

class DriverStoreTest : public ::testing::Test {
 protected:
  // Each test gets a fresh source folder holding the package, and a log that gathers every line
  // the store reports for the checks on its messages.
  void SetUp() override {
    folder = keln::test::freshFolder("driverstore");
    inf = folder / "source" / "KelnAspiWDM.inf";
    fs::create_directories(inf.parent_path());
    std::ofstream(inf) << kInf;
    store.setLog([this](const std::string& line) { log += line + "\n"; });
  }
  // Builds an application record with the given id and a display name that repeats it; the other
  // texts are fixed.
  DriverPackageApp app(const std::string& id) { return {id, "App " + id, "Product", "Maker"}; }
  // The path the store keeps for the current contents of inf; the test fails when the store does
  // not hold them.
  fs::path stored() {
    fs::path path;
    EXPECT_EQ(store.storedPath(inf, &path), DriverStoreResult::Success);
    return path;
  }

  fs::path folder;
  fs::path inf;
  // The store lives in a fresh folder of its own, apart from the source, so a check can tell
  // whether the store ever made its folder.
  DriverStore store{keln::test::freshFolder("store") / "DriverStore"};
  std::string log;
};

TEST_F(DriverStoreTest, ReferencesAreCountedOncePerApplication) {
  bool restart = false;
  EXPECT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  // An id that differs from {A} only in letter case counts as the same application, so the
  // references below list only {A} and {B}.
  EXPECT_EQ(store.install(inf, app("{a}"), &restart), DriverStoreResult::Success);
  EXPECT_EQ(store.install(inf, app("{B}"), &restart), DriverStoreResult::Success);
  EXPECT_FALSE(restart);
  const fs::path path = stored();
  // The stored copy sits one folder below the store's own folder and keeps the package's file
  // name.
  EXPECT_EQ(path.parent_path().parent_path(), store.folder());
  EXPECT_EQ(path.filename(), "KelnAspiWDM.inf");
  EXPECT_EQ(store.references(path), (std::vector<std::string>{"{A}", "{B}"}));
  std::ifstream copy(path);
  std::stringstream text;
  text << copy.rdbuf();
  EXPECT_EQ(text.str(), kInf);

  // {A} still holds a reference, so the package stays, although {B}'s reference goes, as the check
  // after the repeat shows.
  EXPECT_EQ(store.uninstall(path, app("{B}"), &restart),
            DriverStoreResult::DependentApplicationsExist);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(store.uninstall(path, app("{B}"), &restart),
            DriverStoreResult::DependentApplicationsExist)
      << "an application without a reference takes nobody else's";
  EXPECT_EQ(store.references(path), std::vector<std::string>{"{A}"});
  EXPECT_EQ(store.uninstall(path, app("{A}"), &restart), DriverStoreResult::Success);
  // Removing the last reference deletes the package's whole folder, and after that the store no
  // longer knows the path.
  EXPECT_FALSE(fs::exists(path.parent_path()));
  EXPECT_EQ(store.uninstall(path, app("{A}"), &restart), DriverStoreResult::PackageNotInStore);
  EXPECT_NE(log.find("Added the reference of application {B}."), std::string::npos) << log;
  EXPECT_NE(log.find("Removed the package from the store."), std::string::npos) << log;
}

TEST_F(DriverStoreTest, AnotherContentIsAnotherPackage) {
  bool restart = false;
  ASSERT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  const fs::path first = stored();
  // Appending a line changes the contents, so the same source file now names a package the store
  // does not hold until it is installed again.
  std::ofstream(inf, std::ios::app) << "; newer\n";
  fs::path path;
  EXPECT_EQ(store.storedPath(inf, &path), DriverStoreResult::PackageNotInStore);
  ASSERT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  EXPECT_NE(stored(), first);
}

TEST_F(DriverStoreTest, PackagesThatCannotBeInstalled) {
  struct Case {
    const char* name;
    std::string contents;  // empty: no file
    DriverStoreResult result;
  };
  const Case cases[] = {
      {"missing", "", DriverStoreResult::FileNotFound},
      {"no version section", "[Strings]\nA=1\n", DriverStoreResult::InvalidData},
      {"larger than 1 MiB", "[Version]\n" + std::string(1 << 20, ';'),
       DriverStoreResult::InvalidData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(inf);
    if (!c.contents.empty())
      std::ofstream(inf) << c.contents;
    bool restart = false;
    EXPECT_EQ(store.install(inf, app("{A}"), &restart), c.result);
    // A refused install must not even create the store's folder.
    EXPECT_FALSE(fs::exists(store.folder()));
  }
  bool restart = false;
  // A name of 5000 characters gets its own result rather than FileNotFound.
  EXPECT_EQ(store.install(fs::path("/") / std::string(5000, 'x'), app("{A}"), &restart),
            DriverStoreResult::FileNameTooLong);
}

TEST_F(DriverStoreTest, AStoredPathOutsideTheStoreIsRefused) {
  bool restart = false;
  ASSERT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  const fs::path path = stored();
  // Refused: the source file itself, a file directly in the store folder, a path that climbs out
  // with two .. steps, one nested a level too deep, and a relative one.
  for (const fs::path& wrong :
       {inf, store.folder() / "KelnAspiWDM.inf", path.parent_path() / ".." / ".." / "x.inf",
        store.folder() / "pkg" / "sub" / "x.inf", fs::path("relative.inf")}) {
    EXPECT_EQ(store.uninstall(wrong, app("{A}"), &restart), DriverStoreResult::InvalidParameter)
        << wrong;
  }
  // The refused calls removed neither the source nor the reference of {A}.
  EXPECT_TRUE(fs::exists(inf));
  EXPECT_EQ(store.references(path), std::vector<std::string>{"{A}"});
}

TEST_F(DriverStoreTest, DevicesInUseAskForARestart) {
  bool restart = false;
  ASSERT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  EXPECT_FALSE(restart);
  // A request of an earlier call stays: callers gather them in one flag.
  restart = true;
  ASSERT_EQ(store.install(inf, app("{A}"), &restart), DriverStoreResult::Success);
  EXPECT_TRUE(restart);
  restart = false;
  // A file of this name in the store folder marks devices as in use; from then on both install and
  // uninstall ask for a restart.
  std::ofstream(store.folder() / "devices-in-use");
  EXPECT_EQ(store.install(inf, app("{B}"), &restart), DriverStoreResult::Success);
  EXPECT_TRUE(restart);
  restart = false;
  EXPECT_EQ(store.uninstall(stored(), app("{B}"), &restart),
            DriverStoreResult::DependentApplicationsExist);
  EXPECT_TRUE(restart);
}

TEST_F(DriverStoreTest, LineBreaksInTheTextsCannotAddReferences) {
  bool restart = false;
  DriverPackageApp odd = app("{A}");
  // A line feed, a tab and a second id in the display name must not show up as an extra reference.
  odd.displayName = "two\nlines\t{B}";
  ASSERT_EQ(store.install(inf, odd, &restart), DriverStoreResult::Success);
  EXPECT_EQ(store.references(stored()), std::vector<std::string>{"{A}"});
}

}  // namespace
}  // namespace keln::storage
