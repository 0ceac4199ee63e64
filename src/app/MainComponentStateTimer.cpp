// The state timer of MainComponent: every 100 ms while anything may have changed (PollPace) it
// reads the controller and the worker threads afresh and decides what the window shows; the
// steps of a tick are ShellStateMachine's.

#include "app/MainComponent.h"

#include "app/PageTable.h"
#include "widgets/IdleComponent.h"

namespace zavori
{
void MainComponent::setWindowTitle(const juce::String& title)
{
    if (owner != nullptr && owner->getName() != title)
        owner->setName(title);
}

void MainComponent::setIdleText(const juce::String& text)
{
    if (idlePage == nullptr)
        return;
    idlePage->setText(text);
    // The unit is open and the window tells why it shows none of its pages, or no unit is left
    // to show one of: what waited for the unit's page shows now.
    if (text != ShellStateMachine::waitingText || shell.unitCount() == 0)
        showNoticesForUnitPage();
}

void MainComponent::fitToShownPage()
{
    auto* shown = serialPage != nullptr ? serialPage.get() : page.get();
    if (shown != nullptr && (shown->getWidth() != getWidth() || shown->getHeight() != getHeight()))
        setSize(shown->getWidth(), shown->getHeight());
    returnKeysToPage();
}

void MainComponent::resetCursors(const juce::MouseCursor& cursor)
{
    setMouseCursor(cursor);
    if (currentPageNumber != PageNumber::idle && page != nullptr)
        page->setMouseCursor(cursor);
}

void MainComponent::returnKeysToPage()
{
    // A page shown while a menu or a dialog was modal could not take the keyboard focus, and when
    // a menu or a dialog goes the focus falls to the window itself or to nothing: Page Up and
    // Page Down would then reach nothing until the player clicked the page.
    // A page that has the keys already is left as it is: asking whether the window shows is a
    // round trip to the X server, and this runs at every tick of the state timer.
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (page == nullptr || focused == page.get())
        return;
    if (! isShowing() || (focused != nullptr && ! focused->isParentOf(this))
        || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;
    if (auto* peer = getPeer(); peer != nullptr && peer->isFocused())
        page->grabKeyboardFocus();
}

void MainComponent::runStateStepForUnitProgress()
{
    // Only while the idle page waits for the unit: once a page shows, its own work (a firmware
    // update's end, say) goes first, as the tick leaves it to.
    if (currentPageNumber == PageNumber::idle && isTimerRunning() && ! inStateStep && ! ShellController::isQuitting()
        && ! shell.flags().firmwareUpdateInProgress.load())
        timerCallback();
}

bool MainComponent::stateWorkUnderWay()
{
    // A menu or a page's own window (a manager's welcome, say) may stay modal for long: the end of
    // its modal state wakes the tick that gives the keys back to the page.
    PollPace::wakeAllWhenModalEnds();
    const auto& flags = shell.flags();
    return currentPageNumber == PageNumber::idle || page == nullptr || serialPage != nullptr || dialog != nullptr
           || stateMachine.hasWorkWaiting() || globalConnectThread().runState.load() == ConnectThread::RunState::started
           || flags.firmwareUpdateInProgress.load() || flags.firmwareUpdateDone.load()
           || flags.cabinetInstallMode.load() != ShellFlags::normalStart;
}

void MainComponent::timerCallback()
{
    statePace.runTick(*this, [this] { runStateStep(); });
}

void MainComponent::runStateStep()
{
    if (ShellController::isQuitting())
        return;
    // A prompt's modal loop inside a step delivers messages; the unit's progress must not start
    // a second step in the middle of the first.
    const juce::ScopedValueSetter<bool> stepping(inStateStep, true);
    stateMachine.runTick();
}
} // namespace zavori
