#pragma once

#include "AssembledProgram.h"
#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "dialogs/QuorleMessageWindow.h"
#include "app/ProgramLifetime.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "emulator/EmulatorBackend.h"
#include "controller/ControllerGlobals.h"
#include "controller/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "widgets/IdleComponent.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace zavori::test
{
/** The program as it starts, in the test's process: controller, main window, main component,
    with emulated units that the test adds at any time (none from the environment). Quitting is
    recorded instead of ending the test's message loop; the fixture shuts the program down as the
    framework would. AssembledProgram (AssembledProgram.h) is the same program started with the
    user's own hooks (the units in ZAVORI_EMULATED_UNITS) and driven through its menus and
    windows. */
class RunningShell
{
public:
    /** storeRoot: where the store service answers; by default a port where nothing listens, so
        no test reaches the network. */
    explicit RunningShell(const juce::String& commandLine = {}, const juce::String& storeRoot = TestHttpServer::refusedRootUrl())
    {
        ::setenv("ZAVORI_EMULATED_UNITS", "", 1);
        writeStoreAddressOverride(ProgramFolders::locate(getPlatformFolders().getMakerFolder()).programFolder, storeRoot);
        lifetime.initialise(commandLine);
        controller().getTransport().addBackend(units);
    }

    ~RunningShell()
    {
        lifetime.shutdown();
        // The account of one run is not the next one's.
        isOnline = false;
        isLoggedIn = false;
        accountLogin.clear();
        accountPassword.clear();
        accountPasswordRsa.clear();
    }

    std::shared_ptr<EmulatedUnit> addUnit(UnitModel model, const juce::String& serial = {})
    {
        return units->addUnit(model, serial, AssembledProgram::unitSettings());
    }

    MainTraitement& controller() const { return *MainTraitement::getInstance(); }
    VadareWindow& window() const { return *lifetime.getWindow(); }
    MainComponent& main() const { return window().getMainComponent(); }
    ProgramLifetime& getLifetime() { return lifetime; }

    juce::String pageClass() const
    {
        auto* page = main().getPage();
        return page != nullptr ? page->getProperties()[pageClassProperty].toString() : juce::String();
    }

    juce::String idleText() const
    {
        auto* idle = main().getIdlePage();
        return idle != nullptr ? idle->getText() : juce::String();
    }

    /** Runs the message loop until the page of that class shows. */
    bool waitForPage(const juce::String& className, int timeoutMs = 20000)
    {
        return runMessageLoopUntil([&] { return pageClass() == className; }, timeoutMs);
    }

    bool waitForIdleText(const juce::String& text, int timeoutMs = 20000)
    {
        return runMessageLoopUntil([&] { return idleText() == text; }, timeoutMs);
    }

    int quitRequests = 0;

private:
    ScopedXdgHome home; // before everything that finds its folders through it
    std::shared_ptr<EmulatorBackend> units = std::make_shared<EmulatorBackend>();
    ProgramLifetime lifetime { [this] { ++quitRequests; } };
};

/** Answers the next message window that becomes modal (a page runs it in its own loop). */
struct AnswerNextWindow : private juce::Timer
{
    explicit AnswerNextWindow(std::function<void(QuorleMessageWindow&)> a) : act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        auto* window = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        if (window != nullptr && window->isShowing())
        {
            stopTimer();
            act(*window);
        }
    }

    std::function<void(QuorleMessageWindow&)> act;
};

/** Waits for a modal message window (a manager's welcome, say), checks its title and closes it
    with its single button, as the user would. */
inline ::testing::AssertionResult acknowledgeMessageWindow(const juce::String& title)
{
    QuorleMessageWindow* window = nullptr;
    if (! runMessageLoopUntil([&] {
            window = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
            return window != nullptr;
        }, 5000))
        return ::testing::AssertionFailure() << "no message window came";
    if (window->mTitleLabel->getText() != title)
        return ::testing::AssertionFailure() << "the window says \"" << window->mTitleLabel->getText() << "\"";
    window->mSingleButton->triggerClick();
    if (! runMessageLoopUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 5000))
        return ::testing::AssertionFailure() << "the window stayed";
    return ::testing::AssertionSuccess();
}
} // namespace zavori::test
