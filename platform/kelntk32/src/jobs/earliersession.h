#pragma once
// The earlier session that a later one continues, as the drive reads it: its
// sectors for the ISO reader and writer, and its tree with where each file's
// data lies. A session made for appending reads the tree once, when it is
// made, so that its project holds the earlier files; the writer reads the
// same sectors again to keep those files where they are.

#include "discs/disclayout.h"
#include "iso/isoreader.h"
#include "jobs/jobrun.h"

#include <memory>
#include <string>
#include <vector>

namespace keln::tk::jobs {

// The disc's sectors as the job's drive reads them.
image::IsoSectorReader discSectors(JobRun& run);

struct EarlierSession {
  std::unique_ptr<image::ImageNode> tree;    // every file marked onMedium
  std::vector<image::IsoFileExtents> files;  // where each file's data lies
};

// Reads the tree of the data track `track` of the disc in `device` in a job
// of its own, waiting for it. False with `why` in words when the drive is
// busy, the disc has no such data track or its file system cannot be read.
bool readEarlierSession(const char* function, TKHandle device, uint32_t track, EarlierSession& out,
                        std::string& why);

}  // namespace keln::tk::jobs
