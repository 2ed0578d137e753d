#pragma once
// Audio files decoded to CD audio (44.1 kHz, 16-bit, two channels, little
// endian) with FFmpeg: any format FFmpeg reads, MP3 and WAV among them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk::volume {

inline constexpr uint32_t kCdRate = 44100;
inline constexpr uint32_t kCdFrameBytes = 4;  // one sample of two 16-bit channels
inline constexpr uint32_t kCdSectorBytes = 2352;

// The length of the file as CD audio in bytes, from its header (an estimate
// for formats that do not state it exactly). False when it is no audio file.
bool probeAudio(const std::string& path, uint64_t& cdBytes, std::string& error);

// Decodes the file and hands the CD audio to `sink` as it comes; a sink that
// returns false stops the decode, which then fails with "stopped".
bool decodeAudio(const std::string& path,
                 const std::function<bool(const uint8_t* data, std::size_t size)>& sink,
                 std::string& error);

}  // namespace keln::tk::volume
