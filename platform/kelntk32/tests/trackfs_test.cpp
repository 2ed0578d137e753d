// The files of a track over the real engine: host trees copied in, folders,
// names, attributes, reading back, and the refusals that change nothing.
#include "enginetest.h"

#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <atomic>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <functional>
#include <set>

namespace {

using keln::test::field;
using keln::test::readFile;
using keln::test::writeFile;
namespace fs = std::filesystem;

class TrackFiles : public keln::test::EngineInFolder {
 protected:
  void SetUp() override {
    EngineInFolder::SetUp();
    v_ = tk_newvol(1, &err, "Files", 0, 0);
    ASSERT_NE(v_, 0u) << err.ErrorText;
    ASSERT_NE(tk_newtrk(1, &err, v_, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
    host_ = keln::test::freshFolder("host");
  }
  void TearDown() override {
    tk_closevol(1, &err, v_);
    EngineInFolder::TearDown();
  }
  // The names of the current folder, in listing order ("name/" for folders).
  std::vector<std::string> listing() {
    std::vector<std::string> names;
    FileInfo_t info{};
    TKError_t end{};
    for (bool more = tk_getfirstfile(1, &end, v_, &info); more;
         more = tk_getnextfile(1, &end, v_, &info))
      names.push_back(std::string(info.FileName) + (info.IsDirectory ? "/" : ""));
    EXPECT_EQ(field(end.ErrorCode), TK_ERR_NO_MORE_FILES);
    return names;
  }
  // A track-wide snapshot: every path of the track.
  std::set<std::string> everything(const std::string& at = "\\") {
    std::set<std::string> out;
    EXPECT_NE(tk_cd(1, &err, v_, at.c_str()), 0) << at;
    for (const std::string& name : listing()) {
      const bool folder = name.back() == '/';
      const std::string path =
          (at == "\\" ? "\\" : at + "\\") + (folder ? name.substr(0, name.size() - 1) : name);
      out.insert(path);
      if (folder)
        for (const std::string& below : everything(path))
          out.insert(below);
    }
    // The walk leaves the track where the calls of the test expect it.
    EXPECT_NE(tk_cd(1, &err, v_, "\\"), 0);
    return out;
  }
  void file(const fs::path& p, const std::string& text = "data") {
    fs::create_directories(p.parent_path());
    writeFile(p, text);
  }
  TKHandle v_ = 0;
  fs::path host_;
};

TEST_F(TrackFiles, ACopiedTreeListsInNameOrderAndMergesIntoAnExistingFolder) {
  file(host_ / "tree" / "b.txt");
  file(host_ / "tree" / "A.txt");
  file(host_ / "tree" / "sub" / "deep.bin", std::string(5000, 'x'));
  file(host_ / "more" / "sub" / "extra.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "tree").c_str(), "Tree"), 0) << err.ErrorText;
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "more").c_str(), "Tree"), 0) << err.ErrorText;
  EXPECT_EQ(everything(),
            (std::set<std::string>{"\\Tree", "\\Tree\\A.txt", "\\Tree\\b.txt", "\\Tree\\sub",
                                   "\\Tree\\sub\\deep.bin", "\\Tree\\sub\\extra.txt"}));
  ASSERT_NE(tk_cd(1, &err, v_, "\\Tree"), 0);
  EXPECT_EQ(listing(), (std::vector<std::string>{"A.txt", "b.txt", "sub/"}));
  CurTrackInfo_t info{};
  ASSERT_NE(tk_gettrackinfo(1, &err, v_, &info), 0);
  EXPECT_STREQ(info.CurrentDirectory, "\\Tree\\");
  ASSERT_NE(tk_cd(1, &err, v_, ".."), 0);
  ASSERT_NE(tk_gettrackinfo(1, &err, v_, &info), 0);
  EXPECT_STREQ(info.CurrentDirectory, "\\");
}

// The root is a folder like any other: a tree copied to "\\" (or to the
// current folder's "..") is merged into it, beside what it holds.
TEST_F(TrackFiles, ATreeCopiedToTheRootIsMergedIntoIt) {
  file(host_ / "tree" / "top.txt");
  file(host_ / "tree" / "sub" / "deep.txt");
  file(host_ / "more" / "sub" / "extra.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "tree").c_str(), "\\"), 0) << err.ErrorText;
  ASSERT_NE(tk_newdir(1, &err, v_, "Inner"), 0) << err.ErrorText;
  ASSERT_NE(tk_cd(1, &err, v_, "Inner"), 0) << err.ErrorText;
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "more").c_str(), ".."), 0) << err.ErrorText;
  EXPECT_EQ(everything(), (std::set<std::string>{"\\Inner", "\\sub", "\\sub\\deep.txt",
                                                 "\\sub\\extra.txt", "\\top.txt"}));
}

