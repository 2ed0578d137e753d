#pragma once
// The one rule for a file taken as an image of raw sectors (an external
// image, a plain image written as it is): it holds at least one sector, and
// whole sectors of its size. Anything else (a CUE sheet, a text, a copy cut
// short) is no image, and would reach a disc as a track of whatever bytes it
// holds.

#include <cstdint>
#include <string>

namespace keln::tk::discs {

// False with `why`, naming `file` and the bytes it holds, when `bytes` are
// less than one sector of `sectorBytes` or not whole sectors of it.
[[nodiscard]] bool wholeSectors(const std::string& file, uint64_t bytes, uint32_t sectorBytes,
                                std::string& why);

}  // namespace keln::tk::discs
