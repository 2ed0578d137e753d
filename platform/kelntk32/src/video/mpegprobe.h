#pragma once
// MPEG program streams measured with FFmpeg and checked against what a Video
// CD (MPEG-1 system streams) or an SVCD (MPEG-2 program streams) takes: the
// video's codec, picture size and frame rate for the television standard,
// and MPEG-1 layer II audio at 44.1 kHz.

#include <kelntk32/records.h>

#include <string>

namespace keln::tk::video {

// Disc types and television standards of tk_getmmfileinfo.
enum : int32_t { kVideoCd = 0, kSuperVideoCd = 1 };
enum : int32_t { kPal = 0, kNtsc = 1 };
// TKMMFileInfo::Kind.
enum : uint32_t { kMpeg1SystemStream = 1, kMpeg2ProgramStream = 2 };

struct MpegFacts {
  std::string container;   // FFmpeg's name of the format ("mpeg")
  std::string videoCodec;  // "mpeg1video", "mpeg2video"; empty without video
  std::string audioCodec;  // "mp2"; empty without audio
  uint32_t width = 0;
  uint32_t height = 0;
  double frameRate = 0;
  uint32_t audioRate = 0;
  uint32_t durationMs = 0;
  uint32_t bitRate = 0;  // bits a second
};

// What FFmpeg finds in `file`; false with `error` for a file it cannot read.
[[nodiscard]] bool probeMpeg(const std::string& file, MpegFacts& out, std::string& error);

// Whether `facts` are a stream the disc type takes in the standard; the
// reason (naming what is wrong and what the disc takes) when not. False too
// for a disc type or standard the engine does not know.
[[nodiscard]] bool checkMpeg(const MpegFacts& facts, int32_t discType, int32_t standard,
                             std::string& why);

// Whether `facts` are a still picture a segment play item of the disc type
// takes: MPEG-1 (Video CD) or MPEG-2 (SVCD) video in an MPEG program stream
// without sound, playing no longer than half a second,
// of the disc's motion-video size or the high-resolution still's 704 pixels
// wide, 576 lines high in PAL and 480 (Video CD motion video: 288 and 240)
// in NTSC; what it is in `pal` and `highResolution`, the reason when not.
[[nodiscard]] bool checkStill(const MpegFacts& facts, int32_t discType, bool& pal,
                              bool& highResolution, std::string& why);

}  // namespace keln::tk::video
