#pragma once
// Work on a large file in chunks on a few threads of their own, while the
// calling thread reports how far it got and decides whether to go on: the
// job's context may only be used from the job's own thread, so the workers
// never touch it. The workers are joined before runChunks returns.

#include <cstddef>
#include <functional>
#include <string>

namespace keln::tk::ddp {

// Bytes of a chunk: a stop is seen within one chunk of each worker.
inline constexpr std::size_t kChunkBytes = 4u << 20;

enum class ChunksEnd { Done, Stopped, Failed };

// Does `work(i, error)` for every i < count; `tick(done)` runs on the
// calling thread after chunks finish (`done` of them so far) and stops the
// run when it answers false. A work that fails stops the run with its error.
ChunksEnd runChunks(std::size_t count, const std::function<bool(std::size_t, std::string&)>& work,
                    const std::function<bool(std::size_t)>& tick, std::string& error);

}  // namespace keln::tk::ddp
