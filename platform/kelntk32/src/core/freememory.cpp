#include "core/freememory.h"

#include <malloc.h>

namespace keln::tk {

void returnFreeMemory() {
#if defined(__GLIBC__)
  // Every arena, not only the top of the main heap: a closed volume's blocks
  // sit between the blocks that stay.
  malloc_trim(0);
#endif
}

}  // namespace keln::tk
