// The editor's long operations on a background job and its play over the
// fake sound device: the operation state the window's commands follow.
#include <audio/audioeditorsession.h>

#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <testsupport/hermetic.h>

namespace audio {
namespace {

namespace controls = keln::controls;
using controls::EditorOperation;
using controls::testing::FakeWaveDevice;

class AudioEditorSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dir = keln::test::freshFolder("editor-session");
    auto tone = dir / "tone.wav";
    controls::testing::WriteToneWave(tone, {44100, 2, 16, 1.0});
    auto device = std::make_unique<FakeWaveDevice>();
    device_ = device.get();
    session_ = std::make_unique<AudioEditorSession>(
        std::move(device), [this](std::function<void()> f) { posted_.push_back(std::move(f)); });
    ASSERT_EQ(session_->Engine().Load(tone.string()), controls::AudioStatus::Ok);
  }

  void RunPosted() {
    auto now = std::move(posted_);
    posted_.clear();
    for (auto& f : now)
      f();
  }

  FakeWaveDevice* device_ = nullptr;
  std::unique_ptr<AudioEditorSession> session_;
  std::vector<std::function<void()>> posted_;
};

TEST_F(AudioEditorSessionTest, AnEffectRunsAsAJobUnderItsOperationState) {
  const std::vector<int16_t> before(session_->Engine().Samples().begin(),
                                    session_->Engine().Samples().end());
  ASSERT_TRUE(session_->Start(EditorOperation::Amplify, [](auto& engine, auto& progress) {
    return engine.Amplify(50, &progress) == controls::EditStatus::Ok;
  }));
  EXPECT_EQ(session_->State(), 50);
  EXPECT_TRUE(session_->Busy());
  EXPECT_FALSE(session_->Start(EditorOperation::Invert, [](auto&, auto&) { return true; }));
  session_->Wait();
  AudioEditorSession::JobPoll done = session_->Poll();
  EXPECT_TRUE(done.ended);
  EXPECT_TRUE(done.ok);
  EXPECT_EQ(session_->State(), 0);
  EXPECT_FALSE(session_->Busy());
  EXPECT_EQ(session_->Engine().Samples()[2], before[2] / 2);
  EXPECT_TRUE(session_->Engine().CanUndo());
}

TEST_F(AudioEditorSessionTest, ACancelledJobLeavesTheAudioAndEndsTheState) {
  const std::vector<int16_t> before(session_->Engine().Samples().begin(),
                                    session_->Engine().Samples().end());
  ASSERT_TRUE(session_->Start(EditorOperation::Normalize, [](auto& engine, auto& progress) {
    while (progress.Report(10)) {
    }  // until Cancel: a long effect between two of its blocks
    return engine.Normalize(100, &progress) == controls::EditStatus::Ok;
  }));
  session_->CancelJob();
  EXPECT_EQ(session_->State(), 0);
  EXPECT_FALSE(session_->Busy());
  EXPECT_TRUE(std::equal(before.begin(), before.end(), session_->Engine().Samples().begin()));
  EXPECT_FALSE(session_->Engine().CanUndo());
}

TEST_F(AudioEditorSessionTest, PlaysFromTheSelectionPausesAndEnds) {
  int ended = 0;
  session_->SetDeviceEndHandler(
      [&](EditorOperation what, controls::DeviceEnd end, controls::EditStatus kept) {
        EXPECT_EQ(what, EditorOperation::Play);
        EXPECT_EQ(end, controls::DeviceEnd::Successful);
        EXPECT_EQ(kept, controls::EditStatus::Ok);
        ++ended;
      });
  session_->Engine().SetSelection(44100, 88200);  // from half a second
  ASSERT_EQ(session_->Play(), controls::DeviceStatus::Ok);
  EXPECT_EQ(session_->State(), 1);
  device_->Advance(100);
  EXPECT_EQ(session_->PlayPosition(), 44100 + 200);
  auto [left, right] = session_->Levels();
  EXPECT_EQ(left, 86);  // the tone peaks at half of full scale: -6 dB
  EXPECT_EQ(right, 86);
  session_->Pause();
  EXPECT_EQ(session_->State(), 5);
  session_->Resume();
  EXPECT_EQ(session_->State(), 1);
  device_->Advance(44100);
  EXPECT_EQ(session_->State(), 1);  // told on the window's thread only
  RunPosted();
  EXPECT_EQ(session_->State(), 0);
  EXPECT_EQ(ended, 1);

  // A long operation stops play first: the device reads the samples.
  ASSERT_EQ(session_->Play(), controls::DeviceStatus::Ok);
  ASSERT_TRUE(session_->Start(EditorOperation::Reverse, [](auto& engine, auto&) {
    return engine.Reverse() == controls::EditStatus::Ok;
  }));
  EXPECT_EQ(device_->State(), controls::DeviceState::Stopped);
  session_->Wait();
  EXPECT_TRUE(session_->Poll().ok);
  RunPosted();
  EXPECT_EQ(ended, 1);

  device_->FailNextStart(controls::DeviceStatus::NoDevice);
  EXPECT_EQ(session_->Play(), controls::DeviceStatus::NoDevice);
  EXPECT_EQ(session_->State(), 0);
}

