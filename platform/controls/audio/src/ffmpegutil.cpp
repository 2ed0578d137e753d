/*
 * Maps the program's sample types to the decoder library's sample formats and back, and lowers the
 * library's log level once per process.
 */
#include "ffmpegutil.h"

extern "C" {
#include <libavutil/log.h>
}

#include <mutex>

namespace keln::controls::detail {

AVSampleFormat ToAvSampleFormat(SampleType type) {
  switch (type) {
    case SampleType::U8:
      return AV_SAMPLE_FMT_U8;
    case SampleType::S16:
      return AV_SAMPLE_FMT_S16;
    case SampleType::S32:
      return AV_SAMPLE_FMT_S32;
    case SampleType::Float:
      return AV_SAMPLE_FMT_FLT;
    case SampleType::Double:
      return AV_SAMPLE_FMT_DBL;
  }
  // Only a value outside the five enumerators gets here.
  return AV_SAMPLE_FMT_NONE;
}

bool InterleavedTypeOf(AVSampleFormat format, SampleType& type) {
  // Planar formats are folded to their packed twin first, so S16P matches the S16 case.
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_U8:
      type = SampleType::U8;
      return true;
    case AV_SAMPLE_FMT_S16:
      type = SampleType::S16;
      return true;
    case AV_SAMPLE_FMT_S32:
      type = SampleType::S32;
      return true;
    case AV_SAMPLE_FMT_FLT:
      type = SampleType::Float;
      return true;
    case AV_SAMPLE_FMT_DBL:
    case AV_SAMPLE_FMT_S64:
      type = SampleType::Double;
      return true;
    default:
      return false;
  }
}

void QuietLibraryLog() {
  static std::once_flag once;
  // call_once makes concurrent first calls set the level a single time.
  std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace keln::controls::detail
