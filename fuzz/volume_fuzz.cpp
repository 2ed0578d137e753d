// Any bytes as a volume file: refused or read, never a crash; what is read
// writes and reads back the same, and what passes the checks of a file from
// elsewhere names nothing outside its folder. The engine's volume tests also run this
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
    // The checks of a file from elsewhere: what they let through names no
    // image outside the volume's folder, and keeps that through a save.
    const std::filesystem::path folder = "/volumes/here";
    if (checkVolumePaths(v, folder, error)) {
      for (const Track& t : v.tracks)
        if (!t.physicalImage.empty() && !liesIn(t.physicalImage, folder))
          __builtin_trap();
      Volume saved;
      if (!readVolumeText(writeVolumeText(v, folder), saved, error) ||
          !checkVolumePaths(saved, folder, error))
        __builtin_trap();
    }
  }
  VolumeSummary summary;
  // Refused or read, the summary reader must only return.
  (void)readSummaryText(text, summary, error);
  return 0;
}
