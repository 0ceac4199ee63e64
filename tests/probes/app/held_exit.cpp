// The program itself, for the tests of a start made while the program is leaving
// (tests/app/RunningInstanceTest.cpp). Its way out, once begun, is held until the file named by
// ZAVORI_PROBE_RELEASE exists (it logs "Test: the way out is held" when it holds it), as a way out
// that waits long for its threads would hold it; and a start of it waits at most
// ZAVORI_PROBE_START_WAIT_MS (when set) for a copy of the program that is leaving, where the
// program waits its exit limit. Started as build/zavori is, with the same environment.
//
//   ZAVORI_PROBE_RELEASE=/tmp/x/release ZAVORI_PROBE_START_WAIT_MS=1000 probe_held_exit

#include "app/CommandLine.h"
#include "app/CorvaneVadareApplication.h"
#include "app/ShellController.h"
#include "platform/LogWriter.h"

namespace
{
juce::String environmentVariable(const char* name)
{
    return juce::SystemStats::getEnvironmentVariable(name, {});
}

class HeldExitApplication final : public zavori::CorvaneVadareApplication
{
public:
    using CorvaneVadareApplication::CorvaneVadareApplication;

    void shutdown() override
    {
        // Only a program that ran and was asked to quit; a start that told the running one
        // ends as it would.
        const juce::File release(environmentVariable("ZAVORI_PROBE_RELEASE"));
        if (zavori::ShellController::isQuitting() && release != juce::File())
        {
            zavori::programLog.logPrintf("Test: the way out is held");
            while (! release.exists())
                juce::Thread::sleep(10);
        }
        CorvaneVadareApplication::shutdown();
    }
};

juce::JUCEApplicationBase* createApplication()
{
    const auto waitMs = environmentVariable("ZAVORI_PROBE_START_WAIT_MS");
    if (waitMs.isNotEmpty())
        return new HeldExitApplication(waitMs.getIntValue());
    return new HeldExitApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    zavori::WellFormedArguments arguments(argc, argv);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(arguments.count(), arguments.get());
}
