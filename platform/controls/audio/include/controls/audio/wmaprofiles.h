#pragma once
// The WMA profiles that the program offers, numbered from 1. Every row is a
// setting the WMA encoders (version 1 and 2) write; the numbers are stored
// in settings files, so rows are never renumbered.
#include <cstdint>

namespace keln::controls {

struct WmaProfile {
  const char* name;
  int32_t version;  // WMA version 1 or 2
  int32_t bitRateKbps;
  int32_t sampleRate;
  int32_t channels;
};

int32_t WmaProfileCount();
// The profile of number `number` (1 to WmaProfileCount()); null otherwise.
const WmaProfile* FindWmaProfile(int32_t number);

}  // namespace keln::controls
