// The start-up sweep removes only what the user's own program made and no
// live writer holds: hostile notes (planted, pointing through links or
// "..", naming the user's own folders), a notes folder others can reach, and
// writers whose process number means nothing to the sweep.
#include <kelnaw32/leftovernote.h>

#include <gtest/gtest.h>
#include <testsupport/hermetic.h>
#include <testsupport/otherwriter.h>
#include <testsupport/scopedenv.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Another user's number, as a note or folder planted by them would carry.
constexpr uid_t kOtherUser = 65534;

// A process number no process here has: a writer that ended, to the sweep
// of old, or one in another PID namespace.
const std::string kNoProcess = "999999";

void writeFile(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

bool hasLineNaming(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::string linesOf(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines)
    all += line + "\n";
  return all;
}

// A notes folder and a folder of the user's files of each test's own.
class LeftoverSweep : public ::testing::Test {
 public:
  LeftoverSweep()
      : state_(keln::test::freshFolder("state")),
        env_("XDG_STATE_HOME", state_.c_str()),
        notes_(keln::leftoverNotesFolder()),
        home_(keln::test::freshFolder("user")) {
    fs::create_directories(notes_);
    fs::permissions(notes_, fs::perms::owner_all, fs::perm_options::replace);
  }

  // A part folder left by a writer that is gone, with something in it.
  fs::path part(const fs::path& in,
                const std::string& name = ".ddp-part-" + kNoProcess + "-0000abcd") {
    fs::create_directories(in / name);
    writeFile(in / name / "IMAGE.DAT", "half an image");
    return in / name;
  }

  // A note as a writer that is gone left it.
  fs::path plant(const std::string& text, const std::string& name = kNoProcess + "-0-0000abcd") {
    writeFile(notes_ / name, text);
    ::chmod((notes_ / name).c_str(), 0600);
    return notes_ / name;
  }

  std::vector<std::string> sweep() {
    std::vector<std::string> lines;
    keln::sweepLeftoverNotes(lines);
    return lines;
  }

  fs::path state_;
  ScopedEnv env_;
  fs::path notes_;
  fs::path home_;
};

// A note is obeyed only for the program's own temporary forms, reached from
// "/" without a link and without "..": whatever else it names stays, with
// what it holds, and the note goes with a line that says why.
TEST_F(LeftoverSweep, ANoteNamingAnythingButAPartFolderReachedPlainlyIsRefused) {
  const struct {
    const char* name;
    // Makes what the note must not remove; the note's text.
    std::function<std::string(LeftoverSweep&, fs::path& kept)> make;
  } cases[] = {
      {"a folder of the user's with the process number in its name",
       [](LeftoverSweep& t, fs::path& kept) {
         kept = t.part(t.home_, "photos-" + kNoProcess + "-2019");
         return "D " + kept.string() + "\n";
       }},
      {"a path that climbs out through \"..\"",
       [](LeftoverSweep& t, fs::path& kept) {
         kept = t.part(t.home_, "keep-" + kNoProcess + "-z");
         fs::create_directories(t.home_ / "a" / ("x-" + kNoProcess + "-q"));
         return "D " +
                (t.home_ / "a" / ("x-" + kNoProcess + "-q") / ".." / ".." / kept.filename())
                    .string() +
                "\n";
       }},
      {"a part folder's name reached through \"..\"",
       [](LeftoverSweep& t, fs::path& kept) {
         kept = t.part(t.home_);
         fs::create_directories(t.home_ / "a");
         return "D " + (t.home_ / "a" / ".." / kept.filename()).string() + "\n";
       }},
      {"a part folder's name reached through a linked folder",
       [](LeftoverSweep& t, fs::path& kept) {
         kept = t.part(t.home_ / "real");
         fs::create_directory_symlink(t.home_ / "real", t.home_ / "link");
         return "D " + (t.home_ / "link" / kept.filename()).string() + "\n";
       }},
      {"a file of the user's with the process number in its name",
       [](LeftoverSweep& t, fs::path& kept) {
         kept = t.home_ / ("draft-" + kNoProcess + "-3.wav");
         writeFile(kept, "kept");
         return "F " + kept.string() + "\n";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    home_ = keln::test::freshFolder("user");
    fs::path kept;
    plant(c.make(*this, kept));
    const std::vector<std::string> lines = sweep();
    EXPECT_TRUE(fs::exists(kept));
    if (fs::is_directory(kept)) {
      EXPECT_TRUE(fs::exists(kept / "IMAGE.DAT"));
    }
    EXPECT_EQ(lines.size(), 1u) << linesOf(lines);
    EXPECT_TRUE(hasLineNaming(lines, "is left alone")) << linesOf(lines);
    EXPECT_TRUE(fs::is_empty(notes_)) << "the user's own note that leads nowhere goes";
  }
}

// What a note of an ended writer names goes whole, and a link inside it
// goes as a link: the folder it points to keeps all it holds.
TEST_F(LeftoverSweep, APartFolderGoesWholeWithoutFollowingALinkInside) {
  const fs::path left = part(home_);
  fs::create_directories(left / "deeper" / "deepest");
  writeFile(left / "deeper" / "deepest" / "TRACK.DAT", "x");
  fs::create_directories(home_ / "music");
  writeFile(home_ / "music" / "song.wav", "kept");
  fs::create_directory_symlink(home_ / "music", left / "deeper" / "music");
  fs::create_symlink(home_ / "music" / "song.wav", left / "song.wav");
  plant("D " + left.string() + "\n");

  const std::vector<std::string> lines = sweep();
  EXPECT_FALSE(fs::exists(fs::symlink_status(left)));
  EXPECT_EQ(lines,
            std::vector<std::string>{"Removed " + left.string() + ", left by an ended process"});
  EXPECT_TRUE(fs::exists(home_ / "music" / "song.wav"));
  EXPECT_TRUE(fs::is_empty(notes_));
}

// A notes folder others can write to, or reach the user through, is not
// followed at all: every note in it could be planted. The notes stay for the
// user to look at.
TEST_F(LeftoverSweep, ANotesFolderThatIsNotTheUsersAloneIsNotFollowed) {
  const struct {
    const char* name;
    bool needsRoot;
    std::function<void(LeftoverSweep&)> spoil;
    std::function<void(LeftoverSweep&)> mend;
  } cases[] = {
      {"open to the group and others", false,
       [](LeftoverSweep& t) { ::chmod(t.notes_.c_str(), 0755); },
       [](LeftoverSweep& t) { ::chmod(t.notes_.c_str(), 0700); }},
      {"writable by everyone", false, [](LeftoverSweep& t) { ::chmod(t.notes_.c_str(), 0777); },
       [](LeftoverSweep& t) { ::chmod(t.notes_.c_str(), 0700); }},
      {"a link to a folder of notes", false,
       [](LeftoverSweep& t) {
         fs::rename(t.notes_, t.notes_.parent_path() / "elsewhere");
         fs::create_directory_symlink(t.notes_.parent_path() / "elsewhere", t.notes_);
       },
       [](LeftoverSweep& t) {
         fs::remove(t.notes_);
         fs::rename(t.notes_.parent_path() / "elsewhere", t.notes_);
       }},
      {"another user's", true,
       [](LeftoverSweep& t) { ASSERT_EQ(::chown(t.notes_.c_str(), kOtherUser, -1), 0); },
       [](LeftoverSweep& t) { ASSERT_EQ(::chown(t.notes_.c_str(), ::geteuid(), -1), 0); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsRoot && !keln::test::runningAsRoot()) {
      std::cout << "[  SKIPPED ] " << c.name << ": only root can give a folder to another user\n";
      continue;
    }
    const fs::path left = part(keln::test::freshFolder("sets"));
    const fs::path note = plant("D " + left.string() + "\n");
    c.spoil(*this);
    const std::vector<std::string> lines = sweep();
    c.mend(*this);
    EXPECT_TRUE(fs::exists(left / "IMAGE.DAT"));
    EXPECT_EQ(lines.size(), 1u) << linesOf(lines);
    EXPECT_TRUE(hasLineNaming(lines, notes_.string() + " is not the user's alone"))
        << linesOf(lines);
    EXPECT_TRUE(fs::exists(note));
    fs::remove(note);
  }
}

// A note another user planted in the user's notes folder, or a part folder
// that another user's is now, is left alone whatever it names. Only root can
// give a file to another user.
TEST_F(LeftoverSweep, WhatAnotherUserOwnsIsLeftAlone) {
  if (!keln::test::runningAsRoot())
    GTEST_SKIP() << "only root can give a file to another user";
  const fs::path thesis = part(home_, "thesis-" + kNoProcess + "-final");
  const fs::path left = part(home_);
  const fs::path planted[] = {plant("D " + thesis.string() + "\n", kNoProcess + "-1-planted"),
                              plant("D " + left.string() + "\n", kNoProcess + "-2-planted")};
  for (const fs::path& note : planted)
    ASSERT_EQ(::chown(note.c_str(), kOtherUser, kOtherUser), 0);
  const fs::path theirs = part(home_, ".ddp-part-" + kNoProcess + "-0000beef");
  ASSERT_EQ(::chown(theirs.c_str(), kOtherUser, kOtherUser), 0);
  plant("D " + theirs.string() + "\n");

  const std::vector<std::string> lines = sweep();
  EXPECT_TRUE(fs::exists(thesis / "IMAGE.DAT"));
  EXPECT_TRUE(fs::exists(left / "IMAGE.DAT"));
  EXPECT_TRUE(fs::exists(theirs / "IMAGE.DAT"));
  EXPECT_EQ(lines.size(), 3u) << linesOf(lines);
  for (const fs::path& note : planted) {
    EXPECT_TRUE(fs::exists(note)) << "another user's note is not the sweep's to remove";
    EXPECT_TRUE(hasLineNaming(lines, note.string() + " is a note of another user's"));
  }
  EXPECT_TRUE(hasLineNaming(lines, theirs.string() + ", named by a note of temporary files, is "
                                                     "left alone: it belongs to another user"));
}

// A writer holds the lock on its note for as long as it works. One in
// another PID namespace, or on another machine sharing the home, has a
// process number that names no process here (or the wrong one): its part
// stays while it holds the lock, and goes once it has ended.
TEST_F(LeftoverSweep, APartWhoseWriterHoldsItsNoteStaysWhateverItsNumberSays) {
  const fs::path left = part(home_);
  const fs::path note = plant("D " + left.string() + "\n");
  keln::test::OtherWriter writer([&note] {
    const int fd = ::open(note.c_str(), O_RDWR | O_CLOEXEC);
    return std::string(fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? "locked" : "");
  });
  ASSERT_EQ(writer.said(), "locked");

  EXPECT_TRUE(sweep().empty());
  EXPECT_TRUE(fs::exists(left / "IMAGE.DAT")) << "a live writer's part stays";
  EXPECT_TRUE(fs::exists(note));

  writer.end();
  EXPECT_EQ(sweep().size(), 1u);
  EXPECT_FALSE(fs::exists(left));
  EXPECT_TRUE(fs::is_empty(notes_));
}

// A copy of disc tracks makes its temporary files in a process that may be
// killed: each is noted before it exists and its note held while the writer
// works, so a sweep meanwhile (another instance, another PID namespace)
// leaves it, and the sweep after a kill removes it with its note. The file
// gets the mode new files of the user's get.
TEST_F(LeftoverSweep, ATemporaryFileOfATrackCopyGoesOnlyOnceItsWriterIsGone) {
  const struct {
    const char* prefix;
    const char* suffix;
  } forms[] = {{".keln-copy-", ".mp3"}, {"keln-track-", ".wav"}, {"keln-undo-", ""}};
  const mode_t mask = ::umask(022);
  for (const auto& form : forms) {
    SCOPED_TRACE(form.prefix);
    keln::test::OtherWriter writer([&] {
      // Left to the process's end, which runs no destructor.
      auto* note = new keln::LeftoverNote;
      fs::path made;
      const int fd = keln::makeNotedFile(home_, form.prefix, form.suffix, *note, made);
      return fd >= 0 && ::write(fd, "half", 4) == 4 ? made.string() : std::string();
    });
    ASSERT_FALSE(writer.said().empty()) << "no file made";
    const fs::path made = writer.said();
    const std::string name = made.filename().string();
    EXPECT_EQ(name.size(), std::strlen(form.prefix) + 6 + std::strlen(form.suffix)) << name;
    EXPECT_EQ(name.rfind(form.prefix, 0), 0u) << name;
    struct stat st {};
    ASSERT_EQ(::stat(made.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    EXPECT_TRUE(sweep().empty());
    EXPECT_TRUE(fs::exists(made)) << "a live writer's file stays";
    writer.end();
    EXPECT_EQ(sweep(),
              std::vector<std::string>{"Removed " + made.string() + ", left by an ended process"});
    EXPECT_FALSE(fs::exists(made));
    EXPECT_TRUE(fs::is_empty(notes_));
  }
  ::umask(mask);
}

// What the text of a note alone tells: only a whole note naming one of the
// program's temporary forms by a plain absolute path is followed.
TEST(LeftoverNoteText, OnlyAPlainPathToATemporaryFormIsFollowed) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view text;
    bool follows;
    bool whole;
  } cases[] = {
      {"F /home/u/.keln-12-0-0a1b2c3d.part\n", true, true},
      {"D /home/u/sets/.ddp-part-12-0a1b2c3d\n", true, true},
      {"D /tmp/.keln-tape-7-ffffffff\n", true, true},
      {"D /home/u/KELN Temp/.keln-copy-7-0a1b2c3d\n", true, true},
      {"F /home/u/KELN Temp/.keln-copy-7-0a1b2c3d\n", false, true},  // a folder's form as a file
      // The steps of an image's conversion, in a folder beside the image.
      {"D /home/u/images/.keln-scratch-7-0a1b2c3d\n", true, true},
      {"F /home/u/images/.keln-scratch-7-0a1b2c3d\n", false, true},
      {"D /home/u/images/.keln-scratch-7-0a1b2c3\n", false, true},
      {"D /home/u/images/keln-scratch-7-0a1b2c3d\n", false, true},
      {"D /home/u/a name with blanks/.ddp-part-12-0a1b2c3d\n", true, true},
      {"D /home/u/sets/.ddp-part-12-0a1b2c3d", false, false},  // cut short by a kill
      {"", false, false},
      {"X /home/u/.keln-12-0-0a1b2c3d.part\n", false, false},
      {"F /home/u\0/.keln-12-0-0a1b2c3d.part\n"sv, false, false},
      {"F /home/u/.ddp-part-12-0a1b2c3d\n", false, true},  // a folder's form noted as a file
      {"D /home/u/.keln-12-0-0a1b2c3d.part\n", false, true},
      {"D /home/u/.ddp-part-12-0A1B2C3D\n", false, true},
      {"D /home/u/.ddp-part-12-0a1b2c3\n", false, true},
      {"D /home/u/.ddp-part--0a1b2c3d\n", false, true},
      {"D /home/u/.ddp-part-12-0a1b2c3d/\n", false, true},
      {"D /home/u/photos-999999-2019\n", false, true},
      // A disc track's copy: its hidden file beside the target and its WAV
      // file in the audio folder; a simulated disc's track on its way.
      {"F /home/u/Music/A/B/.keln-copy-aB3xY9.mp3\n", true, true},
      {"F /home/u/Music/A/B/.keln-copy-aB3xY9.flac\n", true, true},
      {"F /tmp/keln-track-Qz09aZ.wav\n", true, true},
      {"F /s/discs/cdr/.track02.iso.77.part\n", true, true},
      {"F /s/discs/cdr/.track12.wav.77.part\n", true, true},
      {"F /home/u/.keln-copy-aB3xY.mp3\n", false, true},
      {"F /home/u/.keln-copy-aB3xY9\n", false, true},
      {"F /home/u/.keln-copy-aB3xY9.\n", false, true},
      {"F /home/u/.keln-copy-aB3xY9.MP3\n", false, true},
      {"F /home/u/.keln-copy-aB3xY9.mp3.bak\n", false, true},
      {"F /home/u/.keln-copy-aB-xY9.mp3\n", false, true},
      {"F /home/u/keln-copy-aB3xY9.mp3\n", false, true},
      {"F /tmp/keln-track-Qz09aZ.mp3\n", false, true},
      {"F /tmp/.keln-track-Qz09aZ.wav\n", false, true},
      // The audio editor's undo file.
      {"F /home/u/project/keln-undo-Qz09aZ\n", true, true},
      {"F /home/u/project/keln-undo-Qz09a\n", false, true},
      {"F /home/u/project/keln-undo-Qz09aZ.wav\n", false, true},
      {"D /home/u/project/keln-undo-Qz09aZ\n", false, true},
      {"F /home/u/01 Song.mp3\n", false, true},
      {"F /home/u/.photo.jpg.77.part\n", false, true},
      {"F /home/u/.track02.txt.77.part\n", false, true},
      {"F /home/u/.track.iso.77.part\n", false, true},
      {"F /home/u/.track02.iso..part\n", false, true},
      {"D /tmp/keln-track-Qz09aZ.wav\n", false, true},
      {"D /home/u/../v/.ddp-part-12-0a1b2c3d\n", false, true},
      {"D /home/u/./.ddp-part-12-0a1b2c3d\n", false, true},
      {"D /home//u/.ddp-part-12-0a1b2c3d\n", false, true},
      {"D home/u/.ddp-part-12-0a1b2c3d\n", false, true},
      {"D /\n", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    keln::NotedLeftover noted;
    std::string why;
    EXPECT_EQ(keln::readLeftoverNote(c.text, noted, why), c.follows);
    EXPECT_EQ(!why.empty(), c.whole && !c.follows) << why;
  }
}

}  // namespace
