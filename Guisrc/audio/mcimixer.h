#pragma once
// CMCIMixer: the wave player's view of the system's first mixer. It finds
// a source line by kind with the control that shows the line's level,
// keeps what it found, and reads that level. A system without any mixer is
// no failure: Open succeeds and there is simply no line to find.
#include <controls/audio/linemixer.h>

#include <cstdint>
#include <memory>
#include <string>

namespace audio {

using MixerLineInfo = keln::controls::MixerLineInfo;

class CMCIMixer {
 public:
  // Over the system's mixers; none given is a system without mixers.
  explicit CMCIMixer(std::unique_ptr<keln::controls::LineMixer> mixers);
  ~CMCIMixer();  // closes
  CMCIMixer(const CMCIMixer&) = delete;
  CMCIMixer& operator=(const CMCIMixer&) = delete;

  // Counts the system's mixers and, when there is one, opens the first and
  // reads its name. False when that fails; true with no mixer at all.
  [[nodiscard]] bool Open();
  // True when nothing was open or closing worked.
  [[nodiscard]] bool Close();

  // Forgets the line kept before, then finds the line of `kind` and its
  // level control, keeps them and copies them into `info`. False without an
  // open mixer or such a line; `info` stays as it was then.
  [[nodiscard]] bool GetLineInfo(keln::controls::MixerLineKind kind, MixerLineInfo& info);
  // The level of the kept line's control, a value a channel (the second 0
  // for a line of one channel). False without an open mixer or a kept line.
  [[nodiscard]] bool GetLevel(keln::controls::StereoLevels& levels) const;

  // What the last Open found: the number of mixers, and the open one's name.
  int32_t DeviceCount() const { return deviceCount_; }
  bool IsOpen() const { return mixers_ && mixers_->IsOpen(); }
  const std::string& Name() const { return name_; }
  const MixerLineInfo& KeptLine() const { return kept_; }

 private:
  std::unique_ptr<keln::controls::LineMixer> mixers_;
  int32_t deviceCount_ = 0;
  std::string name_;
  MixerLineInfo kept_;
};

}  // namespace audio
