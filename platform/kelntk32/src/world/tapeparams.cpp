/*
 * Copies tape records both ways while the caller keeps its own Interface pointer. Stored records
 * hold null plus a copy of the block.
 */
#include "world/tapeparams.h"

namespace keln::tk {

void readTapeParams(const StoredTapeParams& from, TKTapeParams_t& to) {
  SCSIParams_t* interface = to.Interface;
  to = from.rec;
  to.Interface = interface;
  *interface = from.interface;
}

void writeTapeParams(const TKTapeParams_t& from, StoredTapeParams& to) {
  to.rec = from;
  to.rec.Interface = nullptr;
  to.interface = *from.Interface;
}

}  // namespace keln::tk
