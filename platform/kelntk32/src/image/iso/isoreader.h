#pragma once
// Reading an ISO image back through libisofs: where each file's data lies
// (for a UDF bridge that points its own file entries at the same data) and
// the whole tree as an image tree (for a later session that takes over the
// files of an earlier one without copying them).
//
// The tree read is the one IsoReadOptions::tree names, by default the one
// libisofs prefers: Rock Ridge names and attributes when the image has them,
// else Joliet names, else ISO 9660 names. The El
// Torito catalogue is left out (a writer makes a new one); device files and
// other special nodes, which an image tree cannot hold, are left out too.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "imagetree.h"
#include "iso/isodirectorycheck.h"

namespace keln::tk::image {

// Which of an image's trees to read.
enum class IsoTree {
  Preferred,  // Rock Ridge when the image has it, else Joliet, else ISO 9660
  Iso9660,    // the ISO 9660 tree, with Rock Ridge names and attributes when present
  Joliet,     // the Joliet tree when the image has one, else as Iso9660
};

// Sectors [first, end) of a medium.
struct SectorRange {
  uint32_t first = 0;
  uint32_t end = 0;
};

struct IsoReadOptions {
  // The sector where the session to read starts (its volume descriptors are
  // 16 sectors further): 0 for a single-session image, the start sector it
  // was written at for a later session.
  uint32_t sessionStart = 0;
  // The sector that the image file's first byte holds: 0 when the file holds
  // the medium from its start, `sessionStart` when it holds only the session
  // (as writeIsoImage writes it).
  uint32_t fileStartSector = 0;
  IsoTree tree = IsoTree::Preferred;
  // Asked between sectors and entries; true ends the read with "stopped".
  std::function<bool()> stop = nullptr;
  // Where the files' data may lie; empty: anywhere. A session that a later
  // one continues keeps its files where its records say they are, so a
  // record that points elsewhere (past the medium's end, into the sectors
  // the new session takes, or a size beyond its track) would make that file
  // read what the new session writes there: such a session is refused, the
  // file named.
  std::vector<SectorRange> dataWithin = {};
};

// One piece of a file's data as its directory record gives it.
struct IsoExtent {
  uint32_t sector = 0;  // on the medium, as recorded
  uint32_t bytes = 0;
};

struct IsoFileExtents {
  std::string path;  // from the root, '/'-separated, starting with '/'
  uint64_t size = 0;
  // In the order of the records. A file of 4 GiB and more has several;
  // their data is contiguous only if the writer placed it so. An empty
  // file has none.
  std::vector<IsoExtent> extents;
};

// Every file of the image at `image` with its extents, from the root down,
// each folder's entries in name order.
[[nodiscard]] bool readIsoExtents(const std::filesystem::path& image, const IsoReadOptions& options,
                                  std::vector<IsoFileExtents>& files, std::string& error);

// The tree of the image at `image`: each file's source is `image` and its
// `sourceOffset` the byte offset of its data in that file. Both readers
// refuse an image whose folders form a loop or nest too deep
// (isodirectorycheck.h) before the tree is read. A file whose
// extents are not contiguous cannot be one range of the image file and is
// refused with its name. Null on failure, with `error` set.
std::unique_ptr<ImageNode> importIsoTree(const std::filesystem::path& image,
                                         const IsoReadOptions& options, std::string& error);

// The tree of the session at `options.sessionStart` of a medium read through
// `read` (`fileStartSector` is not used), for a later session that continues
// it: every file is marked `onMedium`, its data left where it lies. `named`
// names the medium in the texts. Null on failure, with `error` set
// ("stopped" when `options.stop` asked to stop).
std::unique_ptr<ImageNode> importSessionTree(const IsoSectorReader& read,
                                             const IsoReadOptions& options,
                                             const std::string& named, std::string& error);

// The same tree, and where on the medium each file's data lies (`files`,
// from the root down), for a reader that takes the files off the medium.
std::unique_ptr<ImageNode> readSessionFiles(const IsoSectorReader& read,
                                            const IsoReadOptions& options, const std::string& named,
                                            std::vector<IsoFileExtents>& files, std::string& error);

}  // namespace keln::tk::image
