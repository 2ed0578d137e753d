// WAV, MP3, MP2, WMA and FLAC through the decoder library's encoders and muxers.
#include <controls/audio/encoderchecks.h>

#include <string_view>
#include <vector>

#include "encoderbackend.h"
#include "ffmpegutil.h"
#include "sampleconverter.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/opt.h>
}

namespace keln::controls::detail {
namespace {

// Bytes the muxer gathers before passing them to WriteToFile.
constexpr int kIoBufferSize = 64 * 1024;
// Units a PCM encoder, which takes any frame size, is handed at a time.
constexpr int kPcmFrameUnits = 4096;

// Names looked up in the decoder library: the encoder, an optional second encoder, and the
// container passed to avformat_alloc_output_context2.
struct Target {
  const char* encoder;   // first choice
  const char* fallback;  // when the first is not built in; may be null
  const char* muxer;
};

// Decides from the settings alone, without asking what is built in. A PCM wave with 24 bits, WMA
// version 3 or FLAC at 8 bits gives BadSettings.
AudioStatus TargetOf(const EncoderSpec& spec, Target& target) {
  switch (spec.codec) {
    case OutputCodec::PcmWave:
      if (spec.bitsPerSample == 8)
        target = {"pcm_u8", nullptr, "wav"};
      else if (spec.bitsPerSample == 16)
        target = {"pcm_s16le", nullptr, "wav"};
      else
        return AudioStatus::BadSettings;
      return AudioStatus::Ok;
    case OutputCodec::Mp3:
      target = {"libmp3lame", nullptr, "mp3"};
      return AudioStatus::Ok;
    case OutputCodec::Mp2:
      // Only the second encoder lacks joint stereo.
      target = {"libtwolame", spec.jointStereo ? nullptr : "mp2", "mp2"};
      return AudioStatus::Ok;
    case OutputCodec::Wma:
      if (spec.wmaVersion != 1 && spec.wmaVersion != 2)
        return AudioStatus::BadSettings;
      target = {spec.wmaVersion == 1 ? "wmav1" : "wmav2", nullptr, "asf"};
      return AudioStatus::Ok;
    case OutputCodec::Flac:
      // Lossless: CD audio keeps its 16 bits; the bit rate does not apply.
      if (spec.bitsPerSample != 16)
        return AudioStatus::BadSettings;
      target = {"flac", nullptr, "flac"};
      return AudioStatus::Ok;
    default:
      return AudioStatus::BadSettings;
  }
}

// The encoder's sample format closest to the input's: the same type,
// planar or not, else the encoder's first.
AVSampleFormat ChooseSampleFormat(const AVCodec& codec, AVSampleFormat input) {
  if (!codec.sample_fmts)
    return input;
  // The list ends at AV_SAMPLE_FMT_NONE. For Float input and a list of S16P then FLTP, FLTP is
  // chosen, since it is the planar form of FLT.
  for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == input || *f == av_get_planar_sample_fmt(input))
      return *f;
  return codec.sample_fmts[0];
}

bool RateAllowed(const AVCodec& codec, int rate) {
  // No list means any rate; a list ends at 0.
  if (!codec.supported_samplerates)
    return true;
  for (const int* r = codec.supported_samplerates; *r != 0; ++r)
    if (*r == rate)
      return true;
  return false;
}

// The file's failures reach the muxer as negative errno values.
int WriteToFile(void* opaque, uint8_t* buffer, int size) {
  auto* file = static_cast<keln::UserFile*>(opaque);
  // `opaque` is the UserFile given to Start; returning `size` tells the muxer the whole block was
  // taken.
  return file->write(buffer, static_cast<size_t>(size)) ? size : AVERROR(file->error());
}

int64_t SeekInFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<keln::UserFile*>(opaque);
  // AVSEEK_SIZE asks for the file size, not a move; AVSEEK_FORCE is stripped so the file sees a
  // plain SEEK_SET, SEEK_CUR or SEEK_END.
  const int64_t at =
      (whence & AVSEEK_SIZE) ? file->size() : file->seek(offset, whence & ~AVSEEK_FORCE);
  return at < 0 ? AVERROR(file->error()) : at;
}