// A recording goes in where it began once it stops, also when the device
// fails part-way; the meters show what came in last meanwhile.
TEST_F(AudioEditorSessionTest, ARecordingGoesInWhereItBeganWhenItStops) {
  std::vector<EditorOperation> ended;
  session_->SetDeviceEndHandler(
      [&](EditorOperation what, controls::DeviceEnd end, controls::EditStatus kept) {
        EXPECT_EQ(end, controls::DeviceEnd::Failure);
        EXPECT_EQ(kept, controls::EditStatus::Ok);
        ended.push_back(what);
      });
  controls::AudioEditorEngine& engine = session_->Engine();
  const int64_t length = engine.Length();
  engine.SetPosition(1000);
  device_->recordValue = 16384;
  ASSERT_EQ(session_->Record(), controls::DeviceStatus::Ok);
  EXPECT_EQ(device_->Calls().back(), "record 44100/2");
  EXPECT_EQ(session_->State(), 2);
  device_->Advance(300);
  EXPECT_EQ(session_->Levels(), std::make_pair(86, 86));
  engine.SetSelection(0, 10);  // a click meanwhile moves no recording
  EXPECT_EQ(engine.Length(), length) << "nothing goes in while recording";
  EXPECT_EQ(session_->Stop(), controls::EditStatus::Ok);
  EXPECT_EQ(session_->State(), 0);
  EXPECT_EQ(engine.Length(), length + 600);
  EXPECT_EQ(engine.Selection(), (controls::EditorSelection{1000, 1600}));
  EXPECT_EQ(engine.Samples()[1000], 16384);
  EXPECT_EQ(engine.Samples()[1599], 16384);
  EXPECT_NE(engine.Samples()[1600], 16384);

  // The device fails part-way: what came in until then is kept.
  engine.SetSelection(0, 0);
  ASSERT_EQ(session_->Record(), controls::DeviceStatus::Ok);
  device_->Advance(50);
  device_->FailNow();
  EXPECT_EQ(session_->State(), 2) << "told on the window's thread only";
  RunPosted();
  EXPECT_EQ(ended, std::vector<EditorOperation>{EditorOperation::Record});
  EXPECT_EQ(session_->State(), 0);
  EXPECT_EQ(engine.Length(), length + 700);

  // A device that cannot record leaves the state and the audio alone.
  device_->FailNextStart(controls::DeviceStatus::NoDevice);
  EXPECT_EQ(session_->Record(), controls::DeviceStatus::NoDevice);
  EXPECT_EQ(session_->State(), 0);
  EXPECT_EQ(session_->Stop(), controls::EditStatus::Ok);
  EXPECT_EQ(engine.Length(), length + 700);
}

// A recording that ends by itself and cannot go in (the working folder
// cannot take the audio it replaces) is told to the window as such, not
// as a recording kept.
TEST_F(AudioEditorSessionTest, ARecordingThatCannotGoInIsToldWhenTheDeviceEnds) {
  const auto dir = keln::test::freshFolder("editor-session-full");
  const auto tone = dir / "tone.wav";
  controls::testing::WriteToneWave(tone, {44100, 2, 16, 0.2});
  controls::AudioEditorEngine& engine = session_->Engine();
  engine.SetWorkingFolder(dir, 1024);
  ASSERT_EQ(engine.Load(tone.string()), controls::AudioStatus::Ok);
  // The first edit takes the samples over from the opened file; the next
  // one's undo data needs a file in the working folder, which is a file.
  ASSERT_EQ(engine.Invert(), controls::EditStatus::Ok);
  engine.SetWorkingFolder(tone, 1024);
  const std::vector<int16_t> before(engine.Samples().begin(), engine.Samples().end());
  std::vector<controls::EditStatus> told;
  session_->SetDeviceEndHandler(
      [&](EditorOperation what, controls::DeviceEnd, controls::EditStatus kept) {
        EXPECT_EQ(what, EditorOperation::Record);
        told.push_back(kept);
      });
  engine.SetSelection(0, 4000);
  ASSERT_EQ(session_->Record(), controls::DeviceStatus::Ok);
  device_->Advance(50);
  device_->FailNow();
  RunPosted();
  EXPECT_EQ(told, std::vector<controls::EditStatus>{controls::EditStatus::WorkingFolder});
  EXPECT_EQ(session_->State(), 0);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), engine.Samples().begin()));
}

}  // namespace
}  // namespace audio
