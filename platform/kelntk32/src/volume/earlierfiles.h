#pragma once
// The files of a disc's earlier session as entries of a session project's
// track: folders as folders, files as entries whose bytes stay on the disc
// (kNodeOnDisc, their first sector as start sector). The writer keeps such
// files where they lie; removing one from the tree leaves it out of the new
// session's directory.

#include "volume/track.h"

#include "imagetree.h"
#include "iso/isoreader.h"

#include <cstdint>
#include <vector>

namespace keln::tk::volume {

// Adds the tree below `root` to the root of `t`. `files` says where each
// file's data lies; a file without data (empty) takes `trackStart`, the
// earlier track's first sector. Returns the entries left out: symbolic links
// and names a track cannot hold (with a path separator, or twice in a
// folder).
uint32_t carryOverFiles(Track& t, const image::ImageNode& root,
                        const std::vector<image::IsoFileExtents>& files, uint32_t trackStart);

}  // namespace keln::tk::volume
