#pragma once
// Writing CD audio as a WAV file (RIFF, PCM, 44.1 kHz, 16-bit, stereo)
// through a temporary file beside the target and a rename, so a failure
// never leaves a half-written file under the target's name.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::volume {

class WaveWriter {
 public:
  WaveWriter() = default;
  ~WaveWriter();  // abandons an unfinished file
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  bool open(const std::filesystem::path& target, std::string& error);
  bool write(const uint8_t* data, std::size_t size, std::string& error);
  // Pads the audio with silence to whole CD sectors of 2352 bytes.
  bool padToSector(std::string& error);
  // Completes the header, flushes and renames into place.
  bool finish(std::string& error);
  uint64_t dataBytes() const { return dataBytes_; }

 private:
  void abandon();

  std::filesystem::path target_;
  std::string temp_;
  int fd_ = -1;
  uint64_t dataBytes_ = 0;
};

}  // namespace keln::tk::volume
