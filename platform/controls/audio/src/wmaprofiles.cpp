/*
 * A fixed table of WMA encoder settings, each row holding a description, encoder version, bit rate
 * in kbit/s, sample rate and channel count. Profiles are looked up by a 1-based number that is the
 * row's position.
 */
#include <controls/audio/wmaprofiles.h>

#include <iterator>

namespace keln::controls {
namespace {

// Rows only ever get added at the end. Profile 22, the program's default,
// is the common 128 kbit/s, 44.1 kHz stereo setting. Both encoders take
// rates up to 48 kHz, one or two channels and at least 24 kbit/s.
const WmaProfile kProfiles[] = {
    {"WMA 1, 32 kbit/s, 22.05 kHz, mono", 1, 32, 22050, 1},
    {"WMA 1, 48 kbit/s, 32 kHz, stereo", 1, 48, 32000, 2},
    {"WMA 1, 64 kbit/s, 44.1 kHz, stereo", 1, 64, 44100, 2},
    {"WMA 1, 96 kbit/s, 44.1 kHz, stereo", 1, 96, 44100, 2},
    {"WMA 1, 128 kbit/s, 44.1 kHz, stereo", 1, 128, 44100, 2},
    {"WMA 2, 24 kbit/s, 8 kHz, mono", 2, 24, 8000, 1},
    {"WMA 2, 24 kbit/s, 11.025 kHz, mono", 2, 24, 11025, 1},
    {"WMA 2, 32 kbit/s, 16 kHz, mono", 2, 32, 16000, 1},
    {"WMA 2, 32 kbit/s, 22.05 kHz, mono", 2, 32, 22050, 1},
    {"WMA 2, 32 kbit/s, 22.05 kHz, stereo", 2, 32, 22050, 2},
    {"WMA 2, 48 kbit/s, 22.05 kHz, stereo", 2, 48, 22050, 2},
    {"WMA 2, 48 kbit/s, 32 kHz, stereo", 2, 48, 32000, 2},
    {"WMA 2, 48 kbit/s, 44.1 kHz, mono", 2, 48, 44100, 1},
    {"WMA 2, 64 kbit/s, 32 kHz, stereo", 2, 64, 32000, 2},
    {"WMA 2, 64 kbit/s, 44.1 kHz, mono", 2, 64, 44100, 1},
    {"WMA 2, 64 kbit/s, 44.1 kHz, stereo", 2, 64, 44100, 2},
    {"WMA 2, 80 kbit/s, 44.1 kHz, stereo", 2, 80, 44100, 2},
    {"WMA 2, 96 kbit/s, 44.1 kHz, mono", 2, 96, 44100, 1},
    {"WMA 2, 96 kbit/s, 44.1 kHz, stereo", 2, 96, 44100, 2},
    {"WMA 2, 96 kbit/s, 48 kHz, stereo", 2, 96, 48000, 2},
    {"WMA 2, 112 kbit/s, 44.1 kHz, stereo", 2, 112, 44100, 2},
    {"WMA 2, 128 kbit/s, 44.1 kHz, stereo", 2, 128, 44100, 2},
    {"WMA 2, 128 kbit/s, 48 kHz, stereo", 2, 128, 48000, 2},
    {"WMA 2, 160 kbit/s, 44.1 kHz, stereo", 2, 160, 44100, 2},
    {"WMA 2, 192 kbit/s, 44.1 kHz, stereo", 2, 192, 44100, 2},
    {"WMA 2, 192 kbit/s, 48 kHz, stereo", 2, 192, 48000, 2},
    {"WMA 2, 256 kbit/s, 44.1 kHz, stereo", 2, 256, 44100, 2},
    {"WMA 2, 320 kbit/s, 44.1 kHz, stereo", 2, 320, 44100, 2},
};

}  // namespace

// Counts the rows, currently 28, which is the highest valid profile number.
int32_t WmaProfileCount() {
  return static_cast<int32_t>(std::size(kProfiles));
}

// Numbers start at 1, so 1 maps to kProfiles[0], and 22 maps to kProfiles[21], the 128 kbit/s,
// 44.1 kHz stereo WMA 2 row. 0, negatives and 29 or above give nullptr.
const WmaProfile* FindWmaProfile(int32_t number) {
  if (number < 1 || number > WmaProfileCount())
    return nullptr;
  return &kProfiles[number - 1];
}

}  // namespace keln::controls
