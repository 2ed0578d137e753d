#pragma once
// Changing a pack as damage or an earlier writer would, with a CRC that
// matches again, so the check a test means is the one that meets it. The
// CRC is computed here on its own, not by the codec under test.

#include <cstdint>

namespace keln::tk::cdtext::test {

inline void resealPack(uint8_t* pack) {
  uint16_t crc = 0;
  for (int i = 0; i < 16; ++i) {
    crc ^= static_cast<uint16_t>(pack[i] << 8);
    for (int b = 0; b < 8; ++b)
      crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  crc = static_cast<uint16_t>(~crc);
  pack[16] = static_cast<uint8_t>(crc >> 8);
  pack[17] = static_cast<uint8_t>(crc);
}

}  // namespace keln::tk::cdtext::test
