#pragma once
// Writes animation clips in the form the clip reader takes: one video stream
// of 8-bit frames with a colour table, stored uncompressed or RLE8. Used by
// the build tool that draws the program's clips and by the reader's tests.
#include <array>
#include <cstdint>
#include <vector>

namespace ui {

struct AviFrames {
  int width = 0;
  int height = 0;
  std::uint32_t microSecPerFrame = 100000;
  std::array<std::uint32_t, 256> palette{};  // 0x00RRGGBB
  // Colour indexes, top row first, width * height each.
  std::vector<std::vector<std::uint8_t>> frames;
  bool rle8 = false;
};

std::vector<std::uint8_t> WriteAvi(const AviFrames& clip);

// One frame's indexes (top row first) as an RLE8 bitmap: encoded runs and
// literal runs, an end-of-line after every row and an end-of-bitmap.
std::vector<std::uint8_t> EncodeRle8(const std::vector<std::uint8_t>& pixels, int width,
                                     int height);

}  // namespace ui
