// Any bytes as a WAV file through the audio editor's own chunk scanner,
// which finds where a plain 16-bit PCM file's samples lie so the editor can
// read them in place: refused or found, never a crash, and what it finds
// lies inside the file, in whole frames of one or two channels at a rate an
// audio source has.
#include "pcmwavedata.h"
#include "scratch.h"

#include <fcntl.h>
#include <kelnaw32/sourcelimits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::ScratchFolder("wavchunks") / "input.wav";
  fuzz::WriteInput(file, data, size);
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  keln::controls::PcmWaveData wave;
  if (keln::controls::FindPcmWaveData(fd, wave)) {
    const int64_t frame = 2 * int64_t{wave.channels};
    if (wave.channels < 1 || wave.channels > 2 || wave.offset < 12 || wave.bytes < 0 ||
        wave.bytes % frame != 0 || wave.offset + wave.bytes > static_cast<int64_t>(size) ||
        keln::audioSourceShape(wave.sampleRate, wave.channels) != keln::AudioShape::Fits)
      __builtin_trap();
  }
  ::close(fd);
  return 0;
}
