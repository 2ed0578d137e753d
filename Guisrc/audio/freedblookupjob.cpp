/*
 * Runs the steps of one CFreeDBClient on an app::BackgroundJob, one run at a time. StartLookup and
 * StartRead reset the outcome and call Start, whose work fills outcome_ on the job's thread. Take
 * joins that thread, drops the job and hands over the outcome. If Cancel was called, Take first
 * replaces the outcome with an empty one marked cancelled.
 */
#include <audio/freedblookupjob.h>

#include <utility>

namespace audio {

FreeDBLookupJob::FreeDBLookupJob(std::unique_ptr<CFreeDBClient> client)
    : client_(std::move(client)) {}

// The job's own destructor cancels and joins a run; nothing to add.
FreeDBLookupJob::~FreeDBLookupJob() = default;

bool FreeDBLookupJob::StartLookup() {
  // While a run is under way or not yet taken, a new start is refused.
  if (job_)
    return false;
  outcome_ = {};
  return Start(0, true);
}

bool FreeDBLookupJob::StartRead(const FreeDBQueryResult_t& matches, int match) {
  if (job_)
    return false;
  outcome_ = {};
  outcome_.matches = matches;
  return Start(match, false);
}

bool FreeDBLookupJob::Start(int match, bool query) {
  cancelled_ = false;
  outcome_.queried = query;
  job_ = std::make_unique<app::BackgroundJob>();
  const bool started = job_->Start([this, match, query](app::JobContext& context) {
    // The client asks this check during its waits, so Cancel ends a wait on the server.
    const FreeDBStopCheck stop = [&context] { return context.CancelRequested(); };
    FreeDBLookupOutcome& o = outcome_;
    if (query) {
      o.queryOk = client_->Query(o.matches, o.queryCode, stop);
      if (!o.queryOk)
        return app::JobOutcome::Success();
    }
    // A failed query, a match out of range or a cancellation skips the read, and readTried stays
    // false.
    if (match < 0 || match >= o.matches.MatchCount() || context.CancelRequested())
      return app::JobOutcome::Success();
    const FreeDBMatch_t& m = o.matches.matches[static_cast<size_t>(match)];
    o.readTried = true;
    o.readOk = client_->Read(m.category, m.discId, o.entry, o.readCode, stop);
    if (!o.readOk)
      o.entry = {};
    return app::JobOutcome::Success();
  });
  if (!started)
    job_.reset();
  return started;
}

bool FreeDBLookupJob::Ended() const {
  return job_ && job_->Ended();
}

void FreeDBLookupJob::Cancel() {
  if (!job_)
    return;
  cancelled_ = true;
  job_->Cancel();
}

FreeDBLookupOutcome FreeDBLookupJob::Take() {
  if (!job_)
    return {};
  job_->Join();
  job_.reset();
  if (cancelled_) {
    const bool queried = outcome_.queried;
    outcome_ = {};
    outcome_.cancelled = true;
    outcome_.queried = queried;
  }
  return std::exchange(outcome_, {});
}

}  // namespace audio
