// Draws the start-up picture "KELN.bmp": an 8-bit bitmap of 400 x 240
// pixels with a dark blue gradient, a disc with a coloured sheen and the
// word KELN. Run at build time; the picture is placed beside the programs.
//   makestartpicture <output file>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include <app/common/dib.h>

namespace {

constexpr int kW = 400, kH = 240;
constexpr int kWhite = 255, kHole = 254, kRim = 253;

// 5 x 7 glyphs of the four letters, one row a byte, high bit on the left.
const unsigned char kGlyphs[4][7] = {
    {0x88, 0x90, 0xA0, 0xC0, 0xA0, 0x90, 0x88},  // K
    {0xF8, 0x80, 0x80, 0xF0, 0x80, 0x80, 0xF8},  // E
    {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0xF8},  // L
    {0x88, 0xC8, 0xA8, 0x98, 0x88, 0x88, 0x88},  // N
};

void hue(double h, unsigned char* rgb) {
  // A soft rainbow: each channel a cosine a third of a turn apart.
  for (int c = 0; c < 3; ++c) {
    double v = 0.5 + 0.5 * std::cos(2 * M_PI * (h - c / 3.0));
    rgb[c] = static_cast<unsigned char>(150 + 105 * v);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  const int stride = (kW + 3) / 4 * 4;
  app::DibBlock dib(sizeof(app::BITMAPINFOHEADER) + 256 * 4 + stride * kH, 0);
  app::BITMAPINFOHEADER h{40, kW, kH, 1, 8, app::BI_RGB, 0, 2835, 2835, 0, 0};
  std::memcpy(dib.data(), &h, sizeof h);
  auto* table = reinterpret_cast<app::RGBQUAD*>(dib.data() + sizeof h);
  for (int i = 0; i < 128; ++i) {  // background, dark to lighter blue
    table[i] =
        app::RGBQUAD{static_cast<unsigned char>(60 + i), static_cast<unsigned char>(20 + i / 3),
                     static_cast<unsigned char>(10 + i / 6), 0};
  }
  for (int i = 0; i < 64; ++i) {  // sheen of the disc
    unsigned char rgb[3];
    hue(i / 64.0, rgb);
    table[128 + i] = app::RGBQUAD{rgb[2], rgb[1], rgb[0], 0};
  }
  table[kRim] = app::RGBQUAD{200, 200, 200, 0};
  table[kHole] = app::RGBQUAD{40, 20, 10, 0};
  table[kWhite] = app::RGBQUAD{255, 255, 255, 0};

  unsigned char* bits = dib.data() + sizeof h + 256 * 4;
  const double cx = 290, cy = 120, outer = 100, inner = 16;
  for (int y = 0; y < kH; ++y) {
    unsigned char* row = bits + (kH - 1 - y) * stride;  // rows bottom-up
    for (int x = 0; x < kW; ++x) {
      double dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
      unsigned char v = static_cast<unsigned char>(127 * y / (kH - 1));
      if (r <= outer && r > outer - 2) {
        v = kRim;
      } else if (r <= outer && r >= inner) {
        double angle = std::atan2(dy, dx) / (2 * M_PI) + 0.5;
        v = static_cast<unsigned char>(128 + static_cast<int>((angle * 2 + r / 140) * 64) % 64);
      } else if (r < inner) {
        v = kHole;
      }
      row[x] = v;
    }
  }
  // The word, each glyph pixel a 6 x 6 block.
  for (int letter = 0; letter < 4; ++letter) {
    for (int gy = 0; gy < 7; ++gy) {
      for (int gx = 0; gx < 5; ++gx) {
        if (!(kGlyphs[letter][gy] & (0x80 >> gx)))
          continue;
        for (int py = 0; py < 6; ++py) {
          for (int px = 0; px < 6; ++px) {
            int x = 20 + letter * 40 + gx * 6 + px, y = 90 + gy * 6 + py;
            bits[(kH - 1 - y) * stride + x] = kWhite;
          }
        }
      }
    }
  }
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  if (!app::DibSaveFile(&dib, out)) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
