#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** The common frame of every dialog of the program: a transparent, borderless desktop window with
    a header (the maker's logo and four social-network buttons), a white body band where the
    subclass puts its children, and a footer with a help row and the program version. Dragging
    the header moves the window. The frame's buttons open the maker's pages (QuorleLinks) through
    the desktop service and leave the dialog as it is.

    The frame keeps plain pixel sizes whatever the program's window scale: the frame is 610 x 453
    and the window, with the framework's one-pixel border, 612 x 455. A window shown fitted over
    a smaller component is drawn smaller as a whole, through its own desktop scale (its
    coordinates and sizes stay those above).

    A caller creates a dialog, shows it with showCentredOver, then runs runModalLoop or
    enterModalState with a callback; the dialog ends the modal state with its result; the caller
    deletes it. Nothing here deletes itself. Message thread only. */
class QuorleDialogWindow : public juce::ResizableWindow,
                           public juce::Button::Listener,
                           public juce::TextEditor::Listener,
                           public juce::ComboBox::Listener
{
public:
    explicit QuorleDialogWindow(const juce::String& name);
    ~QuorleDialogWindow() override;

    static constexpr int frameWidth = 610;
    static constexpr int frameHeight = 453;
    static constexpr int headerHeight = 95;
    static constexpr int footerHeight = 48;
    static constexpr int bodyWidth = 610;
    static constexpr int bodyHeight = frameHeight - headerHeight - footerHeight;
    /** The dialog window's width, which subclasses centre their children on. */
    static constexpr int windowWidth = frameWidth + 2;

    /** The purple of every dialog text button (white text). */
    static constexpr juce::uint32 buttonColour = 0xFF411385;

    /** Hides the four social buttons; the logo stays. */
    void hideSocialButtons();
    /** Hides the footer's texts and buttons; the footer picture stays as an empty band. */
    void hideHelpBar();
    /** Centres the window over the component (or the active window, or the screen) and shows
        it, without entering the modal state. */
    void showCentredOver(juce::Component* component);
    /** The same, the whole window drawn smaller where the component is smaller than the frame
        (with a margin on every side), so that it stays inside the component: a page of a
        program window at its small size keeps its window's title and menu bars clear. */
    void showFittedOver(juce::Component& component);
    /** How much smaller than its plain pixel size the window is drawn (1: not at all). */
    float getFrameScale() const noexcept { return frameScale; }
    float getDesktopScaleFactor() const override;
    /** The wait cursor (true) or the normal arrow (false) on the window and everything in it. */
    void setWaitCursor(bool wait);

    /** Gives the subclass's default child the keyboard focus; nothing here. */
    virtual void focusDefaultComponent() {}

    void visibilityChanged() override;

    void buttonClicked(juce::Button* button) override;
    void comboBoxChanged(juce::ComboBox*) override {}
    void textEditorTextChanged(juce::TextEditor&) override {}

    enum class FrameButton { logo, facebook, twitter, soundcloud, youtube, supportTicket, knowledgeBase };
    juce::Button& getFrameButton(FrameButton which) const;
    juce::Component& getHeader() const noexcept { return *mHeaderImage; }
    juce::Component& getBody() const noexcept { return *mBody; }
    juce::Component& getFooter() const noexcept { return *mFooterImage; }
    juce::Label& getVersionLabel() const noexcept { return *mVersionLabel; }

    /** The page a frame button opens. */
    static juce::String pageOf(FrameButton which);

protected:
    /** The frame; the window's content. */
    std::unique_ptr<juce::Component> mContent;
    std::unique_ptr<juce::ImageComponent> mHeaderImage;
    /** The white band between header and footer, where subclasses add their children. */
    std::unique_ptr<juce::ImageComponent> mBody;
    std::unique_ptr<juce::ImageComponent> mFooterImage;
    std::unique_ptr<juce::ImageButton> mLogoButton, mFacebookButton, mTwitterButton, mSoundcloudButton, mYoutubeButton;
    std::unique_ptr<juce::TextButton> mSupportTicketButton, mKnowledgeBaseButton;
    std::unique_ptr<juce::Label> mNeedHelpLabel, mVersionLabel;

    juce::Font mTitleFont, mTextFont, mHelpFont;
    juce::Image mHelpIcon;

private:
    /** The modal state gives the default child the focus only if the window already has the
        display's focus; on X11 that comes later and, when the window is still being mapped, may
        reach no child at all. Until a child has it, the window hands the focus on once it is
        the focused window (a few seconds at most, so it never takes it from where the user
        put it). */
    struct FocusFollower : juce::Timer
    {
        explicit FocusFollower(QuorleDialogWindow& w) : window(w) {}
        void timerCallback() override;
        QuorleDialogWindow& window;
        int ticksLeft = 0;
    };

    void buildFrame();
    juce::ImageButton& addHeaderButton(std::unique_ptr<juce::ImageButton>& button, const char* picture,
                                       juce::Point<int> topLeft);

    FocusFollower focusFollower { *this };
    float frameScale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuorleDialogWindow)
};

/** Gives the component and all its descendants the same mouse cursor. */
void setMouseCursorRecursively(juce::Component& component, const juce::MouseCursor& cursor);

/** A label of the dialogs: not editable, black text. */
std::unique_ptr<juce::Label> makeDialogLabel(const juce::String& componentName, const juce::String& text,
                                             const juce::Font& font, juce::Justification justification);

/** Makes the label's font smaller, in half points from its present height down to minHeight,
    until its text wrapped to the label's width is at most availableHeight high. Long texts
    written for a narrower typeface then still show whole. */
void fitLabelFontToHeight(juce::Label& label, int availableHeight, float minHeight = 12.0f);

/** A text button in the dialog colours (purple, white text). */
std::unique_ptr<juce::TextButton> makeDialogButton(const juce::String& componentName, const juce::String& text);
} // namespace zavori
