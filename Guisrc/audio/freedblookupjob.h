#pragma once
// FreeDBLookupJob: the CDDB steps of a window, run as a background job so
// that no wait on the server runs on the window's thread: a whole lookup
// (the query, then the read of its first match when it has one) or the
// read of a match the user chose. The owner starts one run at a time,
// polls Ended() on its timer and then takes the outcome, whose messages it
// shows itself. Cancel() ends a wait on the server within a fraction of a
// second; the outcome of a run the owner cancelled says so and nothing
// more. Destroying the job cancels and joins a run.
//
// Threads: the owner calls everything from its own thread; while a run is
// under way, the client and the outcome belong to the run.
#include <memory>

#include <app/jobs/backgroundjob.h>
#include <audio/freedbclient.h>

namespace audio {

struct FreeDBLookupOutcome {
  // The owner cancelled the run: nothing to show, the rest is empty but
  // for `queried`, which still tells a whole lookup from a read.
  bool cancelled = false;
  // The query step of a whole lookup: its result, the CDDB code (-1 when
  // no answer was read) and the matches in the server's order.
  bool queried = false;
  bool queryOk = false;
  int queryCode = -1;
  FreeDBQueryResult_t matches;
  // The read step, taken only for a match below the count: its result, the
  // code as for the query, and the entry (empty after a failure).
  bool readTried = false;
  bool readOk = false;
  int readCode = -1;
  FreeDBDiscEntry_t entry;
};

class FreeDBLookupJob {
 public:
  explicit FreeDBLookupJob(std::unique_ptr<CFreeDBClient> client);
  ~FreeDBLookupJob();
  FreeDBLookupJob(const FreeDBLookupJob&) = delete;
  FreeDBLookupJob& operator=(const FreeDBLookupJob&) = delete;

  // The query and the read of its match 0. False, and nothing started,
  // while a run is under way or when its thread cannot start.
  [[nodiscard]] bool StartLookup();
  // The read of match `match` of `matches`, as StartLookup.
  [[nodiscard]] bool StartRead(const FreeDBQueryResult_t& matches, int match);
  // A run was started and its outcome is not yet taken.
  bool Running() const { return job_ != nullptr; }
  // The run has ended and Take() will not wait.
  bool Ended() const;
  void Cancel();
  // Joins the run (at once when Ended()) and hands its outcome over;
  // Running() is false from here on. Empty when nothing ran.
  FreeDBLookupOutcome Take();

 private:
  [[nodiscard]] bool Start(int match, bool query);

  std::unique_ptr<CFreeDBClient> client_;
  FreeDBLookupOutcome outcome_;
  bool cancelled_ = false;
  // Last: destroyed, and so joined, before what its work touches.
  std::unique_ptr<app::BackgroundJob> job_;
};

}  // namespace audio
