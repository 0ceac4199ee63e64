#pragma once

#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** The generic message box: a title, a message, and what the builders add (one of three button
    rows, a "Don't Show again" toggle, a combo box, a progress bar, a text editor, an extra
    label). Results: the single button 0 (after the window has hidden itself), left 0, right 1,
    middle 2. Return is the single or right button's key, Escape the left one's; in the text
    editor Return and Escape click the right and left buttons when there are some.

    The built components are public: callers move them, hide them, and read the toggle, the
    combo box and the editor once the window has been dismissed. A builder called again replaces
    its component. */
class QuorleMessageWindow : public QuorleDialogWindow
{
public:
    QuorleMessageWindow(const juce::String& name, const juce::String& title, const juce::String& message,
                        juce::Justification messageJustification);
    ~QuorleMessageWindow() override;

    void setOneButton(const juce::String& text);
    void setTwoButtons(const juce::String& leftText, const juce::String& rightText);
    void setThreeButtons(const juce::String& leftText, const juce::String& middleText, const juce::String& rightText);
    void addDontShowAgainToggle();
    void addComboBox(const juce::String& componentName, const juce::StringArray& items);
    /** The bar shows progress (0 to 1), which must outlast the window. */
    void addProgressBar(double& progress);
    void addTextEditor(const juce::String& componentName, const juce::String& initialText);
    void addLabel(const juce::String& componentName, const juce::String& text);

    void setTitleText(const juce::String& text);
    void setMessageText(const juce::String& text);

    /** Puts the message into a view that scrolls when its text is taller than the message's
        place; the label then grows to the text's height. Call it once the message's font, place
        and text are set; setMessageText keeps the label's height in step. */
    void makeMessageScrollable();

    /** A page's welcome window: title, the message left-justified and scrollable (its tabs
        indent paragraphs; inside a line they read as one space), "OK" and the "Don't Show
        again" toggle. */
    static std::unique_ptr<QuorleMessageWindow> createWelcome(const juce::String& title, const juce::String& message);

    void buttonClicked(juce::Button* button) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;

    std::unique_ptr<juce::Label> mTitleLabel;
    std::unique_ptr<juce::Label> mMessageLabel;
    std::unique_ptr<juce::TextButton> mSingleButton;
    std::unique_ptr<juce::TextButton> mLeftButton;
    std::unique_ptr<juce::TextButton> mRightButton;
    std::unique_ptr<juce::TextButton> mMiddleButton;
    std::unique_ptr<juce::ToggleButton> mDontShowAgainToggle;
    std::unique_ptr<juce::ComboBox> mComboBox;
    std::unique_ptr<juce::ProgressBar> mProgressBar;
    std::unique_ptr<juce::TextEditor> mTextEditor;
    std::unique_ptr<juce::Label> mExtraLabel;
    /** Holds mMessageLabel once the message is scrollable. */
    std::unique_ptr<juce::Viewport> mMessageView;

private:
    void fitMessageToView();

    /** Replaces the button in that member by a new one at the bounds. */
    juce::TextButton& placeButton(std::unique_ptr<juce::TextButton>& member, const juce::String& text,
                                  juce::Rectangle<int> bounds, int shortcutKey);
    void removeButton(std::unique_ptr<juce::TextButton>& member);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuorleMessageWindow)
};
} // namespace zavori
