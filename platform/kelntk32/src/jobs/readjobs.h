#pragma once
// The read jobs: a track, a sector or the whole disc from the disc in a
// recorder or reader to host files, and the copies of a disc that read it
// first and then write it. Every file is written under a temporary name and
// renamed when complete.
//
// A whole disc becomes a track list (a CUE sheet with its sessions and their
// first sectors, and one file per track: ISO images, WAV files, mode 2
// images), or, when the file named ends in ".iso" or ".img", one image of a
// data disc with every session at its own sectors (the gaps between them
// left as holes), which an ISO 9660 reader opens.

#include "jobs/jobrun.h"

#include <kelnaw32/userfile.h>
#include <kelntk32/records.h>

#include <cstdint>
#include <filesystem>

namespace keln::tk::jobs {

// Track `track` to `file`: `kind` 3 a WAV file (audio tracks only), 0 its
// sectors as the disc holds them (2048, 2336 or 2352 bytes each). A file at
// `file` is replaced only as `existing` says.
int readTrackJob(const char* function, TKError_t* err, TKHandle device, const char* file,
                 uint32_t track, int kind, bool background, keln::Existing existing);

int readSectorJob(const char* function, TKError_t* err, TKHandle device, TKSectorReadInfo_t* rec);

// The disc to `file`; the track files of a track list go to `folder` (empty:
// beside the sheet; a relative `file` is then taken in `folder`). With `out`,
// the engine keeps a description of the track list and hands it out.
int readDiscJob(const char* function, TKError_t* err, TKHandle device, const char* file,
                const char* folder, TKCDDescr_t** out, bool background);

// Reads the disc of device `index` of the job into a track list: `sheet` and
// one file per track in `folder`, named after the sheet.
[[nodiscard]] bool readTrackList(JobRun& run, std::size_t index, const std::filesystem::path& sheet,
                                 const std::filesystem::path& folder, discs::DiscLayout& disc,
                                 Failure& f);

}  // namespace keln::tk::jobs
