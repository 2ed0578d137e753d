// Which files Delete Project removes: only projects named ".vol" in any
// case, each with its track-information file, every failure listed, and a
// cancel honoured before the next project.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include <fstream>
#include <set>

#include <shell/frame/projectfiles.h>

namespace shell {
namespace {

namespace fs = std::filesystem;

TEST(ProjectFiles, ProjectVolumeNames) {
  const struct {
    const char* file;
    const char* volume;  // null: not a project
  } cases[] = {{"/w/NAME.VOL", "NAME"},   {"/w/name.vol", "name"},   {"/w/a.b.vol", "a.b"},
               {"/w/Mixed.Vol", "Mixed"}, {"/w/notes.txt", nullptr}, {"/w/vol", nullptr},
               {"/w/.vol", nullptr},      {"/w/a.volume", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto got = ProjectVolumeName(c.file);
    ASSERT_EQ(got.has_value(), c.volume != nullptr);
    if (c.volume) {
      EXPECT_EQ(*got, c.volume);
    }
  }
}

class DeleteProjects : public ::testing::Test {
 protected:
  DeleteProjects() {
    dir = fs::path(::testing::TempDir()) / ("deleteprojects_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  ~DeleteProjects() override { fs::remove_all(dir); }
  std::string touch(const std::string& name) {
    std::ofstream(dir / name) << "x";
    return (dir / name).string();
  }
  // Deletes the volume file itself, as the engine would; refuses `refused`;
  // says the image folder of `keeping` stays.
  std::function<bool(const std::string&, std::string&)> deleter(const std::string& refused = {},
                                                                const std::string& keeping = {}) {
    return [this, refused, keeping](const std::string& path, std::string& kept) {
      volumes.push_back(fs::path(path).filename().string());
      if (path == keeping)
        kept = path + ".images stays";
      return path != refused && fs::remove(path);
    };
  }
  fs::path dir;
  std::vector<std::string> volumes;
};

TEST_F(DeleteProjects, EachProjectGoesWithItsTrackInformationOnly) {
  const std::string upper = touch("NAME.VOL");
  touch("NAME.wtt");
  const std::string lower = touch("name.vol");
  touch("name.WTT");
  const std::string dotted = touch("a.b.vol");
  touch("a.b.wtt");
  touch("a.wtt");  // another project's file: "a.b.vol" minus three characters is not its name
  const std::string other = touch("notes.txt");
  touch("notes.wtt");

  const DeleteProjectsResult r =
      DeleteProjectFiles({upper, lower, dotted, other}, deleter(), nullptr);
  EXPECT_EQ(volumes, (std::vector<std::string>{"NAME.VOL", "name.vol", "a.b.vol"}))
      << "a file not named .vol never reaches the engine";
  EXPECT_EQ(r.notDeleted, (std::vector<std::string>{other}));
  EXPECT_FALSE(r.cancelled);
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"a.wtt", "notes.txt", "notes.wtt"}));
}

TEST_F(DeleteProjects, AVolumeThatStaysKeepsItsFileAndIsListed) {
  const std::string kept = touch("Kept.VOL");
  touch("Kept.wtt");
  const std::string gone = touch("Gone.VOL");
  const DeleteProjectsResult r = DeleteProjectFiles({kept, gone}, deleter(kept), nullptr);
  EXPECT_EQ(r.notDeleted, (std::vector<std::string>{kept}));
  EXPECT_TRUE(fs::exists(dir / "Kept.wtt"));
  EXPECT_FALSE(fs::exists(gone)) << "a missing track-information file is no error";
  EXPECT_NE(NotDeletedMessage(r.notDeleted).find(kept), std::string::npos);
}

// What stayed beside a project that went is told with the files that could
// not be deleted, under its own heading; nothing to tell, no message.
TEST_F(DeleteProjects, WhatStayedBesideADeletedProjectIsTold) {
  const std::string kept = touch("Kept.VOL");
  const std::string photos = touch("Photos.VOL");
  const std::string plain = touch("Plain.VOL");
  const DeleteProjectsResult r =
      DeleteProjectFiles({kept, photos, plain}, deleter(kept, photos), nullptr);
  EXPECT_EQ(r.notDeleted, (std::vector<std::string>{kept}));
  EXPECT_EQ(r.kept, (std::vector<std::string>{photos + ".images stays"}));
  EXPECT_EQ(DeleteProjectsMessage(r, "Stay:"),
            NotDeletedMessage({kept}) + "\n\nStay:\n" + photos + ".images stays");

  DeleteProjectsResult quiet;
  EXPECT_EQ(DeleteProjectsMessage(quiet, "Stay:"), "");
  quiet.kept = {"a"};
  EXPECT_EQ(DeleteProjectsMessage(quiet, "Stay:"), "Stay:\na");
}

TEST_F(DeleteProjects, CancelStopsBeforeTheNextProject) {
  const std::vector<std::string> files = {touch("One.VOL"), touch("Two.VOL"), touch("Three.VOL")};
  int asked = 0;
  const DeleteProjectsResult r =
      DeleteProjectFiles(files, deleter(), [&asked] { return ++asked > 1; });
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(volumes, (std::vector<std::string>{"One.VOL"}));
  EXPECT_TRUE(fs::exists(files[1]) && fs::exists(files[2]));
  EXPECT_TRUE(r.notDeleted.empty());
}

}  // namespace
}  // namespace shell
