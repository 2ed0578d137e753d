#pragma once
// Verifying a volume's tracks against the host: every source file, external
// image and boot image is still there, readable, of the size and
// modification time it had when it was added and not a symbolic link where
// none was added; a source file's bytes end where that size says, and an
// external image still holds the bytes its track takes.

#include "core/errorrecord.h"
#include "volume/openvolume.h"

#include <functional>

namespace keln::tk::volume {

// Checks track `number` (from 1). Fails with TK_ERR_VERIFY and a text that
// names the first problems and counts them all.
[[nodiscard]] bool verifyTrack(const OpenVolume& v, std::size_t number,
                               const std::function<bool(int percent)>& progress, Failure& f);
[[nodiscard]] bool verifyVolume(const OpenVolume& v,
                                const std::function<bool(int percent)>& progress, Failure& f);

}  // namespace keln::tk::volume
