// The wave player's window over the fake sound device: what it shows while
// playing, pausing and at the end, and the failures it words.
#include <app/testing/englishtexts.h>
#include <audio/audioids.h>
#include <audio/windows/waveplayer.h>
#include <controls/audio/testing/audiofixtures.h>
#include <controls/audio/testing/fakelinemixer.h>
#include <controls/audio/testing/fakewavedevice.h>
#include <gtest/gtest.h>
#include <kelnui/testing/scriptedui.h>
#include <testsupport/hermetic.h>

#include <QCoreApplication>

namespace audio {
namespace {

using keln::controls::DeviceStatus;
using keln::controls::testing::FakeWaveDevice;

// The fixture writes a three-second tone (44100 Hz, two channels, 16 bits) into a fresh folder
// before each test. Run builds a CWavePlayer over a FakeWaveDevice and a FakeLineMixer, registers
// the script as the handler for the player's dialog template, and returns what DoModal returns.
// device_ points into the player while the script runs, so the script can advance or fail it.
// failStart_ is handed to the device's first start on each Run.
class WavePlayerWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto dir = keln::test::freshFolder("player-window");
    tone_ = (dir / "tone.wav").string();
    keln::controls::testing::WriteToneWave(tone_, {44100, 2, 16, 3.0});
  }

  // Runs the player modally with `script`; the fake device is `device_`.
  int Run(const std::string& path, std::function<void(CWavePlayer&)> script) {
    // A new device is made on each Run, so device_ never points at the device of an earlier run;
    // it is valid only while the player exists.
    auto device = std::make_unique<FakeWaveDevice>();
    device_ = device.get();
    // Read at each Run, so a test can set failStart_ between two runs to make only the later one
    // fail to start.
    device->FailNextStart(failStart_);
    // The handler keeps `script` by reference, so it may only run during the DoModal call below.
    services_.modal.byTemplate[CWavePlayer::IDD] = [&](ui::Dialog& d) {
      script(static_cast<CWavePlayer&>(d));
    };
    CWavePlayer player(path, 1000, false, true, nullptr, std::move(device),
                       std::make_unique<keln::controls::testing::FakeLineMixer>());
    return player.DoModal();
  }

  apptest::EnglishTexts texts_;
  ui::testing::ScopedServices services_;
  std::string tone_;
  FakeWaveDevice* device_ = nullptr;
  DeviceStatus failStart_ = DeviceStatus::Ok;
};

TEST_F(WavePlayerWindowTest, PlaysPausesAndShowsTheEnd) {
  ASSERT_TRUE(texts_.ok());
  Run(tone_, [&](CWavePlayer& d) {
    EXPECT_EQ(d.GetWindowText(), "Audio player");
    EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_PLAYER_TIME_LABEL), "Time");
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_WAVE_PLAYER_RECORD));
    EXPECT_FALSE(d.IsDlgItemVisible(IDC_WAVE_PLAYER_SAVE));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_PLAY));
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_STOP));
    EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_PLAYER_LENGTH), "00:03");

    // Advance counts 44100 per second, so this moves two seconds in. The slider counts
    // milliseconds: 2000. Remaining mode then shows 3 - 2 = 1 second, "00:01".
    device_->Advance(44100 * 2);
    d.OnTimer(1);
    EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_PLAYER_POSITION), "00:02");
    EXPECT_EQ(d.Slider(IDC_WAVE_PLAYER_SLIDER).GetPos(), 2000);
    d.ClickDlgButton(IDC_WAVE_PLAYER_TIME_MODE);
    EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_PLAYER_POSITION), "00:01");  // remaining
    d.ClickDlgButton(IDC_WAVE_PLAYER_TIME_MODE);

    d.ClickDlgButton(IDC_WAVE_PLAYER_PAUSE);
    EXPECT_EQ(d.Model().State(), MCIState::Paused);
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_SLIDER));
    d.ClickDlgButton(IDC_WAVE_PLAYER_PAUSE);
    EXPECT_EQ(d.Model().State(), MCIState::Playing);

    // 2 + 2 = 4 seconds passes the 3-second tone. One turn of the event loop delivers the end,
    // which resets the position to "00:00" and swaps which buttons are enabled.
    device_->Advance(44100 * 2);  // past the end
    ui::testing::RunEventLoopOnce();
    EXPECT_EQ(d.Model().State(), MCIState::Stopped);
    EXPECT_EQ(d.GetDlgItemText(IDC_WAVE_PLAYER_POSITION), "00:00");
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_PLAY));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_STOP));
    EXPECT_FALSE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_PAUSE));
    d.ClickDlgButton(ui::IDCANCEL);
  });
  // A run without failures shows no message box at all.
  EXPECT_TRUE(services_.boxes.shown.empty());
}

TEST_F(WavePlayerWindowTest, FailuresAreWordedAndAFileThatWillNotPlayEndsTheWindow) {
  bool scriptRan = false;
  // The missing file gives a single box and ends the window with IDCANCEL.
  EXPECT_EQ(Run(tone_ + ".missing", [&](CWavePlayer&) { scriptRan = true; }), ui::IDCANCEL);
  ASSERT_EQ(services_.boxes.shown.size(), 1u);
  EXPECT_EQ(services_.boxes.shown[0].text,
            "Cannot play back the file. The format is not supported.");

  // Without a sound card the window stays, with Play to try again.
  failStart_ = DeviceStatus::NoDevice;
  // Boxes: [1] comes from the NoDevice start. The first Play click fails with FormatNotSupported,
  // worded as DeviceRefused [2]. The second click starts, because only the next start fails.
  // FailNow during play then gives [3], for 1 + 3 = 4 in all.
  Run(tone_, [&](CWavePlayer& d) {
    EXPECT_TRUE(d.IsDlgItemEnabled(IDC_WAVE_PLAYER_PLAY));
    device_->FailNextStart(DeviceStatus::FormatNotSupported);
    d.ClickDlgButton(IDC_WAVE_PLAYER_PLAY);
    d.ClickDlgButton(IDC_WAVE_PLAYER_PLAY);
    device_->FailNow();
    ui::testing::RunEventLoopOnce();
  });
  ASSERT_EQ(services_.boxes.shown.size(), 4u);
  EXPECT_EQ(services_.boxes.shown[1].text,
            "No sound output device was found, so the file cannot be played.");
  EXPECT_EQ(services_.boxes.shown[2].text, CWavePlayer::FailureText(PlayerFailure::DeviceRefused));
  EXPECT_EQ(services_.boxes.shown[3].text, "Failure playing wave file");
}

}  // namespace
}  // namespace audio
