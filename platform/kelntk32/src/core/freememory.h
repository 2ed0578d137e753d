#pragma once
// Gives the heap's free pages back to the system. The memory a large volume
// or job used is freed in many small blocks, which the C library keeps for
// later; after a volume closes or a job ends that can be hundreds of
// megabytes the process holds for nothing. Costs a few milliseconds on a
// large heap: call it at such ends, not per call.

namespace keln::tk {

void returnFreeMemory();

}  // namespace keln::tk
