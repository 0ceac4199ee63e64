#include "managers/ManagerDialogs.h"

#include "dialogs/QuorleMessageWindow.h"
#include "widgets/CorvaneAlertWindow.h"
#include "widgets/RenameDialogComponent.h"
#include "widgets/ReplaceDialogComponent.h"

namespace zavori
{
namespace
{
/** The notices pages left behind, until the user closes them (the modal manager then deletes
    them) or the program ends. */
juce::Array<juce::Component::SafePointer<juce::Component>>& leftNotices()
{
    static juce::Array<juce::Component::SafePointer<juce::Component>> notices;
    return notices;
}

/** Shows the dialog centred on the component as it lies on the screen. */
void showCentredOver(juce::Component& dialog, const juce::Component& over)
{
    const auto centre = over.getScreenBounds().getCentre();
    dialog.setTopLeftPosition(centre.x - dialog.getWidth() / 2, centre.y - dialog.getHeight() / 2);
    dialog.setVisible(true);
}
} // namespace

CorvaneManagerDialogs::CorvaneManagerDialogs(juce::Component& p) : page(p)
{
}

CorvaneManagerDialogs::~CorvaneManagerDialogs()
{
    dismissAll();
}

int CorvaneManagerDialogs::runLoop(juce::Component& dialog)
{
    // The page may go while the loop runs: dismissAll ends the loop, and nothing of this object
    // is touched afterwards unless it still exists.
    juce::WeakReference<CorvaneManagerDialogs> self(this);
    running.add(&dialog);
    const int result = dialog.runModalLoop();
    if (self != nullptr)
        running.removeFirstMatchingValue(&dialog);
    return result;
}

int CorvaneManagerDialogs::runAlert(const juce::String& title, const juce::String& message, int mode)
{
    CorvaneAlertWindow box(title, message, mode);
    return runAlert(box);
}

void CorvaneManagerDialogs::showOverPage(juce::Component& dialog)
{
    showCentredOver(dialog, page);
}

int CorvaneManagerDialogs::runAlert(CorvaneAlertWindow& box)
{
    showOverPage(box);
    return runLoop(box);
}

void CorvaneManagerDialogs::tell(const juce::String& title, const juce::String& message)
{
    CorvaneAlertWindow box(title, message, 0);
    // The loop ends when the user closes the notice, whatever became of the page meanwhile: a
    // page that goes only stops waiting for it.
    juce::WeakReference<CorvaneManagerDialogs> self(this);
    notices.add(&box);
    runAlert(box);
    if (self != nullptr)
        notices.removeFirstMatchingValue(&box);
}

bool CorvaneManagerDialogs::ask(const juce::String& title, const juce::String& message)
{
    return runAlert(title, message, 1) == 0;
}

std::optional<juce::String> CorvaneManagerDialogs::rename(const juce::String& fileName,
                                                          const juce::StringArray& namesInUse, int maxLength)
{
    juce::String newName;
    auto dialog = std::make_unique<RenameDialogComponent>(fileName, &newName, namesInUse, maxLength, false);
    showOverPage(*dialog);
    if (runLoop(*dialog) != 1)
        return std::nullopt;
    return newName;
}

ReplaceAnswer CorvaneManagerDialogs::askReplace(const juce::File& target)
{
    juce::String newName;
    auto dialog = std::make_unique<ReplaceDialogComponent>(target.getFullPathName(), &newName);
    showOverPage(*dialog);
    const int result = runLoop(*dialog);

    ReplaceAnswer answer;
    answer.applyToAll = result > 10;
    switch (answer.applyToAll ? result - 10 : result)
    {
        case 1: answer.choice = ReplaceAnswer::replace; break;
        case 2: answer.choice = ReplaceAnswer::rename; break;
        default: answer.choice = ReplaceAnswer::doNothing; break;
    }
    answer.newName = newName;
    return answer;
}

void CorvaneManagerDialogs::showWelcome(const juce::String& title, const juce::String& message,
                                        std::function<void(bool)> closed)
{
    welcomeWindow = QuorleMessageWindow::createWelcome(title, message);
    welcomeDone = std::move(closed);
    welcomeWindow->showFittedOver(page);
    juce::WeakReference<CorvaneManagerDialogs> self(this);
    welcomeWindow->enterModalState(true, juce::ModalCallbackFunction::create([self](int result) {
        if (self != nullptr)
            self->welcomeClosed(result);
    }), false);
}

void CorvaneManagerDialogs::welcomeClosed(int result)
{
    if (result == -1 || welcomeWindow == nullptr)
        return;
    welcomeWindow->setVisible(false);
    const bool dontShowAgain = welcomeWindow->mDontShowAgainToggle != nullptr
                               && welcomeWindow->mDontShowAgainToggle->getToggleState();
    auto done = std::move(welcomeDone);
    // The window goes after the modal manager has finished with it.
    juce::MessageManager::callAsync([self = juce::WeakReference<CorvaneManagerDialogs>(this)] {
        if (self != nullptr)
            self->welcomeWindow.reset();
    });
    if (done)
        done(dontShowAgain);
}

void CorvaneManagerDialogs::notify(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync(juce::MessageBoxIconType::WarningIcon, title, message, {}, &page);
}

void CorvaneManagerDialogs::leaveNotice(const juce::String& title, const juce::String& message)
{
    showLeftNotice(page, title, message);
}

void CorvaneManagerDialogs::showLeftNotice(juce::Component& over, const juce::String& title, const juce::String& message)
{
    // Modal as a told notice is, but nothing waits for it: the page that leaves it is going, and
    // a loop run here would hold the page's going (and the next page) until the user answered.
    auto box = std::make_unique<CorvaneAlertWindow>(title, message, 0);
    showCentredOver(*box, over);
    box->enterModalState(true, nullptr, true);
    auto& left = leftNotices();
    left.removeIf([](const auto& notice) { return notice == nullptr; });
    left.add(box.release());
}

void CorvaneManagerDialogs::closeLeftNotices()
{
    auto& left = leftNotices();
    for (auto& notice : left)
        notice.deleteAndZero();
    left.clear();
}

void CorvaneManagerDialogs::dismissAll()
{
    // A notice stays for the user to read, unless the program is quitting: its loop, which
    // holds it, then returns to a caller that touches nothing of the page.
    const bool quitting = juce::MessageManager::getInstance()->hasStopMessageBeenSent();
    for (auto* dialog : running)
        if (quitting || ! notices.contains(dialog))
            dialog->exitModalState(0);
    running.clear();
    notices.clear();
    welcomeDone = nullptr;
    if (welcomeWindow != nullptr)
    {
        welcomeWindow->exitModalState(-1);
        // Hidden at once; the window itself goes in a message of its own, not while the page
        // that replaces the one leaving waits to be built: taking it off the desktop is slow.
        // When the program is quitting no message comes any more, and the window goes now,
        // while the desktop it stands on is still there.
        welcomeWindow->setVisible(false);
        if (juce::MessageManager::getInstance()->hasStopMessageBeenSent())
            welcomeWindow.reset();
        else
            juce::MessageManager::callAsync([window = std::shared_ptr<QuorleMessageWindow>(std::move(welcomeWindow))] {});
    }
}
} // namespace zavori
