#include "controller/ProgramFolders.h"
#include "support/LimitedChildProcess.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>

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

} // namespace

// A kill, Ctrl-C or a desktop that logs out asks the program to end: it leaves as File > Exit
// does, saving the settings and ending cleanly, instead of dying on the spot.
TEST(QuitSignals, TheProgramLeavesAsItsExitCommandDoes)
{
    const juce::File program(ZAVORI_PROGRAM_FILE);
    ASSERT_TRUE(program.existsAsFile()) << program.getFullPathName();

    for (const int signalNumber : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE(signalNumber);
        TemporaryFolder home;
        const auto folders = ProgramFolders::locate(home.file("data/Quorle Audio Engineering"));
        writeStoreAddressOverride(folders.programFolder, TestHttpServer::refusedRootUrl());
        // Settings as an older program left them: the program writes them whole when it ends.
        ASSERT_TRUE(folders.configFile.replaceWithText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Zavori><GUISize value=\"0.5\"/></Zavori>\n"));
        ASSERT_TRUE(home.file("run").createDirectory());
        const auto log = home.file("state/Quorle Audio Engineering/logs/CorvaneVadare.log");

        juce::StringPairArray environment;
        environment.set("XDG_DATA_HOME", home.file("data").getFullPathName());
        environment.set("XDG_STATE_HOME", home.file("state").getFullPathName());
        environment.set("XDG_CONFIG_HOME", home.file("config").getFullPathName());
        environment.set("XDG_RUNTIME_DIR", home.file("run").getFullPathName());
        environment.set("ZAVORI_EMULATED_UNITS", "pelka:0A1B2C3D");
        LimitedChildProcess child(program, {}, {}, environment);
        ASSERT_TRUE(child.started());

        // Running, with the unit open.
        ASSERT_TRUE(test::waitUntil([&] { return logHasLineStartingWith(log, "Corvane Device serial 0A1B2C3D"); }, 60000, 20))
            << log.loadFileAsString();

        child.sendSignal(signalNumber);
        const auto ending = child.waitFor(60000);
        ASSERT_TRUE(ending.has_value()) << "still running";
        EXPECT_TRUE(ending->exited) << "ended by signal " << ending->signal;
        EXPECT_EQ(ending->exitCode, 0);
        EXPECT_TRUE(folders.configFile.loadFileAsString().contains("UpdateAlert")) << folders.configFile.loadFileAsString();
        EXPECT_TRUE(logHasLineStartingWith(log, "Signal " + juce::String(signalNumber) + ": quitting")) << log.loadFileAsString();
    }
}
} // namespace zavori::test
