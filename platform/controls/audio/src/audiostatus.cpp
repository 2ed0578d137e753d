/*
 * Maps each AudioStatus to a short English phrase for messages and logs.
 */
#include <controls/audio/audiostatus.h>

namespace keln::controls {

const char* AudioStatusName(AudioStatus status) {
  switch (status) {
    case AudioStatus::Ok:
      return "ok";
    case AudioStatus::SourceOpen:
      return "source cannot be opened";
    case AudioStatus::NoDecoder:
      return "no decoder";
    case AudioStatus::EmptySource:
      return "no audio";
    case AudioStatus::Decode:
      return "decoding failed";
    case AudioStatus::BadSettings:
      return "settings not supported";
    case AudioStatus::NoEncoder:
      return "no encoder";
    case AudioStatus::OutputCreate:
      return "output cannot be created";
    case AudioStatus::Encode:
      return "encoding failed";
    case AudioStatus::Write:
      return "writing failed";
    case AudioStatus::Cancelled:
      return "cancelled";
    case AudioStatus::TagFile:
      return "tags cannot be read or saved";
    case AudioStatus::UnusableSource:
      return "sample rate or channels of no audio source";
    case AudioStatus::TooLong:
      return "longer than the output holds";
    case AudioStatus::Damaged:
      return "a part claims more than the file holds";
  }
  // Reached only by a value outside the listed enumerators, such as one cast from an integer.
  return "unknown";
}

}  // namespace keln::controls
