#include <app/common/dibrle.h>

namespace app {

std::vector<std::uint8_t> DibExpandRle(std::span<const std::uint8_t> stream, int width, int height,
                                       bool rle4) {
  if (width <= 0 || height <= 0)
    return {};
  const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
  std::vector<std::uint8_t> out(w * h, 0);
  std::size_t x = 0, y = 0;  // y counts rows from the bottom
  auto put = [&](std::uint8_t index) {
    if (x < w && y < h)
      out[(h - 1 - y) * w + x] = index;
    ++x;
  };
  // The index of the k-th pixel of a run or literal: RLE4 bytes hold two.
  auto nibble = [rle4](std::uint8_t byte, unsigned k) -> std::uint8_t {
    if (!rle4)
      return byte;
    return (k & 1) ? (byte & 0x0F) : (byte >> 4);
  };
  std::size_t i = 0;
  while (i + 1 < stream.size() && y < h) {
    const std::uint8_t count = stream[i], value = stream[i + 1];
    i += 2;
    if (count > 0) {
      for (unsigned k = 0; k < count && x < w; ++k)
        put(nibble(value, k));
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // move right and up
      if (i + 2 > stream.size())
        break;
      x += stream[i];
      y += stream[i + 1];
      i += 2;
    } else {  // literal pixels, padded to a 16-bit boundary
      const std::size_t bytes = rle4 ? (value + 1u) / 2 : value;
      for (unsigned k = 0; k < value; ++k) {
        const std::size_t at = i + (rle4 ? k / 2 : k);
        if (at >= stream.size())
          break;
        put(nibble(stream[at], k));
      }
      i += bytes + (bytes & 1);
    }
  }
  return out;
}

}  // namespace app
