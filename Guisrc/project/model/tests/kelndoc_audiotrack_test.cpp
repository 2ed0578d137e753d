// Adding audio files as audio tracks over the real engine and the real
// converter: MP3 and OGG files made here with the audio libraries, WAV
// files written by hand, and a file that only looks like audio.
#include <audio/audiofileconverter.h>

#include <sys/stat.h>

#include <cstring>

#include <project/model/projectrules.h>

#include <project/model/tests/trackfixture.h>

namespace project::test {
namespace {

namespace fs = std::filesystem;

class NoProgress : public audio::ConversionProgress {
 public:
  void SetPercent(int32_t) override {}
  bool CancelRequested() const override { return false; }
};

class AudioTrackTest : public TrackDocTest {
 protected:
  // An encoded file with a title and artist tag, or none when the title is
  // empty.
  std::string Encoded(const std::string& name, int32_t format, const char* title) {
    const std::string tone = Tone("tone-" + name + ".wav", 0.3, 48000);
    const std::string path = (sources / name).string();
    audio::CAudioFileConverter converter;
    NoProgress progress;
    audio::AudioEncodingSettings_t settings{format, 0, 44100, 128, 0, 2};
    EXPECT_EQ(converter.EncodeFile(progress, tone, path, settings), 1) << name;
    if (title[0]) {
      audio::AudioTagInfo_t tag{};
      std::strcpy(tag.title, title);
      std::strcpy(tag.artist, "The Band");
      EXPECT_EQ(converter.WriteTags(path, tag), 1) << name;
    }
    return path;
  }
  // Adds the file as CreateTrack does: classified, then added in a busy
  // window.
  bool Add(const std::string& file) {
    int32_t convert = 0, isWma = 0;
    audio::CAudioFileConverter().CheckFileType(file, convert, isWma);
    const auto busy = ui_.ShowBusyWindow({"MP3ToWav.avi", "Loading files", "Converting to WAV...",
                                          true, true, kFollowTrackProgress});
    return doc->AddAudioTrackFromFile(file, busy.get(), convert != 0, false, false);
  }
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work))
      if (e.path().extension() == ".wav")
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(AudioTrackTest, EachFormatBecomesATrackWithItsCDText) {
  struct Row {
    std::string file;
    const char* entry;  // what the track holds
    const char* title;  // its CD-Text
    const char* performer;
  };
  NewProject(Choices(20, work.string(), "Audio"));
  const std::vector<Row> rows = {
      {Tone("plain.wav"), "plain.wav", "", ""},
      {Tone("studio.wav", 0.3, 48000), "studio.wav", "studio", ""},
      {Encoded("song.mp3", audio::AUDIO_FORMAT_MP3, "Tagged Song"), "song.wav", "Tagged Song",
       "The Band"},
      {Encoded("untagged.mp3", audio::AUDIO_FORMAT_MP3, ""), "untagged.wav", "untagged", ""},
      {Encoded("tune.ogg", audio::AUDIO_FORMAT_OGG, "Vorbis Tune"), "tune.wav", "Vorbis Tune",
       "The Band"},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].file);
    ASSERT_TRUE(Add(rows[i].file));
    ASSERT_EQ(doc->GetTrackCount(), i + 1);
    EXPECT_EQ(Entries(static_cast<int>(i + 1)), std::vector<std::string>{rows[i].entry});
  }
  auto block = CDText();
  EXPECT_EQ(block->Enabled, 1);
  EXPECT_EQ(block->LastTrack, 5);
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_STREQ(block->Entries[i + 1].Title, rows[i].title) << rows[i].file;
    EXPECT_STREQ(block->Entries[i + 1].Performer, rows[i].performer) << rows[i].file;
  }
  // The converted files are CD audio to an independent reader.
  EXPECT_EQ(WorkFiles(),
            (std::vector<std::string>{"song.wav", "studio.wav", "tune.wav", "untagged.wav"}));
  const auto probe = keln::controls::testing::Probe(work / "song.wav");
  ASSERT_TRUE(probe.ok);
  EXPECT_EQ(probe.codecName, "pcm_s16le");
  EXPECT_EQ(probe.sampleRate, 44100);
  EXPECT_EQ(probe.channels, 2);
  EXPECT_TRUE(ui_.asked.empty());
}

// A failed conversion or copy removes the track made for it, and only that
// one, and says so; a FIFO named as a WAV file is refused at once, not
// waited on for a writer.
TEST_F(AudioTrackTest, ABrokenFileLeavesNoTrack) {
  AudioProject(2);
  const std::string broken = TextFile("broken.mp3", std::string(5000, 'x'));
  const std::string raw = TextFile("noise.raw", std::string(2351, 'y'));
  const std::string pipe = (sources / "pipe.wav").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& file : {broken, raw, pipe}) {
    SCOPED_TRACE(file);
    EXPECT_FALSE(Add(file));
    doc->RefreshProject(false);
    EXPECT_EQ(doc->GetTrackCount(), 2);
    EXPECT_EQ(Sources(1), std::vector<std::string>{"t1.wav"});
    EXPECT_EQ(Sources(2), std::vector<std::string>{"t2.wav"});
  }
  EXPECT_TRUE(WorkFiles().empty()) << "a failed conversion leaves no WAV file";
}

