#pragma once
// ISO 9660 / UDF bridge images: one image that ISO 9660 readers (with Joliet
// and Rock Ridge as the options ask) and UDF readers both read, their trees
// pointing at the same file data.
//
// The layout (S the ISO session's start, E its end):
//   0-31     the medium head of the ISO session: system area, volume
//            descriptors and their terminator, then the UDF recognition
//            sequence in the three sectors after the terminator
//   32-65    UDF volume descriptor sequences and integrity sequence
//   256      UDF anchor
//   257-S-1  UDF file set, file entries, folders and link paths
//   S-E-1    the ISO 9660 session with the file data of both trees: the
//            files only ISO 9660 shows, then the DVD files in the order
//            players read them, then every other file UDF shows (a UDF
//            reader that finds bytes it knows nothing of behind its last
//            file takes the image for damaged)
//   E-T-1    the data of files that UDF shows and no ISO tree does
//   T        the closing UDF anchor, the image's last sector
// The head's volume descriptors give a volume space of T + 1 sectors, so
// the ISO volume covers the whole image.
//
// A later session of a medium has the same layout from its own first sector
// on: readers find both file systems there (ISO 9660 at the session's
// sector 16, the UDF anchor at its sector 256). The files it keeps from the
// earlier session stay where that session put them; the ISO 9660 records
// point there, and the UDF partition reaches back to them.

#include <filesystem>

#include "imagetree.h"
#include "iso/isowriter.h"

namespace keln::tk::image {

// Writes the bridge image of `root` to `out` in the UDF revision of
// `options` (which must ask for ISO 9660 and UDF, at start sector 0), through
// a temporary file renamed over `out` when complete; a failure leaves `out`
// as it was. With `dvdVideo` (video tracks), an image whose DVD files would
// not lie one after the other in player order is refused.
// `progress` (may be empty) hears the image bytes written out of the total.
// Errors: TK_ERR_UDF_REVISION, TK_ERR_UDF_NAME, TK_ERR_UDF_LAYOUT,
// TK_ERR_INVALID_ARGUMENT (options a bridge cannot have), TK_ERR_CONVERSION
// (the ISO 9660 side refused the tree), TK_ERR_FILE_IO (a source or the
// output), TK_ERR_INTERRUPTED (progress answered false).
[[nodiscard]] bool writeBridgeImage(const ImageNode& root, const ImageOptions& options,
                                    bool dvdVideo, const std::filesystem::path& out,
                                    const Progress& progress, ImageError& error);

// Writes the bridge of `root` as the session that starts at
// `options.startSector` of a medium: the file holds that session only, its
// first byte the start sector's. `earlier` (its `read` may be empty) is the
// session the new one continues: the files of `root` marked `onMedium` keep
// the data it holds for them, found by their paths in its tree, and the ISO
// 9660 writer reads it as writeIsoSession says. Otherwise as
// writeBridgeImage; a file marked `onMedium` that the earlier session does
// not hold fails with TK_ERR_UDF_LAYOUT, one it cannot read with
// TK_ERR_CONVERSION.
[[nodiscard]] bool writeBridgeSession(const ImageNode& root, const ImageOptions& options,
                                      const IsoSessionLayout::Earlier& earlier,
                                      const std::filesystem::path& out, const Progress& progress,
                                      ImageError& error);

}  // namespace keln::tk::image
