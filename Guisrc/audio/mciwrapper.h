#pragma once
// CMCIWrapper: the wave player's one open sound device and what it holds,
// the audio opened for playback or the recording being made, with the
// device's state (0 playing, 2 paused, 3 stopped, 4 recording, 5 closed).
// The player never speaks to the device itself: every command goes through
// here. A command answers the device's status and changes the state only
// when the device did what was asked.
//
// Times are milliseconds. The device tells the end of a play or recording
// on a thread of its own; the wrapper hands it through `post` to the
// thread it lives on, and only when it is about the play or recording
// running then (an end that arrives after a Stop, or after the wrapper has
// gone, is dropped).
//
// The wrapper also holds the player's mixer, made on request over the
// system's mixers it was given.
#include <audio/mcimixer.h>
#include <controls/audio/audioeditorengine.h>
#include <controls/audio/linemixer.h>
#include <controls/audio/wavedevice.h>
#include <kelnaw32/userfile.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace audio {

enum class MCIState : int32_t { Playing = 0, Paused = 2, Stopped = 3, Recording = 4, Closed = 5 };

// What opening a file for playback found; only the length is used further.
struct WaveFileInfo {
  int32_t bitsPerSample = 0;
  int32_t samplesPerSecond = 0;
  int64_t lengthMs = 0;
};

class CMCIWrapper {
 public:
  using Post = std::function<void(std::function<void()>)>;
  // How a play or recording ended by itself, on the wrapper's thread.
  using Notify = std::function<void(keln::controls::DeviceEnd)>;

  // `mixers` are the system's mixers the player's mixer reads; none given
  // is a system without mixers.
  CMCIWrapper(std::unique_ptr<keln::controls::WaveDevice> device, Post post,
              std::unique_ptr<keln::controls::LineMixer> mixers = nullptr);
  ~CMCIWrapper();  // closes the device; the mixer closes as it goes

  // Reads a file for playback (any format the decoder reads): stopped.
  // False when it is no audio; nothing changes then.
  [[nodiscard]] bool OpenForPlay(const std::string& path, WaveFileInfo& info);
  // Opens for a new recording, 44100 Hz, 2 channels, 16 bits, with
  // nothing recorded yet: stopped.
  void OpenForRecord();
  bool IsRecorder() const { return recorder_; }

  // Plays from `fromMs` (clamped to the audio): what was opened, or for a
  // recorder what it recorded. Playing.
  [[nodiscard]] keln::controls::DeviceStatus Play(int64_t fromMs, Notify notify);
  // Records from the start over what was recorded before. Recording.
  [[nodiscard]] keln::controls::DeviceStatus Record(Notify notify);
  // Stops and goes back to the start. Stopped; a closed device stays closed.
  void Stop();
  // Pauses a play or a recording; Resume goes on with the one paused.
  [[nodiscard]] keln::controls::DeviceStatus Pause();
  [[nodiscard]] keln::controls::DeviceStatus Resume();
  // Closed; the audio and recording stay for Save.
  void Close();

  // Where play or recording is, from the start of the audio.
  int64_t GetPosition() const;
  // The audio's length: the file's, or what was recorded.
  int64_t GetLength() const;
  // Whether a recording runs or is paused.
  bool Recording() const;
  // Writes the recording as a WAV file; false when it could not be written
  // (a file at `path` is replaced only with Existing::Replace).
  [[nodiscard]] bool Save(const std::string& path, keln::Existing existing) const;
  MCIState GetState() const { return state_; }

  // The player's mixer, made at the first call and the same one after; it
  // goes with the wrapper.
  CMCIMixer* CreateMixer();

 private:
  keln::controls::WaveDevice::EndHandler EndHandler(Notify notify);
  int32_t SampleRate() const;
  int64_t FramesToMs(int64_t frames) const;
  int64_t MsToFrames(int64_t ms) const;

  std::unique_ptr<keln::controls::WaveDevice> device_;
  Post post_;
  std::unique_ptr<keln::controls::LineMixer> mixers_;
  std::unique_ptr<CMCIMixer> mixer_;
  keln::controls::AudioEditorEngine audio_;
  keln::controls::MemorySoundSink recorded_;
  std::unique_ptr<keln::controls::MemorySoundSource> source_;
  bool recorder_ = false;
  MCIState state_ = MCIState::Closed;
  MCIState pausedFrom_ = MCIState::Playing;
  int64_t startFrame_ = 0;  // where the running play started
  // Tells the end of a play apart from the end of an earlier one that
  // arrives late.
  std::shared_ptr<int64_t> serial_ = std::make_shared<int64_t>(0);
};

}  // namespace audio
