// Any bytes as a CUE sheet: refused or read, never a crash; what is read
// writes a sheet that reads back equal to it, field by field (comparing the
// texts alone would miss a field the writer drops or cuts). The engine's disc
// tests also run this entry.
#include "discs/cuesheet.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::discs;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  CueSheet sheet;
  std::string error;
  if (parseCueSheet(text, sheet, error)) {
    CueSheet again;
    const std::string written = writeCueSheet(sheet);
    if (!parseCueSheet(written, again, error) || again != sheet || writeCueSheet(again) != written)
      __builtin_trap();
  }
  return 0;
}
