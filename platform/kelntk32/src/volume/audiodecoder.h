#pragma once
// Audio files decoded to CD audio (44.1 kHz, 16-bit, two channels, little
// endian) with FFmpeg: any format FFmpeg reads, MP3 and WAV among them.

#include <kelnaw32/sourcelimits.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk::volume {

inline constexpr uint32_t kCdRate = 44100;
inline constexpr uint32_t kCdFrameBytes = 4;  // one sample of two 16-bit channels
inline constexpr uint32_t kCdSectorBytes = 2352;
// The most audio a CD can address (99:59:74): no track is longer.
inline constexpr uint64_t kMaxCdAudioBytes = uint64_t{keln::kLongestCdSectors} * kCdSectorBytes;

// The length of the file as CD audio in bytes, from its header (an estimate
// for formats that do not state it exactly). False, with the reason, when it
// is no regular file, no audio file, or audio no CD source has (a sample
// rate, channel count or length outside what a CD track can come from).
[[nodiscard]] bool probeAudio(const std::string& path, uint64_t& cdBytes, std::string& error);

// Decodes the file and hands the CD audio to `sink` as it comes, following
// every change of channel layout, sample format and rate inside the stream.
// The same refusals as probeAudio hold, also for a change part-way. A sink
// that returns false stops the decode: the failure text is the one the sink
// put in `error`, or "stopped" when it left it empty.
[[nodiscard]] bool decodeAudio(
    const std::string& path, const std::function<bool(const uint8_t* data, std::size_t size)>& sink,
    std::string& error);

}  // namespace keln::tk::volume
