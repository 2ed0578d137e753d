#pragma once
// The work of a copy of disc tracks to files, run as a background job: each
// track is read into a temporary file of its own, encoded by the job's
// settings into a hidden file beside its target, tagged, and only then
// renamed to its name, or to the next free one ("NN title_000.ext") when a
// file of that name exists and the track does not say replace. The
// temporary files are noted while they exist (kelnaw32/leftovernote.h), so
// the start after a kill removes them. A track that fails is counted and
// the next one follows; a cancel removes the file of the track it stopped
// in.
#include <kelnaw32/userfile.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <app/jobs/backgroundjob.h>
#include <app/jobs/jobcontext.h>
#include <app/jobs/jobstatus.h>
#include <audio/riprules.h>

class CRecorder;

namespace audio {

// Reads track `track` of the disc into `file`: a WAV file for an audio
// track, its sectors otherwise. False with the reason when it failed or was
// stopped at the context's cancel. Runs on the job's thread.
using RipTrackReader = std::function<bool(int track, const std::string& file, bool audio,
                                          app::JobContext& context, std::string& why)>;

// What a copy does now, as its status's phase tells it (0 before the first
// track).
enum RipPhase : int32_t { kRipReading = 3, kRipSaving = 4 };

// What became of one track of a copy: the file made, or why none was. The
// reasons are codes, put into words by the window that shows them.
struct RipTrackResult {
  enum class Outcome { Copied, Failed, Stopped };
  enum class Reason { None, Read, Encode, Tags, File };
  int track = 0;
  std::string file;  // whole path: the file made when Copied, else the one meant
  Outcome outcome = Outcome::Failed;
  Reason reason = Reason::None;
  std::string detail;  // the engine's or the system's own text, if any
};

// The results of a copy as its tracks end: added on the job's thread,
// taken on the window's, so that each file shows in the log as it is made.
class RipResults {
 public:
  void Add(RipTrackResult result);
  // The results added since the last call.
  std::vector<RipTrackResult> Take();

 private:
  std::mutex mutex_;
  std::vector<RipTrackResult> added_;
};

// Copies the tracks of `job`; temporary WAV files go to `tempFolder`.
// Success when every track was copied; Failure with the number of failed
// tracks as its code and their file names, one a line, as its detail;
// Cancelled at the context's cancel. Each track's result goes to `results`
// when one is given.
[[nodiscard]] app::JobOutcome RunRipJob(app::JobContext& context, const RipJob_t& job,
                                        const std::string& tempFolder, const RipTrackReader& read,
                                        RipResults* results = nullptr);

std::unique_ptr<app::BackgroundJob> StartRipJob(RipJob_t job, std::string tempFolder,
                                                RipTrackReader read,
                                                std::shared_ptr<RipResults> results = nullptr);

// The reader over a recorder of the engine: the engine's read job in the
// recorder's command mode 1, polled, and stopped when the context is
// cancelled. The recorder must outlive the job and is the job's alone while
// it runs. A file at a read's name is replaced only with Existing::Replace:
// a copy reads into temporary files it made itself; a read to a name the
// user sees says whether the user agreed.
RipTrackReader RecorderTrackReader(CRecorder& recorder, keln::Existing existing);

}  // namespace audio
