#include "ddp/crc32.h"

#include <array>
#include <cstring>

namespace keln::tk::ddp {

namespace {

// The polynomial with its bits reversed: bit 31 is x^0.
constexpr uint32_t kPoly = 0xEDB88320u;

// Sixteen tables, so sixteen bytes are folded into the CRC at each step:
// table s gives the CRC of a byte followed by s zero bytes.
struct Tables {
  uint32_t t[16][256];
};

constexpr Tables makeTables() {
  Tables x{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? (c >> 1) ^ kPoly : c >> 1;
    x.t[0][i] = c;
  }
  for (int s = 1; s < 16; ++s)
    for (uint32_t i = 0; i < 256; ++i)
      x.t[s][i] = (x.t[s - 1][i] >> 8) ^ x.t[0][x.t[s - 1][i] & 0xFF];
  return x;
}

constexpr Tables kTables = makeTables();

inline uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;  // x86-64 is little-endian, as the reflected CRC wants its words
}

// a(x) * b(x) modulo the polynomial, both in the reflected form.
constexpr uint32_t multiplyModP(uint32_t a, uint32_t b) {
  uint32_t m = 1u << 31;
  uint32_t p = 0;
  for (;;) {
    if (a & m) {
      p ^= b;
      if ((a & (m - 1)) == 0)
        break;
    }
    m >>= 1;
    b = (b & 1) ? (b >> 1) ^ kPoly : b >> 1;
  }
  return p;
}

// x^(2^k) modulo the polynomial, for k from 0 to 31.
constexpr std::array<uint32_t, 32> makePowers() {
  std::array<uint32_t, 32> x{};
  uint32_t p = 1u << 30;  // x^1
  x[0] = p;
  for (std::size_t k = 1; k < x.size(); ++k)
    x[k] = p = multiplyModP(p, p);
  return x;
}

constexpr std::array<uint32_t, 32> kPowers = makePowers();

// x^(n * 2^k) modulo the polynomial.
uint32_t powerModP(uint64_t n, unsigned k) {
  uint32_t p = 1u << 31;  // x^0
  while (n) {
    if (n & 1)
      p = multiplyModP(kPowers[k & 31], p);
    n >>= 1;
    ++k;
  }
  return p;
}

}  // namespace

uint32_t crc32(uint32_t crc, const void* data, std::size_t size) {
  const auto& t = kTables.t;
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t c = ~crc;
  while (size >= 16) {
    const uint32_t a = load32(p) ^ c;
    const uint32_t b = load32(p + 4);
    const uint32_t d = load32(p + 8);
    const uint32_t e = load32(p + 12);
    c = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][a >> 24] ^
        t[11][b & 0xFF] ^ t[10][(b >> 8) & 0xFF] ^ t[9][(b >> 16) & 0xFF] ^ t[8][b >> 24] ^
        t[7][d & 0xFF] ^ t[6][(d >> 8) & 0xFF] ^ t[5][(d >> 16) & 0xFF] ^ t[4][d >> 24] ^
        t[3][e & 0xFF] ^ t[2][(e >> 8) & 0xFF] ^ t[1][(e >> 16) & 0xFF] ^ t[0][e >> 24];
    p += 16;
    size -= 16;
  }
  while (size--)
    c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
  return ~c;
}

uint32_t crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB) {
  // Appending n bytes multiplies A's CRC by x^(8n); B's CRC adds on top.
  return multiplyModP(powerModP(lengthB, 3), crcA) ^ crcB;
}

}  // namespace keln::tk::ddp
