#pragma once
// The data of one file of the tree as a libisofs stream: `size` bytes of a
// host file from an offset, read in large pieces, or zeros without a host
// file. A source that cannot be read or no longer has the expected size
// records the failure, naming the file, and makes libisofs stop.

#include "iso/libisofsapi.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace keln::tk::image::iso {

class SourceFailure;

struct SourceSpec {
  std::filesystem::path source;  // empty: zeros
  uint64_t offset = 0;
  uint64_t size = 0;
  std::string imagePath;  // the file's path in the image, for messages
};

// A new stream with one reference, which the caller hands to libisofs (or
// drops with iso_stream_unref). `failure` must outlive the stream.
IsoStream* newSourceStream(SourceSpec spec, SourceFailure& failure);

}  // namespace keln::tk::image::iso
