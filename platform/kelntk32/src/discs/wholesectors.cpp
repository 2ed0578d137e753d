/*
 * Refuses a file whose byte count is under one sector or not a whole number of sectors, with a
 * message naming the file and its size.
 */
#include "discs/wholesectors.h"

namespace keln::tk::discs {

bool wholeSectors(const std::string& file, uint64_t bytes, uint32_t sectorBytes, std::string& why) {
  const std::string sector = std::to_string(sectorBytes) + " bytes";
  // The zero test comes first so the modulo below never divides by zero; 4096 bytes of 2048-byte
  // sectors pass, 3000 do not.
  if (sectorBytes == 0 || bytes < sectorBytes) {
    why = file + " holds " + std::to_string(bytes) + " bytes, less than one sector of " + sector +
          ": it is no disc image";
    return false;
  }
  if (bytes % sectorBytes != 0) {
    why = file + " does not hold whole sectors of " + sector + " (it holds " +
          std::to_string(bytes) + " bytes): it is no disc image of that sector size";
    return false;
  }
  return true;
}

}  // namespace keln::tk::discs
