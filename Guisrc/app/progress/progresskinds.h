#pragma once
// The looks of the progress window by operation kind, and the clip that an
// animation code starts for a kind. Data, tested without windows.
#include <cstdint>
#include <optional>
#include <string>

namespace app {

// Rows of the progress window that a kind hides (label and bar or text).
enum ProgressRow : unsigned {
  kRowTotal = 1,
  kRowTrack = 2,
  kRowSpeed = 4,
  kRowBuffer = 8,
};

struct ProgressKindLook {
  bool known = false;  // false: a kind above 21 keeps the template's texts
  int captionId = 0;   // UI text; 0: captionText
  const char* captionText = "";
  int infoId = 0;  // UI text; 0: infoText
  const char* infoText = "";
  bool cancel = true;   // Cancel enabled at the start
  unsigned hidden = 0;  // ProgressRow bits
};

ProgressKindLook LookOfProgressKind(std::uint32_t kind);

// The clip an animation code starts for this kind; none when the code
// leaves the current clip playing.
std::optional<std::string> ClipForAnimationCode(std::uint32_t kind, int code);

}  // namespace app
