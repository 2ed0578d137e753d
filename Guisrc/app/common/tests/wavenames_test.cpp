// Names of the audio files the program makes: the first free one counting
// from "_000", and a finished file put under it without taking a file the
// user already has.
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include <app/common/wavenames.h>

namespace app {
namespace {

namespace fs = std::filesystem;

TEST(WaveNames, UniqueNamesCountFromZero) {
  const fs::path dir = keln::test::freshFolder("wavenames");
  const std::string source = "/music/Song.mp3";
  const std::string first = UniqueWaveFileName(true, source, "wav", dir.string());
  EXPECT_EQ(first, (dir / "Song.wav").string());
  std::ofstream(first) << "x";
  const std::string second = UniqueWaveFileName(true, source, "wav", dir.string());
  EXPECT_EQ(second, (dir / "Song_000.wav").string());
  std::ofstream(second) << "x";
  EXPECT_EQ(UniqueWaveFileName(true, source, "wav", dir.string()), (dir / "Song_001.wav").string());
  // Without the unique flag an existing file is overwritten.
  EXPECT_EQ(UniqueWaveFileName(false, source, "wav", dir.string()), first);
  // A dangling link takes its name too: writing there would follow it.
  fs::create_symlink(dir / "nowhere", dir / "Other.wav");
  EXPECT_EQ(UniqueWaveFileName(true, "Other.ogg", "wav", dir.string()),
            (dir / "Other_000.wav").string());
  EXPECT_EQ(AudioFileTitle("C D/track 01.flac"), "track 01");
}

// A finished file takes its name when it is free, the next free one when
// the user has a file (or a link) of that name, and replaces the user's
// file only with the user's word.
TEST(WaveNames, AFinishedFileNeverTakesTheNameOfAFileTheUserHas) {
  const struct {
    const char* name;
    const char* existing[2];  // files the user has, empty for none
    bool replace;
    const char* taken;
  } cases[] = {
      {"a free name", {}, false, "01 Song.mp3"},
      {"the name taken", {"01 Song.mp3"}, false, "01 Song_000.mp3"},
      {"that and the next taken", {"01 Song.mp3", "01 Song_000.mp3"}, false, "01 Song_001.mp3"},
      {"taken, and the user said replace", {"01 Song.mp3"}, true, "01 Song.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = keln::test::freshFolder("freename");
    for (const char* name : c.existing)
      if (name)
        std::ofstream(dir / name) << "the user's";
    std::ofstream(dir / ".part") << "the copy";
    const std::string took =
        RenameToFreeName((dir / ".part").string(), dir.string(), "01 Song.mp3", c.replace);
    EXPECT_EQ(took, (dir / c.taken).string());
    EXPECT_EQ(keln::test::readFile(dir / c.taken), "the copy");
    EXPECT_FALSE(fs::exists(dir / ".part"));
    for (const char* name : c.existing)
      if (name && name != std::string(c.taken)) {
        EXPECT_EQ(keln::test::readFile(dir / name), "the user's") << name;
      }
  }

  // A link of the name is not followed to the file it names, nor replaced.
  const fs::path dir = keln::test::freshFolder("freename-link");
  std::ofstream(dir / "kept.txt") << "the user's";
  fs::create_symlink(dir / "kept.txt", dir / "Take.wav");
  std::ofstream(dir / ".part") << "the copy";
  EXPECT_EQ(RenameToFreeName((dir / ".part").string(), dir.string(), "Take.wav", false),
            (dir / "Take_000.wav").string());
  EXPECT_TRUE(fs::is_symlink(dir / "Take.wav"));
  EXPECT_EQ(keln::test::readFile(dir / "kept.txt"), "the user's");

  // A file that cannot be moved stays, and says why.
  errno = 0;
  EXPECT_EQ(RenameToFreeName((dir / "gone").string(), dir.string(), "x.wav", false), "");
  EXPECT_EQ(errno, ENOENT);
}

}  // namespace
}  // namespace app
