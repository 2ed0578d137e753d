#pragma once
// The sound system's mixer as the audio editor's settings show it: devices
// (sound cards), each with lines (the controls of one direction), and of
// the chosen line its volume, balance and select state. The program speaks
// to this interface only; the ALSA back end (MakeSoundMixer) and the
// tests' fake mixer stand behind it.
#include <cstdint>
#include <memory>
#include <string>

namespace keln::controls {

enum class MixerDirection : int32_t { Playback, Recording };

class SoundMixer {
 public:
  static constexpr int32_t kFullVolume = 65535;
  static constexpr int32_t kCentred = 50;

  virtual ~SoundMixer() = default;

  virtual int32_t DeviceCount() const = 0;
  virtual std::string DeviceName(int32_t device) const = 0;
  // The chosen device, -1 when there is none; choosing a device chooses its
  // first line. False for an index out of range, which changes nothing.
  virtual int32_t CurrentDevice() const = 0;
  [[nodiscard]] virtual bool SelectDevice(int32_t device) = 0;

  // The lines of the chosen device (none without a device).
  virtual int32_t LineCount() const = 0;
  virtual std::string LineName(int32_t line) const = 0;
  virtual int32_t CurrentLine() const = 0;
  [[nodiscard]] virtual bool SelectLine(int32_t line) = 0;

  // Of the chosen line: volume 0..65535, balance 0 (left) .. 100 (right)
  // with 50 centred, the select state (the line is recorded from, or heard)
  // and the number of further controls it has. Without a line the values
  // read 0 and setting them does nothing.
  virtual int32_t Volume() const = 0;
  virtual void SetVolume(int32_t volume) = 0;
  virtual int32_t Balance() const = 0;
  virtual void SetBalance(int32_t balance) = 0;
  virtual bool Selected() const = 0;
  virtual void SetSelected(bool selected) = 0;
  virtual int32_t AdvancedCount() const = 0;
};

// The system's mixers, for playback or for recording; a system without
// sound cards gives a mixer without devices.
std::unique_ptr<SoundMixer> MakeSoundMixer(MixerDirection direction);

// The left and right levels, each 0..65535, of a volume and a balance, and
// back. Centred, both sides get the volume; towards one side the other
// side falls off linearly to 0.
struct StereoLevels {
  int32_t left = 0;
  int32_t right = 0;
  bool operator==(const StereoLevels&) const = default;
};
StereoLevels LevelsOf(int32_t volume, int32_t balance);
int32_t VolumeOf(StereoLevels levels);
// The balance that levels show; 50 when both are 0.
int32_t BalanceOf(StereoLevels levels);

}  // namespace keln::controls
