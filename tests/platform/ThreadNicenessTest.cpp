#include "platform/ThreadNiceness.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace zavori
{
namespace
{
int ownNice()
{
    return ::getpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)));
}
} // namespace

TEST(ThreadNiceness, EachThreadTakesItsOwnValueAndTheOthersKeepTheirs)
{
    const int process = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    struct Case { juce::Thread::Priority priority; int offset; };
    const Case cases[] = { { juce::Thread::Priority::normal, 0 }, { juce::Thread::Priority::low, 5 },
                           { juce::Thread::Priority::background, 10 }, { juce::Thread::Priority::high, -10 } };
    for (const auto& c : cases)
    {
        bool applied = false;
        int after = 0;
        std::thread([&] {
            applied = applyThreadNiceness(c.priority);
            after = ownNice();
        }).join();
        // Going below the process's value needs a right the user may lack; above it always works.
        if (c.offset >= 0)
        {
            EXPECT_TRUE(applied) << c.offset;
        }
        EXPECT_EQ(after, applied ? juce::jlimit(-20, 19, process + c.offset) : process) << c.offset;
        EXPECT_EQ(ownNice(), process) << c.offset;
    }
}

// A thread that asks for short slices keeps the nice value it had (the call sets both).
TEST(ThreadNiceness, ShortSlicesKeepTheThreadsNiceValue)
{
    const int process = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::getpid()));
    int before = 0, after = 0;
    std::thread([&] {
        applyThreadNiceness(juce::Thread::Priority::low);
        before = ownNice();
        requestShortTimeSlices(100);
        after = ownNice();
    }).join();
    EXPECT_EQ(before, juce::jlimit(-20, 19, process + 5));
    EXPECT_EQ(after, before);
}
} // namespace zavori
