#include "platform/FreedMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace zavori
{
void returnLargeBlocksWhenFreed() noexcept
{
#if defined(__GLIBC__)
    // The library's own starting threshold, kept fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

void giveFreedMemoryBack() noexcept
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
} // namespace zavori
