// Any bytes as an audio source of a volume's audio track or of a conversion
// to WAV: refused or decoded, never a crash nor a hang; the CD audio comes in
// whole stereo samples and no more than a CD holds.
#include "scratch.h"
#include "volume/audiodecoder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::volume;
  const std::filesystem::path source = fuzz::ScratchFolder("audiodecoder") / "source";
  fuzz::WriteInput(source, data, size);
  std::string error;
  uint64_t bytes = 0;
  if (!probeAudio(source.string(), bytes, error))
    return 0;
  uint64_t decoded = 0;
  decodeAudio(
      source.string(),
      [&decoded](const uint8_t*, std::size_t n) {
        if (n % kCdFrameBytes != 0 || (decoded += n) > kMaxCdAudioBytes)
          __builtin_trap();
        return true;
      },
      error);
  return 0;
}