// A file whose header no recording has (here 1 Hz, which would convert to
// hours of CD audio) is refused with the file and the reason named, and
// leaves neither a track nor a WAV file.
TEST_F(AudioTrackTest, AFileOfARateNoRecordingHasIsRefusedSayingWhy) {
  AudioProject(2);
  const std::string slow = Tone("slow.wav", 2000, 1);
  ui_.asked.clear();
  EXPECT_FALSE(Add(slow));
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackCount(), 2);
  EXPECT_TRUE(WorkFiles().empty());
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_NE(ui_.asked[0].text.find(slow), std::string::npos) << ui_.asked[0].text;
  EXPECT_NE(ui_.asked[0].text.find("sample rate"), std::string::npos) << ui_.asked[0].text;
}

TEST_F(AudioTrackTest, TheEmptyAudioTrackOfAMixedProjectIsFilledFirst) {
  NewProject(Choices(50, work.string(), "Mixed"));
  ASSERT_EQ(doc->GetTrackCount(), 2);
  ASSERT_TRUE(Add(Tone("first.wav")));
  EXPECT_EQ(doc->GetTrackCount(), 2);
  EXPECT_EQ(Entries(2), std::vector<std::string>{"first.wav"});
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Empty Audio Track");
  ASSERT_TRUE(Add(Tone("second.wav")));
  EXPECT_EQ(doc->GetTrackCount(), 3);
  EXPECT_EQ(Entries(3), std::vector<std::string>{"second.wav"});
  EXPECT_EQ(ui_.asked.size(), 1u);
}

// A conversion into the empty track 2 that fails leaves track 2 in place.
TEST_F(AudioTrackTest, AFailureInTheEmptyTrackKeepsTheTrack) {
  NewProject(Choices(50, work.string(), "Mixed"));
  EXPECT_FALSE(Add(TextFile("broken.ogg", std::string(4000, 'z'))));
  doc->RefreshProject(false);
  EXPECT_EQ(doc->GetTrackCount(), 2);
  EXPECT_EQ(doc->GetTrackType(2), 200);
}

TEST_F(AudioTrackTest, TheSameFileTwiceGetsANumberedName) {
  NewProject(Choices(20, work.string(), "Audio"));
  const std::string mp3 = Encoded("twice.mp3", audio::AUDIO_FORMAT_MP3, "");
  ASSERT_TRUE(Add(mp3));
  ASSERT_TRUE(Add(mp3));
  EXPECT_EQ(WorkFiles(), (std::vector<std::string>{"twice.wav", "twice_000.wav"}));
  EXPECT_EQ(Entries(2), std::vector<std::string>{"twice_000.wav"});
}

TEST_F(AudioTrackTest, ADataProjectAsksBeforeItBecomesMixedMode) {
  NewProject(Choices(12, work.string(), "Data"));
  ui_.answers = {ui::IDNO};
  EXPECT_FALSE(doc->AddAudioTrackFromFile(Tone("a.wav"), nullptr, false, false, true));
  ASSERT_EQ(ui_.asked.size(), 1u);
  EXPECT_EQ(ui_.asked[0].caption, "Loading files");
  EXPECT_EQ(doc->GetTrackCount(), 1);
  ui_.answers = {ui::IDYES};
  EXPECT_TRUE(doc->AddAudioTrackFromFile(Tone("a.wav"), nullptr, false, false, true));
  EXPECT_EQ(doc->GetTrackCount(), 2);
}

TEST_F(AudioTrackTest, CreateTrackAsksForTheFileAndAddsIt) {
  NewProject(Choices(20, work.string(), "Audio"));
  doc->RefreshProject(false);
  ASSERT_EQ(host.mediaClass, MEDIUM_CD);
  doc->Dialogs().createNewTrack = [](bool cdOnlyHidden, int initial) {
    EXPECT_FALSE(cdOnlyHidden);
    EXPECT_EQ(initial, 0);
    return std::optional<int>(4);
  };
  const std::string file = Encoded("made.ogg", audio::AUDIO_FORMAT_OGG, "");
  ui_.fileAnswers = {{file}};
  doc->CreateTrack({});
  ASSERT_EQ(ui_.fileChoices.size(), 1u);
  EXPECT_EQ(ui_.fileChoices[0].acceptLabel, "Open");
  EXPECT_EQ(ui_.fileChoices[0].filter, "Audio files |*.WAV;*.MP3;*.WMA;*.OGG|");
  EXPECT_EQ(doc->GetTrackCount(), 1);
  EXPECT_EQ(Entries(1), std::vector<std::string>{"made.wav"});
  EXPECT_TRUE(MainEnabled());

  // A data track asks first once the volume has tracks.
  doc->Dialogs().createNewTrack = [](bool, int) { return std::optional<int>(0); };
  ui_.answers = {ui::IDNO};
  notices.changes.clear();
  doc->CreateTrack({});
  EXPECT_EQ(doc->GetTrackCount(), 1);
  EXPECT_TRUE(notices.changes.empty());
  ui_.answers = {ui::IDYES};
  doc->CreateTrack({});
  EXPECT_EQ(doc->GetTrackCount(), 2);
  EXPECT_EQ(doc->GetTrackType(1), 2);
  ASSERT_FALSE(notices.changes.empty());
  EXPECT_EQ(notices.changes.back(), DocumentChange{DocumentChange::Volume});
  // Cancelled: nothing made.
  doc->Dialogs().createNewTrack = [](bool, int) { return std::optional<int>(); };
  doc->CreateTrack({});
  EXPECT_EQ(doc->GetTrackCount(), 2);
}

}  // namespace
}  // namespace project::test
