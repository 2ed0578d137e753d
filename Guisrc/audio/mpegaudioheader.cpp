/*
 * Reads a frame header as one big-endian word. Each getter takes a bit field out with Field and
 * looks its value up in the standard's tables, giving 0 for values those tables have no entry for.
 */
#include <audio/mpegaudioheader.h>

namespace audio {
namespace {

// The values of the two version bits at 19 and 20.
enum : uint32_t { kVersion25 = 0, kVersionReserved = 1, kVersion2 = 2, kVersion1 = 3 };

// kbit/s by bit-rate index, as the MPEG audio standard lists them.
constexpr int kMpeg1Rates[3][16] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},  // layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},     // layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0},      // layer III
};
constexpr int kMpeg2Rates[2][16] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},  // layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},       // layers II, III
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};  // MPEG 1; halved for 2, quartered for 2.5

}  // namespace

void CMpegAudioHeader::SetHeader(const uint8_t bytes[4]) {
  word_ = (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
          (static_cast<uint32_t>(bytes[2]) << 8) | bytes[3];
}

bool CMpegAudioHeader::SetHeaderFrom(const uint8_t* data, size_t size) {
  if (!data || size < 4)
    return false;
  SetHeader(data);
  return true;
}

int CMpegAudioHeader::IsValid() const {
  // Sync is the eleven bits from bit 21. The version is bits 19-20, the layer 17-18, the bit-rate
  // index 12-15, the sample-rate index 10-11 and the emphasis 0-1.
  return Field(21, 0x7FF) == 0x7FF && Field(19, 3) != kVersionReserved && Field(17, 3) != 0 &&
                 Field(12, 15) != 0 && Field(12, 15) != 15 && Field(10, 3) != 3 && Field(0, 3) != 2
             ? 1
             : 0;
}

double CMpegAudioHeader::GetVersion() const {
  switch (Field(19, 3)) {
    case kVersion25:
      return 2.5;
    case kVersion2:
      return 2;
    case kVersion1:
      return 1;
    default:
      return 0;
  }
}

int CMpegAudioHeader::GetLayer() const {
  uint32_t index = Field(17, 3);
  // A layer field of 3 is layer I, and 1 is layer III.
  return index == 0 ? 0 : 4 - static_cast<int>(index);
}

int CMpegAudioHeader::GetBitrate() const {
  const int layer = GetLayer();
  const uint32_t version = Field(19, 3);
  const uint32_t index = Field(12, 15);
  if (layer == 0 || version == kVersionReserved)
    return 0;
  // For the bytes FF FB 90 64: version field 3, layer III and index 9 give 128 kbit/s, at 44100 Hz
  // in Joint Stereo.
  if (version == kVersion1)
    return kMpeg1Rates[layer - 1][index];
  return kMpeg2Rates[layer == 1 ? 0 : 1][index];
}

int CMpegAudioHeader::GetSampleRate() const {
  const uint32_t index = Field(10, 3);
  if (index == 3)
    return 0;
  switch (Field(19, 3)) {
    case kVersion1:
      return kSampleRates[index];
    case kVersion2:
      // Index 1 gives 24000 Hz for MPEG 2 and 12000 Hz for MPEG 2.5.
      return kSampleRates[index] / 2;
    case kVersion25:
      return kSampleRates[index] / 4;
    default:
      return 0;
  }
}

std::string CMpegAudioHeader::GetChannelModeName() const {
  // The two channel-mode bits at 6 and 7 index these four names.
  static const char* const kNames[4] = {"Stereo", "Joint Stereo", "Dual Channel", "Single Channel"};
  return kNames[Field(6, 3)];
}

}  // namespace audio