// Every entry shows the date of what it came from, the folder that COPYTREE
// makes for the host folder itself as well as those below it (an undated
// folder would show 01/01/1970); a folder the user makes shows when it was
// made.
TEST_F(TrackFiles, EntriesCarryTheDatesOfTheirHostFilesAndFolders) {
  file(host_ / "tree" / "sub" / "deep.txt");
  file(host_ / "tree" / "top.txt");
  const struct {
    fs::path path;
    std::time_t when;
  } dated[] = {{host_ / "tree" / "sub" / "deep.txt", 1300000000},
               {host_ / "tree" / "sub", 1400000000},
               {host_ / "tree" / "top.txt", 1450000000},
               {host_ / "tree", 1500000000}};
  for (const auto& d : dated) {
    const timespec times[2] = {{d.when, 0}, {d.when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, d.path.c_str(), times, 0), 0) << d.path;
  }
  const std::string line = "COPYTREE \"" + (host_ / "tree").string() + "\" Copied";
  ASSERT_NE(ParseCommandHandle(line.c_str(), 1, &err, 0, v_), 0) << err.ErrorText;
  const std::time_t before = std::time(nullptr);
  ASSERT_NE(tk_newdir(1, &err, v_, "Made"), 0) << err.ErrorText;
  const std::time_t after = std::time(nullptr);

  // The date of an entry as the listing of its folder gives it.
  auto dateOf = [&](const std::string& folder, const std::string& name) {
    EXPECT_NE(tk_cd(1, &err, v_, folder.c_str()), 0) << folder;
    FileInfo_t info{};
    TKError_t end{};
    for (bool more = tk_getfirstfile(1, &end, v_, &info); more;
         more = tk_getnextfile(1, &end, v_, &info)) {
      if (name == info.FileName)
        return info.FileDate;
    }
    ADD_FAILURE() << name << " is not in " << folder;
    return TKFileDate_t{};
  };
  auto local = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return std::vector<int>{tm.tm_year, tm.tm_mon + 1, tm.tm_mday,
                            tm.tm_hour, tm.tm_min,     tm.tm_sec};
  };
  auto fields = [](const TKFileDate_t& d) {
    return std::vector<int>{d.Year, d.Month, d.Day, d.Hour, d.Minute, d.Second};
  };
  const struct {
    const char* folder;
    const char* name;
    std::time_t when;
  } cases[] = {{"\\", "Copied", 1500000000},
               {"\\Copied", "top.txt", 1450000000},
               {"\\Copied", "sub", 1400000000},
               {"\\Copied\\sub", "deep.txt", 1300000000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(fields(dateOf(c.folder, c.name)), local(c.when));
  }
  const std::vector<int> made = fields(dateOf("\\", "Made"));
  EXPECT_GE(made, local(before));
  EXPECT_LE(made, local(after));
}

