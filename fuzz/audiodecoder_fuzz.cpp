// Any bytes as an audio file converted to WAV through the engine's entry
// point, as MP3TOWAVE and a volume's audio track take it: refused or
// decoded, never a crash nor a hang; the WAV holds whole stereo samples and
// no more than a CD holds. The engine runs once for the whole process, over
// its built-in world and a state folder of the process's own.
#include "discs/wavedata.h"
#include "startedengine.h"
#include "volume/audiodecoder.h"

#include <kelntk32/engine.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::volume;
  const std::filesystem::path& folder = fuzz::StartedEngine("audiodecoder");
  const std::filesystem::path source = folder / "source";
  const std::filesystem::path wave = folder / "out.wav";
  fuzz::WriteInput(source, data, size);
  TKError_t err{};
  if (tk_mp3towave(1, &err, source.c_str(), wave.c_str())) {
    constexpr uint64_t kHeader = keln::tk::discs::kWaveHeaderBytes;
    std::error_code ec;
    const uint64_t bytes = std::filesystem::file_size(wave, ec);
    if (ec || bytes < kHeader || (bytes - kHeader) % kCdFrameBytes != 0 ||
        bytes - kHeader > kMaxCdAudioBytes)
      __builtin_trap();
  }
  std::error_code ec;
  std::filesystem::remove(wave, ec);
  return 0;
}
