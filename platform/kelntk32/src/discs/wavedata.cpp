/*
 * Writes and reads the RIFF WAVE form of CD audio: cdWaveHeader lays out the fixed header of
 * 16-bit stereo PCM at 44.1 kHz, and findCdWaveData walks a file's chunks with positioned reads to
 * find where its samples lie. Every field is little-endian, packed and unpacked by the four
 * helpers. The reader needs a format chunk before the data chunk and holds it to the same rate and
 * frame size the writer uses.
 */
#include "discs/wavedata.h"

#include "core/fileio.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keln::tk::discs {

namespace {

constexpr uint32_t kRate = 44100;
// Two channels of two bytes each.
constexpr uint16_t kFrameBytes = 4;
// Chunks the reader walks past before it gives up on finding the samples.
constexpr int kMaxChunks = 64;

void put16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t get16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

std::array<uint8_t, kWaveHeaderBytes> cdWaveHeader(uint32_t dataBytes) {
  std::array<uint8_t, kWaveHeaderBytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  // The RIFF size counts all bytes after its first eight: "WAVE" (4), the format chunk (24) and
  // the data header (8) make 36, so one second of audio, 176400 bytes, gives 176436.
  put32(h.data() + 4, 36 + dataBytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  put32(h.data() + 16, 16);
  put16(h.data() + 20, 1);  // PCM
  put16(h.data() + 22, 2);
  put32(h.data() + 24, kRate);
  // Byte rate: 44100 frames of 4 bytes, 176400 a second.
  put32(h.data() + 28, kRate * kFrameBytes);
  put16(h.data() + 32, kFrameBytes);
  put16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  put32(h.data() + 40, dataBytes);
  return h;
}

bool findCdWaveData(int fd, uint64_t fileBytes, uint64_t& offset, uint64_t& bytes,
                    std::string& error) {
  uint8_t head[12];
  // The length test comes first, so a file under 12 bytes is refused without a read.
  if (fileBytes < 12 || !readAllAt(fd, head, sizeof head, 0) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0) {
    error = "it is not a WAV file";
    return false;
  }
  bool haveFormat = false;
  uint64_t at = 12;
  // Stops after kMaxChunks headers or when fewer than 8 bytes remain for one.
  for (int n = 0; n < kMaxChunks && at + 8 <= fileBytes; ++n) {
    uint8_t chunk[8];
    if (!readAllAt(fd, chunk, sizeof chunk, at))
      break;
    const uint32_t size = get32(chunk + 4);
    const uint64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      uint8_t fmt[16];
      if (size < sizeof fmt || body + sizeof fmt > fileBytes ||
          !readAllAt(fd, fmt, sizeof fmt, body)) {
        error = "its format chunk is cut short";
        return false;
      }
      const uint16_t format = get16(fmt);
      // Format 1 is plain PCM and 0xFFFE the extensible form; offsets 2, 4 and 14 hold channels,
      // sample rate and bits per sample.
      if ((format != 1 && format != 0xFFFE) || get16(fmt + 2) != 2 || get32(fmt + 4) != kRate ||
          get16(fmt + 14) != 16) {
        error = "it is not CD audio (16-bit stereo PCM at 44.1 kHz)";
        return false;
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) {
        error = "its samples come before their format";
        return false;
      }
      // Summed in 64 bits, so a size near 4 GiB cannot wrap past the check.
      if (body + size > fileBytes) {
        error = "its data chunk runs past the end of the file";
        return false;
      }
      offset = body;
      bytes = size;
      return true;
    }
    // Chunk bodies are padded to an even length: a 13-byte body puts the next header at body + 14.
    at = body + size + (size & 1);
  }
  error = "it holds no samples";
  return false;
}

}  // namespace keln::tk::discs
