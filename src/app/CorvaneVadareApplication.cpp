#include "app/CorvaneVadareApplication.h"

#include "app/VadareWindow.h"

namespace zavori
{
CorvaneVadareApplication::CorvaneVadareApplication() : lifetime([] { juce::JUCEApplication::quit(); })
{
}

void CorvaneVadareApplication::initialise(const juce::String& commandLine)
{
    instance = std::make_unique<RunningInstance>();
    if (! instance->isFirst())
    {
        instance->tellFirst();
        quit();
        return;
    }
    instance->listen([this] { anotherInstanceStarted({}); });
    // Before the controller exists: a signal that comes while the program starts is served by
    // the message loop, once it runs.
    quitSignals = std::make_unique<QuitSignals>([this](int) { systemRequestedQuit(); });
    lifetime.initialise(commandLine);
}

void CorvaneVadareApplication::shutdown()
{
    lifetime.shutdown();
    quitSignals.reset();
    instance.reset();
}

void CorvaneVadareApplication::anotherInstanceStarted(const juce::String&)
{
    if (auto* window = lifetime.getWindow())
        window->bringToFront();
}

void CorvaneVadareApplication::systemRequestedQuit()
{
    // The desktop session ending (or a signal) leaves the same way as the close button.
    if (auto* window = lifetime.getWindow())
        window->requestQuit();
    else
        quit();
}
} // namespace zavori
