/*
 * Window-free helpers the small dialogs share: layer-break checks and their messages, pause
 * clamping and its seconds text, the ISRC text test, and conversion between a mode and nine
 * permission flags.
 */
#include <project/dialogs/smalldialogrules.h>

#include <cstdio>

namespace project {

LayerBreakCheck CheckLayerBreak(uint32_t value, uint32_t multiple, uint32_t minimum,
                                uint32_t maximum) {
  // The range is tested first, so a value that is both out of range and not a multiple is reported
  // as OutOfRange. A multiple of 0 turns the multiple test off.
  if (value < minimum || value > maximum)
    return LayerBreakCheck::OutOfRange;
  if (multiple != 0 && value % multiple != 0)
    return LayerBreakCheck::NotMultiple;
  return LayerBreakCheck::Ok;
}

std::string LayerBreakMessage(const std::string& subject, uint32_t multiple, uint32_t minimum,
                              uint32_t maximum) {
  char tail[160];
  std::snprintf(tail, sizeof tail,
                ", the value must be a multiple of %u sectors.\nmin value: %u, max value: %u",
                multiple, minimum, maximum);
  return subject + tail;
}

std::string LayerBreakMultipleMessage(uint32_t multiple) {
  char text[96];
  std::snprintf(text, sizeof text, "The layer break value must be a multiple of %u sectors",
                multiple);
  return text;
}

uint32_t ClampPause(uint32_t frames, uint32_t minimum, uint32_t maximum) {
  // The maximum is applied before the minimum, so the minimum wins when the bounds cross: frames
  // 10 with min 20 and max 5 gives 5, then 20.
  if (frames > maximum)
    frames = maximum;
  if (frames < minimum)
    frames = minimum;
  return frames;
}

std::string FramesSecondsText(uint32_t frames) {
  char text[32];
  // At 75 frames a second, 150 frames gives "2.00" and 100 frames gives "1.33".
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(frames) / 75.0f));
  return text;
}

bool IsIsrcText(const std::string& text) {
  // Only the length limit and printable ASCII are checked, so an empty or shorter text passes.
  if (text.size() > static_cast<size_t>(kIsrcLength))
    return false;
  for (char c : text)
    if (c < 0x20 || c > 0x7E)
      return false;
  return true;
}

void ModeToFlags(uint32_t mode, bool (&flags)[9]) {
  for (int i = 0; i < 9; ++i)
    flags[i] = (mode & kPermissionBits[i]) != 0;
}

uint32_t FlagsToMode(const bool (&flags)[9]) {
  uint32_t mode = 0;
  for (int i = 0; i < 9; ++i)
    mode |= flags[i] ? kPermissionBits[i] : 0;
  return mode;
}

uint32_t MergeModeBits(uint32_t entryMode, uint32_t permissions) {
  // The entry keeps its bits above 0777, masked by 07000; only the low nine come from the
  // permissions.
  return (entryMode & 07000u) | (permissions & 0777u);
}

}  // namespace project
