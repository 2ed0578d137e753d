#pragma once
// Encodes blocks of interleaved PCM into an audio file: PCM in WAV, MP3,
// MP2, Ogg Vorbis, WMA or FLAC. The blocks are resampled and remixed to the
// output's rate and channels on the way. The file goes through the writer of
// the user's files (kelnaw32/userfile.h): it is written under a temporary
// name beside its target and takes the target's name only when Finish
// succeeds, so a failed or abandoned output never looks finished, and a file
// the user has there is replaced only when the caller says so.
#include <controls/audio/audiostatus.h>
#include <controls/audio/pcmformat.h>
#include <kelnaw32/userfile.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace keln::controls {

enum class OutputCodec : int32_t { PcmWave, Mp3, Mp2, OggVorbis, Wma, Flac };

struct EncoderSpec {
  OutputCodec codec = OutputCodec::PcmWave;
  int32_t sampleRate = 44100;  // Hz
  int32_t channels = 2;        // 1 or 2
  int32_t bitRateKbps = 0;     // MP3, MP2, OGG, WMA
  int32_t bitsPerSample = 16;  // WAV: 8 or 16; FLAC: 16
  bool jointStereo = false;    // MP2 with 2 channels
  int32_t wmaVersion = 2;      // WMA: 1 or 2
};

class AudioFileWriter {
 public:
  AudioFileWriter();
  ~AudioFileWriter();  // abandons an output that was not finished
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Sets up the encoder for `spec`, taking blocks of `input`, and creates the
  // temporary file beside `path`. A file at `path` is replaced (when Finish
  // succeeds) only with Existing::Replace, the user's word; otherwise a
  // taken name fails with OutputCreate, and one taken while the file was
  // written with Write. A link there is never written through.
  [[nodiscard]] AudioStatus Create(const std::string& path, const EncoderSpec& spec,
                                   const PcmFormat& input,
                                   keln::Existing existing = keln::Existing::Keep);
  // Encodes whole units of the input format; a trailing part unit is an error.
  [[nodiscard]] AudioStatus Write(const uint8_t* data, size_t bytes);
  // Encodes what is buffered, completes the file and gives it its name.
  [[nodiscard]] AudioStatus Finish();
  // Removes the temporary file; nothing appears at the target.
  void Abandon();

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace keln::controls
