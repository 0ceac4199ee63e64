// The program itself, whose message thread never comes back to its loop once the program has
// started, as a page stuck in its work would hold it: for the tests of a quit signal the window
// never takes (tests/app/QuitSignalsProgramTest.cpp). It logs "Test: the message thread is held"
// when it holds it. Started as build/zavori is, with the same environment.
//
//   probe_held_window

#include "app/CommandLine.h"
#include "app/CorvaneVadareApplication.h"
#include "platform/LogWriter.h"

#include <chrono>
#include <thread>

namespace
{
void holdTheMessageThread()
{
    zavori::programLog.logPrintf("Test: the message thread is held");
    for (;;)
        std::this_thread::sleep_for(std::chrono::hours(1));
}

// The framework makes its message manager before the application and runs the loop once the
// application's initialise has returned. The hold is posted from the loop's first message, so
// that it comes after what initialise posted: the program has started as it does for a user.
juce::JUCEApplicationBase* createApplication()
{
    juce::MessageManager::callAsync([] { juce::MessageManager::callAsync(holdTheMessageThread); });
    return new zavori::CorvaneVadareApplication();
}
} // namespace

int main(int argc, char* argv[])
{
    zavori::WellFormedArguments arguments(argc, argv);
    juce::JUCEApplicationBase::createInstance = &createApplication;
    return juce::JUCEApplicationBase::main(arguments.count(), arguments.get());
}
