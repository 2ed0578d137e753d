// Dropped paths examined on real files and folders of the test's own.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <filesystem>
#include <fstream>

#include <app/common/droppedpaths.h>

namespace fs = std::filesystem;

namespace {

TEST(DroppedPaths, KindAndNameOfEachPath) {
  const fs::path dir = keln::test::freshFolder("dropped");
  fs::create_directories(dir / "Music" / "Live");
  std::ofstream(dir / "a.wav") << "RIFF";
  fs::create_symlink(dir / "Music", dir / "link");
  fs::create_symlink(dir / "gone", dir / "dangling");
  struct Case {
    const char* label;
    std::string path;
    app::DroppedPath::Kind kind;
    std::string name;
  } cases[] = {
      {"a file", (dir / "a.wav").string(), app::DroppedPath::File, "a.wav"},
      {"a folder", (dir / "Music").string(), app::DroppedPath::Folder, "Music"},
      // A folder dragged with a trailing separator keeps its name.
      {"a trailing separator", (dir / "Music" / "Live").string() + "//", app::DroppedPath::Folder,
       "Live"},
      {"a link to a folder", (dir / "link").string(), app::DroppedPath::Folder, "link"},
      // A path that vanished is not taken for a folder.
      {"a vanished path", (dir / "nothing").string(), app::DroppedPath::Unreadable, "nothing"},
      {"a dangling link", (dir / "dangling").string(), app::DroppedPath::Unreadable, "dangling"},
      {"an empty path", "", app::DroppedPath::Unreadable, ""},
  };
  for (const Case& c : cases) {
    const app::DroppedPath d = app::ExamineDroppedPath(c.path);
    EXPECT_EQ(d.kind, c.kind) << c.label;
    EXPECT_EQ(d.name, c.name) << c.label;
  }
  EXPECT_EQ(app::ExamineDroppedPath((dir / "Music").string() + "/").path, (dir / "Music").string());
}

}  // namespace
