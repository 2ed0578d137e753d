#pragma once
// The first picture of a file's video, decoded with FFmpeg: what the still
// conversions start from, an MPEG stream's first picture or a BMP or JPEG
// picture.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
}

#include <string>

namespace keln::tk::video {

// The file, its decoder and the picture decoded; everything is freed with it.
struct FirstPicture {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;

  FirstPicture() = default;
  FirstPicture(const FirstPicture&) = delete;
  FirstPicture& operator=(const FirstPicture&) = delete;
  ~FirstPicture();
};

// Decodes the first picture of the best video stream of the file `name`
// into `out.frame`. With `codec` other than AV_CODEC_ID_NONE the stream
// must be of that codec, else `error` is `name` and `notThatCodec`. False
// with `error` naming the file for a file FFmpeg cannot read, one without
// video, a decoder that cannot be opened and a stream with no picture that
// decodes.
[[nodiscard]] bool decodeFirstPicture(const std::string& name, AVCodecID codec,
                                      const char* notThatCodec, FirstPicture& out,
                                      std::string& error);

}  // namespace keln::tk::video
