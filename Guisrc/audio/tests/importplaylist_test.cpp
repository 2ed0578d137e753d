// Playlist import: relative names from the current folder and then the
// playlist's folder, full paths as they are, and only files that exist.
#include <audio/importplaylist.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <testsupport/hermetic.h>
#include <unistd.h>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using test::WriteWhole;

TEST(CImportPlayList, KeepsTheExistingFilesInPlaylistOrder) {
  auto music = keln::test::freshFolder("music");
  auto elsewhere = keln::test::freshFolder("elsewhere");
  fs::create_directories(music / "sub");
  for (const fs::path& p :
       {music / "a.mp3", music / "sub" / "b.ogg", music / "Ünïcödé ☃.wav", elsewhere / "c.wma"})
    WriteWhole(p, "audio");
  const std::string absolute = (elsewhere / "c.wma").string();
  WriteWhole(music / "list.m3u",
             "\xEF\xBB\xBF#EXTM3U\r\n"
             "#EXTINF:123,Artist - Title\r\n"
             "a.mp3\r\n"
             "\r\n"
             "sub/b.ogg\n"
             "gone.mp3\n" +
                 absolute +
                 "\n"
                 "Ünïcödé ☃.wav\n"
                 "sub\n" +                           // a folder is no track
                 std::string("a.mp3\0junk\n", 11) +  // a binary line names no file
                 "# a.mp3\n"
                 "a.mp3\n"
                 "sub/b.ogg");  // no final line feed, still read whole
  CImportPlayList reader;
  std::vector<std::string> list{"kept"};
  EXPECT_TRUE(reader.ReadPlayList((music / "list.m3u").string(), list));
  EXPECT_EQ(list, (std::vector<std::string>{
                      "kept", (music / "a.mp3").string(), (music / "sub/b.ogg").string(), absolute,
                      (music / "Ünïcödé ☃.wav").string(), (music / "a.mp3").string(),
                      (music / "sub/b.ogg").string()}));
}

// A relative name is tried as it stands first, from the current folder,
// and then from the playlist's folder; a name found in neither is left
// out. Names were once never tried from the current folder.
TEST(CImportPlayList, RelativeNamesTryTheCurrentFolderThenThePlaylists) {
  auto lists = keln::test::freshFolder("lists");
  auto cwd = keln::test::freshFolder("cwd");
  WriteWhole(cwd / "only-here.mp3", "audio");
  WriteWhole(cwd / "both.mp3", "audio");
  WriteWhole(lists / "both.mp3", "audio");
  WriteWhole(lists / "beside.mp3", "audio");
  WriteWhole(lists / "LIST.M3U", "only-here.mp3\nboth.mp3\nbeside.mp3\nnowhere.mp3\n");
  const fs::path old = fs::current_path();
  fs::current_path(cwd);
  CImportPlayList reader;
  std::vector<std::string> list;
  bool ok = reader.ReadPlayList((lists / "LIST.M3U").string(), list);
  fs::current_path(old);
  EXPECT_TRUE(ok);
  EXPECT_EQ(list,
            (std::vector<std::string>{(cwd / "only-here.mp3").string(), (cwd / "both.mp3").string(),
                                      (lists / "beside.mp3").string()}));
}

TEST(CImportPlayList, OtherPlaylistsGiveNothing) {
  auto dir = keln::test::freshFolder("other");
  WriteWhole(dir / "a.mp3", "audio");
  WriteWhole(dir / "list.asx", "<asx><entry><ref href=\"a.mp3\"/></entry></asx>");
  WriteWhole(dir / "list.pls", "a.mp3\n");
  WriteWhole(dir / "empty.m3u", "");
  CImportPlayList reader;
  struct Case {
    const char* name;
    bool result;
  } cases[] = {
      {"list.asx", false}, {"list.pls", false}, {"missing.m3u", false}, {"empty.m3u", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> list{"kept"};
    EXPECT_EQ(reader.ReadPlayList((dir / c.name).string(), list), c.result);
    EXPECT_EQ(list, std::vector<std::string>{"kept"});
  }
}

// A special file in a playlist, or given as one, is never opened: opening a
// device has effects of its own (a tape unit rewinds), so only what stat
// shows as a regular file is. A FIFO stands in for the device: inotify sees
// every open of it. A playlist that cannot be read says why.
TEST(CImportPlayList, SpecialFilesAreNeverOpened) {
  const fs::path dir = keln::test::freshFolder("special");
  const fs::path node = dir / "node.mp3";
  ASSERT_EQ(::mkfifo(node.c_str(), 0600), 0);
  const fs::path fifoList = dir / "fifo.m3u";
  ASSERT_EQ(::mkfifo(fifoList.c_str(), 0600), 0);
  WriteWhole(dir / "a.mp3", "audio");
  WriteWhole(dir / "list.m3u", node.string() + "\nnode.mp3\na.mp3\n");
  fs::create_directory(dir / "folder.m3u");

  const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, node.c_str(), IN_OPEN), 0);
  ASSERT_GE(::inotify_add_watch(watch, fifoList.c_str(), IN_OPEN), 0);

  CImportPlayList reader;
  std::vector<std::string> list;
  std::string why;
  EXPECT_TRUE(reader.ReadM3U((dir / "list.m3u").string(), list, &why)) << why;
  EXPECT_EQ(list, std::vector<std::string>{(dir / "a.mp3").string()});
  struct Case {
    fs::path playlist;
    std::string why;
  } refused[] = {
      {fifoList, "it is a FIFO (a named pipe), not a file"},
      {dir / "folder.m3u", "it is a folder, not a file"},
      {dir / "missing.m3u", "No such file or directory"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.playlist.filename().string());
    list.clear();
    why.clear();
    EXPECT_FALSE(reader.ReadM3U(c.playlist.string(), list, &why));
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(why, c.why);
  }
  char events[4096];
  const ssize_t seen = ::read(watch, events, sizeof events);
  EXPECT_EQ(seen, -1) << "a special file was opened";
  ::close(watch);
}

TEST(Identifiers, UpperCaseLettersDigitsAndUnderscores) {
  struct Case {
    const char* text;
    bool blanks;
    size_t max;
    const char* made;
  } cases[] = {
      {"My Song 2", true, 0, "MY_SONG_2"},
      {"My Song 2", false, 0, "MYSONG2"},
      {"a-b.c!d", true, 0, "ABCD"},
      {"abcdef", true, 3, "ABC"},
      {"äb", true, 0, "B"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MakeIdentifier(c.text, c.blanks, c.max), c.made) << c.text;
  EXPECT_TRUE(IsIdentifier("ABC_12"));
  EXPECT_FALSE(IsIdentifier(""));
  EXPECT_FALSE(IsIdentifier("abc"));
  EXPECT_FALSE(IsIdentifier("A B"));
}

}  // namespace
}  // namespace audio
