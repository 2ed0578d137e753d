// Damage to a UDF image the engine wrote: the tests' UDF reader, the second
// opinion the image tests trust, reports a problem or reads what it can,
// and never reads outside the image or loops (the sanitizers and the
// fuzzer's time limit see to both).
//
// The input is not the image itself (more than 257 sectors, nearly all
// zeros) but damage done to a sample image made once per process:
//   byte 0      bit 0 picks the sample's revision (1.02 or 2.01)
//   then runs of 5 bytes, one change each:
//     byte 0    which sector holding structures (of those that are not all
//               zeros, in order, wrapping round)
//     bytes 1-2 the offset in it (little-endian, wrapping at 2048)
//     byte 3    the byte written there
//     byte 4    bit 0: re-seal the descriptor at the start of the sector
//               afterwards, so the reader walks into the changed fields
//               instead of stopping at the CRC
// Each damaged image is read with tag checks and without them.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scratch.h"
#include "udf/udfimage.h"
#include "udf/udftag.h"
#include "udfreader.h"

namespace {

using keln::tk::image::ImageNode;
using keln::tk::image::NodeKind;

constexpr size_t kSector = 2048;

ImageNode* add(ImageNode& parent, NodeKind kind, const std::string& name) {
  auto n = std::make_unique<ImageNode>();
  n->kind = kind;
  n->name = name;
  n->mode = kind == NodeKind::Directory ? 040755 : kind == NodeKind::File ? 0100644 : 0120777;
  n->mtime = n->atime = n->ctime = 1700000000;
  if (kind == NodeKind::File)
    n->size = 3000;  // no source: zeros, two sectors
  parent.children.push_back(std::move(n));
  return parent.children.back().get();
}

struct Sample {
  std::vector<uint8_t> image;
  std::vector<uint32_t> structures;  // sectors that are not all zeros
};

// The tree the reader's own tests use: a file, a folder with a non-ASCII
// name holding a file, a link and a deeper folder.
Sample makeSample(uint16_t revision) {
  ImageNode root;
  root.kind = NodeKind::Directory;
  root.mode = 040755;
  add(root, NodeKind::File, "a");
  ImageNode* dir = add(root, NodeKind::Directory, "Ünïcode 日本");
  add(*dir, NodeKind::File, "b");
  add(*dir, NodeKind::Symlink, "c")->linkTarget = "../a";
  add(*add(*dir, NodeKind::Directory, "deeper"), NodeKind::File, "d");
  keln::tk::image::ImageOptions options;
  options.iso9660 = options.joliet = options.rockRidge = false;
  options.udf = true;
  options.udfRevision = revision;
  options.volumeId = "KELN FUZZ";
  options.creationTime = 1700000000;
  // The target's own sample, made again by each run in its folder.
  options.existing = keln::Existing::Replace;
  const auto file = fuzz::ScratchFolder("udfreader") / ("sample-" + std::to_string(revision));
  keln::tk::image::ImageError error;
  if (!keln::tk::image::writeUdfImage(root, options, file, {}, error))
    std::abort();
  std::ifstream in(file, std::ios::binary);
  Sample s;
  s.image.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  for (uint32_t n = 0; n < s.image.size() / kSector; ++n) {
    const uint8_t* d = s.image.data() + uint64_t{n} * kSector;
    for (size_t i = 0; i < kSector; ++i) {
      if (d[i] != 0) {
        s.structures.push_back(n);
        break;
      }
    }
  }
  if (s.structures.empty())
    std::abort();
  return s;
}

// Damaged in place and mended after each input: a copy of the whole image
// per input would cost more than reading it.
Sample& sample(bool later) {
  static Sample older = makeSample(0x102);
  static Sample newer = makeSample(0x201);
  return later ? newer : older;
}

void reseal(std::vector<uint8_t>& image, uint32_t sector) {
  using namespace keln::tk::image::udf;
  uint8_t* d = image.data() + uint64_t{sector} * kSector;
  const size_t length = std::min<size_t>(16 + get16(d + 10), kSector);
  finishTag(d, get16(d), get16(d + 2), get32(d + 12), length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  Sample& s = sample(data[0] & 1);
  std::vector<uint8_t>& image = s.image;
  // The sectors as they were before this input changed them.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> saved;
  for (size_t at = 1; at + 5 <= size; at += 5) {
    const uint32_t sector = s.structures[data[at] % s.structures.size()];
    uint8_t* d = image.data() + uint64_t{sector} * kSector;
    if (std::none_of(saved.begin(), saved.end(), [&](const auto& e) { return e.first == sector; }))
      saved.emplace_back(sector, std::vector<uint8_t>(d, d + kSector));
    d[(data[at + 1] | (data[at + 2] << 8)) % kSector] = data[at + 3];
    if (data[at + 4] & 1)
      reseal(image, sector);
  }
  const uint32_t sectors = static_cast<uint32_t>(image.size() / kSector);
  for (bool checkTags : {true, false}) {
    keln::udftest::ReadVolume volume;
    std::string problem;
    if (!keln::udftest::readUdf(keln::udftest::readerForBytes(image), sectors, volume, problem,
                                checkTags) &&
        problem.empty())
      std::abort();
  }
  for (const auto& [sector, bytes] : saved)
    std::copy(bytes.begin(), bytes.end(), image.begin() + uint64_t{sector} * kSector);
  return 0;
}
