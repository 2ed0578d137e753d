/*
 * Gives the size in bytes of one sample of each SampleType, and 0 for a value outside the enum.
 */
#include <controls/audio/pcmformat.h>

namespace keln::controls {

int32_t BytesPerSample(SampleType type) {
  switch (type) {
    case SampleType::U8:
      return 1;
    case SampleType::S16:
      return 2;
    case SampleType::S32:
    case SampleType::Float:
      return 4;
    case SampleType::Double:
      return 8;
  }
  return 0;
}

}  // namespace keln::controls