TEST_F(TrackFiles, RefusedCopiesNameTheCauseAndAddNothing) {
  file(host_ / "ok" / "one.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "ok").c_str(), "Ok"), 0) << err.ErrorText;
  const std::set<std::string> before = everything();
  file(host_ / "clash" / "one.txt");
  file(host_ / "loop" / "fine.txt");
  fs::create_directory_symlink(host_ / "loop", host_ / "loop" / "again");
  file(host_ / "bad" / "fine.txt");
  file(host_ / "bad" / "what?.txt");
  struct Case {
    const char* name;
    std::function<int()> call;
    uint32_t code;
    std::string named;
    const char* says = "";  // the reason in words, where it matters
  } cases[] = {
      {"a file of that name is there",
       [&] { return tk_copytree(1, &err, v_, (host_ / "clash").c_str(), "Ok"); },
       TK_ERR_NAME_EXISTS, (host_ / "clash" / "one.txt").string()},
      {"a symbolic-link loop",
       [&] { return tk_copytree(1, &err, v_, (host_ / "loop").c_str(), "Loop"); }, TK_ERR_HOST_PATH,
       (host_ / "loop" / "again").string()},
      {"a name Joliet cannot hold",
       [&] { return tk_copytree(1, &err, v_, (host_ / "bad").c_str(), "Bad"); }, TK_ERR_BAD_NAME,
       "what?.txt"},
      {"a host folder that is gone",
       [&] { return tk_copytree(1, &err, v_, (host_ / "gone").c_str(), "G"); }, TK_ERR_HOST_PATH,
       (host_ / "gone").string(), "does not exist"},
      {"a host file that is gone", [&] { return tk_copy(1, &err, v_, (host_ / "x.txt").c_str()); },
       TK_ERR_HOST_PATH, (host_ / "x.txt").string(), "Adding the file: "},
      {"a folder deeper than the nesting level",
       [&] {
         TrackParams_t p{};
         tk_gettrackparms(1, &err, v_, &p);
         p.MaxDirNestingLevel = 2;
         tk_settrackparms(1, &err, v_, &p);
         file(host_ / "deep" / "a" / "b" / "c.txt");
         return tk_copytree(1, &err, v_, (host_ / "deep").c_str(), "Deep");
       },
       TK_ERR_TOO_DEEP, (host_ / "deep" / "a" / "b").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 0);
    EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
    const std::string text = err.ErrorText;
    EXPECT_NE(text.find(c.named), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    // The user reads the operation in words, never the engine's own names.
    EXPECT_EQ(text.find("tk_"), std::string::npos) << text;
    EXPECT_EQ(everything(), before);
  }
}

// Following links is the rule; what a link brings from outside the folder
// the user added, and a link that leads nowhere, are named once in the
// engine's lines (which a batch's log shows too). A link to nothing is left
// out rather than stopping the whole copy.
TEST_F(TrackFiles, LinksOutOfTheTreeAreNamedAndLinksToNothingLeftOut) {
  const fs::path tree = host_ / "tree";
  file(tree / "own.txt");
  file(host_ / "hostname", "outside");
  file(host_ / "shared" / "inner.txt");
  fs::create_symlink(host_ / "hostname", tree / "abs-link");
  fs::create_directory_symlink(host_ / "shared", tree / "folder-link");
  fs::create_symlink("own.txt", tree / "inside-link");
  fs::create_symlink(host_ / "nothing", tree / "broken");
  fs::create_symlink("loop", tree / "loop");
  keln::test::LineSink::instance().clear();
  ASSERT_NE(batch("SELVOL Files\nCOPYTREE \"" + tree.string() + "\" Tree\n"), 0) << err.ErrorText;
  EXPECT_EQ(everything(),
            (std::set<std::string>{"\\Tree", "\\Tree\\abs-link", "\\Tree\\folder-link",
                                   "\\Tree\\folder-link\\inner.txt", "\\Tree\\inside-link",
                                   "\\Tree\\own.txt"}));
  const std::vector<std::string> lines = keln::test::LineSink::instance().lines();
  auto count = [&lines](const std::string& part) {
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(part) != std::string::npos;
    });
  };
  const std::string real = fs::canonical(host_).string();
  EXPECT_EQ(count("Skipped: " + (tree / "broken").string() + ": is a symbolic link to nothing"), 1);
  EXPECT_EQ(count("Skipped: " + (tree / "loop").string() + ": is a symbolic-link loop"), 1);
  EXPECT_EQ(count((tree / "abs-link").string() + " leads to " + real + "/hostname"), 1);
  EXPECT_EQ(count((tree / "folder-link").string() + " leads to " + real + "/shared"), 1);
  EXPECT_EQ(count("inside-link"), 0) << "a link inside the tree is no news";
  EXPECT_EQ(count("inner.txt"), 0) << "the folder outside is named once, not file by file";
}

