#pragma once
// CMpegAudioHeader: the four-byte frame header of an MPEG audio stream
// (MPEG 1, MPEG 2 and MPEG 2.5, layers I to III) and what it says: version,
// layer, bit rate, sample rate and channel mode. The getters read the word
// as it is; a caller asks IsValid first. For a reserved version or layer
// they give 0.
#include <cstddef>
#include <cstdint>
#include <string>

namespace audio {

class CMpegAudioHeader {
 public:
  // Takes the four bytes at `bytes`, the first in the word's top eight bits.
  void SetHeader(const uint8_t bytes[4]);
  // Takes the first four bytes of a buffer of `size` bytes; false, and the
  // word left as it was, when the buffer is shorter.
  [[nodiscard]] bool SetHeaderFrom(const uint8_t* data, size_t size);

  uint32_t Word() const { return word_; }

  // 1 when every sync bit is set and no field holds a reserved or
  // free-format value (version, layer, bit rate, sample rate, emphasis).
  int IsValid() const;
  // 1, 2 or 2.5; 0 for the reserved version.
  double GetVersion() const;
  // 1 to 3; 0 for the reserved layer.
  int GetLayer() const;
  // kbit/s; 0 for free format (index 0) and the bad index 15.
  int GetBitrate() const;
  // Hz; 0 for the reserved version or sample-rate index.
  int GetSampleRate() const;
  // "Stereo", "Joint Stereo", "Dual Channel" or "Single Channel".
  std::string GetChannelModeName() const;

 private:
  uint32_t Field(int shift, uint32_t mask) const { return (word_ >> shift) & mask; }

  uint32_t word_ = 0;
};

}  // namespace audio
