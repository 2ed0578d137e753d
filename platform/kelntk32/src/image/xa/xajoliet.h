#pragma once
// The Joliet tree of a CD-ROM XA volume, given the XA field in each of its
// directory records as the ISO 9660 tree has them: readers of such a volume
// take the Joliet tree where there is one. libisofs leaves Joliet records
// no system-use room, and a folder whose records grow may need more sectors
// than it was given, so the Joliet folders are written anew behind the
// image's end and their old sectors zeroed; the Joliet descriptor's root
// record and path tables, and the volume space of every descriptor, follow
// them. Files keep their data where it is.

#include "xa/xafields.h"

#include <cstdint>
#include <string>

namespace keln::tk::image {

// Rewrites the Joliet tree of the image open as `fd` (2048-byte sectors,
// the first being the volume's sector `startSector`). A file's record takes
// the field the ISO 9660 tree gave the file of the same data, a folder's the
// field of the ISO 9660 folder over the same files (or its parent's, with
// no file below it). True and nothing changed for an image without Joliet;
// false with `error` for a tree or path table it cannot read, or a failed
// read or write, after which the image may be half changed.
[[nodiscard]] bool addJolietXaFields(int fd, uint32_t startSector, const XaFieldsSeen& seen,
                                     std::string& error);

}  // namespace keln::tk::image
