#pragma once
// What libburn writes of one track: a burn_source over the track's host file
// (its sectors from the file's offset, raw sectors without their sync and
// header, a last partial sector padded, and on a pseudo-drive the track's
// pregap as zero sectors before it, since nothing else puts it there).
//
// libburn reads the sources on a thread of its own. After every block of
// kCopyBlockBytes a source waits at the FeedGate until the job's thread has
// reported the progress and looked at its stop request, so a stop is seen
// within one block and the job thread alone talks to the engine.
//
// libburn reports the drive idle before that thread has ended: after a
// failed or stopped write it waits half a second, then posts a message and
// updates the drive. The gate therefore notes the thread the first time it
// calls a source (for its size, which libburn asks before it writes) and
// tells the job when it has ended, so the drive is let go and libburn
// finished only once nothing of libburn's runs any more.

#include "devices/devicebackend.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace burn {
struct burn_source;
}  // namespace burn

namespace keln::tk::burnbackend {

class FeedGate {
 public:
  // Made on the job's thread: calls from that thread are not libburn's writer.
  FeedGate();

  // libburn's side: `bytes` of the write are read. Waits for the answer;
  // false when the write is to stop.
  [[nodiscard]] bool blockDone(uint64_t bytes, uint32_t track);
  // The job's side: waits up to `wait` for a block; true when one waits for
  // its answer, with its numbers.
  [[nodiscard]] bool waitBlock(std::chrono::milliseconds wait, uint64_t& bytes, uint32_t& track);
  void answer(bool go);
  // Every wait from now on ends at once with a stop.
  void abandon();
  // The job's side, once libburn reports the drive idle: waits until the
  // thread that called the sources has ended; at once when none did.
  void waitForWriter();

  // Bytes read so far and the track they belong to, for progress between blocks.
  std::atomic<uint64_t> bytes{0};
  std::atomic<uint32_t> track{0};

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool pending_ = false;
  bool answered_ = false;
  bool go_ = true;
  bool abandoned_ = false;
  uint64_t pendingBytes_ = 0;
  uint32_t pendingTrack_ = 0;
  std::thread::id job_;
  bool writerSeen_ = false;
  bool writerRunning_ = false;

  friend void noteWriter(const std::shared_ptr<FeedGate>& gate);
  friend struct WriterEnd;
};

// Called by a source on whatever thread libburn calls it: the first call
// from a thread other than the job's marks libburn's writer, and that
// thread's end is reported to `gate`.
void noteWriter(const std::shared_ptr<FeedGate>& gate);

// A source for `track` (number `number` of the session, for progress).
// Null with `f` when its file cannot be opened. The caller hands it to a
// burn_track and frees its own reference with burn_source_free.
::burn::burn_source* newTrackFeed(const TrackSource& track, uint32_t number, bool pregapInStream,
                                  std::shared_ptr<FeedGate> gate, Failure& f);

// Sectors a track's feed delivers.
uint64_t feedSectors(const TrackSource& track, bool pregapInStream);

}  // namespace keln::tk::burnbackend
