/*
 * Runs numbered chunks of work on a few threads while the calling thread reports progress. Workers
 * take chunk indices from a shared counter and report the end of each chunk under one mutex. The
 * calling thread wakes on each change and passes the count of finished chunks to tick. After a
 * failure or a stop it waits until every worker has left. runFileChunks maps the chunks onto byte
 * ranges of a file and joins their CRCs.
 */
#include "ddp/chunkrunner.h"

#include "ddp/crc32.h"

#include <kelntk32/errors.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace keln::tk::ddp {

namespace {

// Three workers keep a disk busy without taking the machine.
constexpr unsigned kMaxWorkers = 3;

}  // namespace

ChunksEnd runChunks(std::size_t count, const std::function<bool(std::size_t, std::string&)>& work,
                    const std::function<bool(std::size_t)>& tick, std::string& error) {
  // With nothing to do, tick still runs once with 0, so a stop can still be asked for.
  if (count == 0)
    return tick(0) ? ChunksEnd::Done : ChunksEnd::Stopped;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> cancel{false};
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t done = 0;
  unsigned running = 0;
  bool failed = false;
  std::string failure;

  // hardware_concurrency may answer 0, hence the floor of 1; there are never more workers than
  // chunks.
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(
      count, std::max(1u, std::min(kMaxWorkers, std::thread::hardware_concurrency()))));
  std::vector<std::thread> threads;
  threads.reserve(workers);
  running = workers;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      std::string why;
      for (;;) {
        if (cancel.load(std::memory_order_acquire))
          break;
        // fetch_add hands each index to exactly one worker; relaxed order is enough because the
        // results are published under the mutex.
        const std::size_t i = next.fetch_add(1, std::memory_order_relaxed);
        if (i >= count)
          break;
        const bool ok = work(i, why);
        std::lock_guard lock(mutex);
        // Only the first failure's text is kept; a failed chunk still counts as done, so the
        // waiting loop wakes.
        if (!ok && !failed) {
          failed = true;
          failure = why;
          cancel = true;
        }
        ++done;
        changed.notify_all();
      }
      std::lock_guard lock(mutex);
      --running;
      changed.notify_all();
    });

  bool stopped = false;
  {
    std::unique_lock lock(mutex);
    std::size_t seen = 0;
    while (running > 0) {
      changed.wait(lock, [&] { return done != seen || running == 0; });
      if (done == seen)
        continue;
      seen = done;
      // After a failure or a stop no further tick runs, but the loop keeps waiting until running
      // reaches 0.
      if (failed || stopped)
        continue;
      // The tick runs under the lock: a worker that ends its chunk meanwhile
      // waits for the answer, so a stop is seen before it takes another
      // chunk, however the threads are scheduled. Ticks are short (progress
      // and the question whether to go on); a chunk is megabytes of work.
      if (!tick(seen)) {
        cancel.store(true, std::memory_order_release);
        stopped = true;
      }
    }
  }
  for (std::thread& t : threads)
    t.join();
  // A failure wins over a stop when both happened.
  if (failed) {
    error = failure;
    return ChunksEnd::Failed;
  }
  return stopped ? ChunksEnd::Stopped : ChunksEnd::Done;
}

bool runFileChunks(uint64_t size,
                   const std::function<bool(uint64_t, uint64_t, uint32_t&, std::string&)>& work,
                   const std::function<bool(uint64_t)>& tick, uint32_t* crc, Failure& f) {
  // Rounds up, so the last chunk may be short; a size of 0 gives no chunk.
  const std::size_t count = static_cast<std::size_t>((size + kChunkBytes - 1) / kChunkBytes);
  std::vector<uint32_t> crcs(count);
  std::string error;
  const ChunksEnd end = runChunks(
      count,
      [&](std::size_t i, std::string& why) {
        const uint64_t from = uint64_t{i} * kChunkBytes;
        return work(from, std::min<uint64_t>(from + kChunkBytes, size), crcs[i], why);
      },
      [&](std::size_t done) {
        // Finished chunks times the chunk size, capped at the size. Chunks end in any order, so
        // this counts bytes done rather than a position. An empty tick never stops the run.
        return !tick || tick(std::min<uint64_t>(done * uint64_t{kChunkBytes}, size));
      },
      error);
  if (end == ChunksEnd::Failed)
    return refuse(f, TK_ERR_FILE_IO, error);
  if (end == ChunksEnd::Stopped)
    return refuse(f, TK_ERR_INTERRUPTED, "stopped on request");
  // The joined CRC is computed only when crc is given.
  if (crc)
    *crc = crc32OfChunks(crcs, kChunkBytes, size);
  return true;
}

}  // namespace keln::tk::ddp
