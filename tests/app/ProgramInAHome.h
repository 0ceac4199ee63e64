#pragma once

#include "controller/ProgramFolders.h"
#include "support/LimitedChildProcess.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace zavori::test
{
/** A program of tests/probes/app, by its file's name ("held_window"). */
inline juce::File probeProgram(const juce::String& name)
{
    return juce::File(ZAVORI_BINARY_DIR "/tests/probes/probe_" + name);
}

/** build/zavori (or another build of the application, tests/probes/app) started as a child
    process in a home of its own (XDG folders and a runtime folder), with an emulated unit (a
    Pelka unless told) of a serial of its own (its window's title tells it from other tests'
    windows on the display), settings as an older program left them and the store at storeRoot
    (by default where nothing listens); beforeStart, when given, may change the home before the
    program starts (false: not ready). startAgain starts another program in the same home, as the
    same user starting the program again. */
struct ProgramInAHome
{
    explicit ProgramInAHome(const juce::File& program = juce::File(ZAVORI_PROGRAM_FILE),
                            const juce::StringPairArray& extraEnvironment = {},
                            const juce::String& storeRoot = TestHttpServer::refusedRootUrl(), const juce::String& unitModel = "pelka",
                            const std::function<bool(const ProgramInAHome&)>& beforeStart = {})
    {
        writeStoreAddressOverride(folders.programFolder, storeRoot);
        // The runtime folder as a desktop makes it: only its user may enter it.
        ready = folders.configFile.replaceWithText(olderSettings()) && home.file("run").createDirectory()
                && ::chmod(home.file("run").getFullPathName().toRawUTF8(), 0700) == 0;
        settingsAsWritten = folders.configFile.loadFileAsString();
        if (beforeStart)
            ready = ready && beforeStart(*this);

        environment.set("XDG_DATA_HOME", home.file("data").getFullPathName());
        environment.set("XDG_STATE_HOME", home.file("state").getFullPathName());
        environment.set("XDG_CONFIG_HOME", home.file("config").getFullPathName());
        environment.set("XDG_RUNTIME_DIR", home.file("run").getFullPathName());
        environment.set("ZAVORI_EMULATED_UNITS", unitModel + ":" + serial);
        child = startAgain(program, extraEnvironment);
        ready = ready && child->started();
    }

    std::unique_ptr<LimitedChildProcess> startAgain(const juce::File& program = juce::File(ZAVORI_PROGRAM_FILE),
                                                    const juce::StringPairArray& extraEnvironment = {},
                                                    LimitedChildProcess::ErrorOutput errors = LimitedChildProcess::ErrorOutput::test) const
    {
        auto variables = environment;
        variables.addArray(extraEnvironment);
        return std::make_unique<LimitedChildProcess>(program, juce::StringArray(), LimitedChildProcess::Limits(), variables, errors);
    }

    int linesStartingWith(const juce::String& start) const
    {
        juce::StringArray lines;
        lines.addLines(log.loadFileAsString());
        int count = 0;
        for (const auto& line : lines)
            count += line.startsWith(start) ? 1 : 0;
        return count;
    }

    bool logged(const juce::String& start) const { return linesStartingWith(start) > 0; }

    /** Of the signals given, the first that a log line "Signal <number>" + rest names; 0 when
        none does. Signals that reach the program together are noted in an order of the
        kernel's choosing, and the program's lines and exit status name the first it noted. */
    int signalLogged(const std::vector<int>& signals, const juce::String& rest) const
    {
        for (const int number : signals)
            if (logged("Signal " + juce::String(number) + rest))
                return number;
        return 0;
    }

    testing::AssertionResult comesToRest(XDisplay display) const { return comesToRest(display, *child); }

    /** Running, with the unit open and its page shown, and at rest: its message thread has been
        found asleep at every look for a while. A signal that came while the program still built
        and painted its first page would wait for that, which on a loaded machine can take the
        time limit, and the program would then be ended without its own way out. A program that
        ends meanwhile fails at once. */
    testing::AssertionResult comesToRest(XDisplay display, LimitedChildProcess& program) const
    {
        bool ended = false;
        const auto endedOr = [&](const std::function<bool()>& condition) {
            return [&, condition] {
                ended = program.waitFor(0).has_value();
                return ended || condition();
            };
        };
        if (! waitUntil(endedOr([&] { return logged("Corvane Device serial " + serial); }), 60000, 20) || ended)
            return testing::AssertionFailure() << (ended ? "ended" : "no unit") << "\n" << log.loadFileAsString();
        if (! waitUntil(endedOr([&] { return findWindowTitled(display, "Corvane Pelka - " + serial) != 0; }), 60000, 20) || ended)
            return testing::AssertionFailure() << (ended ? "ended without a window" : "no window") << "\n" << log.loadFileAsString();
        int looksAsleep = 0;
        if (! waitUntil(endedOr([&] {
                looksAsleep = program.mainThreadSleeps() ? looksAsleep + 1 : 0;
                return looksAsleep >= 25;
            }), 60000, 20) || ended)
            return testing::AssertionFailure() << (ended ? "ended" : "never at rest");
        return testing::AssertionSuccess();
    }

    /** The files of stopped writes left in the program folder. */
    juce::StringArray temporaryFiles() const
    {
        juce::StringArray names;
        for (const auto& file : folders.programFolder.findChildFiles(juce::File::findFiles, false, "*.tmp"))
            names.add(file.getFileName());
        return names;
    }

    // Settings as an older program left them.
    static juce::String olderSettings()
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zavori><GUISize value=\"0.5\"/></Zavori>\n";
    }

    juce::String serial = juce::String::toHexString(juce::Random::getSystemRandom().nextInt(0x7fffffff)).paddedLeft('0', 8).toUpperCase();
    TemporaryFolder home;
    ProgramFolders folders = ProgramFolders::locate(home.file("data/Quorle Audio Engineering"));
    juce::File log = home.file("state/Quorle Audio Engineering/logs/CorvaneVadare.log");
    juce::StringPairArray environment;
    juce::String settingsAsWritten;
    std::unique_ptr<LimitedChildProcess> child;
    bool ready = false;
};
} // namespace zavori::test
