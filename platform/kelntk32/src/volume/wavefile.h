#pragma once
// Writing CD audio as a WAV file (RIFF, PCM, 44.1 kHz, 16-bit, stereo)
// through the writer of the user's files, so a failure never leaves a
// half-written file under the target's name.

#include "core/errorrecord.h"

#include <kelnaw32/userfile.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace keln::tk::volume {

class WaveWriter {
 public:
  WaveWriter() = default;  // an unfinished file is abandoned when it goes
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;

  // A file at `target` is replaced only as `existing` says.
  [[nodiscard]] bool open(const std::filesystem::path& target, keln::Existing existing, Failure& f);
  [[nodiscard]] bool write(const uint8_t* data, std::size_t size, std::string& error);
  // Pads the audio with silence to whole CD sectors of 2352 bytes.
  [[nodiscard]] bool padToSector(std::string& error);
  // Completes the header and puts the file under its name.
  [[nodiscard]] bool finish(std::string& error);
  uint64_t dataBytes() const { return dataBytes_; }
  const std::filesystem::path& target() const { return file_.target(); }

 private:
  // The failure text of the latest step, the file abandoned.
  bool fail(std::string& error);

  keln::UserFile file_;
  uint64_t dataBytes_ = 0;
};

// Decodes the audio file `source` (audiodecoder.h) onto the end of `out`,
// telling `progress` (when set) the percentage of `total` bytes that `out`
// holds; false from it stops. False with the first failure's code and text:
// TK_ERR_AUDIO for the source, TK_ERR_FILE_IO for the WAV file (its reason,
// "No space left on device"), TK_ERR_INTERRUPTED for a stop.
[[nodiscard]] bool decodeToWave(const std::string& source, WaveWriter& out, uint64_t total,
                                const std::function<bool(int percent)>& progress, uint32_t& code,
                                std::string& error);

}  // namespace keln::tk::volume
