// The track-information file: lines found whole, other lines kept byte for
// byte, and no text can break a line.
#include <audio/trackinfodb.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using test::ReadWhole;
using test::WriteWhole;

TEST(CTrackInfoDB, TheFileIsNamedAfterFolderAndName) {
  EXPECT_EQ(CTrackInfoDB("/work/", "Volume").FileName(), "/work/Volume.wtt");
  EXPECT_EQ(CTrackInfoDB("/work", "Volume").FileName(), "/work/Volume.wtt");
  EXPECT_EQ(CTrackInfoDB("", "Volume").FileName(), "Volume.wtt");
}

TEST(CTrackInfoDB, AMissingKeyIsAddedWithTheCallersValues) {
  auto dir = keln::test::freshFolder("wtt-new");
  CTrackInfoDB db(dir.string(), "Disc");
  std::string artist = "Some Artist", album = "Some Album";
  EXPECT_FALSE(db.GetValues("ALBUMINFO", artist, album));
  EXPECT_EQ(ReadWhole(dir / "Disc.wtt"), "ALBUMINFO###Some Artist###Some Album\n");

  std::string a = "other", b = "other";
  EXPECT_TRUE(db.GetValues("ALBUMINFO", a, b));
  EXPECT_EQ(a, "Some Artist");
  EXPECT_EQ(b, "Some Album");
}

