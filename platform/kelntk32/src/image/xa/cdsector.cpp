#include "xa/cdsector.h"

#include <cstring>

namespace keln::tk::image {

namespace {

constexpr uint8_t kSync[12] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};

struct Tables {
  std::array<uint32_t, 256> edc{};
  std::array<uint8_t, 256> times2{};  // multiplication by alpha in GF(2^8), x^8+x^4+x^3+x^2+1
  std::array<uint8_t, 256> div3{};    // the inverse of multiplication by alpha + 1

  Tables() {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t r = i;
      for (int k = 0; k < 8; ++k)
        r = (r >> 1) ^ ((r & 1) ? 0xD8018001u : 0);
      edc[i] = r;
      const uint8_t doubled = static_cast<uint8_t>((i << 1) ^ ((i & 0x80) ? 0x11D : 0));
      times2[i] = doubled;
      div3[i ^ doubled] = static_cast<uint8_t>(i);
    }
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

uint8_t bcd(uint32_t v) {
  return static_cast<uint8_t>((v / 10) << 4 | (v % 10));
}

// One parity block of the product code over the 2064 bytes (43 x 24 words
// of two bytes seen as two byte planes) from the header on: `vectors`
// vectors of `length` bytes, each stepping `step` bytes through the block,
// the vector's start moving by `startStep`; their two parity bytes go to
// `parity` and `parity + vectors`.
void parityBlock(const uint8_t* block, std::size_t vectors, std::size_t length,
                 std::size_t startStep, std::size_t step, uint8_t* parity) {
  const Tables& t = tables();
  const std::size_t size = vectors * length;
  for (std::size_t v = 0; v < vectors; ++v) {
    std::size_t at = (v >> 1) * startStep + (v & 1);
    uint8_t a = 0;
    uint8_t b = 0;
    for (std::size_t k = 0; k < length; ++k) {
      const uint8_t byte = block[at];
      at += step;
      if (at >= size)
        at -= size;
      a ^= byte;
      b ^= byte;
      a = t.times2[a];
    }
    a = t.div3[t.times2[a] ^ b];
    parity[v] = a;
    parity[v + vectors] = a ^ b;
  }
}

void finishForm1(RawSector& s) {
  const uint32_t edc = cdEdc(s.data() + kSubheaderAt, 8 + kForm1DataBytes);
  for (int i = 0; i < 4; ++i)
    s[kDataAt + kForm1DataBytes + i] = static_cast<uint8_t>(edc >> (8 * i));
  // Mode 2 parity treats the header as zero.
  uint8_t header[4];
  std::memcpy(header, s.data() + 12, 4);
  std::memset(s.data() + 12, 0, 4);
  parityBlock(s.data() + 12, 86, 24, 2, 86, s.data() + 2076);
  parityBlock(s.data() + 12, 52, 43, 86, 88, s.data() + 2248);
  std::memcpy(s.data() + 12, header, 4);
}

void start(uint32_t lba, const Subheader& sub, RawSector& s) {
  s.fill(0);
  std::memcpy(s.data(), kSync, sizeof kSync);
  sectorHeader(lba, 2, s.data() + 12);
  const uint8_t h[4] = {sub.file, sub.channel, sub.submode, sub.coding};
  std::memcpy(s.data() + kSubheaderAt, h, 4);
  std::memcpy(s.data() + kSubheaderAt + 4, h, 4);
}

}  // namespace

uint32_t cdEdc(const uint8_t* data, std::size_t size) {
  const Tables& t = tables();
  uint32_t r = 0;
  for (std::size_t i = 0; i < size; ++i)
    r = (r >> 8) ^ t.edc[(r ^ data[i]) & 0xFF];
  return r;
}

void sectorHeader(uint32_t lba, uint8_t mode, uint8_t* header4) {
  const uint32_t at = lba + 150;
  header4[0] = bcd(at / 4500);
  header4[1] = bcd(at / 75 % 60);
  header4[2] = bcd(at % 75);
  header4[3] = mode;
}

void makeForm1Sector(uint32_t lba, const Subheader& sub, const uint8_t* data, RawSector& out) {
  Subheader s1 = sub;
  s1.submode = static_cast<uint8_t>(s1.submode & ~kSubmodeForm2);
  start(lba, s1, out);
  std::memcpy(out.data() + kDataAt, data, kForm1DataBytes);
  finishForm1(out);
}

void makeForm2Sector(uint32_t lba, const Subheader& sub, const uint8_t* data, RawSector& out) {
  Subheader s2 = sub;
  s2.submode |= kSubmodeForm2;
  start(lba, s2, out);
  std::memcpy(out.data() + kDataAt, data, kForm2DataBytes);
  const uint32_t edc = cdEdc(out.data() + kSubheaderAt, 8 + kForm2DataBytes);
  for (int i = 0; i < 4; ++i)
    out[kDataAt + kForm2DataBytes + i] = static_cast<uint8_t>(edc >> (8 * i));
}

}  // namespace keln::tk::image