// A file read out of the volume lands on a name the user has only with the
// caller's word, and never through or over a link; the user's bytes stay
// as they were otherwise.
TEST_F(TrackFiles, ReadingOntoANameThatIsTakenNeedsTheCallersWord) {
  file(host_ / "in" / "a.txt", "from the volume");
  ASSERT_NE(tk_copy(1, &err, v_, (host_ / "in" / "a.txt").c_str()), 0) << err.ErrorText;
  const fs::path outside = keln::test::freshFolder("outside") / "victim";
  file(outside, "outside");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> before;
    int flags;
    uint32_t code;  // 0: read
    const char* after;
  };
  const Case cases[] = {
      {"free", [](const fs::path&) {}, 0, 0, "from the volume"},
      {"the user's file", [&](const fs::path& p) { file(p, "the user's"); }, 0, TK_ERR_FILE_EXISTS,
       "the user's"},
      {"the user's file, agreed", [&](const fs::path& p) { file(p, "the user's"); },
       TK_WRITE_REPLACE, 0, "from the volume"},
      {"a link, agreed", [&](const fs::path& p) { fs::create_symlink(outside, p); },
       TK_WRITE_REPLACE, TK_ERR_NOT_PLAIN_FILE, "outside"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path out = keln::test::freshFolder("readout") / "a.txt";
    c.before(out);
    const int read = tk_readfile(1, &err, v_, "a.txt", out.c_str(), c.flags, nullptr);
    EXPECT_EQ(read != 0, c.code == 0) << err.ErrorText;
    if (c.code) {
      EXPECT_EQ(field(err.ErrorCode), c.code) << err.ErrorText;
    }
    EXPECT_EQ(readFile(out), c.after);
    EXPECT_EQ(std::distance(fs::directory_iterator(out.parent_path()), fs::directory_iterator()), 1)
        << "no temporary file stays";
  }
  EXPECT_EQ(readFile(outside), "outside");
}

