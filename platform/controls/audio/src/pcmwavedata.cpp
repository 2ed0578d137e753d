/*
 * Scans a RIFF WAVE file chunk by chunk with pread and reports where its sample data lies,
 * accepting only 16-bit PCM with one or two channels that audioSourceShape reports as fitting. The
 * fmt chunk must come before the data chunk, and the search ends at the first data chunk.
 */
#include "pcmwavedata.h"

#include <kelnaw32/sourcelimits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace keln::controls {

namespace {

// Little-endian: bytes 0x10 0x00 give 16.
uint32_t Le(const unsigned char* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | p[i];
  return v;
}

bool ReadAt(int fd, void* to, size_t bytes, int64_t at) {
  // A short read counts as failure; pread leaves the file position alone.
  return ::pread(fd, to, bytes, static_cast<off_t>(at)) == static_cast<ssize_t>(bytes);
}

constexpr uint32_t kPcm = 1;
constexpr uint32_t kExtensible = 0xFFFE;

}  // namespace

bool FindPcmWaveData(int fd, PcmWaveData& out) {
  struct stat st {};
  if (::fstat(fd, &st) != 0)
    return false;
  const int64_t fileSize = st.st_size;
  unsigned char head[12];
  if (!ReadAt(fd, head, sizeof head, 0) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "WAVE", 4) != 0)
    return false;
  bool haveFormat = false;
  for (int64_t at = 12; at + 8 <= fileSize;) {
    unsigned char chunk[8];
    if (!ReadAt(fd, chunk, sizeof chunk, at))
      return false;
    const int64_t size = Le(chunk + 4, 4);
    const int64_t body = at + 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      unsigned char fmt[40] = {};
      // At most 40 bytes are read; a body under 16 is rejected, and unread bytes stay zero.
      if (size < 16 || !ReadAt(fd, fmt, static_cast<size_t>(std::min<int64_t>(size, 40)), body))
        return false;
      uint32_t tag = Le(fmt, 2);
      // The extensible format names its real one in the first two bytes of
      // its sub-format.
      if (tag == kExtensible && size >= 40)
        tag = Le(fmt + 24, 2);
      out.channels = static_cast<int32_t>(Le(fmt + 2, 2));
      out.sampleRate = static_cast<int32_t>(Le(fmt + 4, 4));
      const uint32_t blockAlign = Le(fmt + 12, 2);
      const uint32_t bits = Le(fmt + 14, 2);
      // Stereo needs a block align of 4, mono of 2.
      if (tag != kPcm || bits != 16 || out.channels < 1 || out.channels > 2 ||
          blockAlign != 2u * static_cast<uint32_t>(out.channels) ||
          audioSourceShape(out.sampleRate, out.channels) != AudioShape::Fits)
        return false;
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat || size == 0 || size == 0xFFFFFFFF || body + size > fileSize)
        return false;
      const int64_t frame = 2 * out.channels;
      out.offset = body;
      // Trimmed to whole frames: a stereo body of 1003 bytes gives 1000.
      out.bytes = size - size % frame;
      return true;
    }
    // An odd size of 7 puts the next chunk at body + 8.
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return false;
}

}  // namespace keln::controls
