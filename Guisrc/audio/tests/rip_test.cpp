// Copying disc tracks to files: names from outside texts stay inside the
// output folder, the plan of a copy from the checked rows, and the work on
// a job of its own: encoded and tagged files read back by ffprobe and an
// independent tag reader, a failed track counted while the others go on,
// a cancel that leaves no partial or temporary file behind, the user's files
// that keep their names, and the temporary files noted while they exist.
#include <audio/riprules.h>
#include <audio/ripwork.h>
#include <controls/audio/testing/audiofixtures.h>
#include <gtest/gtest.h>
#include <kelnaw32/leftovernote.h>
#include <testsupport/hermetic.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <thread>

#include <audio/tests/audiotestsupport.h>

namespace audio {
namespace {

namespace fs = std::filesystem;
using keln::controls::testing::Probe;
using keln::controls::testing::RunProgram;
using keln::controls::testing::WriteToneWave;

TEST(RipRules, OutsideTextsBecomeOneSafeComponent) {
  const struct {
    const char* name;
    std::string text;
    std::string safe;
  } rows[] = {
      {"plain", "Some Title", "Some Title"},
      {"separators", "AC/DC\\Live", "AC_DC_Live"},
      {"parent", "..", "_"},
      {"current", ".", "_"},
      {"empty", "", "_"},
      {"dots and blanks around", " .hidden. ", "hidden"},
      {"control characters", "a\nb\tc\x01", "abc"},
      {"characters others refuse", "a:b*c?\"<>|", "a_b_c_____"},
      {"traversal inside", "../../etc/passwd", "_.._etc_passwd"},
      {"NUL inside", std::string("a\0b/..", 6), "ab_"},
      {"UTF-8 kept", "Caf\xC3\xA9", "Caf\xC3\xA9"},
  };
  for (const auto& r : rows)
    EXPECT_EQ(SafeNameComponent(r.text), r.safe) << r.name;
  std::string long2;
  for (int i = 0; i < 200; ++i)
    long2 += "\xC3\xA9";
  const std::string cut = SafeNameComponent(long2);
  EXPECT_EQ(cut.size(), 254u) << "cut on a character boundary";
}

std::unique_ptr<TKDiscInfoEx_t> Disc(int tracks, int dataTrack = 0) {
  auto d = std::make_unique<TKDiscInfoEx_t>();
  *d = {};
  d->trackCount = static_cast<uint8_t>(tracks);
  for (int t = 1; t <= tracks; ++t)
    d->tracks[t].trackMode = t == dataTrack ? 0 : 1;
  return d;
}

TEST(RipRules, TheCheckedRowsMakeThePlan) {
  const AudioEncodingSettings_t mp3{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2};
  auto disc = Disc(99, 2);
  std::vector<RipRow> rows;
  for (int t = 1; t <= 99; ++t)
    rows.push_back({t, true, "Song"});
  rows[2].title = "..";
  rows[3].title = std::string(300, 'x');
  RipJob_t job = BuildRipJob(*disc, rows, "/music", "AC/DC", "..", "Rock", "1980", mp3);
  ASSERT_EQ(job.tracks.size(), 99u);
  EXPECT_EQ(job.albumFolder, "/music/AC_DC/_");
  EXPECT_EQ(job.artist, "AC/DC") << "the tags keep the text";
  EXPECT_EQ(job.tracks[0].fileName, "01 Song.mp3");
  EXPECT_TRUE(job.tracks[0].audio);
  EXPECT_EQ(job.tracks[1].fileName, "02 Song.md1");
  EXPECT_FALSE(job.tracks[1].audio);
  EXPECT_EQ(job.tracks[2].fileName, "03 _.mp3");
  EXPECT_EQ(job.tracks[3].fileName.size(), 251u) << "room for the \"_000\" of a name taken";
  EXPECT_EQ(job.tracks[98].track, 99);

  for (RipRow& r : rows)
    r.checked = false;
  EXPECT_TRUE(BuildRipJob(*disc, rows, "/music", "A", "B", "", "", mp3).tracks.empty());
  // Rows past the disc's tracks are not taken.
  EXPECT_TRUE(BuildRipJob(*Disc(2), {{5, true, "x"}, {0, true, "y"}}, "/m", "A", "B", "", "", mp3)
                  .tracks.empty());
}

// The album's fields come from the same source as the titles: the disc's
// own CD-Text only while CD-Text is chosen (a half it lacks stays a
// placeholder), the CDDB entry only while its titles are shown, else the
// placeholders; never the disc's texts under a switch that reads Off.
TEST(RipRules, AlbumTextsFollowTheSwitchThatIsOn) {
  const AlbumTexts entry{"Entry Artist", "Entry Album", "1999", "Folk"};
  const AlbumTexts placeholders{"Artist", "Album", "", ""};
  const struct {
    const char* name;
    const char* discArtist;
    const char* discAlbum;
    bool cdText;
    bool lookedUp;
    AlbumTexts shown;
  } cases[] = {
      {"CD-Text on, the disc without texts", "", "", true, true, placeholders},
      {"CD-Text on, the album alone",
       "",
       "Own Album",
       true,
       false,
       {"Artist", "Own Album", "", ""}},
      {"CD-Text on", "Own Artist", "Own Album", true, false, {"Own Artist", "Own Album", "", ""}},
      {"both off", "Own Artist", "Own Album", false, false, placeholders},
      {"both off, the disc without texts", "", "", false, false, placeholders},
      {"FreeDB on", "Own Artist", "Own Album", false, true, entry},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto disc = std::make_unique<TKDiscInfoEx_t>();
    std::snprintf(disc->discCdText[0], 161, "%s", c.discAlbum);
    std::snprintf(disc->discCdText[1], 161, "%s", c.discArtist);
    const AlbumTexts shown = StartingAlbumTexts(*disc, c.cdText, c.lookedUp ? &entry : nullptr);
    EXPECT_EQ(shown.artist, c.shown.artist);
    EXPECT_EQ(shown.album, c.shown.album);
    EXPECT_EQ(shown.year, c.shown.year);
    EXPECT_EQ(shown.genre, c.shown.genre);
  }
  EXPECT_EQ(UntitledTrackTitle(3), "Track 3");
}

// A reader that stands in for the disc: a tone WAV file per audio track.
class RipWorkTest : public ::testing::Test {
 protected:
  RipJob_t Plan(const AudioEncodingSettings_t& settings, int tracks) {
    auto disc = Disc(tracks);
    std::vector<RipRow> rows;
    for (int t = 1; t <= tracks; ++t)
      rows.push_back({t, true, "Title " + std::to_string(t)});
    return BuildRipJob(*disc, rows, out_.string(), "The Keln Band", "Cold Days", "Folk", "1999",
                       settings);
  }
  static app::JobStatus Finish(app::BackgroundJob& job) {
    job.Join();
    return job.Status();
  }
  std::vector<std::string> TempFiles() const { return test::FilesIn(temp_); }

