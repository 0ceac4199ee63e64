#include "controller/ProgramFolders.h"
#include "platform/QuitSignals.h"
#include "support/LimitedChildProcess.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <vector>

namespace zavori::test
{
namespace
{
bool logHasLineStartingWith(const juce::File& log, const juce::String& start)
{
    juce::StringArray lines;
    lines.addLines(log.loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

// Settings as an older program left them.
const juce::String olderSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zavori><GUISize value=\"0.5\"/></Zavori>\n";

// The program, its message thread held once it has started (tests/probes/app/held_window.cpp).
const juce::File heldWindowProgram(ZAVORI_BINARY_DIR "/tests/probes/probe_held_window");

/** build/zavori (or another build of the application) in a home of its own, with an emulated
    Pelka of a serial of its own (its window's title tells it from other tests' windows on the
    display) and settings as an older program left them. */
struct ProgramInAHome
{
    explicit ProgramInAHome(const juce::File& program = juce::File(ZAVORI_PROGRAM_FILE))
    {
        writeStoreAddressOverride(folders.programFolder, TestHttpServer::refusedRootUrl());
        ready = folders.configFile.replaceWithText(olderSettings) && home.file("run").createDirectory();
        settingsAsWritten = folders.configFile.loadFileAsString();

        juce::StringPairArray environment;
        environment.set("XDG_DATA_HOME", home.file("data").getFullPathName());
        environment.set("XDG_STATE_HOME", home.file("state").getFullPathName());
        environment.set("XDG_CONFIG_HOME", home.file("config").getFullPathName());
        environment.set("XDG_RUNTIME_DIR", home.file("run").getFullPathName());
        environment.set("ZAVORI_EMULATED_UNITS", "pelka:" + serial);
        child = std::make_unique<LimitedChildProcess>(program, juce::StringArray(),
                                                      LimitedChildProcess::Limits(), environment);
        ready = ready && child->started();
    }

    bool logged(const juce::String& start) const { return logHasLineStartingWith(log, start); }

    /** The files of stopped writes left in the program folder. */
    juce::StringArray temporaryFiles() const
    {
        juce::StringArray names;
        for (const auto& file : folders.programFolder.findChildFiles(juce::File::findFiles, false, "*.tmp"))
            names.add(file.getFileName());
        return names;
    }

    juce::String serial = juce::String::toHexString(juce::Random::getSystemRandom().nextInt(0x7fffffff)).paddedLeft('0', 8).toUpperCase();
    TemporaryFolder home;
    ProgramFolders folders = ProgramFolders::locate(home.file("data/Quorle Audio Engineering"));
    juce::File log = home.file("state/Quorle Audio Engineering/logs/CorvaneVadare.log");
    juce::String settingsAsWritten;
    std::unique_ptr<LimitedChildProcess> child;
    bool ready = false;
};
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

        // Running, with the unit open and its page shown, and at rest: its message thread has been
        // found asleep at every look for a while. A signal that came while the program still
        // built and painted its first page would wait for that, which on a loaded machine can
        // take the time limit, and the program would then be ended without its own way out.
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Corvane Device serial " + program.serial); }, 60000, 20))
            << program.log.loadFileAsString();
        ASSERT_TRUE(test::waitUntil([&] { return test::findWindowTitled(display.get(), "Corvane Pelka - " + program.serial) != 0; }, 60000, 20));
        int looksAsleep = 0;
        ASSERT_TRUE(test::waitUntil([&] {
            looksAsleep = program.child->mainThreadSleeps() ? looksAsleep + 1 : 0;
            return looksAsleep >= 25;
        }, 60000, 20));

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

// A message thread that never comes back to its loop (a page stuck in its work) kept a kill
// waiting for it without end. The program now ends within its time limit of the signal, or at
// once at a second one, with a line in the log that says why, and leaves the settings as they
// were last saved: whole, and no copy of a stopped write beside them. The cases run side by side:
// each waits out the time limit.
TEST(QuitSignals, TheProgramEndsWhileItsWindowDoesNotAnswer)
{
    ASSERT_TRUE(heldWindowProgram.existsAsFile()) << heldWindowProgram.getFullPathName();

    struct Case
    {
        std::vector<int> signals;
        const char* line;
        std::unique_ptr<ProgramInAHome> program;
    };
    Case cases[] = {
        { { SIGTERM }, ": the window did not answer within ", {} },
        { { SIGINT }, ": the window did not answer within ", {} },
        { { SIGHUP }, ": the window did not answer within ", {} },
        { { SIGTERM, SIGTERM }, " again: the program ends at once", {} },
    };
    for (auto& c : cases)
    {
        c.program = std::make_unique<ProgramInAHome>(heldWindowProgram);
        ASSERT_TRUE(c.program->ready);
    }

    for (auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.signals.size() << " signal(s) " << c.signals.back());
        auto& program = *c.program;
        ASSERT_TRUE(test::waitUntil([&] { return program.logged("Test: the message thread is held"); }, 60000, 20))
            << program.log.loadFileAsString();
        for (const int signalNumber : c.signals)
        {
            ASSERT_TRUE(test::waitUntil([&] { return ! program.child->hasSignalWaiting(); }, 30000));
            program.child->sendSignal(signalNumber);
        }
    }

    for (auto& c : cases)
    {
        const int last = c.signals.back();
        SCOPED_TRACE(testing::Message() << c.signals.size() << " signal(s) " << last);
        auto& program = *c.program;
        // The time limit is the program's; the margin is for a loaded machine.
        const auto ending = program.child->waitFor(QuitSignals::answerLimitMs + 30000);
        ASSERT_TRUE(ending.has_value()) << "still running\n" << program.log.loadFileAsString();
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, QuitSignals::exitStatusAfter(last));
        EXPECT_TRUE(program.logged("Signal " + juce::String(last) + c.line)) << program.log.loadFileAsString();

        EXPECT_EQ(program.folders.configFile.loadFileAsString(), program.settingsAsWritten);
        EXPECT_EQ(program.temporaryFiles(), juce::StringArray());
    }
}
} // namespace zavori::test
