#include "volume/audiodecoder.h"

#include <kelnaw32/sourcefile.h>
#include <kelnaw32/sourcelimits.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>
#include <vector>

namespace keln::tk::volume {

namespace {

std::string avText(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

struct Input {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  int stream = -1;
  ~Input() {
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }
};

bool openInput(const std::string& path, Input& in, bool withDecoder, std::string& error) {
  if (const keln::SourceCheck check = keln::checkSourceFile(path))
    return (error = path + ": " + check.why, false);
  int rc = avformat_open_input(&in.format, path.c_str(), nullptr, nullptr);
  if (rc < 0)
    return (error = path + ": cannot be read as audio: " + avText(rc), false);
  rc = avformat_find_stream_info(in.format, nullptr);
  if (rc < 0)
    return (error = path + ": cannot be read as audio: " + avText(rc), false);
  const AVCodec* decoder = nullptr;
  in.stream = av_find_best_stream(in.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (in.stream < 0 || !decoder)
    return (error = path + ": holds no audio that can be decoded", false);
  if (!withDecoder)
    return true;
  in.codec = avcodec_alloc_context3(decoder);
  if (!in.codec)
    throw std::bad_alloc();
  rc = avcodec_parameters_to_context(in.codec, in.format->streams[in.stream]->codecpar);
  if (rc >= 0)
    rc = avcodec_open2(in.codec, decoder, nullptr);
  if (rc < 0)
    return (error = path + ": the audio decoder cannot start: " + avText(rc), false);
  return true;
}

// The resampler for the frames' current channel layout, sample format and
// rate. A stream may change any of them part-way (two files joined end to
// end), so every frame is checked and the resampler rebuilt for it.
class Resampler {
 public:
  ~Resampler() {
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
  }
  bool takes(const AVFrame& f) const {
    return swr_ && f.format == format_ && f.sample_rate == rate_ &&
           av_channel_layout_compare(&f.ch_layout, &layout_) == 0;
  }
  int setup(const AVFrame& f) {
    swr_free(&swr_);
    av_channel_layout_uninit(&layout_);
    // A layout the stream leaves unspecified is taken as the usual one for
    // its channel count; `layout_` keeps the frame's own for the comparison.
    AVChannelLayout in{};
    if (f.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&in, f.ch_layout.nb_channels);
    else if (int rc = av_channel_layout_copy(&in, &f.ch_layout); rc < 0)
      return rc;
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    int rc = swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, kCdRate, &in,
                                 static_cast<AVSampleFormat>(f.format), f.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    if (rc >= 0)
      rc = swr_init(swr_);
    if (rc >= 0)
      rc = av_channel_layout_copy(&layout_, &f.ch_layout);
    if (rc < 0) {
      swr_free(&swr_);
      return rc;
    }
    format_ = f.format;
    rate_ = f.sample_rate;
    return 0;
  }
  bool ready() const { return swr_ != nullptr; }
  SwrContext* get() const { return swr_; }

 private:
  SwrContext* swr_ = nullptr;
  AVChannelLayout layout_{};
  int format_ = AV_SAMPLE_FMT_NONE;
  int rate_ = 0;
};

// A header no recording has would make a tiny file decode for minutes into
// gigabytes; the rule is the one the program's converter holds too.
bool sourceShapeFits(const std::string& path, int rate, int channels, std::string& error) {
  const std::string problem = keln::audioSourceProblem(rate, channels);
  if (problem.empty())
    return true;
  error = path + ": " + problem;
  return false;
}

std::string tooLong(const std::string& path) {
  return path + ": the audio is longer than a CD can hold";
}

}  // namespace

bool probeAudio(const std::string& path, uint64_t& cdBytes, std::string& error) {
  Input in;
  if (!openInput(path, in, false, error))
    return false;
  const AVStream* s = in.format->streams[in.stream];
  if (!sourceShapeFits(path, s->codecpar->sample_rate, s->codecpar->ch_layout.nb_channels, error))
    return false;
  double seconds = 0;
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    seconds = static_cast<double>(s->duration) * av_q2d(s->time_base);
  else if (in.format->duration != AV_NOPTS_VALUE && in.format->duration > 0)
    seconds = static_cast<double>(in.format->duration) / AV_TIME_BASE;
  if (!(seconds * kCdRate * kCdFrameBytes <= static_cast<double>(kMaxCdAudioBytes)))
    return (error = tooLong(path), false);
  cdBytes = static_cast<uint64_t>(seconds * kCdRate + 0.5) * kCdFrameBytes;
  return true;
}

bool decodeAudio(const std::string& path,
                 const std::function<bool(const uint8_t*, std::size_t)>& sink, std::string& error) {
  error.clear();
  Input in;
  if (!openInput(path, in, true, error))
    return false;
  if (!sourceShapeFits(path, in.codec->sample_rate, in.codec->ch_layout.nb_channels, error))
    return false;

  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                        [](AVPacket* p) { av_packet_free(&p); });
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                     [](AVFrame* f) { av_frame_free(&f); });
  if (!packet || !frame)
    throw std::bad_alloc();
  Resampler r;
  std::vector<uint8_t> out;
  uint64_t written = 0;

