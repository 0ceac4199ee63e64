#include "platform/QuitSignals.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <csignal>

using zavori::QuitSignals;

namespace
{
constexpr std::array<int, 3> quitSignals { SIGTERM, SIGINT, SIGHUP };
std::atomic<int> ownHandlerRan { 0 };

extern "C" void countSignal(int)
{
    ownHandlerRan.fetch_add(1);
}

/** The test's own handler for the quit signals while it lives; the suite's before and after. */
struct OwnHandlers
{
    OwnHandlers()
    {
        struct sigaction own {};
        own.sa_handler = countSignal;
        sigemptyset(&own.sa_mask);
        for (size_t i = 0; i < quitSignals.size(); ++i)
            ::sigaction(quitSignals[i], &own, &saved[i]);
        ownHandlerRan = 0;
    }
    ~OwnHandlers()
    {
        for (size_t i = 0; i < quitSignals.size(); ++i)
            ::sigaction(quitSignals[i], &saved[i], nullptr);
    }
    std::array<struct sigaction, quitSignals.size()> saved {};
};
} // namespace

// Without a quit signal (the program left through File > Exit) the handlers that were there come
// back. Once one has come, the program is carrying that request out: a signal of it that comes
// after the object, on the last steps of a quick way out (a session's SIGHUP a few milliseconds
// after its SIGTERM), must not end the process with the handler that was there before, which for
// the program is the signal's own action: it ended before its running instance's files were
// removed.
TEST(QuitSignals, ALateSignalOfARequestCarriedOutIsLeftAlone)
{
    const OwnHandlers own;
    {
        const QuitSignals signals([](int) {}, 60000);
        ASSERT_TRUE(signals.isActive());
    }
    ::raise(SIGHUP);
    EXPECT_EQ(ownHandlerRan.load(), 1) << "the handlers that were there are back";

    ownHandlerRan = 0;
    {
        std::atomic<int> served { 0 };
        const QuitSignals signals([&](int) { ++served; }, 60000);
        ASSERT_TRUE(signals.isActive());
        ::raise(SIGTERM);
        ASSERT_TRUE(zavori::test::runMessageLoopUntil([&] { return served.load() == 1; }));
    }
    for (const int late : quitSignals)
        ::raise(late);
    EXPECT_EQ(ownHandlerRan.load(), 0);
}
