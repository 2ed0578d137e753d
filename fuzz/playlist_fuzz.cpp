// Any bytes as a playlist: no entry may carry a line break or a NUL byte,
// or begin with "#".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <audio/playlisttext.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& entry : audio::PlaylistEntries(text)) {
    if (entry.empty() || entry.front() == '#' ||
        entry.find_first_of(std::string_view("\n\0", 2)) != std::string::npos)
      std::abort();
  }
  return 0;
}
