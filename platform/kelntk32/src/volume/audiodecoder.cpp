#include "volume/audiodecoder.h"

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

struct Resampler {
  SwrContext* swr = nullptr;
  ~Resampler() { swr_free(&swr); }
};

}  // namespace

bool probeAudio(const std::string& path, uint64_t& cdBytes, std::string& error) {
  Input in;
  if (!openInput(path, in, false, error))
    return false;
  const AVStream* s = in.format->streams[in.stream];
  double seconds = 0;
  if (s->duration != AV_NOPTS_VALUE && s->duration > 0)
    seconds = static_cast<double>(s->duration) * av_q2d(s->time_base);
  else if (in.format->duration != AV_NOPTS_VALUE && in.format->duration > 0)
    seconds = static_cast<double>(in.format->duration) / AV_TIME_BASE;
  cdBytes = static_cast<uint64_t>(seconds * kCdRate + 0.5) * kCdFrameBytes;
  return true;
}

bool decodeAudio(const std::string& path,
                 const std::function<bool(const uint8_t*, std::size_t)>& sink, std::string& error) {
  Input in;
  if (!openInput(path, in, true, error))
    return false;
  AVChannelLayout inLayout{};
  if (in.codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
    av_channel_layout_default(&inLayout, in.codec->ch_layout.nb_channels);
  else
    av_channel_layout_copy(&inLayout, &in.codec->ch_layout);
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  Resampler r;
  int rc = swr_alloc_set_opts2(&r.swr, &stereo, AV_SAMPLE_FMT_S16, kCdRate, &inLayout,
                               in.codec->sample_fmt, in.codec->sample_rate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  if (rc >= 0)
    rc = swr_init(r.swr);
  if (rc < 0)
    return (error = path + ": the audio cannot be converted: " + avText(rc), false);

  std::unique_ptr<AVPacket, void (*)(AVPacket*)> packet(av_packet_alloc(),
                                                        [](AVPacket* p) { av_packet_free(&p); });
  std::unique_ptr<AVFrame, void (*)(AVFrame*)> frame(av_frame_alloc(),
                                                     [](AVFrame* f) { av_frame_free(&f); });
  if (!packet || !frame)
    throw std::bad_alloc();
  std::vector<uint8_t> out;
  bool stopped = false;

  auto emit = [&](const uint8_t** data, int samples) {
    const int capacity = swr_get_out_samples(r.swr, samples);
    if (capacity <= 0)
      return true;
    out.resize(static_cast<std::size_t>(capacity) * kCdFrameBytes);
    uint8_t* dst = out.data();
    int got = swr_convert(r.swr, &dst, capacity, data, samples);
    if (got < 0)
      return (error = path + ": the audio cannot be converted: " + avText(got), false);
    if (got > 0 && !sink(out.data(), static_cast<std::size_t>(got) * kCdFrameBytes)) {
      stopped = true;
      return (error = path + ": stopped", false);
    }
    return true;
  };
  auto drain = [&]() {
    while (true) {
      int got = avcodec_receive_frame(in.codec, frame.get());
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
        return true;
      if (got < 0)
        return (error = path + ": the audio cannot be decoded: " + avText(got), false);
      bool ok = emit(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
      av_frame_unref(frame.get());
      if (!ok)
        return false;
    }
  };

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
  if (!emit(nullptr, 0))
    return false;
  (void)stopped;
  return true;
}

}  // namespace keln::tk::volume
