#pragma once
// The jobs of DDP image sets: a set written from a volume, an open volume,
// an external image or track list, or the disc in a recorder; a set written
// to a disc; a set's checksums verified. A set is written by the DDP writer,
// one set at a time, with the mastering parameters of the open tape unit
// (the defaults when none is open); it is checked before the work starts
// (the destination, the set's name, the source), and the work reports and
// stops as every job does.

#include <kelntk32/records.h>

#include <cstdint>
#include <optional>
#include <string>

namespace keln::tk::jobs {

// From the volume `name` of the working folder, or the open volume behind
// `volume` when it is not 0.
int writeSetFromVolume(const char* function, TKError_t* err, const std::string& name,
                       TKHandle volume, const std::string& destination, const std::string& setName);

// From an external image: `kind` 12 a track-list file, 13 a Bin/Cue image,
// else the track type of a plain image; `descrFlags` the medium of the
// description it came from.
int writeSetFromImage(const char* function, TKError_t* err, const std::string& file, uint16_t kind,
                      std::optional<uint32_t> descrFlags, const std::string& destination,
                      const std::string& setName);

// From the disc in the recorder `source`; its tracks are read first.
int writeSetFromDisc(const char* function, TKError_t* err, TKHandle source,
                     const std::string& destination, const std::string& setName, int rwSubcode);

// The set in `folder` (and `second`, layer 1's folder) to the disc in `device`.
int writeSetToDisc(const char* function, TKError_t* err, TKHandle device, const std::string& folder,
                   const std::string& second, uint32_t flags, bool background);

// Verifies the set in `folder` against its checksum file.
int verifyChecksums(const char* function, TKError_t* err, const std::string& folder);

// Reads the set and gives its description flags; a line for the log.
int readSetInfo(const char* function, TKError_t* err, uint32_t* flags, const std::string& folder,
                const std::string& second);

}  // namespace keln::tk::jobs
