#include "ddp/crc32.h"

#include <immintrin.h>

#include <algorithm>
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

// The CRC's register (not inverted) after `size` more bytes, from tables:
// sixteen bytes a step, then a byte a step.
uint32_t tableStep(uint32_t c, const uint8_t* p, std::size_t size) {
  const auto& t = kTables.t;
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
  return c;
}

inline __m128i load(const uint8_t* at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// `x` carried 128 bits (with `k` the powers for that distance) onto `next`.
__attribute__((target("pclmul"))) inline __m128i fold(__m128i x, __m128i k, __m128i next) {
  return _mm_xor_si128(
      _mm_xor_si128(_mm_clmulepi64_si128(x, k, 0x00), _mm_clmulepi64_si128(x, k, 0x11)), next);
}

// The same by folding with carry-less multiplication: four 128-bit lanes
// folded 64 bytes at a time, then into one, then reduced to 32 bits
// (Barrett). The constants are powers of x modulo the polynomial,
// bit-reflected (R1, R2 for a 512-bit fold, R3, R4 for 128 bits, R5 for the
// last 32), and the polynomial with its quotient for the reduction. `size`
// is a multiple of 16, at least 64.
__attribute__((target("pclmul,sse4.1"))) uint32_t foldStep(uint32_t c, const uint8_t* p,
                                                           std::size_t size) {
  const __m128i r2r1 = _mm_set_epi64x(0x1C6E41596, 0x154442BD4);
  const __m128i r4r3 = _mm_set_epi64x(0x0CCAA009E, 0x1751997D0);
  const __m128i r5 = _mm_set_epi64x(0, 0x163CD6124);
  const __m128i poly = _mm_set_epi64x(0x1F7011641, 0x1DB710641);
  const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);
  __m128i x1 = _mm_xor_si128(load(p), _mm_cvtsi32_si128(static_cast<int>(c)));
  __m128i x2 = load(p + 16);
  __m128i x3 = load(p + 32);
  __m128i x4 = load(p + 48);
  p += 64;
  size -= 64;
  while (size >= 64) {
    x1 = fold(x1, r2r1, load(p));
    x2 = fold(x2, r2r1, load(p + 16));
    x3 = fold(x3, r2r1, load(p + 32));
    x4 = fold(x4, r2r1, load(p + 48));
    p += 64;
    size -= 64;
  }
  x1 = fold(x1, r4r3, x2);
  x1 = fold(x1, r4r3, x3);
  x1 = fold(x1, r4r3, x4);
  while (size >= 16) {
    x1 = fold(x1, r4r3, load(p));
    p += 16;
    size -= 16;
  }
  // 128 bits to 64, then to 32 with 32 zero bits appended.
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(r4r3, x1, 0x01));
  __m128i t = _mm_srli_si128(x1, 4);
  x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), r5, 0x00), t);
  // Barrett reduction to the 32-bit remainder.
  t = x1;
  x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x10);
  x1 = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), poly, 0x00);
  return static_cast<uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, t), 1));
}

const bool kFolds = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");

}  // namespace

uint32_t crc32(uint32_t crc, const void* data, std::size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint32_t c = ~crc;
  if (kFolds && size >= 64) {
    const std::size_t n = size & ~std::size_t{15};
    c = foldStep(c, p, n);
    p += n;
    size -= n;
  }
  return ~tableStep(c, p, size);
}

uint32_t crc32Table(uint32_t crc, const void* data, std::size_t size) {
  return ~tableStep(~crc, static_cast<const uint8_t*>(data), size);
}

uint32_t crc32Combine(uint32_t crcA, uint32_t crcB, uint64_t lengthB) {
  // Appending n bytes multiplies A's CRC by x^(8n); B's CRC adds on top.
  return multiplyModP(powerModP(lengthB, 3), crcA) ^ crcB;
}

uint32_t crc32OfChunks(const std::vector<uint32_t>& crcs, uint64_t chunkBytes, uint64_t size) {
  uint32_t c = 0;
  for (std::size_t i = 0; i < crcs.size(); ++i)
    c = crc32Combine(c, crcs[i], std::min<uint64_t>(chunkBytes, size - i * chunkBytes));
  return c;
}

}  // namespace keln::tk::ddp
