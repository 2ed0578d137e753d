#pragma once
// The run-length encoded pixels of a bitmap (RLE8, RLE4) expanded to one
// colour index a pixel. The stream is outside input: runs and literals are
// cut at the row's end, moves and early line or bitmap ends leave pixels
// unwritten, and every such pixel is defined as index 0.
#include <cstdint>
#include <span>
#include <vector>

namespace app {

// width * height indexes, top row first (the stream runs bottom row first).
std::vector<std::uint8_t> DibExpandRle(std::span<const std::uint8_t> stream, int width, int height,
                                       bool rle4);

}  // namespace app
