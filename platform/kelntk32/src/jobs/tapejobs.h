#pragma once
// The jobs of the open tape unit: a volume, an open volume, an external
// image or track list, or the disc in a recorder written to its tapes as a
// DDP set (or as the image files alone) with the unit's parameters, verified
// after writing when they ask; the tapes read back into a folder; the tapes
// verified against the checksum file they carry. The unit is claimed for
// the job like a device; the null device (the DDP writer) holds no tape.

#include "tape/tapefiles.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace keln::tk::jobs {

int writeTapeFromVolume(const char* function, TKError_t* err, const std::string& name,
                        TKHandle volume);
int writeTapeFromImage(const char* function, TKError_t* err, const std::string& file, uint16_t kind,
                       std::optional<uint32_t> descrFlags);
// The disc in the recorder `source`: read through a folder made under
// `tempRoot` when `throughFolder`, else through the job's own folder.
int writeTapeFromDisc(const char* function, TKError_t* err, TKHandle source, bool throughFolder,
                      const std::string& tempRoot, int rwSubcode);
// The tapes' files into `folder` as `restore` says (tape/tapefiles.h).
int readTapeJob(const char* function, TKError_t* err, const std::string& folder,
                tape::TapeRestore& restore);
// The files of the tapes, every label checked.
int listTapeJob(const char* function, TKError_t* err, std::vector<tape::TapeFileInfo>& files);
int verifyTapeJob(const char* function, TKError_t* err);

}  // namespace keln::tk::jobs
