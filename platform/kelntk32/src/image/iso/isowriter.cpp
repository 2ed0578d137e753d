#include "iso/isowriter.h"

#include "imageoutput.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>

#include "iso/isolibrary.h"
#include "iso/isotreebuilder.h"
#include "iso/libisofsapi.h"
#include "iso/sourcefailure.h"

namespace keln::tk::image {
namespace {

using iso::SourceFailure;

// Bytes taken from libisofs per read: large enough that the file is written
// in big pieces, small enough that progress and cancel answer quickly.
constexpr int kPumpPiece = 1 << 20;
// libisofs's ring buffer between its writer thread and us, in 2 KiB blocks:
// 8 MiB keeps its thread a few pieces ahead; more only adds to the memory a
// conversion holds.
constexpr size_t kFifoBlocks = 4096;

struct WriteOptsRelease {
  void operator()(IsoWriteOpts* opts) const { iso_write_opts_free(opts); }
};
using WriteOptsHandle = std::unique_ptr<IsoWriteOpts, WriteOptsRelease>;

// Ends libisofs's writer thread (cancelling it when the image was not read
// to its end) and frees the burn source.
struct BurnSourceRelease {
  void operator()(burn_source* source) const {
    source->cancel(source);
    source->free_data(source);
    std::free(source);
  }
};
using BurnSourceHandle = std::unique_ptr<burn_source, BurnSourceRelease>;

bool fail(IsoWriteResult& result, IsoWriteError kind, std::string text) {
  result.failure = kind;
  result.error = std::move(text);
  result.imageBytes = 0;
  result.mediumHead.clear();
  return false;
}

// A failure of libisofs, explained by the file whose data failed when there
// is one, else by libisofs's own messages.
bool libraryFailure(IsoWriteResult& result, const SourceFailure& sources, int imageId,
                    const std::string& what) {
  if (sources.failed())
    return fail(result, sources.kind(), sources.text());
  std::string messages = iso::takeLibraryMessages(imageId);
  return fail(result, IsoWriteError::LibraryFailed,
              what + (messages.empty() ? std::string() : ": " + messages));
}

WriteOptsHandle makeWriteOptions(const ImageOptions& options, bool continues, uint8_t* head,
                                 int& rc) {
  IsoWriteOpts* raw = nullptr;
  rc = iso_write_opts_new(&raw, 0);
  if (rc < 0)
    return nullptr;
  WriteOptsHandle opts(raw);
  iso_write_opts_set_iso_level(raw, options.isoLevel);
  iso_write_opts_set_rockridge(raw, options.rockRidge ? 1 : 0);
  iso_write_opts_set_joliet(raw, options.joliet ? 1 : 0);
  iso_write_opts_set_hfsplus(raw, options.hfsPlus ? 1 : 0);
  // Deep folders and long paths stay where they are rather than being left
  // out or moved; in Joliet too, which left out a file whose path took more
  // than 240 bytes (120 characters) without a word.
  iso_write_opts_set_allow_deep_paths(raw, 1);
  iso_write_opts_set_allow_longer_paths(raw, 1);
  iso_write_opts_set_joliet_longer_paths(raw, 1);
  // ISO 9660 wants a dot in every file name; Joliet does not, and a name
  // without one keeps its form there.
  iso_write_opts_set_no_force_dots(raw, 2);
  // Directory records show the files' own times, in ISO 9660 and Joliet.
  iso_write_opts_set_dir_rec_mtime(raw, 1 | 2);
  iso_write_opts_set_always_gmt(raw, 1);
  if (options.creationTime != 0) {
    const time_t t = static_cast<time_t>(options.creationTime);
    char noUuid[] = "";
    iso_write_opts_set_pvd_times(raw, t, t, 0, 0, noUuid);
  }
  iso_write_opts_set_ms_block(raw, options.startSector);
  // The files imported from the earlier session keep their sectors and are
  // not written again.
  if (continues)
    iso_write_opts_set_appendable(raw, 1);
  iso_write_opts_set_sort_files(raw, 1);
  if (head)
    iso_write_opts_set_overwrite_buf(raw, head);
  iso_write_opts_set_fifo_size(raw, kFifoBlocks);
  return opts;
}

// Sets the volume space size (bytes 80 to 87, both byte orders) of the
// primary and supplementary volume descriptors, which run from sector 16 to
// their terminator, in `head`: the session's first `bytes` bytes. libisofs
// gives a session at a later start sector the size of that session alone;
// readers of a multisession disc take the volume as running from the
// medium's first sector, as other mastering tools write it.
void setVolumeSpace(uint8_t* head, uint64_t bytes, uint32_t volumeSectors) {
  constexpr uint64_t kSectorBytes = 2048;
  for (uint64_t sector = 16; (sector + 1) * kSectorBytes <= bytes; ++sector) {
    uint8_t* d = head + sector * kSectorBytes;
    if (std::memcmp(d + 1, "CD001", 5) != 0 || d[0] == 255)
      return;
    if (d[0] != 1 && d[0] != 2)
      continue;
    for (int i = 0; i < 4; ++i) {
      d[80 + i] = static_cast<uint8_t>(volumeSectors >> (8 * i));
      d[87 - i] = static_cast<uint8_t>(volumeSectors >> (8 * i));
    }
  }
}

// Moves the image from libisofs's burn source into `file`, answering to
// `progress` as it goes. The libisofs writer thread fails when a file's
// data fails; `sources` then says which and why. A session at a start
// sector after the first describes the volume from the medium's first
// sector (setVolumeSpace).
bool pump(burn_source* source, ImageOutput& file, uint64_t offset, uint32_t startSector,
          const Progress& progress, const SourceFailure& sources, int imageId,
          IsoWriteResult& result) {
  const uint64_t total = static_cast<uint64_t>(source->get_size(source));
  // A burn source of version 1 and later reads through read_xt.
  auto read = source->read ? source->read : source->read_xt;
  auto buffer = std::make_unique_for_overwrite<uint8_t[]>(kPumpPiece);
  uint64_t done = 0;
  ImageError error;
  if (progress && !progress(0, total))
    return fail(result, IsoWriteError::Cancelled, "Writing the image was cancelled");
  while (done < total) {
    const int want = static_cast<int>(std::min<uint64_t>(kPumpPiece, total - done));
    const int got = read(source, buffer.get(), want);
    if (got != want)
      return libraryFailure(result, sources, imageId, "libisofs stopped writing the image");
    // The descriptors lie in the first piece.
    if (startSector > 0 && done == 0)
      setVolumeSpace(buffer.get(), static_cast<uint64_t>(got),
                     startSector + static_cast<uint32_t>(total / 2048));
    if (!file.write(offset + done, buffer.get(), static_cast<size_t>(got), error))
      return fail(result, IsoWriteError::OutputFailed, error.text);
    done += static_cast<uint64_t>(got);
    if (sources.failed())
      return fail(result, sources.kind(), sources.text());
    if (progress && !progress(done, total))
      return fail(result, IsoWriteError::Cancelled, "Writing the image was cancelled");
  }
  // The writer thread ends after its last byte; only then is it known
  // whether it ended well.
  uint8_t probe[2048];
  if (read(source, probe, sizeof probe) != 0 ||
      iso_ring_buffer_get_status(source, nullptr, nullptr) != 2 || sources.failed())
    return libraryFailure(result, sources, imageId, "libisofs failed at the end of the image");
  return true;
}

}  // namespace

bool writeIsoSession(const ImageNode& root, const ImageOptions& options,
                     const IsoSessionLayout& layout, ImageOutput& out, const Progress& progress,
                     IsoWriteResult& result) {
  result = IsoWriteResult{};
  std::string error;
  if (!iso::startLibrary(error))
    return fail(result, IsoWriteError::LibraryFailed, error);

  SourceFailure sources;
  const time_t now =
      options.creationTime != 0 ? static_cast<time_t>(options.creationTime) : std::time(nullptr);
  IsoWriteError kind = IsoWriteError::None;
  iso::IsoImageHandle image =
      iso::IsoTreeBuilder(options, sources, now, &layout).build(root, kind, error);
  if (!image)
    return fail(result, kind, error);
  const int imageId = iso_image_get_msg_id(image.get());

  // Below sector 32 the medium's first 64 KiB overlap the session itself.
  if (options.startSector >= kIsoMediumHeadBytes / 2048)
    result.mediumHead.assign(kIsoMediumHeadBytes, 0);
  int rc = 0;
  WriteOptsHandle opts =
      makeWriteOptions(options, static_cast<bool>(layout.earlier.read),
                       result.mediumHead.empty() ? nullptr : result.mediumHead.data(), rc);
  if (!opts)
    return fail(result, IsoWriteError::LibraryFailed,
                "The image options cannot be made: " + iso::libraryErrorText(rc));

  burn_source* raw = nullptr;
  rc = iso_image_create_burn_source(image.get(), opts.get(), &raw);
  if (rc < 0)
    return libraryFailure(result, sources, imageId,
                          "The image cannot be laid out: " + iso::libraryErrorText(rc));
  BurnSourceHandle source(raw);

  const uint64_t imageBytes = static_cast<uint64_t>(source->get_size(source.get()));
  if (!pump(source.get(), out, layout.outputOffset, options.startSector, progress, sources, imageId,
            result))
    return false;
  source.reset();
  iso::takeLibraryMessages(imageId);
  result.imageBytes = imageBytes;
  return true;
}

bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                   const std::filesystem::path& out, const Progress& progress,
                   IsoWriteResult& result) {
  return writeIsoImage(root, options, IsoSessionLayout{}, out, progress, result);
}

bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                   const IsoSessionLayout& layout, const std::filesystem::path& out,
                   const Progress& progress, IsoWriteResult& result) {
  result = IsoWriteResult{};
  ImageOutput file;
  ImageError outputError;
  if (!file.open(out, options.existing, outputError))
    return fail(result, IsoWriteError::OutputFailed, outputError.text);
  // The file holds the session alone, from its first byte.
  std::optional<IsoSessionLayout> fromStart;
  if (layout.outputOffset != 0) {
    fromStart = layout;
    fromStart->outputOffset = 0;
  }
  if (!writeIsoSession(root, options, fromStart ? *fromStart : layout, file, progress, result))
    return false;
  if (!file.commit(result.imageBytes, outputError))
    return fail(result, IsoWriteError::OutputFailed, outputError.text);
  return true;
}

bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                   const std::filesystem::path& out, const Progress& progress, std::string& error) {
  IsoWriteResult result;
  const bool ok = writeIsoImage(root, options, out, progress, result);
  error = result.error;
  return ok;
}

}  // namespace keln::tk::image
