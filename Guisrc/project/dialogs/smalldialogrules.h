#pragma once
// Rules of the small project dialogs: the layer-break check, the pause
// range and its seconds, the ISRC text. No widgets.
#include <cstdint>
#include <string>

namespace project {

enum class LayerBreakCheck { Ok, OutOfRange, NotMultiple };

// Within [minimum, maximum] and a multiple of `multiple` sectors (no
// multiple test for 0).
LayerBreakCheck CheckLayerBreak(uint32_t value, uint32_t multiple, uint32_t minimum,
                                uint32_t maximum);
// "%s, the value must be a multiple of %u sectors.\nmin value: %u, max value: %u".
std::string LayerBreakMessage(const std::string& subject, uint32_t multiple, uint32_t minimum,
                              uint32_t maximum);
// "The layer break value must be a multiple of %u sectors".
std::string LayerBreakMultipleMessage(uint32_t multiple);

// The DVD-9 layer break the dialogs offer.
inline constexpr uint32_t kDvd9BreakMultiple = 16;
inline constexpr uint32_t kDvd9BreakMinimum = 160000;
inline constexpr uint32_t kDvd9BreakMaximum = 2086912;

// A pause typed into the pause field, pulled to the nearer bound: first the
// maximum, then the minimum.
uint32_t ClampPause(uint32_t frames, uint32_t minimum, uint32_t maximum);
// "%.2f" of the frames in seconds, 75 frames a second.
std::string FramesSecondsText(uint32_t frames);

// The longest ISRC: twelve characters of printable ASCII.
inline constexpr int kIsrcLength = 12;
bool IsIsrcText(const std::string& text);

}  // namespace project
