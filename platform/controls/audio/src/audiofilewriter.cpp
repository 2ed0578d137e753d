#include <controls/audio/audiofilewriter.h>
#include <controls/audio/encoderchecks.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "ffmpegutil.h"
#include "outputfile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace keln::controls {
namespace {

constexpr int kIoBufferSize = 64 * 1024;
// Units a PCM encoder, which takes any frame size, is handed at a time.
constexpr int kPcmFrameUnits = 4096;

struct Target {
  const char* encoder;   // first choice
  const char* fallback;  // when the first is not built in; may be null
  const char* muxer;
};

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
    case OutputCodec::OggVorbis:
      target = {"libvorbis", nullptr, "ogg"};
      return AudioStatus::Ok;
    case OutputCodec::Wma:
      if (spec.wmaVersion != 1 && spec.wmaVersion != 2)
        return AudioStatus::BadSettings;
      target = {spec.wmaVersion == 1 ? "wmav1" : "wmav2", nullptr, "asf"};
      return AudioStatus::Ok;
  }
  return AudioStatus::BadSettings;
}

// The encoder's sample format closest to the input's: the same type,
// planar or not, else the encoder's first.
AVSampleFormat ChooseSampleFormat(const AVCodec& codec, AVSampleFormat input) {
  if (!codec.sample_fmts)
    return input;
  for (const AVSampleFormat* f = codec.sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
    if (*f == input || *f == av_get_planar_sample_fmt(input))
      return *f;
  return codec.sample_fmts[0];
}

bool RateAllowed(const AVCodec& codec, int rate) {
  if (!codec.supported_samplerates)
    return true;
  for (const int* r = codec.supported_samplerates; *r != 0; ++r)
    if (*r == rate)
      return true;
  return false;
}

int WriteToFile(void* opaque, uint8_t* buffer, int size) {
  int64_t n = static_cast<detail::OutputFile*>(opaque)->Write(buffer, static_cast<size_t>(size));
  return n < 0 ? static_cast<int>(n) : size;
}

int64_t SeekInFile(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<detail::OutputFile*>(opaque);
  if (whence & AVSEEK_SIZE)
    return file->Size();
  return file->Seek(offset, whence & ~AVSEEK_FORCE);
}

}  // namespace

struct AudioFileWriter::Impl {
  detail::OutputFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* muxer = nullptr;
  AVCodecContext* encoder = nullptr;
  AVStream* stream = nullptr;
  SwrContext* converter = nullptr;
  AVAudioFifo* fifo = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  bool headerWritten = false;
  bool resampling = false;
  int chunk = 0;         // units per encoder frame
  bool padLast = false;  // the encoder takes only whole frames
  int64_t nextPts = 0;
  PcmFormat input;
  std::vector<uint8_t*> planes;  // the converter's output, one pointer a plane
  uint8_t* planeBuffer = nullptr;
  int planeCapacity = 0;  // units

  ~Impl() { Reset(); }

  void Reset() {
    if (planeBuffer)
      av_freep(&planeBuffer);
    planeCapacity = 0;
    planes.clear();
    av_packet_free(&packet);
    av_frame_free(&frame);
    if (fifo)
      av_audio_fifo_free(fifo);
    fifo = nullptr;
    swr_free(&converter);
    avcodec_free_context(&encoder);
    if (muxer)
      avformat_free_context(muxer);
    muxer = nullptr;
    stream = nullptr;
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
    file.Drop();
    headerWritten = resampling = padLast = false;
    chunk = 0;
    nextPts = 0;
  }

  AudioStatus OpenEncoder(const EncoderSpec& spec, const Target& target) {
    const AVCodec* codec = avcodec_find_encoder_by_name(target.encoder);
    if (!codec && target.fallback)
      codec = avcodec_find_encoder_by_name(target.fallback);
    if (!codec)
      return AudioStatus::NoEncoder;
    if (spec.channels < 1 || spec.channels > 2 || spec.sampleRate <= 0 ||
        !RateAllowed(*codec, spec.sampleRate))
      return AudioStatus::BadSettings;
    // The MP3 encoder would quietly move a bit rate it lacks to another.
    if (spec.codec == OutputCodec::Mp3 &&
        !Mp3CombinationSupported(spec.sampleRate, spec.bitRateKbps, spec.channels))
      return AudioStatus::BadSettings;
    encoder = avcodec_alloc_context3(codec);
    if (!encoder)
      return AudioStatus::Encode;
    encoder->sample_rate = spec.sampleRate;
    av_channel_layout_default(&encoder->ch_layout, spec.channels);
    encoder->sample_fmt = ChooseSampleFormat(*codec, detail::ToAvSampleFormat(input.type));
    encoder->time_base = AVRational{1, spec.sampleRate};
    if (spec.codec != OutputCodec::PcmWave)
      encoder->bit_rate = static_cast<int64_t>(spec.bitRateKbps) * 1000;
    if (std::string_view(codec->name) == "libtwolame") {
      const char* mode = spec.channels == 1 ? "mono" : spec.jointStereo ? "joint_stereo" : "stereo";
      av_opt_set(encoder->priv_data, "mode", mode, 0);
    }
    if (muxer->oformat->flags & AVFMT_GLOBALHEADER)
      encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(encoder, codec, nullptr) < 0)
      return AudioStatus::BadSettings;
    const bool anySize =
        encoder->frame_size <= 0 || (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
    chunk = anySize ? kPcmFrameUnits : encoder->frame_size;
    padLast = !anySize && !(codec->capabilities & AV_CODEC_CAP_SMALL_LAST_FRAME);
    return AudioStatus::Ok;
  }

