// Any bytes as the CD-Text packs of a lead-in, a pack file or a DDP set's
// CD-Text stream: refused or read, never a crash; what is read is packed
// again into packs that read back, with a character code and a language
// code that readers take.
#include "cdtext/codes.h"
#include "cdtext/packs.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::cdtext;
  CdText text;
  std::string error;
  if (decodePackFile(data, size, text, error)) {
    std::vector<uint8_t> packs;
    CdText again;
    if (encodePacks(text, 0, 0, packs, error)) {
      if (!decodePacks(packs.data(), packs.size(), again, error))
        __builtin_trap();
      if (!packs.empty() &&
          (!isLanguageCode(again.language) || !isCharacterSet(again.characterSet)))
        __builtin_trap();
    }
  }
  return 0;
}
