/*
 * Opens a media file through libavformat, picks its best video stream, opens a decoder for it and
 * decodes until the first picture. The open format, decoder, packet and frame stay in a
 * FirstPicture, whose destructor frees whatever was allocated, also after a failure part way.
 */
#include "video/firstpicture.h"

#include <kelnaw32/sourcefile.h>

namespace keln::tk::video {

FirstPicture::~FirstPicture() {
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&codec);
  if (format)
    avformat_close_input(&format);
}

namespace {

// Reads packets of stream `index` into the decoder until it gives a
// picture; at the end of the file what the decoder still holds.
bool firstPicture(FirstPicture& d, int index) {
  for (;;) {
    // When no more packets can be read, a null packet drains the decoder and one more picture is
    // asked for.
    if (av_read_frame(d.format, d.packet) < 0) {
      avcodec_send_packet(d.codec, nullptr);
      return avcodec_receive_frame(d.codec, d.frame) == 0;
    }
    if (d.packet->stream_index == index)
      avcodec_send_packet(d.codec, d.packet);
    // Each packet is released whether it was sent or skipped, so the next read can reuse it.
    av_packet_unref(d.packet);
    if (avcodec_receive_frame(d.codec, d.frame) == 0)
      return true;
  }
}

}  // namespace

bool decodeFirstPicture(const std::string& name, AVCodecID codec, const char* notThatCodec,
                        FirstPicture& d, std::string& error) {
  if (const keln::SourceCheck check = keln::checkSourceFile(name)) {
    error = name + ": " + check.why;
    return false;
  }
  if (avformat_open_input(&d.format, name.c_str(), nullptr, nullptr) < 0 ||
      avformat_find_stream_info(d.format, nullptr) < 0) {
    error = name + ": cannot be read as a multimedia file";
    return false;
  }
  const AVCodec* decoder = nullptr;
  const int index = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  // Checked before the decoder, so a file asked to hold a given codec reports notThatCodec,
  // appended to the name, even when it has no video stream at all.
  if (codec != AV_CODEC_ID_NONE &&
      (index < 0 || d.format->streams[index]->codecpar->codec_id != codec)) {
    error = name + notThatCodec;
    return false;
  }
  if (index < 0 || !decoder) {
    error = name + ": holds no video that can be decoded";
    return false;
  }
  d.codec = avcodec_alloc_context3(decoder);
  d.packet = av_packet_alloc();
  d.frame = av_frame_alloc();
  if (!d.codec || !d.packet || !d.frame ||
      avcodec_parameters_to_context(d.codec, d.format->streams[index]->codecpar) < 0 ||
      avcodec_open2(d.codec, decoder, nullptr) < 0) {
    error = name + ": its video decoder cannot be opened";
    return false;
  }
  // A frame with no width or height counts as no picture.
  if (!firstPicture(d, index) || d.frame->width <= 0 || d.frame->height <= 0) {
    error = name + ": no picture of its video decodes";
    return false;
  }
  return true;
}

}  // namespace keln::tk::video
