#include "video/stillencoder.h"

#include "video/firstpicture.h"
#include "video/mpegprobe.h"

#include <kelnaw32/userfile.h>
#include <kelntk32/errors.h>

extern "C" {
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace keln::tk::video {

namespace {

constexpr int kIoBuffer = 64 * 1024;
// The user data of a mode 2 form 2 sector, where a video disc's MPEG packs go.
constexpr unsigned kForm2Bytes = 2324;

// FFmpeg's writes of the stream, into the file that replaces the target.
int writeToFile(void* opaque, uint8_t* data, int size) {
  return static_cast<keln::UserFile*>(opaque)->write(data, static_cast<std::size_t>(size))
             ? size
             : AVERROR(EIO);
}

struct Encoding {
  keln::UserFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  SwsContext* scale = nullptr;
  ~Encoding() {
    sws_freeContext(scale);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(format);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

// The part of a width by height picture, shown at 4:3, that a source of
// `sourceWidth` by `sourceHeight` square pixels takes when it keeps its
// proportions: centred, even sizes.
void fitted(uint32_t width, uint32_t height, int sourceWidth, int sourceHeight, uint32_t& x,
            uint32_t& y, uint32_t& w, uint32_t& h) {
  const double source = static_cast<double>(sourceWidth) / sourceHeight;
  const double shown = 4.0 / 3.0;
  w = width;
  h = height;
  if (source > shown)
    h = std::max<uint32_t>(2, static_cast<uint32_t>(height * shown / source) & ~1u);
  else
    w = std::max<uint32_t>(2, static_cast<uint32_t>(width * source / shown) & ~1u);
  x = (width - w) / 2 & ~1u;
  y = (height - h) / 2 & ~1u;
}

// Sends `frame` (null: the end) to the encoder and its packets to the muxer.
bool encode(Encoding& e, AVFrame* frame) {
  if (avcodec_send_frame(e.codec, frame) < 0)
    return false;
  for (;;) {
    const int rc = avcodec_receive_packet(e.codec, e.packet);
    if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF)
      return true;
    if (rc < 0)
      return false;
    av_packet_rescale_ts(e.packet, e.codec->time_base, e.format->streams[0]->time_base);
    e.packet->stream_index = 0;
    if (av_interleaved_write_frame(e.format, e.packet) < 0)
      return false;
  }
}

}  // namespace

void stillSize(const StillRequest& request, uint32_t& width, uint32_t& height) {
  const bool pal = request.standard == kPal;
  width = request.highResolution ? 704 : request.disc == kVideoCd ? 352 : 480;
  height =
      request.disc == kVideoCd && !request.highResolution ? (pal ? 288 : 240) : (pal ? 576 : 480);
}

bool pictureToMpeg(const std::filesystem::path& picture, PictureKind kind,
                   const std::filesystem::path& mpeg, const StillRequest& request,
                   const std::function<bool(int)>& progress, uint32_t& code, std::string& error) {
  code = TK_ERR_VIDEO_STREAM;
  const std::string name = picture.string();
  FirstPicture d;
  const bool bmp = kind == PictureKind::Bmp;
  if (!decodeFirstPicture(name, bmp ? AV_CODEC_ID_BMP : AV_CODEC_ID_MJPEG,
                          bmp ? ": is not a BMP picture" : ": is not a JPEG picture", d, error))
    return false;

  uint32_t width = 0, height = 0;
  stillSize(request, width, height);
  const bool vcd = request.disc == kVideoCd;
  const AVRational rate = request.standard == kPal ? AVRational{25, 1} : AVRational{30000, 1001};
  Encoding e;
  const AVCodec* encoder =
      avcodec_find_encoder(vcd ? AV_CODEC_ID_MPEG1VIDEO : AV_CODEC_ID_MPEG2VIDEO);
  e.codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
  e.packet = av_packet_alloc();
  e.frame = av_frame_alloc();
  if (!e.codec || !e.packet || !e.frame ||
      avformat_alloc_output_context2(&e.format, nullptr, vcd ? "vcd" : "svcd", nullptr) < 0) {
    error = mpeg.string() + ": FFmpeg's MPEG encoder cannot be opened";
    return false;
  }
  e.codec->width = static_cast<int>(width);
  e.codec->height = static_cast<int>(height);
  e.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  e.codec->time_base = av_inv_q(rate);
  e.codec->framerate = rate;
  e.codec->gop_size = request.standard == kPal ? 15 : 18;
  e.codec->max_b_frames = 0;
  e.codec->bit_rate = vcd ? 1150000 : 2040000;
  // The video buffer a player of the disc has.
  e.codec->rc_max_rate = vcd ? 1150000 : 2516000;
  e.codec->rc_buffer_size = vcd ? 40 * 1024 * 8 : 224 * 1024 * 8;
  // Each form 2 sector of the disc carries one whole pack: packs of 2324
  // bytes, the sector's user data (the muxer's default is 2048), at a Video
  // CD's rate of 75 sectors a second.
  e.format->packet_size = kForm2Bytes;
  // A still is shown once it has been read: no decoding delay, so the
  // muxer puts no empty sectors before the picture to keep its clock.
  if (av_opt_set_int(e.format->priv_data, "preload", 0, 0) < 0 ||
      (vcd && av_opt_set_int(e.format->priv_data, "muxrate", 2352 * 75 * 8, 0) < 0)) {
    error = mpeg.string() + ": FFmpeg's MPEG muxer cannot be set up";
    return false;
  }
  // Players show the picture at 4:3 whatever its size.
  av_reduce(&e.codec->sample_aspect_ratio.num, &e.codec->sample_aspect_ratio.den, 4 * height,
            3 * width, 255);
  if (e.format->oformat->flags & AVFMT_GLOBALHEADER)
    e.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVStream* stream = avformat_new_stream(e.format, nullptr);
  if (!stream || avcodec_open2(e.codec, encoder, nullptr) < 0 ||
      avcodec_parameters_from_context(stream->codecpar, e.codec) < 0) {
    error = mpeg.string() + ": FFmpeg's MPEG encoder cannot be opened";
    return false;
  }
  // A file of the user's is never replaced: the call has no word for it.
  if (!e.file.open(mpeg, keln::Existing::Keep, 0644)) {
    code = e.file.error() == EEXIST ? TK_ERR_FILE_EXISTS : TK_ERR_FILE_IO;
    error = mpeg.string() + " cannot be made: " + keln::userFileFailure(e.file.error());
    return false;
  }
  auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
  e.io = buffer ? avio_alloc_context(buffer, kIoBuffer, 1, &e.file, nullptr, writeToFile, nullptr)
                : nullptr;
  if (!e.io) {
    av_free(buffer);
    error = mpeg.string() + ": out of memory";
    return false;
  }
  e.format->pb = e.io;
  stream->time_base = e.codec->time_base;
  stream->sample_aspect_ratio = e.codec->sample_aspect_ratio;

  // The picture, scaled into its place on black.
  e.frame->format = AV_PIX_FMT_YUV420P;
  e.frame->width = static_cast<int>(width);
  e.frame->height = static_cast<int>(height);
  if (av_frame_get_buffer(e.frame, 0) < 0) {
    error = mpeg.string() + ": out of memory";
    return false;
  }
  for (uint32_t row = 0; row < height; ++row) {
    std::fill_n(e.frame->data[0] + row * e.frame->linesize[0], width, 16);
    if (row % 2 == 0) {
      std::fill_n(e.frame->data[1] + row / 2 * e.frame->linesize[1], width / 2, 128);
      std::fill_n(e.frame->data[2] + row / 2 * e.frame->linesize[2], width / 2, 128);
    }
  }
  uint32_t x = 0, y = 0, w = width, h = height;
  if (request.keepProportions)
    fitted(width, height, d.frame->width, d.frame->height, x, y, w, h);
  e.scale =
      sws_getContext(d.frame->width, d.frame->height, static_cast<AVPixelFormat>(d.frame->format),
                     static_cast<int>(w), static_cast<int>(h), AV_PIX_FMT_YUV420P, SWS_BICUBIC,
                     nullptr, nullptr, nullptr);
  if (!e.scale) {
    error = name + ": its pictures cannot be scaled";
    return false;
  }
  uint8_t* planes[4] = {e.frame->data[0] + y * e.frame->linesize[0] + x,
                        e.frame->data[1] + y / 2 * e.frame->linesize[1] + x / 2,
                        e.frame->data[2] + y / 2 * e.frame->linesize[2] + x / 2, nullptr};
  sws_scale(e.scale, d.frame->data, d.frame->linesize, 0, d.frame->height, planes,
            e.frame->linesize);

  if (avformat_write_header(e.format, nullptr) < 0) {
    error = mpeg.string() + ": the MPEG stream cannot be begun";
    return false;
  }
  const int64_t frames = std::max<int64_t>(1, av_rescale(request.seconds, rate.num, rate.den));
  for (int64_t n = 0; n < frames; ++n) {
    if (progress && !progress(static_cast<int>(n * 100 / frames))) {
      code = TK_ERR_INTERRUPTED;
      error = mpeg.string() + ": stopped on request";
      return false;
    }
    // The same picture each time; the encoder makes all but the first of
    // each group of pictures almost nothing.
    if (av_frame_make_writable(e.frame) < 0) {
      error = mpeg.string() + ": out of memory";
      return false;
    }
    e.frame->pts = n;
    if (!encode(e, e.frame)) {
      error = mpeg.string() + ": the MPEG encoder failed";
      return false;
    }
  }
  if (!encode(e, nullptr) || av_write_trailer(e.format) < 0) {
    error = mpeg.string() + ": the MPEG encoder failed";
    return false;
  }
  avio_flush(e.io);
  if (e.io->error < 0 || !e.file.commit()) {
    code = e.file.error() == EEXIST ? TK_ERR_FILE_EXISTS : TK_ERR_FILE_IO;
    error = mpeg.string() + " cannot be written: " + keln::userFileFailure(e.file.error());
    return false;
  }
  if (progress)
    progress(100);
  return true;
}

}  // namespace keln::tk::video
