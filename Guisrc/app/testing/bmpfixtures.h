#pragma once
// BMP files made in the tests, with a known picture: indexed pixels take
// colour (x + y) mod n of a fixed colour table, 24-bit pixels the colour
// (10x, 20y, 100). Options make the files the tests need to refuse.
#include <cstdint>
#include <cstring>
#include <vector>

#include <QColor>

#include <app/common/dib.h>

namespace bmptest {

inline QColor tableColour(int i) {
  return QColor((i * 7) & 255, (i * 13) & 255, (i * 29) & 255);
}

inline QColor expected(int bits, int x, int y) {
  if (bits == 24)
    return QColor((10 * x) & 255, (20 * y) & 255, 100);
  return tableColour((x + y) % (1 << bits));
}

struct Options {
  int headerSize = 40;    // 12, 40, 108 or 124
  std::uint32_t gap = 0;  // bytes between colour table and pixels (pointed to by bfOffBits)
  bool topDown = false;
};

inline std::vector<std::uint8_t> makeBmp(int bits, int w, int h, Options o = {}) {
  const int colours = bits <= 8 ? 1 << bits : 0;
  const int entry = o.headerSize == 12 ? 3 : 4;
  const int stride = ((bits * w + 31) / 32) * 4;
  const std::uint32_t offset = 14 + o.headerSize + colours * entry + o.gap;
  std::vector<std::uint8_t> f(offset + static_cast<size_t>(stride) * h, 0);
  app::BITMAPFILEHEADER fh{app::kBmpType, static_cast<std::uint32_t>(f.size()), 0, 0, offset};
  std::memcpy(f.data(), &fh, sizeof fh);
  if (o.headerSize == 12) {
    app::BITMAPCOREHEADER ch{12, static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 1,
                             static_cast<std::uint16_t>(bits)};
    std::memcpy(f.data() + 14, &ch, sizeof ch);
  } else {
    app::BITMAPINFOHEADER ih{static_cast<std::uint32_t>(o.headerSize),
                             w,
                             o.topDown ? -h : h,
                             1,
                             static_cast<std::uint16_t>(bits),
                             app::BI_RGB,
                             0,
                             0,
                             0,
                             0,
                             0};
    std::memcpy(f.data() + 14, &ih, sizeof ih);
  }
  std::uint8_t* table = f.data() + 14 + o.headerSize;
  for (int i = 0; i < colours; ++i) {
    QColor c = tableColour(i);
    table[i * entry + 0] = static_cast<std::uint8_t>(c.blue());
    table[i * entry + 1] = static_cast<std::uint8_t>(c.green());
    table[i * entry + 2] = static_cast<std::uint8_t>(c.red());
  }
  std::uint8_t* pixels = f.data() + offset;
  for (int y = 0; y < h; ++y) {
    std::uint8_t* row = pixels + static_cast<size_t>(o.topDown ? y : h - 1 - y) * stride;
    for (int x = 0; x < w; ++x) {
      if (bits == 24) {
        row[3 * x + 0] = 100;
        row[3 * x + 1] = static_cast<std::uint8_t>((20 * y) & 255);
        row[3 * x + 2] = static_cast<std::uint8_t>((10 * x) & 255);
        continue;
      }
      int v = (x + y) % colours;
      int perByte = 8 / bits;
      int shift = 8 - bits * (x % perByte + 1);
      row[x / perByte] |= static_cast<std::uint8_t>(v << shift);
    }
  }
  return f;
}

// Field writers for making lying files.
template <class T>
void put(std::vector<std::uint8_t>& f, size_t at, T v) {
  std::memcpy(f.data() + at, &v, sizeof v);
}

}  // namespace bmptest