TEST(CTrackInfoDB, ReadsWholeLinesWhateverTheirEnds) {
  auto dir = keln::test::freshFolder("wtt-read");
  const std::string longValue(5000, 'x');
  WriteWhole(dir / "D.wtt",
             "ALBUMINFO###Artist###Album\r\n"
             "HALF###only one field\n"
             "LONG###" +
                 longValue +
                 "TITLE###forged###inside a long line\n"
                 "TITLE###Real###Title");  // the last line has no line feed
  CTrackInfoDB db(dir.string(), "D");
  struct Case {
    const char* key;
    bool found;
    std::string value1, value2;
  } cases[] = {
      {"ALBUMINFO", true, "Artist", "Album"},
      {"ALBUM", false, "kept", "kept"},  // a prefix of another key is not that key
      {"HALF", true, "kept", "kept"},    // fewer than two separators: values untouched
      {"TITLE", true, "Real", "Title"},
      {"LONG", true, longValue + "TITLE", "forged###inside a long line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    std::string a = "kept", b = "kept";
    const std::string before = ReadWhole(dir / "D.wtt");
    EXPECT_EQ(db.GetValues(c.key, a, b), c.found);
    if (c.found) {
      EXPECT_EQ(ReadWhole(dir / "D.wtt"), before);
    }
    EXPECT_EQ(a, c.value1);
    EXPECT_EQ(b, c.value2);
  }
  // "ALBUM" was added as a line of its own, after a line feed the last line
  // lacked, so it is not glued to the record before it.
  EXPECT_EQ(ReadWhole(dir / "D.wtt").substr(ReadWhole(dir / "D.wtt").rfind("TITLE###Real")),
            "TITLE###Real###Title\nALBUM###kept###kept\n");
}

TEST(CTrackInfoDB, SetValuesChangesOnlyItsLine) {
  auto dir = keln::test::freshFolder("wtt-set");
  WriteWhole(dir / "D.wtt", "A###1###2\r\nB###3###4\nC###5###6\n");
  CTrackInfoDB db(dir.string(), "D");
  EXPECT_TRUE(db.SetValues("B", "x", "y"));
  EXPECT_EQ(ReadWhole(dir / "D.wtt"), "A###1###2\r\nB###x###y\nC###5###6\n");
  EXPECT_TRUE(db.SetValues("NEW", "p", "q"));
  EXPECT_EQ(ReadWhole(dir / "D.wtt"), "A###1###2\r\nB###x###y\nC###5###6\nNEW###p###q\n");
  EXPECT_TRUE(db.SetValues("E", "", ""));
  std::string a = "?", b = "?";
  EXPECT_TRUE(db.GetValues("E", a, b));
  EXPECT_EQ(a, "");
  EXPECT_EQ(b, "");
}

TEST(CTrackInfoDB, TextsThatWouldBreakALineAreRefused) {
  auto dir = keln::test::freshFolder("wtt-refuse");
  WriteWhole(dir / "D.wtt", "A###1###2\n");
  CTrackInfoDB db(dir.string(), "D");
  struct Case {
    const char* name;
    std::string key, value1, value2;
  } cases[] = {
      {"line feed in a value", "K", "artist\nFORGED###x", "y"},
      {"carriage return", "K", "a", "b\r"},
      {"separator in the key", "K###", "a", "b"},
      {"separator in value 1", "K", "a###b", "c"},
      {"line feed in the key", "A\nB", "a", "b"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(db.SetValues(c.key, c.value1, c.value2));
    EXPECT_FALSE(db.GetValues(c.key, c.value1, c.value2));
    EXPECT_EQ(ReadWhole(dir / "D.wtt"), "A###1###2\n");
  }
  // Value 2 runs to the line's end, so it may hold the separator.
  EXPECT_TRUE(db.SetValues("K", "a", "b###c"));
  std::string a, b;
  EXPECT_TRUE(db.GetValues("K", a, b));
  EXPECT_EQ(b, "b###c");
}

// What stands at the file's name and is left as it is: a link (to a file of
// the user's elsewhere, or dangling) and a file made read-only.
TEST(CTrackInfoDB, ALinkOrAReadOnlyFileIsNeverWrittenOver) {
  enum class At { Link, DanglingLink, ReadOnly };
  for (const At at : {At::Link, At::DanglingLink, At::ReadOnly}) {
    SCOPED_TRACE(static_cast<int>(at));
    auto dir = keln::test::freshFolder("wtt-kept");
    const fs::path outside = dir / "thesis.txt";
    const fs::path wtt = dir / "D.wtt";
    if (at == At::ReadOnly) {
      WriteWhole(wtt, "A###1###2\n");
      fs::permissions(wtt, fs::perms::owner_read | fs::perms::group_read);
    } else {
      if (at == At::Link)
        WriteWhole(outside, "A###the user's###own\n");
      fs::create_symlink(outside, wtt);
    }
    CTrackInfoDB db(dir.string(), "D");
    std::string a = "x", b = "y";
    EXPECT_FALSE(db.SetValues("A", a, b));
    EXPECT_FALSE(db.GetValues("K", a, b));
    if (at == At::ReadOnly) {
      EXPECT_EQ(ReadWhole(wtt), "A###1###2\n");
      EXPECT_EQ(fs::status(wtt).permissions() & fs::perms::owner_write, fs::perms::none);
    } else {
      EXPECT_TRUE(fs::is_symlink(wtt));
      EXPECT_EQ(fs::exists(outside), at == At::Link);
      if (at == At::Link) {
        EXPECT_EQ(ReadWhole(outside), "A###the user's###own\n");
      }
    }
  }
}

TEST(CTrackInfoDB, AFileThatCannotBeReadIsNeverReplaced) {
  auto dir = keln::test::freshFolder("wtt-unreadable");
  fs::create_directory(dir / "D.wtt");  // in the way, and unreadable as a file
  CTrackInfoDB db(dir.string(), "D");
  std::string a = "a", b = "b";
  EXPECT_FALSE(db.GetValues("K", a, b));
  EXPECT_FALSE(db.SetValues("K", a, b));
  EXPECT_TRUE(fs::is_directory(dir / "D.wtt"));

  CTrackInfoDB nowhere((dir / "no" / "such").string(), "D");
  EXPECT_FALSE(nowhere.SetValues("K", a, b));
  EXPECT_FALSE(nowhere.GetValues("K", a, b));
}

}  // namespace
}  // namespace audio
