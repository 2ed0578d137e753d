#pragma once
// The two flag-word helpers the windows share, over the runtime's own.
#include <kelnaw32/kelnaw32.h>

#include <cstdint>

namespace app {

// on: ORs `bits` into *word; off: clears them. TRUE.
inline int SetFlagBits(uint32_t* word, uint32_t bits, int on) {
  tc_bool_to_flag(word, bits, on);
  return 1;
}

// *isSet := 1 when a AND b is not 0, else 0; answers a AND b.
inline uint32_t TestFlagBits(int* isSet, uint32_t a, uint32_t b) {
  tc_flag_to_bool(isSet, a, b);
  return a & b;
}

}  // namespace app
