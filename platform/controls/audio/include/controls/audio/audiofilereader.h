#pragma once
// Decodes an audio file of any format the decoder library knows (WAV, MP1,
// MP2, MP3, OGG, WMA, ...) into blocks of interleaved PCM. The format of the
// file decides, never its name. One reader reads one file at a time and
// stays on the thread that uses it.
#include <controls/audio/audiostatus.h>
#include <controls/audio/pcmformat.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace keln::controls {

// The audio of a file as it is stored, before any conversion.
struct AudioStreamInfo {
  std::string container;   // the demuxer's name: "wav", "mp3", "ogg", "asf", ...
  std::string codec;       // the decoder's name: "pcm_s16le", "mp3float", ...
  int32_t sampleRate = 0;  // Hz
  int32_t channels = 0;
  int32_t bitsPerSample = 0;  // bits of one stored PCM sample; 0 for compressed audio
  int32_t bitRate = 0;        // bit/s as the file states it; 0 when unknown
  int64_t durationMs = 0;     // 0 when unknown
};

class AudioFileReader {
 public:
  AudioFileReader();
  ~AudioFileReader();
  AudioFileReader(const AudioFileReader&) = delete;
  AudioFileReader& operator=(const AudioFileReader&) = delete;

  // Opens `path` and decodes its first audio, so a file that opens is known
  // to hold audio: an empty file, a file of another kind and a file whose
  // audio cannot be decoded all fail. Closes a file opened before.
  [[nodiscard]] AudioStatus Open(const std::string& path);
  void Close();

  // Whether `path` may be opened as a source at all (kelnaw32/sourcefile.h),
  // asked by Open before anything is opened: SourceOpen for a file that is
  // missing or no regular file (a FIFO would hold the open for ever),
  // Damaged for one whose parts claim more bytes than it holds.
  [[nodiscard]] static AudioStatus CheckSource(const std::string& path);
  bool IsOpen() const;

  // Valid while open.
  const AudioStreamInfo& Info() const;
  // The format of the blocks that Read gives.
  const PcmFormat& Format() const;
  // The expected length in units of Format(); 0 when the file does not say.
  int64_t LengthUnits() const;
  // The block size, in bytes, that reading is best done in.
  int32_t BlockBytes() const;

  // Replaces `block` with the next decoded audio: whole units, at most
  // `maxBytes` (at least one unit). An empty block with Ok is the end. A
  // damaged frame that the decoder skips is no failure; a read error is.
  [[nodiscard]] AudioStatus Read(std::vector<uint8_t>& block, size_t maxBytes);

 private:
  struct Impl;
  std::unique_ptr<Impl> d_;
};

}  // namespace keln::controls
