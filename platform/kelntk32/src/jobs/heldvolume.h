#pragma once
// The volume a job works on: an open volume of the engine (entered for each
// use, so calls on it wait), or one read from its file for the job alone.

#include "core/errorrecord.h"
#include "jobs/jobrun.h"
#include "volume/openvolume.h"

#include <kelntk32/errors.h>

#include <memory>
#include <string>

namespace keln::tk::jobs {

struct HeldVolume {
  std::shared_ptr<volume::OpenVolume> v;
  bool registered = false;

  template <typename Use>
  [[nodiscard]] bool with(Failure& f, Use use) {
    if (!registered)
      return use(*v);
    if (!v->enter())
      return refuse(f, TK_ERR_VOLUME_BUSY, "the volume is busy with a call of this thread");
    struct Leave {
      volume::OpenVolume& v;
      ~Leave() { v.leave(); }
    } leave{*v};
    if (v->closed)
      return refuse(f, TK_ERR_BAD_HANDLE, "the volume was closed");
    return use(*v);
  }
};

// The open volume behind `handle`, or without one the volume `name` of the
// working folder (the open one when it is open, else read from its file).
[[nodiscard]] bool holdVolume(JobRun& run, const std::string& name, TKHandle handle,
                              HeldVolume& out, Failure& f);

}  // namespace keln::tk::jobs
