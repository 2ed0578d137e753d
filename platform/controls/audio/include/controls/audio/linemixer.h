#pragma once
// The sound system's mixer as the wave player reads it: the first mixer of
// the system, its source lines by kind, and of a line the control that
// shows its level. The program speaks to this interface only; the ALSA back
// end (MakeLineMixer) and the tests' fake stand behind it.
#include <controls/audio/soundmixer.h>

#include <cstdint>
#include <memory>
#include <string>

namespace keln::controls {

// The kinds of source line the player asks for.
enum class MixerLineKind : int32_t { Analog = 1, Auxiliary = 2, Microphone = 3, WaveOutput = 4 };

// A source line and the control that shows its level: the control's values
// run from `minimum` to `maximum`, one a channel.
struct MixerLineInfo {
  std::string lineName;
  std::string controlName;
  int32_t controlId = 0;
  int32_t channels = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
  bool operator==(const MixerLineInfo&) const = default;
};

class LineMixer {
 public:
  virtual ~LineMixer() = default;

  // How many mixers the system has, one a sound card; 0 without cards.
  virtual int32_t MixerCount() const = 0;
  // Opens the first mixer and reads its name. False when it cannot be
  // opened or its name cannot be read; nothing stays open then. Opening an
  // open mixer opens it anew.
  [[nodiscard]] virtual bool Open() = 0;
  virtual bool IsOpen() const = 0;
  // The open mixer's name; empty when none is open.
  virtual std::string Name() const = 0;
  // Closes the open mixer; true when nothing was open or closing worked.
  [[nodiscard]] virtual bool Close() = 0;

  // The open mixer's line of `kind` with its level control. False without
  // an open mixer or when it has no such line; `line` is left alone then.
  [[nodiscard]] virtual bool FindLine(MixerLineKind kind, MixerLineInfo& line) = 0;
  // The values of the level control `controlId` of the open mixer, as
  // FindLine named it, for `channels` channels (left, and right for a
  // second; a line of one channel leaves right 0). False without an open
  // mixer or when it has no such control.
  [[nodiscard]] virtual bool ReadLevel(int32_t controlId, int32_t channels,
                                       StereoLevels& levels) const = 0;
};

// The system's mixers; `name` is the device whose mixer Open opens, the
// sound system's default one unless said otherwise.
std::unique_ptr<LineMixer> MakeLineMixer(const std::string& name = "default");

}  // namespace keln::controls
