#include "platform/FreedMemory.h"

// Any header of the C library says which library it is; without one before the test below,
// both calls compiled to nothing.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zavori
{
void returnLargeBlocksWhenFreed() noexcept
{
#if defined(__GLIBC__)
    // The library's own starting thresholds, kept fixed: raised, each worker thread's heap kept
    // what its last large document had held (eight information files of 16 MB of text read one
    // after the other kept 400 MB). The second is the size of a heap's freed top that is given
    // back; a block freed before this call may have raised it already.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
}

void giveFreedMemoryBack() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace zavori
