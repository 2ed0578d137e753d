#pragma once
// Work on a large file in chunks on a few threads of their own, while the
// calling thread reports how far it got and decides whether to go on: the
// job's context may only be used from the job's own thread, so the workers
// never touch it. The workers are joined before runChunks returns.

#include "core/errorrecord.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace keln::tk::ddp {

// Bytes of a chunk: a stop is seen within one chunk of each worker.
inline constexpr std::size_t kChunkBytes = 4u << 20;

enum class ChunksEnd { Done, Stopped, Failed };

// Does `work(i, error)` for every i < count; `tick(done)` runs on the
// calling thread after chunks finish (`done` of them so far) and stops the
// run when it answers false: no worker takes a chunk after that answer.
// A work that fails stops the run with its error.
ChunksEnd runChunks(std::size_t count, const std::function<bool(std::size_t, std::string&)>& work,
                    const std::function<bool(std::size_t)>& tick, std::string& error);

// Does `work(from, to, crc, why)` for the chunks of a file of `size` bytes
// (crc: the chunk's CRC, when `crc` asks for the whole's), with `tick(bytes
// so far)` on the calling thread as runChunks has it. A work that fails
// fails with TK_ERR_FILE_IO and its text, a stop with TK_ERR_INTERRUPTED;
// `crc` then receives the CRC-32 of the whole.
[[nodiscard]] bool runFileChunks(
    uint64_t size,
    const std::function<bool(uint64_t from, uint64_t to, uint32_t& crc, std::string& why)>& work,
    const std::function<bool(uint64_t)>& tick, uint32_t* crc, Failure& f);

}  // namespace keln::tk::ddp
