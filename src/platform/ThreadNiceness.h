#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Gives the calling thread the scheduling weight its JUCE priority asks for. JUCE 7 leaves
    every thread of a Linux process at the process's nice value whatever priority it was started
    with; this sets the thread's own nice value instead (high: 10 below normal, highest: 15
    below; low and background above it). A value below the process's needs the right to it
    (RLIMIT_NICE, CAP_SYS_NICE); without it the thread keeps its nice value and false comes
    back. Call it from the thread itself. */
bool applyThreadNiceness(juce::Thread::Priority priority);

/** Asks the scheduler for time slices of `microseconds` for the calling thread (at its nice
    value; Linux 6.12 and later). A thread that sleeps most of the time and must answer at once
    when woken asks for a short one: the thread running on a busy core is then preempted when it
    wakes rather than left to finish a slice of several milliseconds. 0 gives the default back.
    Needs no right; false where the kernel does not offer it. */
bool requestShortTimeSlices(int microseconds);
} // namespace zavori
