#pragma once
// Where the samples of a plain 16-bit PCM WAV file lie, so that the editor
// can copy them in large reads instead of through the decoder, whose WAV
// packets are a few kilobytes each.
#include <cstdint>

namespace keln::controls {

struct PcmWaveData {
  int64_t offset = 0;  // of the first sample, in bytes from the file's start
  int64_t bytes = 0;   // whole frames
  int32_t sampleRate = 0;
  int32_t channels = 0;
};

// Reads the header of the open file `fd`. True for a RIFF WAVE file whose
// format chunk is PCM (plain or extensible) with 16 bits a sample and one
// or two channels at a rate of an audio source (kelnaw32/sourcelimits.h), and
// whose data chunk lies inside the file with a known size. Anything else
// (other sample widths, more channels, RF64, a data chunk whose size is
// unknown or runs past the end of the file) answers false and is left to the
// decoder, which refuses what no source has.
[[nodiscard]] bool FindPcmWaveData(int fd, PcmWaveData& out);

}  // namespace keln::controls
