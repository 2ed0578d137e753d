// Entry point for a coverage-guided fuzzer over the CUE sheet reader: any
// bytes are read as a sheet and must be refused or read, never crash; what
// is read writes a sheet that reads back the same.
// Built by the fuzz targets of the project with -fsanitize=fuzzer.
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
    if (!parseCueSheet(written, again, error) || writeCueSheet(again) != written)
      __builtin_trap();
  }
  return 0;
}
