#pragma once
// Sound output and input: one device plays from a source or records into a
// sink, in interleaved signed 16-bit frames. The program speaks to this
// interface only; the sound system's back end (MakeSoundDevice) and the
// tests' fake device stand behind it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace keln::controls {

// Why a device call did nothing. Tests compare codes; windows word them.
enum class DeviceStatus : int32_t {
  Ok = 0,
  NoDevice = 1,            // the system has no sound device of this kind
  FormatNotSupported = 2,  // the device refuses the rate or channel count
  Busy = 3,                // the device already plays or records
  NotActive = 4,           // pause or resume with nothing playing or recording
  Failed = 5,              // the sound system failed otherwise
};

enum class DeviceState : int32_t { Stopped, Playing, Recording, Paused };

// How a play or a recording ended by itself.
enum class DeviceEnd : int32_t {
  Successful,  // the source had no more frames (recording: never)
  Failure,     // the device failed part-way
};

struct SoundFormat {
  int32_t sampleRate = 44100;
  int32_t channels = 2;
};

// Gives the frames to play. Called on the device's own thread while it
// plays; fewer frames than asked mean the end.
class SoundSource {
 public:
  virtual ~SoundSource() = default;
  virtual size_t Read(int16_t* frames, size_t count) = 0;
};

// Takes recorded frames, on the device's own thread.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void Write(const int16_t* frames, size_t count) = 0;
};

class WaveDevice {
 public:
  // Told once how a play or recording ended by itself, from the device's
  // own thread; never after Stop.
  using EndHandler = std::function<void(DeviceEnd)>;

  virtual ~WaveDevice() = default;  // stops first

  // Starts playing `source`, which stays alive until the end is told or
  // Stop returns. Busy while playing or recording.
  [[nodiscard]] virtual DeviceStatus Play(const SoundFormat& format, SoundSource& source,
                                          EndHandler onEnd) = 0;
  [[nodiscard]] virtual DeviceStatus Record(const SoundFormat& format, SoundSink& sink,
                                            EndHandler onEnd) = 0;
  [[nodiscard]] virtual DeviceStatus Pause() = 0;
  [[nodiscard]] virtual DeviceStatus Resume() = 0;
  // Ends a play or recording at once; when it returns the source or sink
  // is no longer used. Harmless when stopped.
  virtual void Stop() = 0;
  virtual DeviceState State() const = 0;
  // Frames heard (played) or taken (recorded) since Play or Record.
  virtual int64_t FramesDone() const = 0;
};

// The sound system's default device, or the device `name` names.
std::unique_ptr<WaveDevice> MakeSoundDevice(const std::string& name = "default");

// A source over samples in memory, from a frame on.
class MemorySoundSource : public SoundSource {
 public:
  MemorySoundSource(const int16_t* samples, size_t frames, int32_t channels, size_t from = 0)
      : samples_(samples),
        frames_(frames),
        channels_(static_cast<size_t>(channels)),
        next_(from < frames ? from : frames) {}
  size_t Read(int16_t* frames, size_t count) override;

 private:
  const int16_t* samples_;
  size_t frames_;
  size_t channels_;
  size_t next_;
};

// A sink that keeps the recorded samples in memory. Read them only while
// nothing records.
class MemorySoundSink : public SoundSink {
 public:
  void Write(const int16_t* frames, size_t count) override;
  void SetChannels(int32_t channels) { channels_ = static_cast<size_t>(channels); }
  const std::vector<int16_t>& Samples() const { return samples_; }
  void Clear() { samples_.clear(); }

 private:
  size_t channels_ = 2;
  std::vector<int16_t> samples_;
};

}  // namespace keln::controls
