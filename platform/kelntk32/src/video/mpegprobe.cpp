/*
 * Measures a file with FFmpeg into MpegFacts and judges those facts against what a Video CD or an
 * SVCD takes. probeMpeg fills the facts from the container, the first video stream and the first
 * audio stream. checkMpeg and checkStill read only those facts, never the file, so probeMpeg has
 * to run first. Both checks share checkCoding for the container and the video codec, then test
 * size, rate, audio or length, and each failure leaves a reason in `why` naming what was found and
 * what the disc takes.
 */
#include "video/mpegprobe.h"

#include <kelnaw32/sourcefile.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <cstdio>

namespace keln::tk::video {

namespace {

// Closes the opened input on every return from probeMpeg, failures included.
struct Input {
  AVFormatContext* ctx = nullptr;
  ~Input() {
    if (ctx)
      avformat_close_input(&ctx);
  }
};

// FFmpeg's text for an error code, appended to the reasons given in `error`.
std::string averror(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Sizes as they appear in reasons: 352 and 288 give "352x288".
std::string size(uint32_t w, uint32_t h) {
  return std::to_string(w) + "x" + std::to_string(h);
}

}  // namespace

bool probeMpeg(const std::string& file, MpegFacts& out, std::string& error) {
  // Reset first, so that no field of an earlier probe survives a failed one.
  out = MpegFacts{};
  // A source the program's own check turns down fails before FFmpeg opens it, with that check's
  // reason.
  if (const keln::SourceCheck check = keln::checkSourceFile(file)) {
    error = file + ": " + check.why;
    return false;
  }
  Input in;
  int rc = avformat_open_input(&in.ctx, file.c_str(), nullptr, nullptr);
  if (rc < 0) {
    error = file + ": cannot be read as a multimedia file: " + averror(rc);
    return false;
  }
  if ((rc = avformat_find_stream_info(in.ctx, nullptr)) < 0) {
    error = file + ": its streams cannot be read: " + averror(rc);
    return false;
  }
  // Without an input format the container is empty, which checkCoding then turns down as not
  // "mpeg".
  out.container = in.ctx->iformat ? in.ctx->iformat->name : "";
  for (unsigned i = 0; i < in.ctx->nb_streams; ++i) {
    const AVStream* s = in.ctx->streams[i];
    const AVCodecParameters* p = s->codecpar;
    // Only the first video stream and the first audio stream are kept; an empty codec name marks a
    // slot still free.
    if (p->codec_type == AVMEDIA_TYPE_VIDEO && out.videoCodec.empty()) {
      out.videoCodec = avcodec_get_name(p->codec_id);
      out.width = static_cast<uint32_t>(p->width);
      out.height = static_cast<uint32_t>(p->height);
      // The average frame rate is preferred. With a zero numerator the stream's base rate is used
      // instead, and a zero denominator gives 0, which no rate check accepts.
      const AVRational r = s->avg_frame_rate.num ? s->avg_frame_rate : s->r_frame_rate;
      out.frameRate = r.den ? static_cast<double>(r.num) / r.den : 0;
    } else if (p->codec_type == AVMEDIA_TYPE_AUDIO && out.audioCodec.empty()) {
      out.audioCodec = avcodec_get_name(p->codec_id);
      out.audioRate = static_cast<uint32_t>(p->sample_rate);
    }
  }
  // AV_TIME_BASE counts microseconds, so dividing by a thousandth of it gives milliseconds. An
  // unknown or zero duration leaves 0.
  if (in.ctx->duration > 0)
    out.durationMs = static_cast<uint32_t>(in.ctx->duration / (AV_TIME_BASE / 1000));
  if (in.ctx->bit_rate > 0)
    out.bitRate = static_cast<uint32_t>(in.ctx->bit_rate);
  return true;
}

namespace {

// Whether `f` is an MPEG program stream of the video coding the disc takes
// (a Video CD MPEG-1, an SVCD MPEG-2); `what` names the pictures in the
// reason.
bool checkCoding(const MpegFacts& f, bool vcd, const char* what, std::string& why) {
  const char* disc = vcd ? "a Video CD" : "an SVCD";
  if (f.container != "mpeg") {
    why = "it is not an MPEG program stream (" + f.container + "), which " + disc + " takes";
    return false;
  }
  const std::string codec = vcd ? "mpeg1video" : "mpeg2video";
  if (f.videoCodec != codec) {
    why = "its video is " + (f.videoCodec.empty() ? std::string("missing") : f.videoCodec) + "; " +
          disc + " takes " + (vcd ? "MPEG-1 " : "MPEG-2 ") + what;
    return false;
  }
  return true;
}

}  // namespace

bool checkMpeg(const MpegFacts& f, int32_t discType, int32_t standard, std::string& why) {
  // Disc type and standard are checked before any fact, so an unknown value is reported as itself.
  if (discType != kVideoCd && discType != kSuperVideoCd) {
    why = "disc type " + std::to_string(discType) + " is neither Video CD (0) nor SVCD (1)";
    return false;
  }
  if (standard != kPal && standard != kNtsc) {
    why = "standard " + std::to_string(standard) + " is neither PAL (0) nor NTSC (1)";
    return false;
  }
  const bool vcd = discType == kVideoCd;
  const bool pal = standard == kPal;
  const char* disc = vcd ? "a Video CD" : "an SVCD";
  const char* tv = pal ? "PAL" : "NTSC";
  if (!checkCoding(f, vcd, "video", why))
    return false;
  // Video CD: 352x288 in PAL, 352x240 in NTSC. SVCD: 480x576 in PAL, 480x480 in NTSC.
  const uint32_t width = vcd ? 352 : 480;
  const uint32_t height = vcd ? (pal ? 288 : 240) : (pal ? 576 : 480);
  if (f.width != width || f.height != height) {
    why = "its pictures are " + size(f.width, f.height) + "; " + disc + " in " + tv + " takes " +
          size(width, height);
    return false;
  }
  // A rate within 0.01 of the nominal passes: 29.97 from FFmpeg's rounding passes for NTSC, while
  // 30.0 fails.
  const bool rateOk = pal ? std::fabs(f.frameRate - 25.0) < 0.01
                          : std::fabs(f.frameRate - 30000.0 / 1001) < 0.01 ||
                                std::fabs(f.frameRate - 24000.0 / 1001) < 0.01;
  if (!rateOk) {
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.3f", f.frameRate);
    why = std::string("its frame rate is ") + rate + "; " + tv + " takes " +
          (pal ? "25" : "29.97 or 23.976") + " frames a second";
    return false;
  }
  // A stream without audio passes; any audio it has must be mp2 at 44100 Hz.
  if (!f.audioCodec.empty() && (f.audioCodec != "mp2" || f.audioRate != 44100)) {
    why = "its audio is " + f.audioCodec + " at " + std::to_string(f.audioRate) + " Hz; " + disc +
          " takes MPEG-1 layer II audio at 44100 Hz";
    return false;
  }
  return true;
}

bool checkStill(const MpegFacts& f, int32_t discType, bool& pal, bool& highResolution,
                std::string& why) {
  const bool vcd = discType == kVideoCd;
  const char* disc = vcd ? "a Video CD" : "an SVCD";
  if (!checkCoding(f, vcd, "stills", why))
    return false;
  // A still is one picture: no sound, and no more than a moment to play.
  constexpr uint32_t kStillMs = 500;
  // An unknown duration probes as 0 and so passes this test.
  if (!f.audioCodec.empty() || f.durationMs > kStillMs) {
    why = "it is no still picture: it plays " + std::to_string(f.durationMs) + " ms" +
          (f.audioCodec.empty() ? "" : " with sound");
    return false;
  }
  const uint32_t motionWidth = vcd ? 352 : 480;
  // Width 704 marks a high-resolution still on either disc. Such stills, and every SVCD still, are
  // matched against 576 and 480 lines, while other Video CD stills are matched against 288 and
  // 240. `pal` and `highResolution` are written even when the check fails.
  highResolution = f.width == 704;
  pal = f.height == (highResolution || !vcd ? 576u : 288u);
  const bool ntsc = f.height == (highResolution || !vcd ? 480u : 240u);
  // For example, a 352x576 Video CD still fails: it is not high resolution, and its height matches
  // neither 288 nor 240.
  if ((f.width != motionWidth && !highResolution) || (!pal && !ntsc)) {
    why = "its picture is " + size(f.width, f.height) + "; " + disc + " takes stills of " +
          size(motionWidth, vcd ? 288 : 576) + ", " + size(motionWidth, vcd ? 240 : 480) +
          ", 704x576 or 704x480";
    return false;
  }
  return true;
}

}  // namespace keln::tk::video