TEST_F(TrackFiles, FoldersRenamingDeletingAndAttributesFollowTheirRules) {
  file(host_ / "t" / "a.txt");
  file(host_ / "t" / "s" / "b.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "t").c_str(), "T"), 0) << err.ErrorText;
  ASSERT_NE(tk_newdir(1, &err, v_, "\\T\\Empty"), 0) << err.ErrorText;
  EXPECT_EQ(tk_newdir(1, &err, v_, "\\T\\Empty"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NAME_EXISTS);
  EXPECT_EQ(tk_delete(1, &err, v_, "\\T\\s"), 0) << "a folder with entries needs DELTREE";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NOT_EMPTY);
  ASSERT_NE(tk_delete(1, &err, v_, "\\T\\Empty"), 0) << err.ErrorText;
  EXPECT_EQ(tk_rename(1, &err, v_, "\\T\\a.txt", "s"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_NAME_EXISTS);
  ASSERT_NE(tk_rename(1, &err, v_, "\\T\\a.txt", "renamed.txt"), 0) << err.ErrorText;
  // The renamed file still reads from its host file.
  uint32_t size = 0;
  const fs::path out = host_ / "out.txt";
  ASSERT_NE(tk_readfile(1, &err, v_, "\\T\\renamed.txt", out.c_str(), 0, &size), 0)
      << err.ErrorText;
  EXPECT_EQ(readFile(out), "data");
  EXPECT_EQ(size, 4u);
  // Recursive attributes reach everything below; setuid and sticky stay.
  ASSERT_NE(tk_chmod(1, &err, v_, "\\T", "1751", 1), 0);
  ASSERT_NE(tk_chown(1, &err, v_, "\\T", 500, 1), 0);
  ASSERT_NE(tk_chgrp(1, &err, v_, "\\T\\s\\b.txt", 20, 0), 0);
  EXPECT_EQ(tk_chmod(1, &err, v_, "\\T", "9", 0), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
  ASSERT_NE(tk_cd(1, &err, v_, "\\T\\s"), 0);
  FileInfo_t info{};
  ASSERT_NE(tk_getfirstfile(1, &err, v_, &info), 0);
  EXPECT_EQ(field(info.FileMode), 01751u);
  EXPECT_EQ(field(info.FileUID), 500);
  EXPECT_EQ(field(info.FileGID), 20);
  // Deleting the folder one stands in takes the position back to the root.
  ASSERT_NE(tk_deltree(1, &err, v_, "\\T"), 0) << err.ErrorText;
  CurTrackInfo_t track{};
  ASSERT_NE(tk_gettrackinfo(1, &err, v_, &track), 0);
  EXPECT_STREQ(track.CurrentDirectory, "\\");
  EXPECT_TRUE(everything().empty());
}

TEST_F(TrackFiles, TranslatingNameHandlingListsIsoNamesAndNumbersCollisions) {
  TrackParams_t p{};
  ASSERT_NE(tk_gettrackparms(1, &err, v_, &p), 0);
  p.IsoJolietHandling = 6;
  ASSERT_NE(tk_settrackparms(1, &err, v_, &p), 0) << err.ErrorText;
  file(host_ / "n" / "longfilename1.txt");
  file(host_ / "n" / "longfilename2.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "n").c_str(), "names"), 0) << err.ErrorText;
  ASSERT_NE(tk_cd(1, &err, v_, "names"), 0) << "found by the name given as well";
  EXPECT_EQ(listing(), (std::vector<std::string>{"LONGFILE.TXT", "LONGFI~1.TXT"}));
}

TEST_F(TrackFiles, AudioAndPhysicalTracksRefuseWhatTheyCannotHold) {
  ASSERT_NE(tk_newtrk(1, &err, v_, 0, 0, TK_TRACK_AUDIO, 2, 0), 0);
  file(host_ / "notes.txt", "not audio");
  EXPECT_EQ(tk_copy(1, &err, v_, (host_ / "notes.txt").c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_AUDIO);
  EXPECT_EQ(tk_newdir(1, &err, v_, "Folder"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TRACK_KIND);
  const fs::path image = host_ / "disc.iso";
  fs::resize_file((file(image, ""), image), 2048 * 10);
  uint32_t range[2] = {150, 0};
  ASSERT_NE(tk_newtrkext(1, &err, v_, image.c_str(), TK_TRACK_DATA, 1, 1, 2048, 0, 0, range, 150, 1,
                         0, 0, ""),
            0)
      << err.ErrorText;
  CurTrackInfo_t info{};
  ASSERT_NE(tk_gettrackinfo(1, &err, v_, &info), 0);
  EXPECT_EQ(field(info.TrackNumber), 3);
  EXPECT_EQ(field(info.TrackFlags) & 1u, 0u) << "not virtual";
  EXPECT_EQ(field(info.TrackSize), 10u);
  EXPECT_STREQ(info.FileEntry, image.c_str());
  EXPECT_EQ(listing(), (std::vector<std::string>{"disc.iso"}));
  EXPECT_EQ(tk_newdir(1, &err, v_, "X"), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TRACK_KIND);
  EXPECT_EQ(tk_phystrk(1, &err, v_, "", 0, 0, 0, 0, 0, 0), 0) << "already physical";
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_TRACK_KIND);
}

// A name longer than Joliet holds was refused on a Joliet track; the disc
// keeps it whole in Rock Ridge and UDF, and the engine lists what Joliet
// shows shortened, before anything is written. Longer than any file
// system holds is refused, in words.
TEST_F(TrackFiles, LongNamesAreKeptAndListedWithTheirJolietForm) {
  file(host_ / "a.txt");
  ASSERT_NE(tk_copy(1, &err, v_, (host_ / "a.txt").c_str()), 0) << err.ErrorText;
  const std::string tooLong = std::string(296, 'a') + ".txt";
  EXPECT_EQ(tk_rename(1, &err, v_, "a.txt", tooLong.c_str()), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_BAD_NAME);
  EXPECT_NE(std::string(err.ErrorText).find("at most 255 bytes"), std::string::npos)
      << err.ErrorText;
  const std::string kept = std::string(96, 'k') + ".txt";
  ASSERT_NE(tk_rename(1, &err, v_, "a.txt", kept.c_str()), 0) << err.ErrorText;
  ASSERT_NE(tk_newdir(1, &err, v_, "Short"), 0) << err.ErrorText;
  EXPECT_EQ(listing(), (std::vector<std::string>{"Short/", kept}));

  // A second data track's long name is listed for it alone: a conversion
  // of one track names only what that track's image shortens.
  ASSERT_NE(tk_newtrk(1, &err, v_, 0, 0, TK_TRACK_DATA_ISO9660, 2, 0), 0) << err.ErrorText;
  const std::string second = std::string(70, 's') + ".dat";
  file(host_ / second);
  ASSERT_NE(tk_copy(1, &err, v_, (host_ / second).c_str()), 0) << err.ErrorText;
  const std::string firstLine = "/" + kept + " (Joliet: " + std::string(60, 'k') + ".txt)\n";
  const std::string secondLine = "/" + second + " (Joliet: " + std::string(60, 's') + ".dat)\n";

  // The open volume is listed as it is now, the closed one from its file.
  for (bool open : {true, false}) {
    SCOPED_TRACE(open ? "open" : "closed");
    if (!open) {
      ASSERT_NE(tk_closevol(1, &err, v_), 0) << err.ErrorText;
      v_ = 0;
    }
    const std::pair<int, std::string> tracks[] = {
        {0, firstLine + secondLine}, {1, firstLine}, {2, secondLine}, {3, ""}};
    for (const auto& [track, expected] : tracks) {
      SCOPED_TRACE(track);
      char lines[1024];
      uint32_t count = 0;
      ASSERT_NE(tk_shortenednames(1, &err, "Files", track, lines, sizeof lines, &count), 0)
          << err.ErrorText;
      EXPECT_EQ(count, track == 0 ? 2u : expected.empty() ? 0u : 1u);
      EXPECT_EQ(std::string(lines), expected);
    }
  }
  char tiny[8];
  uint32_t count = 0;
  ASSERT_NE(tk_shortenednames(1, &err, "Files", 0, tiny, sizeof tiny, &count), 0) << err.ErrorText;
  EXPECT_EQ(count, 2u) << "the count of them all, whatever the buffer holds";
  EXPECT_STREQ(tiny, "");
  EXPECT_EQ(tk_shortenednames(1, &err, "Nothing", 0, tiny, sizeof tiny, &count), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_VOLUME_NOT_FOUND);
  EXPECT_EQ(tk_shortenednames(1, &err, "Files", -1, tiny, sizeof tiny, &count), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_INVALID_ARGUMENT);
}

// A source rewritten at its own size is found by its modification time, and
// one whose bytes are not what its size says (the kernel's files of size 0)
// by its bytes: "unchanged" means what it says.
TEST_F(TrackFiles, VerifyingNamesSourcesThatVanishedOrChanged) {
  file(host_ / "v" / "stays.txt");
  file(host_ / "v" / "goes.txt");
  file(host_ / "v" / "grows.txt");
  file(host_ / "v" / "rewritten.txt");
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "v").c_str(), "V"), 0);
  ASSERT_NE(tk_copy(1, &err, v_, "/proc/self/status"), 0) << err.ErrorText;
  fs::remove(host_ / "v" / "goes.txt");
  writeFile(host_ / "v" / "grows.txt", "much more data");
  const fs::path rewritten = host_ / "v" / "rewritten.txt";
  const std::string before = readFile(rewritten);
  writeFile(rewritten, std::string(before.size(), 'R'));
  fs::last_write_time(rewritten, fs::last_write_time(rewritten) + std::chrono::hours(1));
  EXPECT_EQ(tk_verifyvol(1, &err, v_), 0);
  EXPECT_EQ(field(err.ErrorCode), TK_ERR_VERIFY);
  const std::string text = err.ErrorText;
  EXPECT_NE(text.find("4 problems"), std::string::npos) << text;
  EXPECT_NE(text.find((host_ / "v" / "goes.txt").string() + " is gone"), std::string::npos);
  // The path on the disc reads as the disc's readers show it.
  EXPECT_NE(text.find("track 1: /V/goes.txt: "), std::string::npos) << text;
  EXPECT_EQ(text.find('\\'), std::string::npos) << text;
  EXPECT_NE(text.find((host_ / "v" / "grows.txt").string() + " changed size"), std::string::npos);
  EXPECT_NE(text.find(rewritten.string() + " was modified since it was added"), std::string::npos)
      << text;
  EXPECT_NE(text.find("/proc/self/status holds more than the 0 bytes its size says"),
            std::string::npos)
      << text;
}

// Verify checks external and boot images as it checks source files, and a
// symbolic link put where none was added (the writer would write what it
// leads to) is a problem; a link that was there when the file was added is
// followed. Each case changes one thing after the add, through a volume
// saved and opened again, so the stamps survive the volume file.
TEST_F(TrackFiles, VerifyingNamesImagesThatChangedAndSourcesReplacedByLinks) {
  using Change = std::function<void(const fs::path&)>;
  const Change rewritten = [](const fs::path& p) {
    writeFile(p, std::string(fs::file_size(p), 'R'));
    fs::last_write_time(p, fs::last_write_time(p) + std::chrono::hours(1));
  };
  const Change longer = [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) + 2048); };
  // A link to a file of the same size and time: only the link tells.
  const Change linked = [&](const fs::path& p) {
    const fs::path other = p.string() + ".other";
    writeFile(other, std::string(fs::file_size(p), 'L'));
    fs::last_write_time(other, fs::last_write_time(p));
    fs::remove(p);
    fs::create_symlink(other, p);
  };
  const Change none = [](const fs::path&) {};
  enum What { Source, LinkedSource, External, Boot };
  struct Case {
    const char* name;
    What what;
    Change change;
    const char* problem;  // empty: passes
  } cases[] = {
      {"a source replaced by a link", Source, linked, "was replaced by a symbolic link"},
      {"a source added as a link", LinkedSource, none, ""},
      {"a source added as a link, its file rewritten", LinkedSource, rewritten,
       "was modified since it was added"},
      {"an image left alone", External, none, ""},
      {"an image rewritten", External, rewritten, "was modified since it was added"},
      {"an image made longer", External, longer, "changed size"},
      {"an image replaced by a link", External, linked, "was replaced by a symbolic link"},
      {"a boot image left alone", Boot, none, ""},
      {"a boot image rewritten at another size", Boot, longer, "changed size"},
      {"a boot image replaced by a link", Boot, linked, "was replaced by a symbolic link"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = host_ / ("case" + std::to_string(++round));
    const std::string volume = "Verify" + std::to_string(round);
    TKHandle h = tk_newvol(1, &err, volume.c_str(), 0, 0);
    ASSERT_NE(h, 0u) << err.ErrorText;
    fs::path changed;
    if (c.what == External) {
      changed = folder / "disc.iso";
      fs::create_directories(folder);
      writeFile(changed, std::string(2048 * 10, 'i'));
      uint32_t range[2] = {150, 0};
      ASSERT_NE(tk_newtrkext(1, &err, h, changed.c_str(), TK_TRACK_DATA, 1, 1, 2048, 0, 0, range,
                             150, 1, 0, 0, ""),
                0)
          << err.ErrorText;
    } else {
      ASSERT_NE(tk_newtrk(1, &err, h, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;
      file(folder / "tree" / "keep.txt", "kept");
      if (c.what == Boot) {
        changed = folder / "boot.img";
        writeFile(changed, std::string(2048, 'b'));
        ASSERT_NE(tk_importbootimage(1, &err, h, changed.c_str(), 4), 0) << err.ErrorText;
      } else if (c.what == LinkedSource) {
        file(folder / "real.txt", "the real file");
        fs::create_symlink(folder / "real.txt", folder / "tree" / "note.txt");
        changed = folder / "real.txt";
      } else {
        file(folder / "tree" / "note.txt", "the note");
        changed = folder / "tree" / "note.txt";
      }
      ASSERT_NE(tk_copytree(1, &err, h, (folder / "tree").c_str(), "T"), 0) << err.ErrorText;
    }
    ASSERT_NE(tk_closevol(1, &err, h), 0) << err.ErrorText;
    c.change(changed);
    h = tk_openvol(1, &err, volume.c_str(), 0);
    ASSERT_NE(h, 0u) << err.ErrorText;
    err = TKError_t{};
    const bool passed = tk_verifyvol(1, &err, h) != 0;
    const std::string text = err.ErrorText;
    EXPECT_EQ(passed, *c.problem == 0) << text;
    if (*c.problem) {
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_VERIFY);
      EXPECT_NE(text.find(c.problem), std::string::npos) << text;
      EXPECT_NE(text.find("1 problem:"), std::string::npos) << text;
    }
    EXPECT_NE(tk_closevol(1, &err, h), 0) << err.ErrorText;
  }
}

// The check before an import reads the host folder as the import does and
// changes nothing: a caller learns whether the import can run before it
// empties the track for it.
TEST_F(TrackFiles, CheckingAFolderToImportReadsItAsTheImportWouldAndChangesNothing) {
  file(host_ / "dvd" / "VIDEO_TS.IFO");
  file(host_ / "dvd" / "VTS_01_1.VOB");
  file(host_ / "disc" / "VIDEO_TS" / "VIDEO_TS.IFO");
  file(host_ / "plain" / "README.TXT");
  file(host_ / "broken" / "VIDEO_TS.IFO");
  fs::create_symlink(host_ / "nowhere.vob", host_ / "broken" / "VTS_01_1.VOB");
  ASSERT_NE(tk_importvideots(1, &err, v_, (host_ / "dvd").c_str()), 0) << err.ErrorText;
  const std::set<std::string> before = everything();
  struct Case {
    std::string folder;
    bool takes;
    std::string why;
  } cases[] = {
      {"dvd", true, ""},
      {"disc", true, ""},
      {"plain", false, "holds no DVD files"},
      {"missing", false, "does not exist"},
      {"broken", false, "VTS_01_1.VOB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const fs::path folder = host_ / c.folder;
    err = TKError_t{};
    EXPECT_EQ(tk_checkimportts(1, &err, v_, folder.c_str(), 1) != 0, c.takes) << err.ErrorText;
    if (!c.takes) {
      EXPECT_EQ(field(err.ErrorCode), TK_ERR_HOST_PATH);
      EXPECT_NE(std::string(err.ErrorText).find(c.why), std::string::npos) << err.ErrorText;
    }
    EXPECT_EQ(everything(), before);
  }
}

TEST_F(TrackFiles, ACallbackThatCallsBackIntoTheSameVolumeIsRefusedNotDeadlocked) {
  static TKHandle volume = 0;
  static uint32_t inner = 0;
  volume = v_;
  ExitKelnToolkit();
  SUserFunc callbacks{};
  callbacks.DisplayPercentage = [](void*, int32_t, int32_t) {
    TKError_t e{};
    CurVolumeInfo_t info{};
    tk_getvolinfo(1, &e, volume, &info);
    inner = e.ErrorCode;
    return 0;
  };
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0);
  ASSERT_NE(tk_setworkingdir(1, &err, dir_.c_str()), 0);
  v_ = volume = tk_openvol(1, &err, "Files", 0);
  ASSERT_NE(v_, 0u) << err.ErrorText;
  file(host_ / "w" / "a.txt");
  ASSERT_NE(tk_seltrk(1, &err, v_, 1, 0), 0);
  ASSERT_NE(tk_copytree(1, &err, v_, (host_ / "w").c_str(), "W"), 0);
  ASSERT_NE(tk_verifytrk(1, &err, v_), 0) << err.ErrorText;
  EXPECT_EQ(inner, TK_ERR_VOLUME_BUSY);
}

std::atomic<int> g_polls{0};
std::atomic<int> g_stopAfter{-1};  // polls answered "go on" before a stop; -1: never

int32_t countPolls(void*) {
  const int n = g_polls++;
  return g_stopAfter >= 0 && n >= g_stopAfter ? 1 : 0;
}

// A large host tree keeps asking the caller's interrupt callback while it is
// read, planned and added, so a window that pumps its events there stays
// responsive; a stop asked for while it is read or planned adds nothing.
TEST(TreeCopyPolls, ALargeTreeAsksTheInterruptCallbackAndAStopAddsNothing) {
  SUserFunc callbacks{};
  callbacks.GetUserInterrupt = countPolls;
  TKError_t err{};
  ASSERT_NE(InitKelnToolkitEx(&callbacks, LANG_ENGLISH, 0x4000000, &err), 0) << err.ErrorText;
  const fs::path work = keln::test::freshFolder("polls");
  ASSERT_NE(tk_setworkingdir(1, &err, work.c_str()), 0) << err.ErrorText;
  const fs::path host = work / "big";
  fs::create_directories(host);
  for (int i = 0; i < 1200; ++i)
    writeFile(host / ("f" + std::to_string(i)), "x");
  const TKHandle v = tk_newvol(1, &err, "Polls", 0, 0);
  ASSERT_NE(v, 0u) << err.ErrorText;
  ASSERT_NE(tk_newtrk(1, &err, v, 0, 0, TK_TRACK_DATA_ISO9660, 1, 0), 0) << err.ErrorText;

  for (int stopAfter : {0, 5}) {
    SCOPED_TRACE(stopAfter);
    g_polls = 0;
    g_stopAfter = stopAfter;
    EXPECT_EQ(tk_copytree(1, &err, v, host.c_str(), "Big"), 0);
    EXPECT_EQ(field(err.ErrorCode), TK_ERR_INTERRUPTED) << err.ErrorText;
    FileInfo_t info{};
    TKError_t end{};
    EXPECT_EQ(tk_getfirstfile(1, &end, v, &info), 0) << "nothing was added: " << info.FileName;
  }
  g_polls = 0;
  g_stopAfter = -1;
  ASSERT_NE(tk_copytree(1, &err, v, host.c_str(), "Big"), 0) << err.ErrorText;
  EXPECT_GE(g_polls.load(), 3 * (1200 / 256)) << "read, planned and added, each asked";
  EXPECT_NE(tk_closevol(1, &err, v), 0) << err.ErrorText;
  ExitKelnToolkit();
}

}  // namespace
