#pragma once
// ISO 9660 images of an image tree, written through libisofs: the ISO 9660
// tree at level 1, 2 or 3, Joliet and Rock Ridge as the options ask, El
// Torito boot entries, and a start sector for a later session.
//
// What the image holds:
// - Names the ISO 9660 and Joliet trees cannot hold are mapped as libisofs
//   maps them (upper case and 8.3 at level 1, 31 characters at levels 2 and 3,
//   64 UCS-2 characters in Joliet); names that collide after the mapping get
//   numbered, so every file stays in every tree it is not hidden from.
//   Rock Ridge keeps the names as the tree gives them.
// - Directories may nest deeper than eight levels and paths run past 255
//   characters, so nothing of the tree is left out for its depth.
// - Symbolic links exist only where Rock Ridge can say what they are: in the
//   Rock Ridge tree, never in Joliet.
// - A node's `mode` gives the Rock Ridge permissions with setuid, setgid and
//   sticky; a mode of 0 means "not set" (0444 files, 0555 directories).
//   A time of 0 means "not set" and becomes the image's creation time. The
//   ISO 9660 and Joliet records carry the modification time too.
// - A file's data is `size` bytes of its `source` from `sourceOffset`, or
//   zeros without a source. A source read from its start (offset 0) must
//   still have exactly `size` bytes; a source read from an offset (a file of
//   an earlier image) must still hold the whole range. Otherwise the write
//   fails with SourceChanged and names the file.
// - Runs of zeros in the image are left as holes in the image file.
// - Files of more than 4 GiB - 1 byte need ISO level 3, where they are stored
//   as several extents; at levels 1 and 2 such a file is refused.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "imagetree.h"
#include "iso/isodirectorycheck.h"
#include "iso/isoreader.h"

namespace keln::tk::image {

class ImageOutput;

// Why a write failed, for callers that turn it into an error code.
enum class IsoWriteError {
  None,
  InvalidRequest,    // options or a tree this writer cannot write (named in the text)
  SourceUnreadable,  // a file's source cannot be opened or read
  SourceChanged,     // a file's source no longer has the size the tree gives
  Cancelled,         // the progress callback asked to stop
  OutputFailed,      // the image file cannot be made, written or put in place
  LibraryFailed,     // libisofs failed for another reason
};

struct IsoWriteResult {
  IsoWriteError failure = IsoWriteError::None;
  std::string error;        // what failed, naming the file or the option
  uint64_t imageBytes = 0;  // the size of the image file written
  // With a start sector of 32 or more: the first 64 KiB of the medium (its
  // first 32 sectors) as they must read for the session at the start sector
  // to be found from sector 0: system area and volume descriptors pointing
  // at that session. Empty for a start sector below 32, where the medium's
  // first 64 KiB would overlap the session itself.
  std::vector<uint8_t> mediumHead;
};

// The size of `mediumHead`.
inline constexpr size_t kIsoMediumHeadBytes = 64 * 1024;

// Writes the tree below `root` as an ISO image to `out`. The image holds the
// session only: its first byte is the start sector's. It appears under `out`
// only when whole; a failure or a cancel leaves no file there (and an
// existing file as it was). `progress`, when set, is called as bytes of the
// image are written, with the image's size as total. `options.udf` must be
// false (UDF structures come from the UDF writer) and `options.iso9660` true.
[[nodiscard]] bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                                 const std::filesystem::path& out, const Progress& progress,
                                 IsoWriteResult& result);

// Where a session goes in an image that holds more than the session (the
// ISO 9660 half of a UDF bridge), and the order of its file data.
struct IsoSessionLayout {
  // The byte of the output that the session's first sector goes to.
  uint64_t outputOffset = 0;
  // The data of a file of higher weight lies at a lower sector; files not
  // named weigh 0, and files of equal weight lie in an order of libisofs's.
  std::unordered_map<const ImageNode*, int> sortWeights;

  // The earlier session on the same medium that this one continues, when
  // `read` is set: its tree is read again from sector `start` through `read`,
  // the files of the tree marked `onMedium` keep the data that session put on
  // the medium, and only the rest is written. The session then holds only
  // what is new and the folders that lead to every file: its first byte is
  // still `options.startSector`'s. An `onMedium` file that the earlier
  // session does not hold at the same path, or any `onMedium` file without
  // an earlier session, is refused; so is an earlier session with a file
  // whose data lies outside `dataWithin` (when set, IsoReadOptions).
  struct Earlier {
    uint32_t start = 0;
    IsoSectorReader read;
    std::vector<SectorRange> dataWithin = {};
  } earlier;
};

// Writes the session into `out`, an open output that the caller commits,
// from byte `layout.outputOffset` on; `result.imageBytes` is the session's
// size. Nothing is committed or discarded on failure: the output is the
// caller's. Otherwise as writeIsoImage.
[[nodiscard]] bool writeIsoSession(const ImageNode& root, const ImageOptions& options,
                                   const IsoSessionLayout& layout, ImageOutput& out,
                                   const Progress& progress, IsoWriteResult& result);

// Writes the session as writeIsoImage does, laid out as `layout` says
// (its outputOffset ignored: the file holds the session only).
[[nodiscard]] bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                                 const IsoSessionLayout& layout, const std::filesystem::path& out,
                                 const Progress& progress, IsoWriteResult& result);

// The same, for callers that only need the text of a failure.
[[nodiscard]] bool writeIsoImage(const ImageNode& root, const ImageOptions& options,
                                 const std::filesystem::path& out, const Progress& progress,
                                 std::string& error);

}  // namespace keln::tk::image