  AudioStatus CreateMuxer(const Target& target) {
    if (avformat_alloc_output_context2(&muxer, nullptr, target.muxer, nullptr) < 0 || !muxer)
      return AudioStatus::NoEncoder;
    // No library name or time in the file: the same audio gives the same bytes.
    muxer->flags |= AVFMT_FLAG_BITEXACT;
    return AudioStatus::Ok;
  }

  AudioStatus OpenOutput(const std::string& path) {
    if (!file.Create(path))
      return AudioStatus::OutputCreate;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    if (!buffer)
      return AudioStatus::Write;
    io = avio_alloc_context(buffer, kIoBufferSize, 1, &file, nullptr, WriteToFile, SeekInFile);
    if (!io) {
      av_free(buffer);
      return AudioStatus::Write;
    }
    muxer->pb = io;
    muxer->flags |= AVFMT_FLAG_CUSTOM_IO;
    return AudioStatus::Ok;
  }

  AudioStatus StartFile() {
    stream = avformat_new_stream(muxer, nullptr);
    if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0)
      return AudioStatus::Encode;
    stream->time_base = encoder->time_base;
    AVDictionary* options = nullptr;
    // Tags are the tag writer's business; the MP3 file starts with audio.
    if (std::string_view(muxer->oformat->name) == "mp3")
      av_dict_set(&options, "id3v2_version", "0", 0);
    int rc = avformat_write_header(muxer, &options);
    av_dict_free(&options);
    if (rc < 0)
      return io->error < 0 ? AudioStatus::Write : AudioStatus::Encode;
    headerWritten = true;
    return AudioStatus::Ok;
  }

  AudioStatus SetUpConversion() {
    AVChannelLayout inLayout{};
    av_channel_layout_default(&inLayout, input.channels);
    AVSampleFormat inFormat = detail::ToAvSampleFormat(input.type);
    resampling = input.sampleRate != encoder->sample_rate;
    bool same = !resampling && inFormat == encoder->sample_fmt &&
                av_channel_layout_compare(&inLayout, &encoder->ch_layout) == 0;
    if (!same) {
      if (swr_alloc_set_opts2(&converter, &encoder->ch_layout, encoder->sample_fmt,
                              encoder->sample_rate, &inLayout, inFormat, input.sampleRate, 0,
                              nullptr) < 0 ||
          swr_init(converter) < 0) {
        av_channel_layout_uninit(&inLayout);
        return AudioStatus::BadSettings;
      }
    }
    av_channel_layout_uninit(&inLayout);
    fifo = av_audio_fifo_alloc(encoder->sample_fmt, encoder->ch_layout.nb_channels, chunk * 4);
    frame = av_frame_alloc();
    packet = av_packet_alloc();
    if (!fifo || !frame || !packet)
      return AudioStatus::Encode;
    frame->nb_samples = chunk;
    frame->format = encoder->sample_fmt;
    frame->sample_rate = encoder->sample_rate;
    if (av_channel_layout_copy(&frame->ch_layout, &encoder->ch_layout) < 0 ||
        av_frame_get_buffer(frame, 0) < 0)
      return AudioStatus::Encode;
    return AudioStatus::Ok;
  }

  AudioStatus DrainPackets() {
    for (;;) {
      int rc = avcodec_receive_packet(encoder, packet);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
        return AudioStatus::Ok;
      if (rc < 0)
        return AudioStatus::Encode;
      packet->stream_index = stream->index;
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      rc = av_write_frame(muxer, packet);
      av_packet_unref(packet);
      if (rc < 0 || io->error < 0)
        return AudioStatus::Write;
    }
  }

  // Hands `units` from the queue to the encoder, padded with silence to a
  // whole frame when `pad` is set.
  AudioStatus EncodeChunk(int units, bool pad) {
    if (av_frame_make_writable(frame) < 0)
      return AudioStatus::Encode;
    if (av_audio_fifo_read(fifo, reinterpret_cast<void**>(frame->data), units) != units)
      return AudioStatus::Encode;
    frame->nb_samples = units;
    if (pad && units < chunk) {
      av_samples_set_silence(frame->data, units, chunk - units, frame->ch_layout.nb_channels,
                             encoder->sample_fmt);
      frame->nb_samples = chunk;
    }
    frame->pts = nextPts;
    nextPts += frame->nb_samples;
    if (avcodec_send_frame(encoder, frame) < 0)
      return AudioStatus::Encode;
    return DrainPackets();
  }

  AudioStatus EncodeWholeChunks() {
    while (av_audio_fifo_size(fifo) >= chunk) {
      AudioStatus status = EncodeChunk(chunk, false);
      if (status != AudioStatus::Ok)
        return status;
    }
    return AudioStatus::Ok;
  }

  AudioStatus Queue(const uint8_t* const* in, int units) {
    if (!converter) {
      // The queue copies the samples; its interface lacks the const.
      if (av_audio_fifo_write(fifo, reinterpret_cast<void**>(const_cast<uint8_t**>(in)), units) !=
          units)
        return AudioStatus::Encode;
      return EncodeWholeChunks();
    }
    int room = swr_get_out_samples(converter, units);
    if (room < 0)
      return AudioStatus::Encode;
    if (room > planeCapacity) {
      if (planeBuffer)
        av_freep(&planeBuffer);
      planes.assign(static_cast<size_t>(encoder->ch_layout.nb_channels), nullptr);
      if (av_samples_alloc(planes.data(), nullptr, encoder->ch_layout.nb_channels, room,
                           encoder->sample_fmt, 0) < 0)
        return AudioStatus::Encode;
      planeBuffer = planes[0];
      planeCapacity = room;
    }
    int made = swr_convert(converter, planes.data(), room, const_cast<const uint8_t**>(in), units);
    if (made < 0 || (made > 0 && av_audio_fifo_write(fifo, reinterpret_cast<void**>(planes.data()),
                                                     made) != made))
      return AudioStatus::Encode;
    return EncodeWholeChunks();
  }

  AudioStatus Finish() {
    if (!headerWritten)
      return AudioStatus::Encode;
    AudioStatus status = AudioStatus::Ok;
    if (converter && resampling)
      status = Queue(nullptr, 0);
    if (status == AudioStatus::Ok && av_audio_fifo_size(fifo) > 0)
      status = EncodeChunk(av_audio_fifo_size(fifo), padLast);
    if (status == AudioStatus::Ok)
      status = avcodec_send_frame(encoder, nullptr) < 0 ? AudioStatus::Encode : DrainPackets();
    if (status != AudioStatus::Ok)
      return status;
    if (av_write_trailer(muxer) < 0)
      return AudioStatus::Write;
    avio_flush(io);
    if (io->error < 0)
      return AudioStatus::Write;
    return file.Commit() ? AudioStatus::Ok : AudioStatus::Write;
  }
};

