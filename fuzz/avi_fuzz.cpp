// Any bytes as an animation clip: refused with a reason or read, and what
// is read holds frames of exactly the clip's size within the limits.
#include <kelnui/avireader.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string why;
  const auto clip = ui::ReadAvi({data, size}, &why);
  if (!clip) {
    if (why.empty())
      std::abort();
    return 0;
  }
  if (clip->width <= 0 || clip->height <= 0 || clip->width > ui::kAviMaxSide ||
      clip->height > ui::kAviMaxSide || clip->frames.empty())
    std::abort();
  const size_t pixels = static_cast<size_t>(clip->width) * clip->height;
  if (clip->frames.size() * (pixels + ui::kAviFrameCost) > ui::kAviMaxPixels)
    std::abort();
  for (const auto& frame : clip->frames)
    if (frame.size() != pixels)
      std::abort();
  return 0;
}
