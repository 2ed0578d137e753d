#pragma once
// Names inside a track, checked against the rules of the track's file
// systems and, for the translating kinds of name handling, turned into ISO
// 9660 names. The kind of name handling is TrackParams_t.IsoJolietHandling:
//   1 Joliet + ISO 9660, names kept (Joliet shows those over 64 characters
//     shortened)
//   2 Joliet + ISO 9660, ISO names of level 1 (8+3) made by the image writer
//   3 pure ISO 9660, names kept, up to 64 bytes
//   4 pure ISO 9660, names upper-cased, up to 64 bytes
//   5 pure ISO 9660, names translated to ISO characters, up to 64 bytes
//   6 pure ISO 9660, names translated to ISO level 1 (8+3)
//   7 pure ISO 9660, names that are not ISO names are refused
// Any other value counts as 1.

#include "volume/track.h"

#include <string>
#include <string_view>

namespace keln::tk::volume {

inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kMaxShortName = 64;

// The name handling a track's parameters ask for, 1 to 7.
uint32_t nameHandling(const Track& t);
// True when the handling writes ISO names of level 1 (8+3).
[[nodiscard]] bool levelOneNames(uint32_t handling);

// Checks `name` for a file (folder false) or folder of track `t`. On success
// `stored` is the name the track keeps: the name itself, or its translation.
// On failure `why` says what is wrong, for a text that also names the name.
[[nodiscard]] bool checkName(const Track& t, std::string_view name, bool folder,
                             std::string& stored, std::string& why);

// A variant of a translated name that differs in its last characters
// ("NAME~1.TXT"), for a translated name that is taken already; `n` from 1.
std::string numberedName(const Track& t, std::string_view stored, bool folder, unsigned n);

// True when the handling translates names, so that a taken translation is
// numbered instead of refused.
[[nodiscard]] bool translatesNames(uint32_t handling);

}  // namespace keln::tk::volume
