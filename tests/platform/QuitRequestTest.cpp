#include "platform/QuitRequest.h"

#include <gtest/gtest.h>

#include <csignal>
#include <utility>
#include <vector>

using zavori::QuitRequest;
using namespace std::chrono_literals;

namespace
{
using Outcome = QuitRequest::Outcome;
} // namespace

// A desktop's logout (SIGTERM, SIGHUP a few milliseconds after), kills in a row: one request. A
// signal ends the program at once only a second or more after the first, however many came
// between.
TEST(QuitRequest, SignalsThatComeTogetherAreOneRequest)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, std::chrono::milliseconds>> signals;
        Outcome last;
    };
    const Case cases[] = {
        { "a lone signal", { { SIGTERM, 0ms } }, Outcome::first },
        { "a session that ends", { { SIGTERM, 0ms }, { SIGHUP, 5ms } }, Outcome::sameRequest },
        { "the other order", { { SIGHUP, 0ms }, { SIGTERM, 5ms } }, Outcome::sameRequest },
        { "kills in a row", { { SIGTERM, 0ms }, { SIGTERM, 10ms }, { SIGTERM, 50ms } }, Outcome::sameRequest },
        { "just under a second", { { SIGINT, 0ms }, { SIGINT, 999ms } }, Outcome::sameRequest },
        { "a second after", { { SIGINT, 0ms }, { SIGINT, 1000ms } }, Outcome::endsAtOnce },
        { "counted from the first, not the one before", { { SIGTERM, 0ms }, { SIGHUP, 600ms }, { SIGTERM, 1200ms } }, Outcome::endsAtOnce },
        { "noted before the first", { { SIGTERM, 100ms }, { SIGHUP, 90ms } }, Outcome::sameRequest },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        QuitRequest request(5000, 60000);
        Outcome outcome {};
        for (const auto& [number, at] : c.signals)
            outcome = request.take(number, at + 3600s); // the clock's origin is any
        EXPECT_EQ(outcome, c.last);
        EXPECT_EQ(request.firstSignal(), c.signals.front().first);
    }
}

// The limits count from the first signal: one that came with it moves neither, so a window that
// never answers still ends the program answerLimit after the first signal.
TEST(QuitRequest, TheLimitsCountFromTheFirstSignal)
{
    QuitRequest request(5000, 60000);
    EXPECT_FALSE(request.deadline(false).has_value());
    EXPECT_FALSE(request.deadline(true).has_value());

    request.take(SIGTERM, 2000ms);
    request.take(SIGHUP, 2900ms);
    EXPECT_EQ(request.deadline(false), QuitRequest::Time(7000ms));
    EXPECT_EQ(request.deadline(true), QuitRequest::Time(62000ms));
}
