#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace zavori
{
/** A message window a flow of an editor page runs to its end: texts, one to three buttons, and
    optionally a combo box of choices and a "Don't Show again" toggle.

    Bounds are in the window's own pixels. A width of 0 or less stands for the window's width
    plus that width, so (50, 60, -100, 150) is a label with a margin of 50 on both sides; an x of
    centreX centres the component on the window. */
struct DialogRequest
{
    static constexpr int centreX = -1;

    juce::String name, title, message;
    juce::Justification justification = juce::Justification::centred;
    std::optional<juce::Rectangle<int>> messageBounds;
    /** One button (its result is 0), two (left 0, right 1) or three (left 0, middle 2, right 1). */
    juce::StringArray buttons;
    /** A combo box of these items (ids 1..n, item comboChosen chosen, the first by default) when
        comboName is not empty. */
    juce::String comboName;
    juce::StringArray comboItems;
    std::optional<juce::Rectangle<int>> comboBounds;
    int comboChosen = 1;
    /** A line of text to edit (with a label naming it) when textFieldName is not empty. */
    juce::String labelName, labelText;
    std::optional<juce::Rectangle<int>> labelBounds;
    juce::String textFieldName, textFieldText;
    std::optional<juce::Rectangle<int>> textFieldBounds;
    /** The most characters the field takes (0: any number); a longer text given is cut. */
    int textFieldMaxLength = 0;
    bool dontShowAgainToggle = false;
    std::optional<juce::Rectangle<int>> dontShowAgainBounds;
};

/** How a DialogRequest ended. */
struct DialogAnswer
{
    int result = 0;
    /** The chosen item's id (0: none). */
    int comboId = 0;
    bool dontShowAgain = false;
    /** The text of the text field as the user left it. */
    juce::String text;
};

/** The dialogs an editor page's flows show: modal loops that return the user's answer, and the
    transfer window, which stays modal (without a loop) while a cabinet goes into the unit and is
    then given its closing button.

    A page may be deleted while one of its dialogs runs (the unit goes away, the program
    closes): the page's destructor calls dismissAll, which ends the loop; whoever ran the dialog
    must then not touch the page. Message thread only. */
class EditorDialogs
{
public:
    virtual ~EditorDialogs() = default;

    virtual DialogAnswer runMessage(const DialogRequest& request) = 0;

    /** Asks for another name of at most maxLength characters that is not in namesInUse,
        proposing one made from name. Empty when the user cancels. */
    virtual juce::String runRename(const juce::String& name, const juce::StringArray& namesInUse, int maxLength) = 0;

    // The transfer window.
    /** Shows the window with these texts and its progress bar, modal for the user; the texts
        of a window still open are replaced. */
    virtual void openTransferWindow(const juce::String& title, const juce::String& message) = 0;
    virtual bool hasTransferWindow() const = 0;
    /** The window exists and is the modal component in front. */
    virtual bool isTransferWindowModal() const = 0;
    virtual void setTransferMessage(const juce::String& message) = 0;
    virtual void setTransferProgress(double progress) = 0;
    /** The transfer has ended: new texts, no progress bar, a "Close" button that closes it. */
    virtual void finishTransferWindow(const juce::String& title, const juce::String& message) = 0;
    virtual void closeTransferWindow() = 0;

    /** Ends every loop still running (result 0) and closes every window: the page is going. */
    virtual void dismissAll() = 0;
};
} // namespace zavori
