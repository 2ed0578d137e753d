#pragma once
// What a source the program takes can be: one rule for every reader of the
// user's audio files, the engine's decoder and the program's converter
// alike, and for how long a track made for a CD can be. A header that
// claims a sample rate no recording has makes a tiny file decode for
// minutes into gigabytes (a second of 1 Hz audio becomes 44,100 samples of
// CD audio), so such files are refused before decoding, and a stream that
// changes to such a shape part-way is refused there.
// Header only (target kelnaw32_headers).
#include <cstdint>
#include <string>

namespace keln {

// A rate below telephone quality or above the highest studio rate, or more
// channels than a surround mix, is no source of audio.
inline constexpr int32_t kMinSourceRate = 8000;
inline constexpr int32_t kMaxSourceRate = 384000;
inline constexpr int32_t kMaxSourceChannels = 16;

// The longest CD: 99:59:74 and its last frame, 100 minutes of 75 sectors a
// second. No track made for a CD (CD audio, an MPEG track) is longer.
inline constexpr uint32_t kLongestCdSeconds = 100 * 60;
inline constexpr uint32_t kLongestCdSectors = kLongestCdSeconds * 75;

enum class AudioShape { Fits, Rate, Channels };

// Whether audio of `rate` Hz and `channels` channels can come from a source.
constexpr AudioShape audioSourceShape(int64_t rate, int64_t channels) {
  if (rate < kMinSourceRate || rate > kMaxSourceRate)
    return AudioShape::Rate;
  if (channels < 1 || channels > kMaxSourceChannels)
    return AudioShape::Channels;
  return AudioShape::Fits;
}

// Why audio of that shape is refused, in words; empty when it fits.
inline std::string audioSourceProblem(int64_t rate, int64_t channels) {
  switch (audioSourceShape(rate, channels)) {
    case AudioShape::Rate:
      return "a sample rate of " + std::to_string(rate) + " Hz is not one of an audio source (" +
             std::to_string(kMinSourceRate) + " to " + std::to_string(kMaxSourceRate) + " Hz)";
    case AudioShape::Channels:
      return std::to_string(channels) + " channels are not those of an audio source (1 to " +
             std::to_string(kMaxSourceChannels) + ")";
    case AudioShape::Fits:
      break;
  }
  return {};
}

}  // namespace keln
