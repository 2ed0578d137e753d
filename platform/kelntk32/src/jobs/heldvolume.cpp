/*
 * Finds the volume a job works on. A handle is looked up in the engine's registry. A name is
 * looked up as the registered open volume of that file, and is otherwise read from its file for
 * this job alone.
 */
#include "jobs/heldvolume.h"

#include "core/enginecore.h"
#include "core/handlewords.h"
#include "volume/volumefile.h"
#include "volume/volumestore.h"

namespace keln::tk::jobs {

bool holdVolume(JobRun& run, const std::string& name, TKHandle handle, HeldVolume& out,
                Failure& f) {
  volume::VolumeRegistry& open = EngineCore::instance().volumes();
  if (handle) {
    out.v = open.find(handle);
    out.registered = true;
    if (!out.v) {
      logRefusedHandle(run.function, handle);
      return refuse(f, TK_ERR_BAD_HANDLE,
                    "needs an open volume: " + volumeRefusal(nullptr, handle));
    }
    return true;
  }
  std::string plain, why;
  if (!volume::volumeName(name, plain, why))
    return refuse(f, TK_ERR_INVALID_ARGUMENT, why);
  if (auto file = volume::VolumeFile::find(run.workingFolder, plain))
    if (TKHandle h = open.handleOf(*file)) {
      out.v = open.find(h);
      // If the registry no longer holds the volume, it is read from its file instead,
      // unregistered, so with() uses it without entering.
      out.registered = out.v != nullptr;
      if (out.v)
        return true;
    }
  out.v = volume::openVolume(run.workingFolder, plain, f);
  return out.v != nullptr;
}

}  // namespace keln::tk::jobs
