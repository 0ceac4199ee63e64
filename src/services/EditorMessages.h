#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A one-button ("OK") message of an editor page. */
struct EditorMessage
{
    juce::String windowName;
    juce::String title;
    juce::String text;
    /** Of the message text: centred, or horizontally justified for the long warnings. */
    juce::Justification justification = juce::Justification::centred;
};

/** How the editor pages show their messages: over the page, modal for the user, without making
    the page wait. The application installs the program's message window; tests record them.
    Message thread only. */
class EditorMessages
{
public:
    virtual ~EditorMessages() = default;

    virtual void showMessage(const EditorMessage& message, juce::Component* over) = 0;
    /** Dismisses any message still open (the page is going). */
    virtual void dismissAll() = 0;
};

/** Shows each message in the widgets' alert window, entered into the modal state with a
    callback that deletes it when the user closes it. */
class AlertWindowMessages : public EditorMessages
{
public:
    ~AlertWindowMessages() override;

    void showMessage(const EditorMessage& message, juce::Component* over) override;
    void dismissAll() override;

private:
    juce::Array<juce::Component::SafePointer<juce::Component>> open;
};
} // namespace zavori
