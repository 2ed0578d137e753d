// The input's first byte is the key's length, the key follows, the rest is
// the file's text. A record that may be stored reads back as it was set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <audio/trackinfotext.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  size_t keyLength = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  if (keyLength > rest.size())
    keyLength = rest.size();
  std::string_view key = rest.substr(0, keyLength);
  std::string_view text = rest.substr(keyLength);

  std::string value1 = "a", value2 = "b";
  (void)audio::FindTrackInfo(text, key, value1, value2);  // found or not, nothing may break
  if (!audio::IsStorableTrackInfo(key, "v1", "v2"))
    return 0;
  std::string written = audio::SetTrackInfo(text, key, "v1", "v2");
  std::string read1, read2;
  if (!audio::FindTrackInfo(written, key, read1, read2) || read1 != "v1" || read2 != "v2")
    std::abort();
  return 0;
}
