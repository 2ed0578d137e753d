#pragma once
// A mixer whose mixers, lines and levels the test sets up; it records what
// it was asked and fails as the test says.
#include <controls/audio/linemixer.h>

#include <map>
#include <string>
#include <vector>

namespace keln::controls::testing {

class FakeLineMixer : public LineMixer {
 public:
  int32_t MixerCount() const override;
  [[nodiscard]] bool Open() override;
  bool IsOpen() const override { return open_; }
  std::string Name() const override { return open_ ? name : ""; }
  [[nodiscard]] bool Close() override;
  [[nodiscard]] bool FindLine(MixerLineKind kind, MixerLineInfo& line) override;
  [[nodiscard]] bool ReadLevel(int32_t controlId, int32_t channels,
                               StereoLevels& levels) const override;

  // Every call in order: "count", "open", "close", "line <kind>",
  // "level <control id>/<channels>".
  const std::vector<std::string>& Calls() const { return calls_; }

  int32_t mixers = 1;
  std::string name = "Fake Mixer";
  bool openFails = false;
  bool closeFails = false;
  // The open mixer's lines and the values of their controls.
  std::map<MixerLineKind, MixerLineInfo> lines;
  std::map<int32_t, StereoLevels> levels;

 private:
  bool open_ = false;
  mutable std::vector<std::string> calls_;
};

}  // namespace keln::controls::testing
