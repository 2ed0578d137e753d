#pragma once
// The data of one file of the tree as a libisofs stream: `size` bytes of a
// host file from an offset, read in large pieces, or zeros without a host
// file. A source that cannot be read or no longer has the expected size
// records the failure, naming the file, and makes libisofs stop.

#include "imagetree.h"
#include "iso/libisofsapi.h"

namespace keln::tk::image::iso {

class SourceFailure;

// The file's node of the tree being written, which holds its source, offset
// and size: the stream reads them there rather than keeping copies, so a
// tree of a million files holds each source path once. `root` names the
// file's place in the image for messages. Both must outlive the stream.
struct SourceSpec {
  const ImageNode* file = nullptr;
  const ImageNode* root = nullptr;
};

// A new stream with one reference, which the caller hands to libisofs (or
// drops with iso_stream_unref). `failure` must outlive the stream.
IsoStream* newSourceStream(SourceSpec spec, SourceFailure& failure);

}  // namespace keln::tk::image::iso
