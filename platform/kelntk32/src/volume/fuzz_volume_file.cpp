// Entry point for a coverage-guided fuzzer over the volume file reader: any
// bytes are read as a volume file and must be refused or read, never crash.
// Built by the fuzz targets of the project with -fsanitize=fuzzer.
#include "volume/volumefile.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::volume;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Volume v;
  std::string error;
  if (readVolumeText(text, v, error)) {
    // What was read must write and read back the same.
    Volume again;
    const std::string written = writeVolumeText(v);
    if (!readVolumeText(written, again, error) || writeVolumeText(again) != written)
      __builtin_trap();
  }
  VolumeSummary summary;
  readSummaryText(text, summary, error);
  return 0;
}
