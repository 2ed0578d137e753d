// Any bytes as an MPEG stream offered for a Video CD or an SVCD, as a track
// or as a still picture of the segment folder: measured with the decoder
// library and checked against what each disc type takes in both television
// standards. Refused with a reason or taken, never a crash; what is taken
// is of a size and rate the disc has.
#include "scratch.h"
#include "video/mpegprobe.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace keln::tk::video;
  const std::filesystem::path file = fuzz::ScratchFolder("mpegprobe") / "input.mpg";
  fuzz::WriteInput(file, data, size);
  MpegFacts facts;
  std::string why;
  if (!probeMpeg(file.string(), facts, why)) {
    if (why.empty())
      __builtin_trap();
    return 0;
  }
  for (int32_t disc : {kVideoCd, kSuperVideoCd}) {
    for (int32_t standard : {kPal, kNtsc}) {
      why.clear();
      if (checkMpeg(facts, disc, standard, why)) {
        if (facts.width == 0 || facts.height == 0 || facts.width > 720 || facts.height > 576)
          __builtin_trap();
      } else if (why.empty()) {
        __builtin_trap();
      }
    }
    bool pal = false, highResolution = false;
    why.clear();
    if (!checkStill(facts, disc, pal, highResolution, why) && why.empty())
      __builtin_trap();
  }
  return 0;
}
