#pragma once
// CD audio in WAV files: where a file's samples lie, and the header of one the
// engine writes (RIFF, PCM, 44.1 kHz, 16-bit, two channels, 44 bytes).

#include <array>
#include <cstdint>
#include <string>

namespace keln::tk::discs {

inline constexpr std::size_t kWaveHeaderBytes = 44;

// The header of a WAV file of `dataBytes` bytes of CD audio.
std::array<uint8_t, kWaveHeaderBytes> cdWaveHeader(uint32_t dataBytes);

// Where the samples of the open WAV file `fd` (of `fileBytes` bytes) lie.
// False with `error` for a file that is not a RIFF WAVE of 16-bit stereo PCM
// at 44.1 kHz, or whose data chunk runs past the file's end.
[[nodiscard]] bool findCdWaveData(int fd, uint64_t fileBytes, uint64_t& offset, uint64_t& bytes,
                                  std::string& error);

}  // namespace keln::tk::discs
