#pragma once
// The wave player and recorder without its window: the buttons each state
// of its device (CMCIWrapper: playing, paused, stopped, recording, closed)
// enables, the pictures, the time display, seeking with the slider and the
// end of play. The window calls it from its buttons, timer and slider and
// shows what it answers; the sound device is handed in, so tests drive a
// fake one.
//
// The player keeps the mixer's information on the line it plays to (the
// wave output, at Play) or records from (the analog input, at Record);
// without a mixer or such a line the information stays as it was.
//
// Everything runs on one thread. The device tells the end of play on a
// thread of its own: the model hands that through `post`, which the window
// queues to its own thread (tests run what was posted when they like).
#include <audio/mciwrapper.h>

#include <controls/audio/wavedevice.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace audio {

// Why the player cannot go on; the window words each in its own text.
enum class PlayerFailure : int32_t {
  None = 0,
  FormatNotSupported,  // the file is no audio the decoder reads
  NoOutputDevice,      // nothing to play on
  NoInputDevice,       // nothing to record from
  DeviceRefused,       // the device refuses the file's rate or channels
  PlaybackFailed,      // the device failed while playing
  CannotRecord,        // the device failed to start or go on recording
  SaveFailed,          // the recording could not be written
};

// What the buttons show: enabled, and for Record and Save whether shown.
struct PlayerButtons {
  bool record = true;
  bool recordShown = true;
  bool play = true;
  bool stop = true;
  bool pause = true;
  bool timeMode = true;
  bool slider = true;
  bool saveShown = true;
  bool operator==(const PlayerButtons&) const = default;
};

enum class PlayerPicture : int32_t { Stopped, Playing, Paused };

class WavePlayerModel {
 public:
  using Post = std::function<void(std::function<void()>)>;

  // `mixers` are the system's mixers; none given is a system without any.
  WavePlayerModel(std::unique_ptr<keln::controls::WaveDevice> device, Post post,
                  std::unique_ptr<keln::controls::LineMixer> mixers = nullptr);
  ~WavePlayerModel() = default;  // the device closes with its wrapper

  // Playback mode: reads the file (any format the decoder reads), opens the
  // mixer and, with `startAtOnce`, plays it from the start. A failure
  // leaves the player closed.
  PlayerFailure OpenForPlay(const std::string& path, bool startAtOnce);
  // Recording mode: 44100 Hz, 2 channels, 16 bits, nothing recorded yet;
  // the mixer is opened.
  PlayerFailure OpenForRecord();

  // The buttons. Play always starts at the beginning; Pause pauses, or
  // resumes what it paused; Stop goes back to the start (after a recording
  // its length becomes the length). Play and Record keep the information of
  // their line.
  PlayerFailure Play();
  PlayerFailure Pause();
  void Stop();
  PlayerFailure Record();
  void ToggleTimeMode() { elapsed_ = !elapsed_; }
  // A file at `path` is replaced only with Existing::Replace, the user's word.
  PlayerFailure SaveRecording(const std::string& path, keln::Existing existing) const;

  // The timer: moves the position on unless the slider is held.
  void Tick();
  // The slider's thumb is dragged to `ms`: play pauses, the display shows
  // the thumb's time. Released, play goes on from there, even after play
  // had ended.
  void SliderMoved(int64_t ms);
  PlayerFailure SliderReleased(int64_t ms);

  // Answers from the device, run on the model's thread (through `post`):
  // the end of play goes back to the start; a failure closes the player.
  // Either is then told to the end handler: None for the end of play,
  // PlaybackFailed (CannotRecord when recording) for a failure.
  void DeviceEnded(keln::controls::DeviceEnd end);
  void SetEndHandler(std::function<void(PlayerFailure)> handler) { onEnd_ = std::move(handler); }

  MCIState State() const { return mci_.GetState(); }
  bool RecordingMode() const { return recordingMode_; }
  const PlayerButtons& Buttons() const { return buttons_; }
  PlayerPicture Picture() const { return picture_; }
  bool ElapsedMode() const { return elapsed_; }
  int64_t LengthMs() const { return lengthMs_; }
  int64_t PositionMs() const { return positionMs_; }
  // The mixer's information on the line of the last Play or Record.
  const MixerLineInfo& LineInfo() const { return lineInfo_; }
  // The player's mixer; null before a mode was opened.
  CMCIMixer* Mixer() const { return mixer_; }
  // The time display: elapsed or remaining, "mm:ss".
  std::string TimeText() const;
  std::string LengthText() const;

  // "mm:ss" of a time in milliseconds; negative times show as 00:00.
  static std::string FormatTime(int64_t ms);

 private:
  PlayerFailure StartPlay(int64_t fromMs);
  // What the device's end of a play or recording does.
  CMCIWrapper::Notify EndHandler();
  PlayerFailure FailureOfStart(keln::controls::DeviceStatus status, bool recording) const;
  void UpdateButtons();
  // Makes and opens the mixer; a failure only leaves no line to find.
  void OpenMixer();
  void KeepLineInfo(keln::controls::MixerLineKind kind);

  CMCIWrapper mci_;
  CMCIMixer* mixer_ = nullptr;
  MixerLineInfo lineInfo_;
  std::function<void(PlayerFailure)> onEnd_;
  PlayerButtons buttons_;
  PlayerPicture picture_ = PlayerPicture::Stopped;
  bool recordingMode_ = false;
  bool positionUpdate_ = true;
  bool elapsed_ = true;
  int64_t lengthMs_ = 0;
  int64_t positionMs_ = 0;
};

}  // namespace audio
