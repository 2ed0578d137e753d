// Mode 2 sectors: their parity and EDC checked by the equations ECMA-130
// gives for them, worked out here bit by bit rather than with the coder's
// tables, so a wrong table or a wrong vector order fails.
#include "xa/cdsector.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace keln::tk::image {
namespace {

// Multiplication in GF(2^8) with x^8 + x^4 + x^3 + x^2 + 1.
uint8_t mul(uint8_t a, uint8_t b) {
  uint8_t r = 0;
  while (b) {
    if (b & 1)
      r ^= a;
    a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1D : 0));
    b >>= 1;
  }
  return r;
}

// The two syndromes of a code word c_0 .. c_{n-1}: the sum of its bytes and
// the sum of alpha^(n-1-k) c_k; both are zero for a word of the code.
std::pair<uint8_t, uint8_t> syndromes(const std::vector<uint8_t>& word) {
  uint8_t s0 = 0;
  uint8_t s1 = 0;
  for (uint8_t c : word) {
    s0 ^= c;
    s1 = static_cast<uint8_t>(mul(s1, 2) ^ c);  // Horner: alpha^(n-1-k)
  }
  return {s0, s1};
}

uint32_t bitwiseEdc(const uint8_t* data, std::size_t size) {
  uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int b = 0; b < 8; ++b)
      crc = (crc >> 1) ^ ((crc & 1) ? 0xD8018001u : 0);
  }
  return crc;
}

RawSector randomForm1(uint32_t lba, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> data(kForm1DataBytes);
  for (uint8_t& b : data)
    b = static_cast<uint8_t>(random());
  Subheader sub;
  sub.file = 1;
  sub.submode = kSubmodeData | kSubmodeEndOfRecord;
  RawSector s;
  makeForm1Sector(lba, sub, data.data(), s);
  return s;
}

TEST(CdSector, AForm1SectorIsAWordOfBothParityCodesWithItsHeaderAsZero) {
  for (unsigned seed : {1u, 2u, 3u}) {
    RawSector s = randomForm1(seed * 1000, seed);
    for (int i = 12; i < 16; ++i)
      s[i] = 0;
    const uint8_t* block = s.data() + 12;
    for (std::size_t v = 0; v < 86; ++v) {  // P: columns of 24 bytes and 2 parity
      std::vector<uint8_t> word;
      for (std::size_t k = 0; k < 26; ++k)
        word.push_back(block[v + 86 * k]);
      EXPECT_EQ(syndromes(word), std::make_pair(uint8_t{0}, uint8_t{0})) << "P " << v;
    }
    for (std::size_t v = 0; v < 52; ++v) {  // Q: diagonals of 43 bytes and 2 parity
      std::vector<uint8_t> word;
      std::size_t at = (v / 2) * 86 + v % 2;
      for (std::size_t k = 0; k < 43; ++k) {
        word.push_back(block[at]);
        at = (at + 88) % 2236;
      }
      word.push_back(block[2236 + v]);
      word.push_back(block[2236 + 52 + v]);
      EXPECT_EQ(syndromes(word), std::make_pair(uint8_t{0}, uint8_t{0})) << "Q " << v;
    }
  }
}

TEST(CdSector, SyncHeaderSubheaderAndEdcAreWhereTheStandardPutsThem) {
  const RawSector s = randomForm1(16, 7);  // sector 16 is at 00:02:16
  const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
  EXPECT_TRUE(std::equal(sync, sync + 12, s.begin()));
  EXPECT_EQ(s[12], 0x00);
  EXPECT_EQ(s[13], 0x02);
  EXPECT_EQ(s[14], 0x16);
  EXPECT_EQ(s[15], 2) << "mode 2";
  EXPECT_TRUE(std::equal(s.begin() + 16, s.begin() + 20, s.begin() + 20)) << "subheader twice";
  EXPECT_EQ(s[18], kSubmodeData | kSubmodeEndOfRecord);
  const uint32_t edc = bitwiseEdc(s.data() + 16, 8 + kForm1DataBytes);
  EXPECT_EQ(uint32_t{s[2072]} | uint32_t{s[2073]} << 8 | uint32_t{s[2074]} << 16 |
                uint32_t{s[2075]} << 24,
            edc);
  // A CRC followed by its value leaves no remainder.
  EXPECT_EQ(cdEdc(s.data() + 16, 8 + kForm1DataBytes + 4), 0u);

  uint8_t header[4];
  sectorHeader(449849, 2, header);  // the last sector of 99:59:74
  EXPECT_EQ(header[0], 0x99);
  EXPECT_EQ(header[1], 0x59);
  EXPECT_EQ(header[2], 0x74);
}

TEST(CdSector, AForm2SectorCarriesItsFormBitAndEdc) {
  std::vector<uint8_t> data(kForm2DataBytes, 0x5A);
  RawSector s;
  makeForm2Sector(0, Subheader{}, data.data(), s);
  EXPECT_EQ(s[18] & kSubmodeForm2, kSubmodeForm2);
  EXPECT_EQ(cdEdc(s.data() + 16, 8 + kForm2DataBytes + 4), 0u);
}

}  // namespace
}  // namespace keln::tk::image