// Calls go in order: Open picks encoder and container without writing, Start writes the header,
// Write queues input and encodes each whole frame, Finish flushes the rest and writes the trailer.
// Samples pass from Write through the converter, when needed, into a FIFO cut into encoder frames;
// packets pass through the muxer and I/O context to the file.
class LibraryEncoder final : public EncoderBackend {
 public:
  // Frees whatever was made, so an object whose Open or Start failed part way is still released
  // here.
  ~LibraryEncoder() override {
    if (planeBuffer_)
      av_freep(&planeBuffer_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    if (fifo_)
      av_audio_fifo_free(fifo_);
    avcodec_free_context(&encoder_);
    if (muxer_)
      avformat_free_context(muxer_);
    if (io_) {
      av_freep(&io_->buffer);
      avio_context_free(&io_);
    }
  }

  // The muxer is made before the encoder because OpenEncoder reads the container's global-header
  // flag, and the queue after it because it needs the encoder's format, rate and frame size.
  [[nodiscard]] AudioStatus Open(const EncoderSpec& spec, const PcmFormat& input) override {
    input_ = input;
    Target target{};
    AudioStatus status = TargetOf(spec, target);
    if (status != AudioStatus::Ok)
      return status;
    if (avformat_alloc_output_context2(&muxer_, nullptr, target.muxer, nullptr) < 0 || !muxer_)
      return AudioStatus::NoEncoder;
    // No library name or time in the file: the same audio gives the same bytes.
    muxer_->flags |= AVFMT_FLAG_BITEXACT;
    status = OpenEncoder(spec, target);
    return status == AudioStatus::Ok ? SetUpQueue() : status;
  }

  [[nodiscard]] AudioStatus Start(keln::UserFile& file) override {
    // Until avio_alloc_context succeeds the buffer is freed here; after that it belongs to io_ and
    // goes in the destructor. io_ keeps the file's address, so the file must outlive Finish.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
      return AudioStatus::Write;
    io_ = avio_alloc_context(buffer, kIoBufferSize, 1, &file, nullptr, WriteToFile, SeekInFile);
    if (!io_) {
      av_free(buffer);
      return AudioStatus::Write;
    }
    muxer_->pb = io_;
    muxer_->flags |= AVFMT_FLAG_CUSTOM_IO;
    stream_ = avformat_new_stream(muxer_, nullptr);
    if (!stream_ || avcodec_parameters_from_context(stream_->codecpar, encoder_) < 0)
      return AudioStatus::Encode;
    // Only a request: writing the header may change the stream's time base, which is why
    // DrainPackets rescales every packet.
    stream_->time_base = encoder_->time_base;
    AVDictionary* options = nullptr;
    // Tags are the tag writer's business; the MP3 file starts with audio.
    if (std::string_view(muxer_->oformat->name) == "mp3")
      av_dict_set(&options, "id3v2_version", "0", 0);
    int rc = avformat_write_header(muxer_, &options);
    av_dict_free(&options);
    if (rc < 0)
      return io_->error < 0 ? AudioStatus::Write : AudioStatus::Encode;
    return AudioStatus::Ok;
  }

  [[nodiscard]] AudioStatus Write(const uint8_t* data, int units) override {
    // ToAvSampleFormat gives only interleaved formats, so the input is a single plane.
    const uint8_t* planes[1] = {data};
    return Queue(planes, units);
  }

  // Order matters: the resampler's output joins the queue, the rest of the queue becomes a last
  // frame, a null frame flushes the encoder, and only then the trailer goes out.
  [[nodiscard]] AudioStatus Finish() override {
    AudioStatus status = AudioStatus::Ok;
    if (converter_.IsSetUp() && converter_.Resamples())
      status = Queue(nullptr, 0);
    if (status == AudioStatus::Ok && av_audio_fifo_size(fifo_) > 0)
      status = EncodeChunk(av_audio_fifo_size(fifo_), padLast_);
    if (status == AudioStatus::Ok)
      status = avcodec_send_frame(encoder_, nullptr) < 0 ? AudioStatus::Encode : DrainPackets();
    if (status != AudioStatus::Ok)
      return status;
    if (av_write_trailer(muxer_) < 0)
      return AudioStatus::Write;
    avio_flush(io_);
    return io_->error < 0 ? AudioStatus::Write : AudioStatus::Ok;
  }

 private:
  AudioStatus OpenEncoder(const EncoderSpec& spec, const Target& target) {
    const AVCodec* codec = avcodec_find_encoder_by_name(target.encoder);
    if (!codec && target.fallback)
      codec = avcodec_find_encoder_by_name(target.fallback);
    if (!codec)
      return AudioStatus::NoEncoder;
    if (!RateAllowed(*codec, spec.sampleRate))
      return AudioStatus::BadSettings;
    // The MP3 encoder would quietly move a bit rate it lacks to another.
    if (spec.codec == OutputCodec::Mp3 &&
        !Mp3CombinationSupported(spec.sampleRate, spec.bitRateKbps, spec.channels))
      return AudioStatus::BadSettings;
    encoder_ = avcodec_alloc_context3(codec);
    if (!encoder_)
      return AudioStatus::Encode;
    encoder_->sample_rate = spec.sampleRate;
    av_channel_layout_default(&encoder_->ch_layout, spec.channels);
    // FLAC gets S16 outright, matching the 16 bits TargetOf requires.
    encoder_->sample_fmt = spec.codec == OutputCodec::Flac
                               ? AV_SAMPLE_FMT_S16
                               : ChooseSampleFormat(*codec, ToAvSampleFormat(input_.type));
    encoder_->time_base = AVRational{1, spec.sampleRate};
    if (spec.codec != OutputCodec::PcmWave && spec.codec != OutputCodec::Flac)
      encoder_->bit_rate = static_cast<int64_t>(spec.bitRateKbps) * 1000;
    if (std::string_view(codec->name) == "libtwolame") {
      const char* mode = spec.channels == 1 ? "mono" : spec.jointStereo ? "joint_stereo" : "stereo";
      av_opt_set(encoder_->priv_data, "mode", mode, 0);
    }
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER)
      encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder_, codec, nullptr) < 0)
      return AudioStatus::BadSettings;
    // A frame size of 0, as PCM encoders report, or the variable-size capability gives 4096-unit
    // chunks; a fixed size such as 1152 is used as is.
    const bool anySize =
        encoder_->frame_size <= 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    chunk_ = anySize ? kPcmFrameUnits : encoder_->frame_size;
    // Padding applies only to a fixed frame size whose encoder cannot take a short last frame.
    padLast_ = !anySize && !(codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    return AudioStatus::Ok;
  }

  // No converter is set up when format, rate and layout already match; interleaved Float into an
  // FLTP encoder still differs and gets one.
  AudioStatus SetUpQueue() {
    AVChannelLayout inLayout{};
    av_channel_layout_default(&inLayout, input_.channels);
    const AVSampleFormat inFormat = ToAvSampleFormat(input_.type);
    const bool same = inFormat == encoder_->sample_fmt &&
                      input_.sampleRate == encoder_->sample_rate &&
                      av_channel_layout_compare(&inLayout, &encoder_->ch_layout) == 0;
    bool ok = same || converter_.Setup(inLayout, inFormat, input_.sampleRate, encoder_->ch_layout,
                                       encoder_->sample_fmt, encoder_->sample_rate);
    av_channel_layout_uninit(&inLayout);
    if (!ok)
      return AudioStatus::BadSettings;
    // Starts with room for four frames; a write into the FIFO grows it as needed.
    fifo_ = av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, chunk_ * 4);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!fifo_ || !frame_ || !packet_)
      return AudioStatus::Encode;
    frame_->nb_samples = chunk_;
    frame_->format = encoder_->sample_fmt;
    frame_->sample_rate = encoder_->sample_rate;
    if (av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout) < 0 ||
        av_frame_get_buffer(frame_, 0) < 0)
      return AudioStatus::Encode;
    return AudioStatus::Ok;
  }

  AudioStatus DrainPackets() {
    for (;;) {
      // EAGAIN means the encoder wants more input, EOF that it is flushed; either ends the loop
      // successfully.
      int rc = avcodec_receive_packet(encoder_, packet_);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
        return AudioStatus::Ok;
      if (rc < 0)
        return AudioStatus::Encode;
      packet_->stream_index = stream_->index;
      av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
      rc = av_write_frame(muxer_, packet_);
      av_packet_unref(packet_);
      if (rc < 0 || io_->error < 0)
        return AudioStatus::Write;
    }
  }

  // Hands `units` from the queue to the encoder, padded with silence to a
  // whole frame when `pad` is set.
  AudioStatus EncodeChunk(int units, bool pad) {
    // The encoder may still hold a reference to the previous frame's buffers; this gives the frame
    // buffers it can fill.
    if (av_frame_make_writable(frame_) < 0)
      return AudioStatus::Encode;
    if (av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame_->data), units) != units)
      return AudioStatus::Encode;
    frame_->nb_samples = units;
    // With chunk_ 1152 and 500 units, 652 units of silence follow and the frame is sent as 1152.
    if (pad && units < chunk_) {
      av_samples_set_silence(frame_->data, units, chunk_ - units, frame_->ch_layout.nb_channels,
                             encoder_->sample_fmt);
      frame_->nb_samples = chunk_;
    }
    // pts counts units from 0, so after two 1152-unit frames the next is 2304; padded silence
    // advances it too.
    frame_->pts = nextPts_;
    nextPts_ += frame_->nb_samples;
    if (avcodec_send_frame(encoder_, frame_) < 0)
      return AudioStatus::Encode;
    return DrainPackets();
  }

  AudioStatus EncodeWholeChunks() {
    while (av_audio_fifo_size(fifo_) >= chunk_) {
      AudioStatus status = EncodeChunk(chunk_, false);
      if (status != AudioStatus::Ok)
        return status;
    }
    return AudioStatus::Ok;
  }

  // Converts `units` (none, with null `in`: what the resampler holds) into
  // the queue and encodes every whole frame in it.
  AudioStatus Queue(const uint8_t* const* in, int units) {
    // Without a converter the input already has the encoder's format and goes into the queue
    // unchanged.
    if (!converter_.IsSetUp()) {
      // The queue copies the samples; its interface lacks the const.
      if (av_audio_fifo_write(fifo_, reinterpret_cast<void**>(const_cast<uint8_t**>(in)), units) !=
          units)
        return AudioStatus::Encode;
      return EncodeWholeChunks();
    }
    // `room` both sizes the plane buffer and caps what Convert may return; a negative value is a
    // converter failure.
    int room = converter_.Room(units);
    if (room < 0)
      return AudioStatus::Encode;
    // The buffer only grows; a call needing no more room than before reuses it.
    if (room > planeCapacity_) {
      if (planeBuffer_)
        av_freep(&planeBuffer_);
      planes_.assign(static_cast<size_t>(encoder_->ch_layout.nb_channels), nullptr);
      if (av_samples_alloc(planes_.data(), nullptr, encoder_->ch_layout.nb_channels, room,
                           encoder_->sample_fmt, 0) < 0)
        return AudioStatus::Encode;
      // av_samples_alloc makes one block for all planes, starting at planes_[0], so that pointer
      // alone is kept for freeing.
      planeBuffer_ = planes_[0];
      planeCapacity_ = room;
    }
    int made = converter_.Convert(planes_.data(), room, in, units);
    // Zero units made is not an error; nothing is queued, and whole frames already queued are
    // still encoded.
    if (made < 0 ||
        (made > 0 &&
         av_audio_fifo_write(fifo_, reinterpret_cast<void**>(planes_.data()), made) != made))
      return AudioStatus::Encode;
    return EncodeWholeChunks();
  }

  PcmFormat input_;
  AVIOContext* io_ = nullptr;
  AVFormatContext* muxer_ = nullptr;
  AVCodecContext* encoder_ = nullptr;
  AVStream* stream_ = nullptr;
  SampleConverter converter_;
  AVAudioFifo* fifo_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  int chunk_ = 0;         // units per encoder frame
  bool padLast_ = false;  // the encoder takes only whole frames
  int64_t nextPts_ = 0;
  std::vector<uint8_t*> planes_;  // the converter's output, one pointer a plane
  uint8_t* planeBuffer_ = nullptr;
  int planeCapacity_ = 0;  // units
};

}  // namespace

// Open must be the first call on the returned object.
std::unique_ptr<EncoderBackend> MakeLibraryEncoder() {
  return std::make_unique<LibraryEncoder>();
}

}  // namespace keln::controls::detail
