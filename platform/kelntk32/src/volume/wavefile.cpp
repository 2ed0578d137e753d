/*
 * Writes decoded audio into a WAV file through a keln::UserFile. open puts a header with a zero
 * data size at the start, and write appends PCM bytes while counting them in dataBytes_.
 * padToSector can fill the data to a whole CD sector, and finish rewrites the header with the
 * final count and commits. decodeToWave feeds the decoder's chunks to write and reports progress.
 */
#include "volume/wavefile.h"

#include "core/userfiles.h"
#include "discs/wavedata.h"
#include "volume/audiodecoder.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace keln::tk::volume {

namespace {

constexpr std::size_t kHeaderBytes = discs::kWaveHeaderBytes;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t kMaxData = 0xFFFFFFFFull - kHeaderBytes;

}  // namespace

// The message reads file_.error() before abandon runs, so it carries the reason of the step that
// failed.
bool WaveWriter::fail(std::string& error) {
  error = file_.target().string() + " cannot be written: " + keln::userFileFailure(file_.error());
  file_.abandon();
  return false;
}

bool WaveWriter::open(const std::filesystem::path& target, keln::Existing existing, Failure& f) {
  dataBytes_ = 0;
  // A placeholder with size 0; finish writes the real header over it at offset 0.
  const auto h = discs::cdWaveHeader(0);
  if (!openUserFile(file_, target, existing, f))
    return false;
  if (!file_.write(h.data(), h.size()))
    return refuseUserFile(f, target, file_.error());
  return true;
}

bool WaveWriter::write(const uint8_t* data, std::size_t size, std::string& error) {
  if (dataBytes_ + size > kMaxData) {
    error = file_.target().string() + ": the audio is longer than a WAV file holds";
    file_.abandon();
    return false;
  }
  if (!file_.write(data, size))
    return fail(error);
  dataBytes_ += size;
  return true;
}

bool WaveWriter::padToSector(std::string& error) {
  // Example: 5000 bytes leave 5000 % 2352 = 296, so 2056 zero bytes follow and the data ends at
  // 7056, three sectors. Padding goes through write, so the size limit still applies.
  const uint64_t rest = dataBytes_ % kCdSectorBytes;
  if (rest == 0)
    return true;
  std::vector<uint8_t> silence(kCdSectorBytes - rest, 0);
  return write(silence.data(), silence.size(), error);
}

bool WaveWriter::finish(std::string& error) {
  const auto h = discs::cdWaveHeader(static_cast<uint32_t>(dataBytes_));
  if (!file_.writeAt(0, h.data(), h.size()) || !file_.commit())
    return fail(error);
  return true;
}

bool decodeToWave(const std::string& source, WaveWriter& out, uint64_t total,
                  const std::function<bool(int)>& progress, uint32_t& code, std::string& error) {
  int last = -1;
  // Starts as the source's code, so a decoder failure outside the callback reports TK_ERR_AUDIO.
  code = TK_ERR_AUDIO;
  return decodeAudio(
      source,
      [&](const uint8_t* data, std::size_t size) {
        if (!out.write(data, size, error)) {
          code = TK_ERR_FILE_IO;
          return false;
        }
        // Example: 250 of 1000 bytes gives 25. A total of 0 keeps every report at 0, and results
        // above 100 are clamped.
        const int percent =
            total ? static_cast<int>(std::min<uint64_t>(out.dataBytes() * 100 / total, 100)) : 0;
        // progress runs only when the percentage changes, and last takes the new value in the
        // call's argument.
        if (percent != last && progress && !progress(last = percent)) {
          code = TK_ERR_INTERRUPTED;
          error = out.target().string() + ": stopped";
          return false;
        }
        return true;
      },
      error);
}

}  // namespace keln::tk::volume
