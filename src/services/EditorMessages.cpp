/*
 * Shows editor messages as modal alert windows, each tracked by a safe pointer so that dismissAll
 * can close those still open.
 */
#include "services/EditorMessages.h"

#include "widgets/CorvaneAlertWindow.h"

namespace zavori
{
AlertWindowMessages::~AlertWindowMessages()
{
    dismissAll();
}

void AlertWindowMessages::showMessage(const EditorMessage& message, juce::Component* over)
{
    // The title and the text go into one message, separated by a blank line.
    auto* window = new CorvaneAlertWindow(message.windowName, message.title + "\n\n" + message.text, 0);
    window->getMessageLabel().setJustificationType(message.justification);
    window->addToDesktop(0);
    // Centred over the page while it is on screen; otherwise centred on the display.
    if (over != nullptr && over->isShowing())
        window->setCentrePosition(over->getScreenBounds().getCentre());
    else
        window->centreWithSize(window->getWidth(), window->getHeight());
    window->setVisible(true);
    open.add(window);
    // Deleted by the modal manager when the user closes it.
    window->enterModalState(true, nullptr, true);
}

void AlertWindowMessages::dismissAll()
{
    // Windows the user already closed have null safe pointers and are skipped. Exiting with -1
    // ends the modal state, which deletes the rest.
    for (auto& window : open)
        if (auto* w = window.getComponent())
            w->exitModalState(-1);
    open.clear();
}
} // namespace zavori
