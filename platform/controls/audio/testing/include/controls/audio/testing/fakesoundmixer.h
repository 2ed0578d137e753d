#pragma once
// A mixer whose devices and lines the test sets up; what the program sets
// stays in the lines for the test to read.
#include <controls/audio/soundmixer.h>

#include <vector>

namespace keln::controls::testing {

class FakeSoundMixer : public SoundMixer {
 public:
  struct Line {
    std::string name;
    StereoLevels levels{kFullVolume, kFullVolume};
    bool selected = false;
    int32_t advanced = 0;
  };
  struct Device {
    std::string name;
    std::vector<Line> lines;
  };

  // Chooses the first device and its first line, as a real mixer starts.
  explicit FakeSoundMixer(std::vector<Device> devices = {});

  int32_t DeviceCount() const override { return static_cast<int32_t>(devices.size()); }
  std::string DeviceName(int32_t device) const override;
  int32_t CurrentDevice() const override { return device_; }
  [[nodiscard]] bool SelectDevice(int32_t device) override;
  int32_t LineCount() const override;
  std::string LineName(int32_t line) const override;
  int32_t CurrentLine() const override { return line_; }
  [[nodiscard]] bool SelectLine(int32_t line) override;
  int32_t Volume() const override;
  void SetVolume(int32_t volume) override;
  int32_t Balance() const override;
  void SetBalance(int32_t balance) override;
  bool Selected() const override;
  void SetSelected(bool selected) override;
  int32_t AdvancedCount() const override;

  std::vector<Device> devices;

 private:
  const Line* Current() const;
  Line* Current();

  int32_t device_ = -1;
  int32_t line_ = -1;
};

}  // namespace keln::controls::testing
