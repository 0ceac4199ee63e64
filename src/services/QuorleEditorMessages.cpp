/*
 * Shows editor messages as modal one-button windows that this object owns in a vector until they
 * close. The modal callback reaches the owner through a weak pointer to a shared slot that the
 * destructor clears, so a callback that comes after destruction does nothing. dismissAll ends each
 * modal window with -1, which closed ignores because dismissAll itself holds and deletes those
 * windows.
 */
#include "services/QuorleEditorMessages.h"

#include "dialogs/QuorleMessageWindow.h"

namespace zavori
{
QuorleEditorMessages::QuorleEditorMessages() : alive(std::make_shared<QuorleEditorMessages*>(this)) {}

QuorleEditorMessages::~QuorleEditorMessages()
{
    *alive = nullptr;
    // alive was cleared just before, so callbacks from the windows closed here find no owner.
    dismissAll();
}

QuorleMessageWindow* QuorleEditorMessages::getWindow(int index) const
{
    return juce::isPositiveAndBelow(index, (int) windows.size()) ? windows[(size_t) index].get() : nullptr;
}

void QuorleEditorMessages::showMessage(const EditorMessage& message, juce::Component* over)
{
    auto window = std::make_unique<QuorleMessageWindow>(message.windowName, message.title, message.text,
                                                        juce::Justification::centred);
    window->mMessageLabel->setJustificationType(message.justification);
    window->setOneButton("OK");
    window->hideHelpBar();
    window->showCentredOver(over);

    auto* shown = window.get();
    windows.push_back(std::move(window));
    // The callback may outlive this object (the modal manager owns it): it asks first.
    std::weak_ptr<QuorleEditorMessages*> owner = alive;
    shown->enterModalState(true, juce::ModalCallbackFunction::create([owner, shown](int result) {
                               if (auto o = owner.lock(); o != nullptr && *o != nullptr)
                                   (*o)->closed(shown, result);
                           }),
                           false);
}

void QuorleEditorMessages::closed(QuorleMessageWindow* window, int result)
{
    // -1 is dismissAll's own result: the window is deleted there.
    if (result == -1)
        return;
    windows.erase(std::remove_if(windows.begin(), windows.end(), [window](const auto& w) { return w.get() == window; }),
                  windows.end());
}

void QuorleEditorMessages::dismissAll()
{
    // The windows are moved out first, so a closed call during the loop finds an empty vector;
    // closing deletes every window when it goes out of scope.
    auto closing = std::move(windows);
    windows.clear();
    for (auto& window : closing)
        if (window->isCurrentlyModal(false))
            window->exitModalState(-1);
}
} // namespace zavori
