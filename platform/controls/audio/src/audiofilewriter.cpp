/*
 * Encodes interleaved PCM into a file through an encoder backend chosen by codec. Create validates
 * settings, opens the encoder, then the file, then starts encoding; Write passes whole units and
 * Finish flushes the encoder and commits the file. Every failure, Abandon and Finish end in Reset,
 * which drops a file not committed.
 */
#include <controls/audio/audiofilewriter.h>

#include <limits>

#include "encoderbackend.h"
#include "ffmpegutil.h"

namespace keln::controls {

struct AudioFileWriter::Impl {
  keln::UserFile file;
  std::unique_ptr<detail::EncoderBackend> encoder;
  PcmFormat input;
  bool started = false;

  ~Impl() { Reset(); }

  // The encoder goes first: it may still point at the file.
  void Reset() {
    encoder.reset();
    file.abandon();
    started = false;
  }
};

AudioFileWriter::AudioFileWriter() : d_(std::make_unique<Impl>()) {}
AudioFileWriter::~AudioFileWriter() = default;

AudioStatus AudioFileWriter::Create(const std::string& path, const EncoderSpec& spec,
                                    const PcmFormat& input, keln::Existing existing) {
  detail::QuietLibraryLog();
  d_->Reset();
  // Only mono or stereo output is accepted.
  if (input.sampleRate <= 0 || input.UnitSize() <= 0 || spec.channels < 1 || spec.channels > 2 ||
      spec.sampleRate <= 0)
    return AudioStatus::BadSettings;
  d_->input = input;
  // Ogg Vorbis has its own backend; every other codec goes through the library encoder.
  d_->encoder = spec.codec == OutputCodec::OggVorbis ? detail::MakeVorbisEncoder()
                                                     : detail::MakeLibraryEncoder();
  AudioStatus status = d_->encoder->Open(spec, input);
  // The file is created last, so settings that fail leave no trace.
  if (status == AudioStatus::Ok && !d_->file.open(path, existing))
    status = AudioStatus::OutputCreate;
  if (status == AudioStatus::Ok)
    status = d_->encoder->Start(d_->file);
  if (status != AudioStatus::Ok)
    d_->Reset();
  // Write and Finish refuse to run unless Create fully succeeded.
  d_->started = status == AudioStatus::Ok;
  return status;
}

AudioStatus AudioFileWriter::Write(const uint8_t* data, size_t bytes) {
  const size_t unit = static_cast<size_t>(d_->input.UnitSize());
  // Partial units and counts beyond an int are refused, as the backend takes an int unit count.
  if (!d_->started || bytes % unit != 0 ||
      bytes / unit > static_cast<size_t>(std::numeric_limits<int>::max()))
    return AudioStatus::Encode;
  if (bytes == 0)
    return AudioStatus::Ok;
  return d_->encoder->Write(data, static_cast<int>(bytes / unit));
}

AudioStatus AudioFileWriter::Finish() {
  if (!d_->started)
    return AudioStatus::Encode;
  AudioStatus status = d_->encoder->Finish();
  // Released before the commit, since the encoder may still point at the file.
  d_->encoder.reset();
  if (status == AudioStatus::Ok && !d_->file.commit())
    status = AudioStatus::Write;
  d_->Reset();  // drops the temporary file unless it was committed
  return status;
}

void AudioFileWriter::Abandon() {
  d_->Reset();
}

}  // namespace keln::controls
