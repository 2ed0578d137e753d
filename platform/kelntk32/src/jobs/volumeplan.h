#pragma once
// A volume as the session it becomes on a disc. Virtual tracks are turned
// into images first, in the job's own folder (a data track becomes an ISO
// 9660 image addressed from its own first sector on the disc, an audio track
// CD audio); physical tracks are written from their image files as they
// are. A volume made for appending (tk_session) continues the disc track it
// was made on: its tree holds that track's files as entries left on the
// disc (read when the volume was made), which the ISO writer keeps where
// they lie while it adds the rest.

#include "core/errorrecord.h"
#include "devices/devicebackend.h"
#include "discs/disclayout.h"
#include "jobs/jobrun.h"
#include "volume/openvolume.h"

#include <filesystem>

namespace keln::tk::jobs {

struct VolumePlanInput {
  const discs::DiscLayout* disc = nullptr;  // as the job found it
  uint32_t start = 0;                       // the session's first sector
  bool usePhysicalImages = false;           // take the images a conversion made before
  std::filesystem::path staging;            // where new images go
};

// Fills `plan` (its tracks and texts) for the volume `v`, whose lock the
// caller holds. Conversions report as state 15 through the job's context and
// stop when it asks.
[[nodiscard]] bool planVolume(volume::OpenVolume& v, const VolumePlanInput& in, JobRun& run,
                              SessionPlan& plan, Failure& f);

// The sectors a volume's session is expected to take, before its images are
// made (the volume's own estimate).
uint32_t estimateVolume(const volume::Volume& v);

}  // namespace keln::tk::jobs
