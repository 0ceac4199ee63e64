/*
 * Sets the calling thread's own Linux nice value from a JUCE priority, as an offset from the
 * process's nice value, and asks the kernel for a given time-slice length through the raw
 * sched_setattr call. Both read a nice value with getpriority first, clearing errno beforehand
 * because -1 is a valid result.
 */
#include "platform/ThreadNiceness.h"

#include <cerrno>
#include <cstdint>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zavori
{
// Offsets from the process's nice value: lower means more CPU weight, so high on a process at nice
// 0 gives -10.
static int niceOffset(juce::Thread::Priority priority) noexcept
{
    switch (priority)
    {
        case juce::Thread::Priority::highest: return -15;
        case juce::Thread::Priority::high: return -10;
        case juce::Thread::Priority::normal: return 0;
        case juce::Thread::Priority::low: return 5;
        case juce::Thread::Priority::background: return 10;
    }
    return 0;
}

bool applyThreadNiceness(juce::Thread::Priority priority)
{
    const int offset = niceOffset(priority);
    if (offset == 0)
        return true;
    // On Linux a thread is a task of its own: PRIO_PROCESS with its id sets this thread only.
    const auto thread = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int processNice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    if (errno != 0)
        return false;
    // Clamped to Linux's nice range: a process at -10 asking for highest gives -25, set as -20.
    const int wanted = juce::jlimit(-20, 19, processNice + offset);
    return ::setpriority(PRIO_PROCESS, thread, wanted) == 0;
}

bool requestShortTimeSlices(int microseconds)
{
    // The first version of the kernel's sched_attr; glibc has no wrapper for the call.
    struct SchedAttr
    {
        std::uint32_t size;
        std::uint32_t policy;
        std::uint64_t flags;
        std::int32_t nice;
        std::uint32_t priority;
        std::uint64_t runtime;
        std::uint64_t deadline;
        std::uint64_t period;
    };
    errno = 0;
    // The thread's current nice value is read so that sched_setattr, which sets nice as well,
    // leaves it unchanged.
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
    if (errno != 0)
        return false;
    SchedAttr attr {};
    attr.size = sizeof(SchedAttr);
    attr.policy = SCHED_OTHER;
    attr.nice = nice;
    // The kernel's field counts nanoseconds: 500 microseconds becomes 500000.
    attr.runtime = static_cast<std::uint64_t>(microseconds) * 1000u;
    // A pid of 0 targets the calling thread.
    return ::syscall(SYS_sched_setattr, 0, &attr, 0u) == 0;
}
} // namespace zavori
