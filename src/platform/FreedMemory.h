#pragma once

namespace zavori
{
/** Large blocks (a decoded picture) are given back to the system the moment they are freed,
    whenever that is, and so is the freed top of each thread's heap: the C library otherwise
    raises its thresholds for both after the first such block and keeps later ones in its heaps.
    Call once at start. */
void returnLargeBlocksWhenFreed() noexcept;

/** Hands the memory the program has freed back to the system. The C library keeps freed blocks
    for later allocations, so without this a page's pictures, once gone, still count as the
    program's resident memory. Costs a walk over the free lists: call it after a large release
    (a page that went), not often. */
void giveFreedMemoryBack() noexcept;
} // namespace zavori
