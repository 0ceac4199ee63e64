#include "ProgramInAHome.h"

#include "platform/QuitRequest.h"
#include "platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

namespace zavori::test
{
namespace
{
// The program, its message thread held once it has started (tests/probes/app/held_window.cpp).
const juce::File heldWindowProgram = probeProgram("held_window");
} // namespace

// A kill, Ctrl-C or a desktop that logs out asks the program to end: it leaves as File > Exit
// does, saving the settings and ending cleanly, instead of dying on the spot.
TEST(QuitSignals, TheProgramLeavesAsItsExitCommandDoes)
{
    ASSERT_TRUE(juce::File(ZAVORI_PROGRAM_FILE).existsAsFile()) << ZAVORI_PROGRAM_FILE;
    const std::unique_ptr<void, void (*)(test::XDisplay)> display(
        test::openDisplay(juce::SystemStats::getEnvironmentVariable("DISPLAY", {})), test::closeDisplay);
    ASSERT_NE(display, nullptr);

    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE(signalNumber);
        ProgramInAHome program;
        ASSERT_TRUE(program.ready);

        ASSERT_TRUE(program.comesToRest(display.get()));

        program.child->sendSignal(signalNumber);
        const auto ending = program.child->waitFor(60000);
        ASSERT_TRUE(ending.has_value()) << "still running";
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, 0);
        // Written whole when it ended.
        EXPECT_TRUE(program.folders.configFile.loadFileAsString().contains("UpdateAlert")) << program.folders.configFile.loadFileAsString();
        EXPECT_TRUE(program.logged("Signal " + juce::String(signalNumber) + ": quitting")) << program.log.loadFileAsString();
    }
}

namespace
{
/** Sends the signals to the program in a row, each gapMs after the one before has been taken (the
    kernel merges a signal into one of its kind still waiting). True when the last went out less
    than a request's span after the first: a test held up longer between them has made a request
    again, which the program rightly ends at once. */
bool sendInARow(LimitedChildProcess& program, const std::vector<int>& signals, int gapMs)
{
    const auto first = std::chrono::steady_clock::now();
    for (size_t i = 0; i < signals.size(); ++i)
    {
        if (i > 0)
        {
            EXPECT_TRUE(waitUntil([&] { return ! program.hasSignalWaiting(); }, 30000)) << "signal " << signals[i - 1] << " not taken";
            // The sender's spacing, not a wait for the program.
            std::this_thread::sleep_for(std::chrono::milliseconds(gapMs));
        }
        program.sendSignal(signals[i]);
    }
    return std::chrono::steady_clock::now() - first < std::chrono::milliseconds(QuitRequest::sameRequestMs);
}

const juce::String endsAtOnce = " again: the program ends at once";
} // namespace

// A desktop that ends a session sends SIGTERM and its session's SIGHUP a few milliseconds after
// it; two kills in a row come as close. Such signals are one request to quit: the program leaves
// as File > Exit does (settings written, the running instance's socket removed, exit status 0)
// where the second signal used to end it on the spot, with the exit status of a killed program.
TEST(QuitSignals, SignalsThatComeTogetherAreOneRequest)
{
    ASSERT_TRUE(juce::File(ZAVORI_PROGRAM_FILE).existsAsFile()) << ZAVORI_PROGRAM_FILE;
    const std::unique_ptr<void, void (*)(test::XDisplay)> display(
        test::openDisplay(juce::SystemStats::getEnvironmentVariable("DISPLAY", {})), test::closeDisplay);
    ASSERT_NE(display, nullptr);

    struct Case
    {
        int first;
        int second;
        int gapMs; // from the first signal taken to the second sent
    };
    const Case cases[] = {
        { SIGTERM, SIGHUP, 5 }, // a session that ends
        { SIGHUP, SIGTERM, 5 },
        { SIGTERM, SIGTERM, 10 }, // kills in a row
        { SIGTERM, SIGTERM, 50 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "signal " << c.first << ", then " << c.second << " after " << c.gapMs << " ms");
        ProgramInAHome program;
        ASSERT_TRUE(program.ready);
        const auto socket = program.home.file("run/corvane-zavori/corvane-zavori.socket");
        ASSERT_TRUE(program.comesToRest(display.get()));
        ASSERT_TRUE(socket.exists());

        const bool together = sendInARow(*program.child, { c.first, c.second }, c.gapMs);

        const auto ending = program.child->waitFor(60000);
        ASSERT_TRUE(ending.has_value()) << "still running\n" << program.log.loadFileAsString();
        if (! together && program.logged("Signal " + juce::String(c.second) + endsAtOnce))
        {
            // Sent too far apart to be one request: the second rightly ended the program at once.
            EXPECT_EQ(ending->exitCode, QuitSignals::exitStatusAfter(c.second)) << program.log.loadFileAsString();
            continue;
        }
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, 0) << program.log.loadFileAsString();
        // Every line of the watch that ends the program says the settings are as last saved.
        EXPECT_FALSE(program.log.loadFileAsString().contains("as last saved")) << program.log.loadFileAsString();
        // Its window took the request: from the first signal it noted, which need not be the
        // first sent when the first's handler was held up.
        EXPECT_NE(program.signalLogged({ c.first, c.second }, ": quitting"), 0) << program.log.loadFileAsString();
        EXPECT_TRUE(program.folders.configFile.loadFileAsString().contains("UpdateAlert")) << program.folders.configFile.loadFileAsString();
        EXPECT_FALSE(socket.exists());
        EXPECT_EQ(program.temporaryFiles(), juce::StringArray());
    }
}

