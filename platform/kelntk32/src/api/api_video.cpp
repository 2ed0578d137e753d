// Entry points: multimedia files measured and checked for a video disc;
// MPEG stills to pictures and pictures to MPEG stills.

#include "api/volumecalls.h"
#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "video/mpegprobe.h"
#include "video/stillencoder.h"
#include "video/stillpicture.h"

#include <kelntk32/engine.h>

#include <cstring>
#include <filesystem>

using namespace keln::tk;

namespace {

// A host path of a call: relative ones are taken in the working folder.
std::filesystem::path hostPath(const EngineState& s, const char* name) {
  // An absolute name is returned as given; any other is joined to the engine's working folder, so
  // "clips/a.mpg" with a working folder of "work" gives "work/clips/a.mpg".
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : s.workingFolder / p;
}

}  // namespace

extern "C" {

// Works in two phases: under the engine only the arguments are checked and the path is resolved,
// and the probe and checks run after run returns, so the record is touched only once the arguments
// have passed.
int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info) {
  TK_TRACE(TA(mode), TA(file), TA(discType), TA(standard), TA(info));
  std::filesystem::path path;
  // The lambda only validates and resolves; path is captured by reference so the resolved name is
  // still there after run returns.
  if (!EngineCore::instance().run(__func__, err, [&](EngineState& s) {
        if (!file || !*file || !info)
          return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                      "tk_getmmfileinfo: the file name or the record is missing");
        path = hostPath(s, file);
        return 1;
      }))
    return 0;
  // The record is zeroed before probing, so when the probe fails the caller sees all zeros rather
  // than the values it passed in.
  std::memset(info, 0, sizeof *info);
  // FFmpeg reads the file outside the engine lock.
  video::MpegFacts facts;
  std::string why;
  // probeMpeg fills facts on success and why on failure; why becomes the message after the
  // function name.
  if (!video::probeMpeg(path.string(), facts, why))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VIDEO_STREAM, "tk_getmmfileinfo: " + why);
  info->Width = facts.width;
  info->Height = facts.height;
  info->DurationMs = facts.durationMs;
  info->BitRate = facts.bitRate;
  // The disc check runs after the four measured fields are copied, so a stream refused for the
  // disc type or standard still leaves width, height, duration and bit rate in the record while
  // the call fails.
  if (!video::checkMpeg(facts, discType, standard, why))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VIDEO_STREAM,
                "tk_getmmfileinfo: " + path.string() + ": " + why);
  // Kind is set last and only when the check passes: a "mpeg1video" codec is reported as an MPEG-1
  // system stream, and any other codec that passed the check as an MPEG-2 program stream.
  info->Kind =
      facts.videoCodec == "mpeg1video" ? video::kMpeg1SystemStream : video::kMpeg2ProgramStream;
  return 1;
}

// Same shape as tk_getmmfileinfo: both names are checked and resolved under the engine, then the
// decode runs after run returns.
int tk_ConvertMpegtoBmp(uint16_t mode, TKError_t* err, const char* src, const char* dst) {
  TK_TRACE(TA(mode), TA(src), TA(dst));
  std::filesystem::path from, to;
  if (!EngineCore::instance().run(__func__, err, [&](EngineState& s) {
        if (!src || !*src || !dst || !*dst)
          return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                      "tk_ConvertMpegtoBmp: the source or the target is missing");
        from = hostPath(s, src);
        to = hostPath(s, dst);
        return 1;
      }))
    return 0;
  // FFmpeg decodes outside the engine lock.
  std::string why;
  uint32_t code = 0;
  // code starts at 0 and is set by mpegToBmp, so the failure code the caller sees comes from the
  // decoder rather than a fixed one.
  if (!video::mpegToBmp(from, to, why, code))
    return fail(err, TK_CLASS_ENGINE, code, "tk_ConvertMpegtoBmp: " + why);
  return 1;
}

}  // extern "C"

