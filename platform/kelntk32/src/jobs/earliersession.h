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

// Where an earlier session's files may keep their data: the disc's data
// tracks, every one of them written before any new session.
std::vector<image::SectorRange> dataTracks(const discs::DiscLayout& disc);

struct EarlierSession {
  std::unique_ptr<image::ImageNode> tree;    // every file marked onMedium
  std::vector<image::IsoFileExtents> files;  // where each file's data lies
  // The session's volume label (UTF-8): the Joliet one where it holds the
  // whole label, else the primary one; empty when it has none.
  std::string label;
  // Whether the session carries UDF beside its ISO 9660 file system (a
  // bridge): the UDF recognition sequence follows its volume descriptors.
  bool udf = false;
};

// Reads the tree of the data track `track` of the disc in `device` in a job
// of its own, waiting for it. False with `why` (its text in the drive's
// words) when the drive is busy, the disc has no such data track, or its
// file system cannot be read or has a file whose data lies outside the
// disc's data tracks.
[[nodiscard]] bool readEarlierSession(const char* function, TKHandle device, uint32_t track,
                                      EarlierSession& out, Failure& why);

}  // namespace keln::tk::jobs