// A message thread that never comes back to its loop (a page stuck in its work) kept a kill
// waiting for it without end. The program now ends within its time limit of the signal, or at
// once at a signal sent again once the first has had its chance, with a line in the log that says
// why, and leaves the settings as they were last saved: whole, and no copy of a stopped write
// beside them. Signals that come together stay one request, which the window does not answer
// either. The cases run side by side: most wait out the time limit.
TEST(QuitSignals, TheProgramEndsWhileItsWindowDoesNotAnswer)
{
    ASSERT_TRUE(heldWindowProgram.existsAsFile()) << heldWindowProgram.getFullPathName();

    // The first signal's handler may note its time a little after the test has seen the signal
    // taken: a signal sent again waits the rest of a second and a margin.
    constexpr int againMs = QuitRequest::sameRequestMs + 500;
    const juce::String notAnswered = ": the window did not answer within ";
    struct Case
    {
        std::vector<int> signals;
        int gapMs; // from each signal taken to the next sent
        std::vector<int> ending; // the signals the log line and the exit status may name
        juce::String line;
        std::unique_ptr<ProgramInAHome> program;
        bool together = true;
    };
    Case cases[] = {
        { { SIGTERM }, 0, { SIGTERM }, notAnswered, {} },
        { { SIGINT }, 0, { SIGINT }, notAnswered, {} },
        { { SIGHUP }, 0, { SIGHUP }, notAnswered, {} },
        // The first the program noted: the first sent, unless the first's handler was held up.
        { { SIGTERM, SIGHUP }, 5, { SIGTERM, SIGHUP }, notAnswered, {} },
        { { SIGHUP, SIGTERM }, againMs, { SIGTERM }, endsAtOnce, {} },
    };
    for (auto& c : cases)
    {
        c.program = std::make_unique<ProgramInAHome>(heldWindowProgram);
        ASSERT_TRUE(c.program->ready);
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.signals.size() << " signal(s), the first " << c.signals.front());
        auto& program = *c.program;
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the message thread is held"); }, 60000, 20))
            << program.log.loadFileAsString();
        c.together = sendInARow(*program.child, c.signals, c.gapMs);
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.signals.size() << " signal(s), the first " << c.signals.front());
        auto& program = *c.program;
        // The time limit is the program's; the margin is for a loaded machine.
        const auto ending = program.child->waitFor(QuitSignals::answerLimitMs + 30000);
        ASSERT_TRUE(ending.has_value()) << "still running\n" << program.log.loadFileAsString();
        auto named = program.signalLogged(c.ending, c.line);
        if (named == 0 && ! c.together)
            named = program.signalLogged({ c.signals.back() }, endsAtOnce);
        EXPECT_NE(named, 0) << program.log.loadFileAsString();
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, QuitSignals::exitStatusAfter(named)) << program.log.loadFileAsString();

        EXPECT_EQ(program.folders.configFile.loadFileAsString(), program.settingsAsWritten);
        EXPECT_EQ(program.temporaryFiles(), juce::StringArray());
    }
}
} // namespace zavori::test