namespace {

// A picture to an MPEG still: the disc type and standard checked, then the
// encoding with the call's progress.
int convertPicture(const char* function, TKError_t* err, const char* src, const char* dst,
                   video::PictureKind kind, int64_t disc, int64_t standard,
                   const video::StillRequest& shape) {
  // Both names must be non-empty before the numbers are looked at; needText fails the call itself,
  // so returning 0 is enough here.
  return api::onSession(function, err, 0, [&](volume::VolumeCall& call) {
    if (!api::needText(call, src, "the picture file") || !api::needText(call, dst, "the MPEG file"))
      return 0;
    // disc and standard arrive widened to int64_t, so a uint32_t and an int both keep their
    // values: a standard of -1 is refused with "-1" in the text and a disc type of 2 with "2".
    if (disc != video::kVideoCd && disc != video::kSuperVideoCd)
      return call.fail(Failure{
          TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
          "the disc type " + std::to_string(disc) + " is neither 0 (Video CD) nor 1 (SVCD)"});
    if (standard != video::kPal && standard != video::kNtsc)
      return call.fail(Failure{TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                               "the television standard " + std::to_string(standard) +
                                   " is neither 0 (PAL) nor 1 (NTSC)"});
    // The request is a copy of the shape; disc and standard are filled only after the checks
    // above, which keep both at 0 or 1 and so within int32_t.
    video::StillRequest request = shape;
    request.disc = static_cast<int32_t>(disc);
    request.standard = static_cast<int32_t>(standard);
    // The target is resolved once and used both for the encoder and for the line written on
    // success.
    const std::string to = call.hostPath(dst);
    uint32_t code = 0;
    std::string error;
    // The call's progress goes to the encoder, and its failure code and text are passed on to the
    // call unchanged.
    if (!video::pictureToMpeg(call.hostPath(src), kind, to, request, call.progress, code, error))
      return call.fail(Failure{TK_CLASS_ENGINE, code, error});
    call.lines.push_back("MPEG still written: " + to);
    return 1;
  });
}

// The shape of a still that plays for a number of seconds; any non-zero keepProportions counts as
// true, and every other field keeps StillRequest's default.
video::StillRequest playing(uint32_t seconds, int keepProportions) {
  video::StillRequest r;
  r.seconds = seconds;
  r.keepProportions = keepProportions != 0;
  return r;
}

// The shape of a segment still: only highResolution is set (any non-zero int as true), so seconds
// and keepProportions keep their defaults.
video::StillRequest segmentStill(int highResolution) {
  video::StillRequest r;
  r.highResolution = highResolution != 0;
  return r;
}

}  // namespace

extern "C" {

// The BMP and JPEG playing stills differ only in the PictureKind passed; the disc type, standard
// and shape checks are shared in convertPicture.
int tk_ConvertBmptoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                        uint32_t discType, int standard, uint32_t seconds, int keepProportions) {
  // The trace names the arguments a to d, as the class layer's tests of its
  // pass-through read them.
  TK_TRACE(TA(mode), TA(src), TA(dst), TraceArg("a", discType), TraceArg("b", standard),
           TraceArg("c", seconds), TraceArg("d", keepProportions));
  return convertPicture(__func__, err, src, dst, video::PictureKind::Bmp, discType, standard,
                        playing(seconds, keepProportions));
}

int tk_ConvertJpegtoMpeg(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                         uint32_t discType, int standard, uint32_t seconds, int keepProportions) {
  // The trace names the arguments a to d, as the class layer's tests of its
  // pass-through read them.
  TK_TRACE(TA(mode), TA(src), TA(dst), TraceArg("a", discType), TraceArg("b", standard),
           TraceArg("c", seconds), TraceArg("d", keepProportions));
  return convertPicture(__func__, err, src, dst, video::PictureKind::Jpeg, discType, standard,
                        playing(seconds, keepProportions));
}

// The VCD picture calls take the disc type as a signed int, so a negative value reaches
// convertPicture's check unchanged and is refused with its own number.
int tk_ConvertJpegToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                           int discType, int standard, int highResolution) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TraceArg("a", discType), TraceArg("b", standard),
           TraceArg("c", highResolution));
  return convertPicture(__func__, err, src, dst, video::PictureKind::Jpeg, discType, standard,
                        segmentStill(highResolution));
}

int tk_ConvertBmpToVCDPic(uint16_t mode, TKError_t* err, const char* src, const char* dst,
                          int discType, int standard, int highResolution) {
  TK_TRACE(TA(mode), TA(src), TA(dst), TraceArg("a", discType), TraceArg("b", standard),
           TraceArg("c", highResolution));
  return convertPicture(__func__, err, src, dst, video::PictureKind::Bmp, discType, standard,
                        segmentStill(highResolution));
}

}  // extern "C"
