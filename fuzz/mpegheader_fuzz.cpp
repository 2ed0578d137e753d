// Every four-byte window of the input as a frame header: no getter may
// read outside its tables, whatever the word.
#include <cstddef>
#include <cstdint>

#include <audio/mpegaudioheader.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  audio::CMpegAudioHeader header;
  for (size_t at = 0; at < size; ++at) {
    if (!header.SetHeaderFrom(data + at, size - at))
      break;
    volatile int sink = header.IsValid() + header.GetLayer() + header.GetBitrate() +
                        header.GetSampleRate() + static_cast<int>(header.GetVersion() * 2) +
                        static_cast<int>(header.GetChannelModeName().size());
    (void)sink;
  }
  return 0;
}
