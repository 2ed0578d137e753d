/*
 * Computes the two integrity values of a UDF descriptor tag and fills in the tag; finishTag needs
 * the descriptor body already in place, since its CRC covers bytes 16 onward.
 */
#include "udftag.h"

namespace keln::tk::image::udf {

uint16_t crc16(const uint8_t* data, size_t size) {
  uint16_t crc = 0;
  for (size_t i = 0; i < size; ++i) {
    // Works most significant bit first: each byte enters the top of the register and is shifted
    // out through the polynomial 0x1021.
    crc ^= static_cast<uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 0x8000) ? static_cast<uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<uint16_t>(crc << 1);
  }
  return crc;
}

uint8_t tagChecksum(const uint8_t* tag) {
  uint8_t sum = 0;
  for (int i = 0; i < 16; ++i) {
    if (i != 4)
      sum = static_cast<uint8_t>(sum + tag[i]);
  }
  return sum;
}

void finishTag(uint8_t* descriptor, uint16_t id, uint16_t version, uint32_t location,
               size_t length) {
  // Serial numbers only help recovery tools; one volume, one serial.
  constexpr uint16_t kSerial = 1;
  const size_t crcLength = length - 16;
  put16(descriptor + 0, id);
  put16(descriptor + 2, version);
  descriptor[4] = 0;
  descriptor[5] = 0;
  put16(descriptor + 6, kSerial);
  put16(descriptor + 8, crc16(descriptor + 16, crcLength));
  put16(descriptor + 10, static_cast<uint16_t>(crcLength));
  put32(descriptor + 12, location);
  // Computed last because the checksum covers the CRC, length and location just written; byte 4 is
  // zeroed first and left out of the sum.
  descriptor[4] = tagChecksum(descriptor);
}

}  // namespace keln::tk::image::udf
