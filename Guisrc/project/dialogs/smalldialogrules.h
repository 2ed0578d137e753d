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

// The nine permission bits of a Rock Ridge mode, owner read to other
// execute (0400 down to 0001), as the properties dialog's check boxes show
// them in that order.
inline constexpr uint32_t kPermissionBits[9] = {0400, 0200, 0100, 040, 020, 010, 04, 02, 01};
// A mode's nine permission bits as flags; nothing else of the mode.
void ModeToFlags(uint32_t mode, bool (&flags)[9]);
uint32_t FlagsToMode(const bool (&flags)[9]);
// An entry's mode after a change of its permissions: the nine bits from
// `permissions`, its setuid, setgid and sticky bits kept as they were,
// no file-type bits (the engine takes 07777 at most).
uint32_t MergeModeBits(uint32_t entryMode, uint32_t permissions);
// Rock Ridge owner and group ids the dialog takes.
inline constexpr int32_t kMaxRockRidgeId = 9999;

// The longest ISRC: twelve characters of printable ASCII.
inline constexpr int kIsrcLength = 12;
bool IsIsrcText(const std::string& text);

}  // namespace project
