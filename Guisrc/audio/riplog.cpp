/*
 * Turns finished rip results into log lines from the app's text table. LogRipResults writes one
 * line for each result gathered since the last call and counts the copied ones. RipEndLine picks
 * the closing line from the job's status and that count.
 */
#include <audio/riplog.h>

#include <app/common/apptexts.h>
#include <app/common/textformat.h>
#include <audio/audioids.h>

namespace audio {

namespace {

// Why a track made no file, in words, with the engine's or the system's
// own text behind it.
std::string reasonText(const RipTrackResult& r) {
  // None and File both use the file text.
  int id = IDS_COPYTRACKS_WHY_FILE;
  switch (r.reason) {
    case RipTrackResult::Reason::Read:
      id = IDS_COPYTRACKS_WHY_READ;
      break;
    case RipTrackResult::Reason::Encode:
      id = IDS_COPYTRACKS_WHY_ENCODE;
      break;
    case RipTrackResult::Reason::Tags:
      id = IDS_COPYTRACKS_WHY_TAGS;
      break;
    case RipTrackResult::Reason::None:
    case RipTrackResult::Reason::File:
      break;
  }
  const std::string text = app::UiText(id);
  return r.detail.empty() ? text : text + " (" + r.detail + ")";
}

std::string resultLine(const RipTrackResult& r) {
  const std::string track = std::to_string(r.track);
  switch (r.outcome) {
    case RipTrackResult::Outcome::Copied:
      return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_COPIED), {track, r.file});
    case RipTrackResult::Outcome::Failed:
      return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_FAILED),
                             {track, r.file, reasonText(r)});
    case RipTrackResult::Outcome::Stopped:
      break;
  }
  // Stopped, and any outcome the switch does not return for, reads as stopped.
  return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_STOPPED), {track, r.file});
}

}  // namespace

int LogRipResults(RipResults& results, const std::function<void(const std::string&)>& log) {
  int made = 0;
  // Copied tracks are counted even without a log, so the count holds either way.
  for (const RipTrackResult& r : results.Take()) {
    if (r.outcome == RipTrackResult::Outcome::Copied)
      ++made;
    if (log)
      log(resultLine(r));
  }
  return made;
}

std::string RipEndLine(const app::JobStatus& status, int made, const std::string& folder) {
  const std::string count = std::to_string(made);
  // Success is checked first, then cancellation; a failure shows the status code. For example, 3
  // files and code 5 give the SOME line with "3", the folder and "5".
  if (status.Succeeded())
    return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_DONE), {count, folder});
  if (status.state == app::JobState::Cancelled)
    return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_STOPPED_END), {count, folder});
  const std::string failed = std::to_string(status.code);
  if (made == 0)
    return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_NONE), {folder, failed});
  return app::FormatText(app::UiText(IDS_COPYTRACKS_LOG_SOME), {count, folder, failed});
}

}  // namespace audio
