// Any bytes as a volume file: refused or read, never a crash; what is read
// writes and reads back the same. The engine's volume tests also run this
// entry over every cut and byte flip of a volume file.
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