  // Converts `samples` input samples (none: what the resampler still holds)
  // and hands the result on. The sink's own failure text wins; a sink that
  // stops without one was stopped by its user.
  auto emit = [&](const uint8_t** data, int samples) {
    if (!r.ready())
      return true;
    const int capacity = swr_get_out_samples(r.get(), samples);
    if (capacity <= 0)
      return true;
    out.resize(static_cast<std::size_t>(capacity) * kCdFrameBytes);
    uint8_t* dst = out.data();
    int got = swr_convert(r.get(), &dst, capacity, data, samples);
    if (got < 0)
      return (error = path + ": the audio cannot be converted: " + avText(got), false);
    const std::size_t bytes = static_cast<std::size_t>(got) * kCdFrameBytes;
    if ((written += bytes) > kMaxCdAudioBytes)
      return (error = tooLong(path), false);
    if (got > 0 && !sink(out.data(), bytes)) {
      if (error.empty())
        error = path + ": stopped";
      return false;
    }
    return true;
  };
  auto convert = [&](const AVFrame& f) {
    if (!r.takes(f)) {
      if (!sourceShapeFits(path, f.sample_rate, f.ch_layout.nb_channels, error))
        return false;
      // What the old resampler holds belongs to the audio before the change.
      if (!emit(nullptr, 0))
        return false;
      if (int rc = r.setup(f); rc < 0)
        return (error = path + ": the audio cannot be converted: " + avText(rc), false);
    }
    return emit(const_cast<const uint8_t**>(f.extended_data), f.nb_samples);
  };
  auto drain = [&]() {
    while (true) {
      int got = avcodec_receive_frame(in.codec, frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
        return true;
      if (got < 0)
        return (error = path + ": the audio cannot be decoded: " + avText(got), false);
      bool ok = convert(*frame);
      av_frame_unref(frame.get());
      if (!ok)
        return false;
    }
  };

  int rc = 0;
  while ((rc = av_read_frame(in.format, packet.get())) >= 0) {
    bool ok = true;
    if (packet->stream_index == in.stream) {
      int sent = avcodec_send_packet(in.codec, packet.get());
      // A damaged frame is skipped, as players do; a decoder that fails
      // for good fails below.
      if (sent < 0 && sent != AVERROR_INVALIDDATA)
        ok = (error = path + ": the audio cannot be decoded: " + avText(sent), false);
      else
        ok = drain();
    }
    av_packet_unref(packet.get());
    if (!ok)
      return false;
  }
  if (rc != AVERROR_EOF)
    return (error = path + ": cannot be read: " + avText(rc), false);
  avcodec_send_packet(in.codec, nullptr);
  if (!drain())
    return false;
  // What the resampler still holds.
  return emit(nullptr, 0);
}

}  // namespace keln::tk::volume
