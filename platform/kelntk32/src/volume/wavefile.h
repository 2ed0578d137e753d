#pragma once
// Writing CD audio as a WAV file (RIFF, PCM, 44.1 kHz, 16-bit, stereo)
// through a keln::AtomicFile, so a failure never leaves a half-written file
// under the target's name.

#include <kelnaw32/atomicfile.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::volume {

class WaveWriter {
 public:
  WaveWriter() = default;  // an unfinished file is abandoned when it goes
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  bool open(const std::filesystem::path& target, std::string& error);
  bool write(const uint8_t* data, std::size_t size, std::string& error);
  // Pads the audio with silence to whole CD sectors of 2352 bytes.
  bool padToSector(std::string& error);
  // Completes the header and puts the file under its name.
  bool finish(std::string& error);
  uint64_t dataBytes() const { return dataBytes_; }

 private:
  // The failure text of the latest step, the file abandoned.
  bool fail(std::string& error);

  keln::AtomicFile file_;
  uint64_t dataBytes_ = 0;
};

}  // namespace keln::tk::volume
