#pragma once
// What DDP image sets and tapes are made from, as a ddp::DdpSource: a
// volume (its virtual tracks made into images in the job's folder first), an
// external image or track list, or the disc in a recorder (its tracks read
// into the job's folder). And the other way: a set as the image a recorder
// writes.

#include "core/errorrecord.h"
#include "ddp/ddpreader.h"
#include "ddp/ddpset.h"
#include "jobs/heldvolume.h"
#include "jobs/imageplan.h"
#include "jobs/jobrun.h"

#include <optional>

namespace keln::tk::jobs {

// The volume a set or tape is made of (`name` of the working folder, or
// the open volume behind `handle` when it is not 0), held for the job and
// checked: a CD or DVD volume (TK_ERR_WRONG_MEDIUM), not one made to
// continue a disc (tk_session), which needs that disc's files
// (TK_ERR_FS_UNSUPPORTED). `volumeName` gets its name.
[[nodiscard]] bool holdVolumeForSet(JobRun& run, const std::string& name, TKHandle handle,
                                    HeldVolume& held, std::string& volumeName, Failure& f);

// The source of the held volume: its virtual tracks made into images in the
// job's folder (the images of an earlier conversion with
// `usePhysicalImages`); the job's device 0 reports the conversions.
[[nodiscard]] bool volumeSource(JobRun& run, HeldVolume& held, bool usePhysicalImages,
                                ddp::DdpSource& out, Failure& f);

// The source of an external image (one session); `descrFlags` name the
// medium when the image came from a description.
[[nodiscard]] bool imageSource(const ImagePlan& image, std::optional<uint32_t> descrFlags,
                               ddp::DdpSource& out, Failure& f);

// The external image `file` of `kind` (12 a track-list file, 13 Bin/Cue,
// else a track type), planned.
[[nodiscard]] bool planExternal(const std::filesystem::path& file, uint16_t kind, ImagePlan& out,
                                Failure& f);

// The disc of device `index`: its medium and tracks checked (one session, a
// CD or DVD).
[[nodiscard]] bool checkDiscForSet(JobRun& run, std::size_t index, discs::DiscLayout& disc,
                                   Failure& f);
// Its tracks read into `folder` as the source of a set.
[[nodiscard]] bool discSource(JobRun& run, std::size_t index, const discs::DiscLayout& disc,
                              const std::filesystem::path& folder, ddp::DdpSource& out, Failure& f);

// The image a recorder writes from a set: its tracks in the set's image
// files. Where the set stores them otherwise than a disc takes them (a DVD's
// two layers, copyright bytes, samples most significant byte first), the
// track is a copy in the job's folder when `makeCopies`, and otherwise
// (for the checks before the write) only measured.
[[nodiscard]] bool setImage(JobRun& run, const ddp::DdpSetInfo& set, bool makeCopies,
                            ImagePlan& out, Failure& f);

}  // namespace keln::tk::jobs
