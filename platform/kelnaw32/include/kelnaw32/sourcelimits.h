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
#include <fstream>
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

// Why a WAV file cannot be handed to a decoder, in words; empty when it is
// no WAV file or every chunk but the audio ends inside the file.
// The decoders take a metadata chunk's size as it stands and allocate it
// before reading: 200 bytes claiming a 2 GiB INFO list cost 2 GiB. An audio
// chunk longer than the file is a recording cut off, which reads up to
// where it ends.
inline std::string riffChunkProblem(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in)
    return {};
  const int64_t fileSize = in.tellg();
  char header[12];
  in.seekg(0);
  if (!in.read(header, sizeof header) || std::string(header, 4) != "RIFF" ||
      std::string(header + 8, 4) != "WAVE")
    return {};
  for (int64_t at = 12; at + 8 <= fileSize;) {
    unsigned char chunk[8];
    in.seekg(at);
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk))
      break;
    const int64_t size = int64_t{chunk[4]} | int64_t{chunk[5]} << 8 | int64_t{chunk[6]} << 16 |
                         int64_t{chunk[7]} << 24;
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    if (at + 8 + size > fileSize && id != "data")
      return "its \"" + id + "\" chunk claims " + std::to_string(size) +
             " bytes, more than the file holds (a damaged file)";
    at += 8 + size + (size & 1);  // chunks are padded to even sizes
  }
  return {};
}

}  // namespace keln
