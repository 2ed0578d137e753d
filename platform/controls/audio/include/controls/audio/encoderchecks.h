#pragma once
// Whether the MP3 and Ogg Vorbis encoders accept a combination of sample
// rate (Hz), bit rate (kbit/s) and channels (1 or 2), asked of the encoder
// libraries themselves.
#include <cstdint>

namespace keln::controls {

// The MP3 encoder keeps the rate and the bit rate exactly as asked (it would
// otherwise move an illegal bit rate to the nearest legal one).
bool Mp3CombinationSupported(int32_t sampleRate, int32_t bitRateKbps, int32_t channels);
// The Vorbis encoder has a mode for that average bit rate.
bool OggCombinationSupported(int32_t sampleRate, int32_t bitRateKbps, int32_t channels);

}  // namespace keln::controls