AudioFileWriter::AudioFileWriter() : d_(std::make_unique<Impl>()) {}
AudioFileWriter::~AudioFileWriter() = default;

AudioStatus AudioFileWriter::Create(const std::string& path, const EncoderSpec& spec,
                                    const PcmFormat& input) {
  detail::QuietLibraryLog();
  d_->Reset();
  if (input.sampleRate <= 0 || input.channels <= 0)
    return AudioStatus::BadSettings;
  d_->input = input;
  Target target{};
  AudioStatus status = TargetOf(spec, target);
  if (status == AudioStatus::Ok)
    status = d_->CreateMuxer(target);
  if (status == AudioStatus::Ok)
    status = d_->OpenEncoder(spec, target);
  if (status == AudioStatus::Ok)
    status = d_->SetUpConversion();
  // The file is created last, so settings that fail leave no trace.
  if (status == AudioStatus::Ok)
    status = d_->OpenOutput(path);
  if (status == AudioStatus::Ok)
    status = d_->StartFile();
  if (status != AudioStatus::Ok)
    d_->Reset();
  return status;
}

AudioStatus AudioFileWriter::Write(const uint8_t* data, size_t bytes) {
  if (!d_->headerWritten)
    return AudioStatus::Encode;
  const size_t unit = static_cast<size_t>(d_->input.UnitSize());
  if (bytes % unit != 0)
    return AudioStatus::Encode;
  if (bytes == 0)
    return AudioStatus::Ok;
  const uint8_t* planes[1] = {data};
  return d_->Queue(planes, static_cast<int>(bytes / unit));
}

AudioStatus AudioFileWriter::Finish() {
  AudioStatus status = d_->Finish();
  d_->Reset();  // drops the temporary file unless it was committed
  return status;
}

void AudioFileWriter::Abandon() {
  d_->Reset();
}

}  // namespace keln::controls
