// Entry points: multimedia files measured and checked for a video disc;
// MPEG stills to pictures.

#include "core/calltrace.h"
#include "core/enginecore.h"
#include "core/errorrecord.h"
#include "video/mpegprobe.h"
#include "video/stillpicture.h"

#include <kelntk32/engine.h>

#include <cstring>
#include <filesystem>

using namespace keln::tk;

namespace {

// A host path of a call: relative ones are taken in the working folder.
std::filesystem::path hostPath(const EngineState& s, const char* name) {
  const std::filesystem::path p(name);
  return p.is_absolute() ? p : s.workingFolder / p;
}

}  // namespace

extern "C" {

int tk_getmmfileinfo(uint16_t mode, TKError_t* err, const char* file, TKVideoDiscType discType,
                     TKVideoStandard standard, TKMMFileInfo* info) {
  TK_TRACE(TA(mode), TA(file), TA(discType), TA(standard), TA(info));
  std::filesystem::path path;
  if (!EngineCore::instance().run(__func__, err, [&](EngineState& s) {
        if (!file || !*file || !info)
          return fail(err, TK_CLASS_ENGINE, TK_ERR_INVALID_ARGUMENT,
                      "tk_getmmfileinfo: the file name or the record is missing");
        path = hostPath(s, file);
        return 1;
      }))
    return 0;
  std::memset(info, 0, sizeof *info);
  // FFmpeg reads the file outside the engine lock.
  video::MpegFacts facts;
  std::string why;
  if (!video::probeMpeg(path.string(), facts, why))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VIDEO_STREAM, "tk_getmmfileinfo: " + why);
  info->Width = facts.width;
  info->Height = facts.height;
  info->DurationMs = facts.durationMs;
  info->BitRate = facts.bitRate;
  if (!video::checkMpeg(facts, discType, standard, why))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VIDEO_STREAM,
                "tk_getmmfileinfo: " + path.string() + ": " + why);
  info->Kind =
      facts.videoCodec == "mpeg1video" ? video::kMpeg1SystemStream : video::kMpeg2ProgramStream;
  return 1;
}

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
  if (!video::mpegToBmp(from, to, why))
    return fail(err, TK_CLASS_ENGINE, TK_ERR_VIDEO_STREAM, "tk_ConvertMpegtoBmp: " + why);
  return 1;
}

}  // extern "C"
