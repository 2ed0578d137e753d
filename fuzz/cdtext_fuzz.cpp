// Any bytes as the CD-Text packs of a lead-in or a pack file: refused or
// read, never a crash; what is read is packed again into packs that read
// back.
#include "discs/cdtext.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::discs;
  CdText text;
  std::string error;
  if (decodeCdTextPacks(data, size, text, error)) {
    std::vector<uint8_t> packs;
    CdText again;
    if (encodeCdTextPacks(text, 0, 0, packs, error) &&
        !decodeCdTextPacks(packs.data(), packs.size(), again, error))
      __builtin_trap();
  }
  return 0;
}
