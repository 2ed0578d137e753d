#pragma once
// WAV files of CD audio for tests: 44.1 kHz, 16-bit samples, two channels.
#include <cstdint>
#include <string>

namespace keln::test {

// The 44-byte header of a WAV file of CD audio whose data is `dataBytes`
// bytes; the data follows it.
inline std::string cdWaveHeader(uint32_t dataBytes) {
  std::string w = "RIFF";
  auto put = [&w](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
      w += static_cast<char>(v >> (8 * i));
  };
  put(36 + dataBytes, 4);
  w += "WAVEfmt ";
  put(16, 4), put(1, 2), put(2, 2), put(44100, 4), put(44100 * 4, 4), put(4, 2), put(16, 2);
  w += "data";
  put(dataBytes, 4);
  return w;
}

}  // namespace keln::test