  fs::path dir_ = keln::test::freshFolder("rip");
  fs::path out_ = dir_ / "out";
  fs::path temp_ = dir_ / "temp";
  RipTrackReader tone_ = [](int, const std::string& file, bool, app::JobContext&, std::string&) {
    WriteToneWave(file, {44100, 2, 16, 1.0, 440.0});
    return true;
  };

  void SetUp() override { fs::create_directories(temp_); }
};

TEST_F(RipWorkTest, TracksBecomeTaggedFilesOfTheChosenFormat) {
  const struct {
    AudioEncodingSettings_t settings;
    const char* codec;
  } formats[] = {
      {{AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, "pcm_s16le"},
      {{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, "mp3"},
      {{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, "vorbis"},
  };
  const mode_t umaskBefore = ::umask(022);
  for (const auto& f : formats) {
    fs::remove_all(out_);
    const RipJob_t plan = Plan(f.settings, 2);
    auto job = StartRipJob(plan, temp_.string(), tone_);
    ASSERT_NE(job, nullptr);
    const app::JobStatus s = Finish(*job);
    ASSERT_EQ(s.state, app::JobState::Succeeded) << f.codec << ": " << s.detail;
    const fs::path second = fs::path(plan.albumFolder) / plan.tracks[1].fileName;
    EXPECT_EQ(test::FilesIn(plan.albumFolder),
              (std::vector<std::string>{plan.tracks[0].fileName, plan.tracks[1].fileName}))
        << f.codec << ": only the finished files";
    const auto probe = Probe(second);
    EXPECT_EQ(probe.codecName, f.codec);
    EXPECT_NEAR(probe.durationSeconds, 1.0, 0.06) << f.codec;
    if (f.settings.formatCode == AUDIO_FORMAT_PCM) {
      EXPECT_EQ(probe.tags.at("title"), "Title 2");
      EXPECT_EQ(probe.tags.at("artist"), "The Keln Band");
    } else {
      std::string tags;
      ASSERT_EQ(RunProgram({"mutagen-inspect", second.string()}, &tags), 0);
      EXPECT_NE(tags.find("Title 2"), std::string::npos) << tags;
      EXPECT_NE(tags.find("The Keln Band"), std::string::npos) << tags;
      EXPECT_NE(tags.find("Cold Days"), std::string::npos) << tags;
    }
    EXPECT_TRUE(TempFiles().empty()) << f.codec;
    // The copies are the user's files, with the mode new files get.
    EXPECT_EQ(fs::status(second).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read)
        << f.codec;
  }
  ::umask(umaskBefore);
}

// Every tagged copy carries the title, artist, album, genre, year and track
// number, as read by ffprobe. WMA, the default format, once carried neither
// the year nor the track number.
TEST_F(RipWorkTest, EveryTaggedFormatCarriesTheYearAndTheTrackNumber) {
  const struct {
    AudioEncodingSettings_t settings;
    const char* name;
  } formats[] = {
      {{AUDIO_FORMAT_WMA, 22, 0, 0, 0, 0}, "WMA"},
      {{AUDIO_FORMAT_FLAC, 0, 44100, 0, 16, 2}, "FLAC"},
      {{AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, "MP3"},
      {{AUDIO_FORMAT_OGG, 0, 44100, 128, 0, 2}, "OGG"},
  };
  std::vector<fs::path> copies;
  for (const auto& f : formats) {
    out_ = dir_ / f.name;
    const RipJob_t plan = Plan(f.settings, 2);
    auto job = StartRipJob(plan, temp_.string(), tone_);
    ASSERT_NE(job, nullptr);
    const app::JobStatus s = Finish(*job);
    ASSERT_EQ(s.state, app::JobState::Succeeded) << f.name << ": " << s.detail;
    copies.push_back(fs::path(plan.albumFolder) / plan.tracks[1].fileName);
  }
  const std::vector<keln::controls::testing::ProbeResult> probes =
      keln::controls::testing::ProbeAll(copies);
  for (size_t i = 0; i < copies.size(); ++i) {
    SCOPED_TRACE(formats[i].name);
    ASSERT_TRUE(probes[i].ok);
    const std::map<std::string, std::string>& tags = probes[i].tags;
    auto tag = [&tags](const char* key) {
      auto it = tags.find(key);
      return it == tags.end() ? std::string("(none)") : it->second;
    };
    EXPECT_EQ(tag("title"), "Title 2");
    EXPECT_EQ(tag("artist"), "The Keln Band");
    EXPECT_EQ(tag("album"), "Cold Days");
    EXPECT_EQ(tag("genre"), "Folk");
    // ffprobe names a WMA file's year by its attribute.
    EXPECT_EQ(tags.count("date") ? tag("date") : tag("wm/year"), "1999");
    const std::string track = tag("track");
    EXPECT_TRUE(track == "2" || track.rfind("2/", 0) == 0) << track;
  }
}

TEST_F(RipWorkTest, AFailedReadIsCountedAndTheNextTrackFollows) {
  const RipJob_t plan = Plan({AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, 3);
  RipTrackReader failSecond = [this](int track, const std::string& file, bool audio,
                                     app::JobContext& c, std::string& why) {
    if (track == 2) {
      why = "unreadable sector";
      return false;
    }
    return tone_(track, file, audio, c, why);
  };
  auto results = std::make_shared<RipResults>();
  auto job = StartRipJob(plan, temp_.string(), failSecond, results);
  const app::JobStatus s = Finish(*job);
  EXPECT_EQ(s.state, app::JobState::Failed);
  EXPECT_EQ(s.code, 1);
  EXPECT_EQ(s.detail, plan.tracks[1].fileName + "\n");
  EXPECT_EQ(test::FilesIn(plan.albumFolder),
            (std::vector<std::string>{plan.tracks[0].fileName, plan.tracks[2].fileName}));
  EXPECT_TRUE(TempFiles().empty());
  // Each track's result names the file it made, or why it made none.
  using Outcome = RipTrackResult::Outcome;
  using Reason = RipTrackResult::Reason;
  const std::vector<RipTrackResult> told = results->Take();
  ASSERT_EQ(told.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(told[k].track, k + 1);
    EXPECT_EQ(told[k].file, (fs::path(plan.albumFolder) / plan.tracks[k].fileName).string());
    EXPECT_EQ(told[k].outcome, k == 1 ? Outcome::Failed : Outcome::Copied);
    EXPECT_EQ(told[k].reason, k == 1 ? Reason::Read : Reason::None);
  }
  EXPECT_EQ(told[1].detail, "unreadable sector");
  EXPECT_TRUE(results->Take().empty()) << "each result is taken once";
}

TEST_F(RipWorkTest, ACancelDuringAReadLeavesNoFileOfThatTrack) {
  const RipJob_t plan = Plan({AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, 3);
  std::promise<void> inSecond, cancelled;
  auto cancelledFuture = cancelled.get_future();
  RipTrackReader blockSecond = [&](int track, const std::string& file, bool audio,
                                   app::JobContext& c, std::string& why) {
    if (track == 2) {
      WriteToneWave(file, {44100, 2, 16, 0.5, 440.0});  // half read
      inSecond.set_value();
      cancelledFuture.wait();
      return false;
    }
    return tone_(track, file, audio, c, why);
  };
  auto job = StartRipJob(plan, temp_.string(), blockSecond);
  inSecond.get_future().wait();
  job->Cancel();
  cancelled.set_value();
  const app::JobStatus s = Finish(*job);
  EXPECT_EQ(s.state, app::JobState::Cancelled);
  EXPECT_EQ(test::FilesIn(plan.albumFolder), std::vector<std::string>{plan.tracks[0].fileName});
  EXPECT_TRUE(TempFiles().empty());
}

// The cancel arrives once the encoder has reported its first block of a
// track far longer than one block, so it lands in the middle of the
// encoding. (The track's file is the program's own regular file: the
// encoder refuses a pipe, as it refuses any source that is no regular file.)
TEST_F(RipWorkTest, ACancelDuringEncodingLeavesNoFileAndNoTrackDone) {
  const RipJob_t plan = Plan({AUDIO_FORMAT_MP3, 0, 44100, 128, 0, 2}, 1);
  RipTrackReader longTrack = [](int, const std::string& file, bool, app::JobContext& c,
                                std::string&) {
    WriteToneWave(file, {44100, 2, 16, 300.0, 440.0});
    c.SetItemPercent(50);  // read whole; the encoder reports above this
    return true;
  };
  auto job = StartRipJob(plan, temp_.string(), longTrack);
  ASSERT_NE(job, nullptr);
  app::JobStatus seen = job->Status();
  while (!seen.Ended() && !(seen.phase == kRipSaving && seen.itemPercent > 50)) {
    std::this_thread::yield();
    seen = job->Status();
  }
  ASSERT_FALSE(seen.Ended()) << "the encoding of five minutes ended before the test could look";
  job->Cancel();
  const app::JobStatus s = Finish(*job);
  EXPECT_EQ(s.state, app::JobState::Cancelled);
  EXPECT_EQ(s.code, 0) << "no track counted";
  EXPECT_TRUE(test::FilesIn(plan.albumFolder).empty()) << "no partial or finished file";
  EXPECT_TRUE(TempFiles().empty());
}

// Titles from a disc or a CDDB server pick the names: a file the user has
// there (a wrong match, another album of the same names) keeps its name and
// its contents, and the copy takes the next free name; it replaces the file
// only when the track says so (Generic/OverwriteWaveFiles, or the user's
// word).
TEST_F(RipWorkTest, AFileTheUserHasKeepsItsNameUnlessTheCopyMayReplaceIt) {
  const struct {
    const char* name;
    bool replace;
    const char* made;
  } cases[] = {
      {"kept", false, "01 Title 1_000.wav"},
      {"replaced", true, "01 Title 1.wav"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(out_);
    RipJob_t plan = Plan({AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, 1);
    plan.tracks[0].replace = c.replace;
    fs::create_directories(plan.albumFolder);
    const fs::path mine = fs::path(plan.albumFolder) / "01 Title 1.wav";
    test::WriteWhole(mine, "mine");
    auto results = std::make_shared<RipResults>();
    auto job = StartRipJob(plan, temp_.string(), tone_, results);
    ASSERT_EQ(Finish(*job).state, app::JobState::Succeeded);
    const fs::path made = fs::path(plan.albumFolder) / c.made;
    const std::vector<RipTrackResult> told = results->Take();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].file, made.string()) << "the result names the file made";
    EXPECT_EQ(Probe(made).codecName, "pcm_s16le");
    if (!c.replace) {
      EXPECT_EQ(test::ReadWhole(mine), "mine");
    }
    EXPECT_EQ(test::FilesIn(plan.albumFolder).size(), c.replace ? 1u : 2u);
  }
}

// The copy's temporary files are noted while they exist, so the start after
// a kill removes them (the sweep's own tests show that): while a track is
// read, held notes name its WAV file in the audio folder and its hidden file
// beside the target; once the copy has ended, neither note is left.
TEST_F(RipWorkTest, TheTemporaryFilesAreNotedWhileTheyExist) {
  const RipJob_t plan = Plan({AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, 1);
  auto notes = [] {
    std::vector<std::pair<std::string, bool>> found;  // text, lock held
    std::error_code ec;
    for (fs::directory_iterator it(keln::leftoverNotesFolder(), ec), end; !ec && it != end;
         it.increment(ec)) {
      const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC);
      const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
      if (fd >= 0)
        ::close(fd);
      found.push_back({test::ReadWhole(it->path()), held});
    }
    return found;
  };
  std::vector<std::pair<std::string, bool>> whileRead;
  std::string wave;
  RipTrackReader look = [&](int track, const std::string& file, bool audio, app::JobContext& c,
                            std::string& why) {
    wave = file;
    whileRead = notes();
    return tone_(track, file, audio, c, why);
  };
  auto job = StartRipJob(plan, temp_.string(), look);
  ASSERT_EQ(Finish(*job).state, app::JobState::Succeeded);
  const std::string waveNote = "F " + (fs::canonical(temp_) / fs::path(wave).filename()).string();
  const std::string partNote = "F " + fs::canonical(plan.albumFolder).string() + "/.keln-copy-";
  auto held = [&](const std::string& start) {
    return std::count_if(whileRead.begin(), whileRead.end(),
                         [&](const auto& n) { return n.second && n.first.rfind(start, 0) == 0; });
  };
  EXPECT_EQ(held(waveNote + "\n"), 1) << wave;
  EXPECT_EQ(held(partNote), 1);
  for (const auto& [text, locked] : notes()) {
    EXPECT_EQ(text.find("keln-track-"), std::string::npos) << text;
    EXPECT_EQ(text.find(".keln-copy-"), std::string::npos) << text;
  }
}

TEST_F(RipWorkTest, AnExistingFileOfTheTemporaryNamesIsNeverTouched) {
  // A user's file beside the targets, named as a fixed temporary name would be.
  fs::create_directories(temp_);
  test::WriteWhole(temp_ / "CopiedTrack.wav", "mine");
  const RipJob_t plan = Plan({AUDIO_FORMAT_PCM, 0, 44100, 0, 16, 2}, 1);
  auto job = StartRipJob(plan, temp_.string(), tone_);
  EXPECT_EQ(Finish(*job).state, app::JobState::Succeeded);
  EXPECT_EQ(test::ReadWhole(temp_ / "CopiedTrack.wav"), "mine");
}

}  // namespace
}  // namespace audio
