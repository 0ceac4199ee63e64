#include "platform/ThreadNiceness.h"

#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zavori
{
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
    const int wanted = juce::jlimit(-20, 19, processNice + offset);
    return ::setpriority(PRIO_PROCESS, thread, wanted) == 0;
}
} // namespace zavori
