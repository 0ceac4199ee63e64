#pragma once

#include "editors/EditorDialogs.h"

#include <memory>

namespace zavori
{
class QuorleMessageWindow;

/** The dialogs of an editor page in the program's dialog frame: message windows run in nested
    loops (centred over the page, without help row and social buttons), the rename dialog, and
    the page's transfer window, which stays modal while the transfer runs and closes itself when
    its "Close" button is clicked.

    Owned by the page; destroying it (or dismissAll) ends every loop it runs with 0 and closes
    the transfer window, and a loop that ends so returns without touching it. Message thread. */
class QuorleEditorDialogs : public EditorDialogs, private juce::Button::Listener
{
public:
    explicit QuorleEditorDialogs(juce::Component& page);
    ~QuorleEditorDialogs() override;

    DialogAnswer runMessage(const DialogRequest& request) override;
    juce::String runRename(const juce::String& name, const juce::StringArray& namesInUse, int maxLength) override;

    void openTransferWindow(const juce::String& title, const juce::String& message) override;
    bool hasTransferWindow() const override { return transferWindow != nullptr; }
    bool isTransferWindowModal() const override;
    void setTransferMessage(const juce::String& message) override;
    void setTransferProgress(double progress) override { transferProgress = progress; }
    void finishTransferWindow(const juce::String& title, const juce::String& message) override;
    void closeTransferWindow() override;
    void dismissAll() override;

    QuorleMessageWindow* getTransferWindow() const noexcept { return transferWindow.get(); }
    /** The dialogs whose loops run now, innermost last. */
    const juce::Array<juce::Component*>& getRunningDialogs() const noexcept { return running; }

    /** The message window of a request as runMessage shows it, not yet shown. */
    static std::unique_ptr<QuorleMessageWindow> makeMessageWindow(const DialogRequest& request);
    /** Bounds of a request in the body of a dialog of width bodyWidth. */
    static juce::Rectangle<int> resolveBounds(juce::Rectangle<int> bounds, int bodyWidth);

private:
    void buttonClicked(juce::Button*) override;
    int runLoop(juce::Component& dialog);

    juce::Component& page;
    juce::Array<juce::Component*> running;
    double transferProgress = 0.0;
    std::unique_ptr<QuorleMessageWindow> transferWindow;

    JUCE_DECLARE_WEAK_REFERENCEABLE(QuorleEditorDialogs)
    JUCE_DECLARE_NON_COPYABLE(QuorleEditorDialogs)
};
} // namespace zavori
