#include "widgets/QuietTextEditor.h"

namespace zavori
{
namespace
{
// The editor's desktop-wide mouse listener is a private member of the framework's class: an
// explicit instantiation may name it, and hands its address out through a friend function.
struct DesktopListenerOfEditor
{
    friend auto desktopListenerMember(DesktopListenerOfEditor);
};

template <auto member>
struct ExposeDesktopListener
{
    friend auto desktopListenerMember(DesktopListenerOfEditor) { return member; }
};

template struct ExposeDesktopListener<&juce::TextEditor::globalMouseListener>;

juce::MouseListener* desktopListenerOf(juce::TextEditor& editor)
{
    auto& listener = editor.*desktopListenerMember(DesktopListenerOfEditor {});
    // Its MouseListener base is private too; an old-style cast may convert to it.
    return (juce::MouseListener*) &listener;
}
} // namespace

QuietTextEditor::QuietTextEditor(const juce::String& componentName) : juce::TextEditor(componentName)
{
    juce::Desktop::getInstance().removeGlobalMouseListener(desktopListenerOf(*this));
    setCaretVisible(false);
}

void QuietTextEditor::focusGained(FocusChangeType cause)
{
    setCaretVisible(true);
    juce::TextEditor::focusGained(cause);
}

void QuietTextEditor::focusLost(FocusChangeType cause)
{
    juce::TextEditor::focusLost(cause);
    setCaretVisible(false);
}
} // namespace zavori
