#pragma once

#include "services/EditorMessages.h"

#include <memory>
#include <vector>

namespace zavori
{
class QuorleMessageWindow;

/** The editor pages' messages in the program's message window: title, text and an "OK" button,
    the help row hidden, centred over the page and modal for the user while the page goes on.
    A window is deleted when the user closes it, or by dismissAll (the page is going), which ends
    its modal state with -1. Message thread only. */
class QuorleEditorMessages : public EditorMessages
{
public:
    QuorleEditorMessages();
    ~QuorleEditorMessages() override;

    void showMessage(const EditorMessage& message, juce::Component* over) override;
    void dismissAll() override;

    /** The windows still open, oldest first. */
    int getNumOpenWindows() const noexcept { return (int) windows.size(); }
    QuorleMessageWindow* getWindow(int index) const;

private:
    void closed(QuorleMessageWindow* window, int result);

    std::vector<std::unique_ptr<QuorleMessageWindow>> windows;
    std::shared_ptr<QuorleEditorMessages*> alive;
};
} // namespace zavori
