#pragma once
// What the writer asks of an encoder: take the settings (nothing is written
// yet), write the stream's head into the file, encode blocks, complete the
// stream. The writer owns the file and gives it its name.
#include <controls/audio/audiofilewriter.h>
#include <kelnaw32/userfile.h>

#include <memory>

namespace keln::controls::detail {

class EncoderBackend {
 public:
  virtual ~EncoderBackend() = default;
  [[nodiscard]] virtual AudioStatus Open(const EncoderSpec& spec, const PcmFormat& input) = 0;
  [[nodiscard]] virtual AudioStatus Start(keln::UserFile& file) = 0;
  // `units` whole units of the input format.
  [[nodiscard]] virtual AudioStatus Write(const uint8_t* data, int units) = 0;
  [[nodiscard]] virtual AudioStatus Finish() = 0;
};

// WAV, MP3, MP2, WMA and FLAC through the decoder library's encoders and muxers.
std::unique_ptr<EncoderBackend> MakeLibraryEncoder();
// Ogg Vorbis straight through the Vorbis library, fed in the large blocks
// it analyses best (the decoder library hands it 64 samples at a time).
std::unique_ptr<EncoderBackend> MakeVorbisEncoder();

}  // namespace keln::controls::detail
