#pragma once
// The control data a DVD set carries (CONTROL.DAT): one control data block
// of the lead-in, 16 sectors, whose first sector is the physical format
// information (ECMA-267, 26.5.1): the disc's book, size and transfer rate,
// its layers and track path, and where its data zone starts and ends. The
// disc manufacturing and content provider sectors are zeros. A sector is
// stored as its 2048 bytes of main data, or with the 6 bytes of copyright
// management information before them (2054 bytes).

#include <cstdint>
#include <string>
#include <string_view>

namespace keln::tk::ddp {

inline constexpr uint32_t kDataZoneStart = 0x30000;     // physical sector of the first data sector
inline constexpr uint32_t kControlZoneStart = 0x2F200;  // physical sector of the control data
inline constexpr uint32_t kControlSectors = 16;
inline constexpr uint32_t kEccBlockSectors = 16;

struct DvdGeometry {
  uint32_t layer0 = 0;  // sectors of layer 0's part of the image
  uint32_t layer1 = 0;  // of layer 1's; 0 on a disc of one layer
  bool twoLayers = false;
  bool parallelPath = false;  // both layers from the inside out
  bool small = false;         // an 8 cm disc
  uint8_t partVersion = 1;
  uint8_t density = 0xFF;    // linear and track density byte; 0xFF: as the layers want
  uint8_t transferRate = 2;  // 10.08 Mbit/s

  // The physical sector where the layer's part of the image starts.
  uint32_t layerStart(int layer) const;
};

std::string controlData(const DvdGeometry& g, bool sectors2054);

// Reads a control data block of 16 sectors of `sectorBytes` (2048 or 2054)
// into `out`'s layers, track path, size and density. For a disc of two
// layers in parallel the physical format does not say layer 1's size
// (out.layer1 stays 0).
[[nodiscard]] bool readControlData(std::string_view data, uint32_t sectorBytes, DvdGeometry& out,
                                   std::string& why);

}  // namespace keln::tk::ddp
