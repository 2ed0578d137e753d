#pragma once
// The write jobs: a volume, an external image (plain, track-list file,
// Bin/Cue) or an engine-held track list to the disc in a recorder. Every
// check is made before the first byte is written; a test write (flag bit 0)
// goes through everything and writes nothing.

#include "jobs/imageplan.h"
#include "jobs/jobrun.h"

#include <kelntk32/records.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace keln::tk::jobs {

// Write flag bit 0: a test write.
inline constexpr uint32_t kFlagTestWrite = 0x1;

// The volume `name` of the working folder, or with `volume` the open volume
// behind that handle.
int writeVolume(const char* function, TKError_t* err, TKHandle device, const char* name,
                TKHandle volume, uint32_t flags, bool background);

// Measures the volume `name` against the disc: its sectors, and whether they fit.
int estimateVolumeJob(const char* function, TKError_t* err, TKHandle device, const char* name);

// Plans the image a write takes: first while the write is checked
// (`forWork` false), then again when its work starts (`forWork` true), where
// a planner that has copies to make makes them. `what` names the image in
// the texts; `descrFlags` the medium it is for, when it says.
using ImagePlanner =
    std::function<bool(JobRun& run, bool forWork, ImagePlan& image, std::string& what,
                       std::optional<uint32_t>& descrFlags, Failure& f)>;

// Writes the image the planner gives to the disc in `device`.
int writeImageJob(const char* function, TKError_t* err, TKHandle device,
                  const ImagePlanner& planner, uint32_t flags, bool background);

// An external image: `kind` 12 a track-list file, 13 a Bin/Cue image, else
// the track type of a plain image. `descrFlags`, when given, are the flags
// of the track-list description it came from (the medium it is for).
int writeImage(const char* function, TKError_t* err, TKHandle device, const std::string& file,
               uint16_t kind, uint32_t flags, bool background,
               std::optional<uint32_t> descrFlags = std::nullopt);

// Whether the disc of device `index` takes the image's sessions: the device
// writes it, the disc takes sessions of the image's medium where the image
// wants them and has room for them. `what` names the image in the texts.
[[nodiscard]] bool checkImagePlan(JobRun& run, std::size_t index, const ImagePlan& image,
                                  discs::DiscLayout& disc, const std::string& what,
                                  std::optional<uint32_t> descrFlags, Failure& f);
// Writes the image's sessions one after the other; the last closes the disc
// when `closeLast`.
[[nodiscard]] bool writeImagePlan(JobRun& run, std::size_t index, ImagePlan& image,
                                  const std::string& what, uint32_t flags, bool closeLast,
                                  Failure& f);

}  // namespace keln::tk::jobs
