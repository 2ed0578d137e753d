/*
 * Drives a wave player and recorder through a CMCIWrapper and turns its state into button states,
 * a picture and the time display. The window's actions (Play, Pause, Stop, Record and the slider
 * calls) change the wrapper, and UpdateButtons then reads the wrapper's state back. Tick moves the
 * position only while positionUpdate_ is set. Either mode begins with OpenForPlay or
 * OpenForRecord, which also open the mixer that KeepLineInfo later asks for line information. The
 * device's end reaches DeviceEnded through the handler that EndHandler gives the wrapper, and goes
 * on from there to the window's end handler.
 */
#include <audio/waveplayermodel.h>

#include <algorithm>
#include <cstdio>
#include <span>

namespace audio {

namespace controls = keln::controls;

WavePlayerModel::WavePlayerModel(std::unique_ptr<controls::WaveDevice> device, Post post,
                                 std::unique_ptr<controls::LineMixer> mixers)
    : mci_(std::move(device), std::move(post), std::move(mixers)) {}

void WavePlayerModel::OpenMixer() {
  // Each time a mode is opened, mixer_ is replaced with what the wrapper's CreateMixer returns,
  // and the new mixer is then opened.
  mixer_ = mci_.CreateMixer();
  // A mixer that does not open has no lines: the player goes without levels.
  (void)mixer_->Open();
}

void WavePlayerModel::KeepLineInfo(controls::MixerLineKind kind) {
  // Without such a line the kept one stays as it was (none at first).
  if (mixer_)
    (void)mixer_->GetLineInfo(kind, lineInfo_);
}

PlayerFailure WavePlayerModel::OpenForPlay(const std::string& path, bool startAtOnce) {
  recordingMode_ = false;
  WaveFileInfo info;
  if (!mci_.OpenForPlay(path, info))
    return PlayerFailure::FormatNotSupported;
  buttons_.recordShown = false;
  OpenMixer();
  lengthMs_ = info.lengthMs;
  positionMs_ = 0;
  // Lets Tick move the position again, in case an earlier slider drag or end of play had turned
  // this off.
  positionUpdate_ = true;
  UpdateButtons();
  picture_ = PlayerPicture::Stopped;
  if (startAtOnce)
    return StartPlay(0);
  return PlayerFailure::None;
}

PlayerFailure WavePlayerModel::OpenForRecord() {
  recordingMode_ = true;
  buttons_.recordShown = true;
  mci_.OpenForRecord();
  OpenMixer();
  lengthMs_ = 0;
  positionMs_ = 0;
  UpdateButtons();
  // In the stopped state UpdateButtons enables time mode and play, but these have nothing to work
  // on before a recording, and the slider has no length to seek in, so all three are turned off
  // afterwards.
  buttons_.slider = false;
  buttons_.timeMode = false;
  buttons_.play = false;
  picture_ = PlayerPicture::Stopped;
  return PlayerFailure::None;
}

PlayerFailure WavePlayerModel::Play() {
  positionUpdate_ = true;
  PlayerFailure failure = StartPlay(0);
  KeepLineInfo(controls::MixerLineKind::WaveOutput);
  return failure;
}

PlayerFailure WavePlayerModel::StartPlay(int64_t fromMs) {
  // A closed player ignores the call and reports no failure.
  if (State() == MCIState::Closed)
    return PlayerFailure::None;
  controls::DeviceStatus status = mci_.Play(fromMs, EndHandler());
  if (status != controls::DeviceStatus::Ok) {
    UpdateButtons();
    return FailureOfStart(status, false);
  }
  positionMs_ = mci_.GetPosition();
  picture_ = PlayerPicture::Playing;
  UpdateButtons();
  return PlayerFailure::None;
}

CMCIWrapper::Notify WavePlayerModel::EndHandler() {
  // The wrapper drops an end that arrives after the model has gone.
  return [this](controls::DeviceEnd end) { DeviceEnded(end); };
}

// NoDevice becomes the missing input or output device, FormatNotSupported becomes DeviceRefused,
// and any other status becomes the mode's general failure.
PlayerFailure WavePlayerModel::FailureOfStart(controls::DeviceStatus status, bool recording) const {
  switch (status) {
    case controls::DeviceStatus::NoDevice:
      return recording ? PlayerFailure::NoInputDevice : PlayerFailure::NoOutputDevice;
    case controls::DeviceStatus::FormatNotSupported:
      return PlayerFailure::DeviceRefused;
    default:
      return recording ? PlayerFailure::CannotRecord : PlayerFailure::PlaybackFailed;
  }
}

PlayerFailure WavePlayerModel::Pause() {
  // One button both pauses and resumes: in Paused it resumes, and in any other state it pauses.
  // The picture changes only when the device answers Ok.
  if (State() == MCIState::Paused) {
    if (mci_.Resume() == controls::DeviceStatus::Ok)
      picture_ = PlayerPicture::Playing;
  } else if (mci_.Pause() == controls::DeviceStatus::Ok) {
    picture_ = PlayerPicture::Paused;
  }
  // Brings the position up to where the device paused or resumes from.
  Tick();
  UpdateButtons();
  return PlayerFailure::None;
}

void WavePlayerModel::Stop() {
  if (State() == MCIState::Closed)
    return;
  // Read before mci_.Stop, so it tells whether the device being stopped was recording.
  const bool wasRecording = mci_.Recording();
  mci_.Stop();
  if (wasRecording) {
    // The stopped recording's length becomes the player's length, and the slider can now seek
    // within it.
    lengthMs_ = mci_.GetLength();
    buttons_.slider = true;
  }
  positionMs_ = 0;
  picture_ = PlayerPicture::Stopped;
  UpdateButtons();
}

PlayerFailure WavePlayerModel::Record() {
  if (State() == MCIState::Closed)
    return PlayerFailure::None;
  positionUpdate_ = true;
  lengthMs_ = 0;
  positionMs_ = 0;
  buttons_.slider = false;
  // Remaining time would be length minus position, which stays 0 while recording grows the length
  // with the position, so elapsed time is shown.
  elapsed_ = true;
  controls::DeviceStatus status = mci_.Record(EndHandler());
  if (status == controls::DeviceStatus::Ok)
    picture_ = PlayerPicture::Playing;
  UpdateButtons();
  // Asked after the recording starts, for the analog input line.
  KeepLineInfo(controls::MixerLineKind::Analog);
  return status == controls::DeviceStatus::Ok ? PlayerFailure::None : FailureOfStart(status, true);
}

PlayerFailure WavePlayerModel::SaveRecording(const std::string& path,
                                             keln::Existing existing) const {
  return mci_.Save(path, existing) ? PlayerFailure::None : PlayerFailure::SaveFailed;
}

void WavePlayerModel::Tick() {
  if (!positionUpdate_ || State() == MCIState::Closed)
    return;
  const int64_t ms = mci_.GetPosition();
  if (mci_.Recording())
    lengthMs_ = std::max(lengthMs_, ms);
  // Clamping keeps the position within 0 to the length, so the remaining time never goes negative.
  positionMs_ = std::clamp<int64_t>(ms, 0, lengthMs_);
}

void WavePlayerModel::SliderMoved(int64_t ms) {
  if (State() == MCIState::Closed || recordingMode_)
    return;
  picture_ = PlayerPicture::Paused;
  // Play that does not pause goes on until the release plays from the new place.
  if (State() == MCIState::Playing)
    (void)mci_.Pause();
  UpdateButtons();
  // Stops Tick from overwriting the thumb's time while the thumb is held.
  positionUpdate_ = false;
  positionMs_ = std::clamp<int64_t>(ms, 0, lengthMs_);
}

PlayerFailure WavePlayerModel::SliderReleased(int64_t ms) {
  if (State() == MCIState::Closed || recordingMode_)
    return PlayerFailure::None;
  positionUpdate_ = true;
  // Play restarts from the clamped thumb time, so a thumb dragged past the end plays from the end.
  return StartPlay(std::clamp<int64_t>(ms, 0, lengthMs_));
}

void WavePlayerModel::DeviceEnded(controls::DeviceEnd end) {
  // A failure closes the wrapper and skips Stop; the end handler is told the failure that fits the
  // current mode.
  if (end == controls::DeviceEnd::Failure) {
    mci_.Close();
    if (onEnd_)
      onEnd_(recordingMode_ ? PlayerFailure::CannotRecord : PlayerFailure::PlaybackFailed);
    return;
  }
  Stop();
  // After the end, Tick leaves the position at the 0 that Stop set, until Play or the slider turns
  // updates on again.
  positionUpdate_ = false;
  if (onEnd_)
    onEnd_(PlayerFailure::None);
}

std::string WavePlayerModel::FormatTime(int64_t ms) {
  // Counts whole seconds, rounded down: 125999 ms is 125 s, shown as "02:05".
  const int64_t seconds = std::max<int64_t>(ms, 0) / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

std::string WavePlayerModel::TimeText() const {
  // Elapsed mode shows the position, and remaining mode shows length minus position: a length of
  // 90000 ms and a position of 30000 ms give "01:00".
  return FormatTime(elapsed_ ? positionMs_ : lengthMs_ - positionMs_);
}

std::string WavePlayerModel::LengthText() const {
  return FormatTime(lengthMs_);
}

void WavePlayerModel::UpdateButtons() {
  PlayerButtons& b = buttons_;
  switch (State()) {
    case MCIState::Recording:
      b.record = b.play = b.timeMode = b.slider = false;
      b.stop = b.pause = true;
      break;
    case MCIState::Playing:
      b.record = b.play = false;
      b.stop = b.pause = true;
      break;
    case MCIState::Paused:
      b.record = b.play = false;
      b.stop = b.pause = b.slider = true;
      break;
    case MCIState::Stopped:
      b.record = b.play = b.timeMode = true;
      b.stop = b.pause = false;
      // Save is shown only in recording mode, once something has been recorded.
      b.saveShown = recordingMode_ && lengthMs_ > 0;
      break;
    // A closed player leaves every button as it was.
    case MCIState::Closed:
      break;
  }
}

}  // namespace audio
