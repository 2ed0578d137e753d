/*
 * Builds and reads a DVD set's control data block, where only the first sector's main data carries
 * anything: the physical format information. controlData packs a DvdGeometry into it, and
 * readControlData checks a block and unpacks the same fields, so a geometry written by one reads
 * back through the other. Both work out layer 1's place with DvdGeometry::layerStart. Sector
 * numbers are stored as four bytes: a zero, then 24 bits with the most significant byte first.
 */
#include "ddp/dvdcontrol.h"

namespace keln::tk::ddp {

namespace {

constexpr uint32_t kSectorMask = 0xFFFFFF;  // physical sector numbers have 24 bits
constexpr std::size_t kMainData = 2048;
constexpr std::size_t kCprMai = 6;

// The byte at `at` is always zero; `v` fills the next three bytes, high byte first, so bits above
// 24 are lost.
void put24(std::string& s, std::size_t at, uint32_t v) {
  s[at] = 0;
  s[at + 1] = static_cast<char>(v >> 16);
  s[at + 2] = static_cast<char>(v >> 8);
  s[at + 3] = static_cast<char>(v);
}

// Reads back what put24 writes and ignores the zero byte at `at`.
uint32_t get24(std::string_view s, std::size_t at) {
  auto b = [&](std::size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(s[at + i])); };
  return (b(1) << 16) | (b(2) << 8) | b(3);
}

// The last physical sector of layer 0; for example, layer0 = 0x100000 gives 0x30000 + 0x100000 - 1
// = 0x12FFFF.
uint32_t layer0End(const DvdGeometry& g) {
  return kDataZoneStart + g.layer0 - 1;
}

}  // namespace

uint32_t DvdGeometry::layerStart(int layer) const {
  if (layer == 0 || parallelPath)
    return kDataZoneStart;
  // Opposite track path: layer 1 counts on from the inverse of layer 0's end.
  return ~layer0End(*this) & kSectorMask;
}

std::string controlData(const DvdGeometry& g, bool sectors2054) {
  std::string format(kMainData, '\0');
  format[0] = static_cast<char>(0x00 | (g.partVersion & 0x0F));  // DVD-ROM book
  format[1] = static_cast<char>(((g.small ? 1 : 0) << 4) | (g.transferRate & 0x0F));
  // Bits 5 and 6 hold the number of layers minus one, and bit 4 is set only for an opposite track
  // path; the low bits are always 0x01.
  format[2] = static_cast<char>(((g.twoLayers ? 1 : 0) << 5) |
                                ((g.twoLayers && !g.parallelPath ? 1 : 0) << 4) | 0x01);
  format[3] = static_cast<char>(g.density != 0xFF ? g.density : (g.twoLayers ? 0x10 : 0x00));
  put24(format, 4, kDataZoneStart);
  uint32_t end = layer0End(g);
  // On an opposite track path the end field holds layer 1's last sector; otherwise it holds layer
  // 0's last sector.
  if (g.twoLayers && !g.parallelPath)
    end = g.layerStart(1) + g.layer1 - 1;
  put24(format, 8, end);
  put24(format, 12, g.twoLayers ? layer0End(g) : 0);

  const std::size_t sector = sectors2054 ? kCprMai + kMainData : kMainData;
  std::string out(sector * kControlSectors, '\0');
  // The other 15 sectors, and the 6 leading bytes of a 2054-byte sector, stay zero.
  out.replace(sectors2054 ? kCprMai : 0, kMainData, format);
  return out;
}

bool readControlData(std::string_view data, uint32_t sectorBytes, DvdGeometry& out,
                     std::string& why) {
  if (sectorBytes != kMainData && sectorBytes != kMainData + kCprMai) {
    why = "sectors of " + std::to_string(sectorBytes) + " bytes are neither 2048 nor 2054";
    return false;
  }
  if (data.size() != std::size_t{sectorBytes} * kControlSectors) {
    why = "it holds " + std::to_string(data.size()) + " bytes, not 16 sectors of " +
          std::to_string(sectorBytes);
    return false;
  }
  const std::string_view f = data.substr(sectorBytes == kMainData ? 0 : kCprMai, kMainData);
  DvdGeometry g;
  if ((static_cast<uint8_t>(f[0]) >> 4) != 0) {
    why = "the physical format names book type " + std::to_string(static_cast<uint8_t>(f[0]) >> 4) +
          ", not DVD-ROM";
    return false;
  }
  g.partVersion = static_cast<uint8_t>(f[0]) & 0x0F;
  g.small = (static_cast<uint8_t>(f[1]) >> 4) == 1;
  g.transferRate = static_cast<uint8_t>(f[1]) & 0x0F;
  const uint8_t structure = static_cast<uint8_t>(f[2]);
  // The two-bit field allows up to four layers; values of 3 or 4 are refused.
  const int layers = ((structure >> 5) & 0x03) + 1;
  if (layers > 2) {
    why = "the physical format names " + std::to_string(layers) + " layers";
    return false;
  }
  g.twoLayers = layers == 2;
  g.parallelPath = g.twoLayers && (structure & 0x10) == 0;
  g.density = static_cast<uint8_t>(f[3]);
  const uint32_t start = get24(f, 4);
  const uint32_t end = get24(f, 8);
  const uint32_t end0 = get24(f, 12);
  if (start != kDataZoneStart) {
    why = "the data zone starts at sector " + std::to_string(start) + ", not 196608";
    return false;
  }
  // A two-layer disc keeps layer 0's end at offset 12; on one layer, the end at offset 8 is layer
  // 0's end.
  const uint32_t last0 = g.twoLayers ? end0 : end;
  if (last0 < start) {
    why = "layer 0's data zone ends before it starts";
    return false;
  }
  g.layer0 = last0 - start + 1;
  if (g.twoLayers && !g.parallelPath) {
    // Layer 1 starts at the inverse of layer 0's end, as in layerStart. In parallel path layer1
    // stays 0.
    const uint32_t first1 = ~end0 & kSectorMask;
    if (end < first1) {
      why = "layer 1's data zone ends before it starts";
      return false;
    }
    g.layer1 = end - first1 + 1;
  }
  // `out` is written only on success, so a refused block leaves it as it was.
  out = g;
  return true;
}

}  // namespace keln::tk::ddp
