#include "jobs/earliersession.h"

#include <kelntk32/errors.h>

#include <cstring>

namespace keln::tk::jobs {

image::IsoSectorReader discSectors(JobRun& run) {
  return [&run](uint32_t sector, uint8_t* into, std::string& why) {
    std::vector<uint8_t> bytes;
    Failure f;
    if (!run.device().drive->readSector(sector, bytes, f))
      return (why = f.text, false);
    if (bytes.size() != 2048)
      return (why = "sector " + std::to_string(sector) + " is not a data sector", false);
    std::memcpy(into, bytes.data(), bytes.size());
    return true;
  };
}

std::vector<image::SectorRange> dataTracks(const discs::DiscLayout& disc) {
  std::vector<image::SectorRange> areas;
  for (const discs::DiscTrack& t : disc.tracks)
    if (t.mode == discs::TrackMode::Mode1)
      areas.push_back({t.start, t.end()});
  return areas;
}

namespace {

bool readTree(JobRun& run, uint32_t track, EarlierSession& out, Failure& f) {
  discs::DiscLayout disc;
  if (!run.device().drive->layout(disc, f))
    return false;
  const discs::DiscTrack* t = disc.track(track);
  if (!t || t->mode != discs::TrackMode::Mode1)
    return refuse(f, TK_ERR_DISC_CHANGED, "the disc has no data track " + std::to_string(track));
  EngineJobContext& ctx = run.ctx();
  image::IsoReadOptions options;
  options.sessionStart = t->start;
  options.stop = [&ctx] { return ctx.stopRequested(); };
  options.dataWithin = dataTracks(disc);
  std::string error;
  out.tree = image::readSessionFiles(discSectors(run), options,
                                     "Disc track " + std::to_string(track), out.files, error);
  return out.tree ? true : refuse(f, TK_ERR_CONVERSION, error);
}

}  // namespace

bool readEarlierSession(const char* function, TKHandle device, uint32_t track, EarlierSession& out,
                        Failure& why) {
  out = EarlierSession{};
  // The drive's own text, without the operation the error record puts first.
  std::string failed;
  JobSpec spec(function, {device}, kStateReading);
  spec.work = [&out, &failed, track](JobRun& run, Failure& f) {
    const bool read = readTree(run, track, out, f);
    if (!read)
      failed = f.text;
    return read;
  };
  TKError_t err{};
  if (runJob(spec, &err))
    return true;
  out = EarlierSession{};
  why = Failure{err.ErrorClass, err.ErrorCode,
                !failed.empty()
                    ? failed
                    : std::string(err.ErrorText, strnlen(err.ErrorText, sizeof err.ErrorText))};
  return false;
}

}  // namespace keln::tk::jobs
