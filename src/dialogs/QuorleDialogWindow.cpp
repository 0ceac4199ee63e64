/*
 * Builds the shared dialog frame: a content component holding header, white body band and footer
 * pictures, with image buttons in the header and a help row in the footer, sized from the embedded
 * pictures. The window shows the content without owning it, so the destructor clears it before the
 * members holding it are destroyed. A click on a frame button is mapped to a FrameButton value,
 * then through pageOf to the current QuorleLinks and the desktop service. Showing the window
 * starts a short timer that hands the keyboard focus to the subclass's default child. The free
 * helpers at the end build labels and buttons in the dialog style and shrink a label's font until
 * its text fits.
 */
#include "dialogs/QuorleDialogWindow.h"

#include "dialogs/QuorleLinks.h"
#include "platform/DesktopService.h"
#include "platform/ProgramVersion.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
const juce::String& programVersionText()
{
    // A function-local static: the version text is built once, on first use, and shared by every
    // later dialog.
    static const juce::String text = ProgramVersion::ofThisBuild().text;
    return text;
}
} // namespace

// A fully transparent background colour: only the frame's pictures and children paint the window.
QuorleDialogWindow::QuorleDialogWindow(const juce::String& name)
    : juce::ResizableWindow(name, juce::Colours::white.withAlpha(0.0f), true)
{
    // The fonts come first because buildFrame gives mHelpFont to the help label, and subclasses
    // use mTitleFont and mTextFont for their own children.
    mTitleFont = makeResourceFont("corvane_sans_1", 23.0f);
    mTextFont = makeResourceFont("corvane_sans_0", 18.0f);
    mHelpFont = makeResourceFont("corvane_sans_2", 18.0f);
    mHelpIcon = loadResourceImage("help3_png");

    buildFrame();

    setResizable(false, false);
    // The content is not owned by the window, since mContent keeps it. The true makes the window
    // take the content's size.
    setContentNonOwned(mContent.get(), true);
    setDropShadowEnabled(false);

    // Set on the program-wide look-and-feel on purpose: from the first dialog on, every text
    // button without colours of its own is purple with white text.
    auto& lf = getLookAndFeel();
    lf.setColour(juce::TextButton::buttonColourId, juce::Colour(buttonColour));
    lf.setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    lf.setColour(juce::TextButton::textColourOffId, juce::Colours::white);

    setWantsKeyboardFocus(false);
}

QuorleDialogWindow::~QuorleDialogWindow()
{
    clearContentComponent();
}

void QuorleDialogWindow::buildFrame()
{
    const auto header = loadResourceImage("activation_top_png");
    const auto footer = loadResourceImage("activation_bottom_png");
    const auto white = loadResourceImage("whitepixel_png");

    mContent = std::make_unique<juce::Component>();
    // The frame is as wide as the header picture and frameHeight tall, whatever the footer picture
    // measures.
    mContent->setSize(header.getWidth(), frameHeight);

    mHeaderImage = std::make_unique<juce::ImageComponent>("");
    mContent->addAndMakeVisible(*mHeaderImage);
    mHeaderImage->setImage(header, juce::RectanglePlacement::doNotResize);
    mHeaderImage->setBounds(0, 0, header.getWidth(), header.getHeight());
    // Only the header drags the window (the window's own mouse handling does the dragging).
    mHeaderImage->addMouseListener(this, false);

    mFooterImage = std::make_unique<juce::ImageComponent>("");
    mContent->addAndMakeVisible(*mFooterImage);
    mFooterImage->setImage(footer, juce::RectanglePlacement::doNotResize);
    mFooterImage->setBounds(0, frameHeight - footer.getHeight(), header.getWidth(), footer.getHeight());

    const int bodyTop = header.getHeight();
    // The band's height comes from the two pictures: with a header 95 high and a footer 48 high it
    // is 453 - 95 - 48 = 310, which equals the header's bodyHeight.
    const int bandHeight = frameHeight - header.getHeight() - footer.getHeight();
    mBody = std::make_unique<juce::ImageComponent>("");
    mContent->addAndMakeVisible(*mBody);
    // Uses the part of the white picture that lies under the band; a picture that failed to load
    // is passed on unchanged.
    mBody->setImage(white.isValid() ? white.getClippedImage({ 0, bodyTop, header.getWidth(), bandHeight }) : white,
                    juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop
                        | juce::RectanglePlacement::doNotResize);
    mBody->setBounds(0, bodyTop, header.getWidth(), bandHeight);

    addHeaderButton(mLogoButton, "logo_Quorle_gauche_png", { 10, 10 });
    addHeaderButton(mFacebookButton, "facebook_png", { 450, 30 });
    addHeaderButton(mTwitterButton, "twitter_png", { 490, 30 });
    addHeaderButton(mSoundcloudButton, "soundcloud_png", { 530, 30 });
    addHeaderButton(mYoutubeButton, "youtube_png", { 570, 30 });

    mSupportTicketButton = std::make_unique<juce::TextButton>("Create a support ticket");
    // These are footer children, so their bounds are relative to the footer picture, not to the
    // frame.
    mFooterImage->addAndMakeVisible(*mSupportTicketButton);
    mSupportTicketButton->setBounds(410, 12, 180, 24);
    mSupportTicketButton->addListener(this);

    mKnowledgeBaseButton = std::make_unique<juce::TextButton>("Search the Quorle knowledge base");
    mFooterImage->addAndMakeVisible(*mKnowledgeBaseButton);
    mKnowledgeBaseButton->setBounds(130, 12, 260, 24);
    mKnowledgeBaseButton->addListener(this);

    mNeedHelpLabel = std::make_unique<juce::Label>("Need Help", "Need Help?");
    mFooterImage->addAndMakeVisible(*mNeedHelpLabel);
    mNeedHelpLabel->setFont(mHelpFont);
    mNeedHelpLabel->setEditable(false, false, false);
    mNeedHelpLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    // The embedded italic is 112 pixels wide at 18: the label starts further left than the
    // frame's other texts so that it has them, up to the knowledge-base button.
    mNeedHelpLabel->setBorderSize({});
    mNeedHelpLabel->setMinimumHorizontalScale(1.0f);
    mNeedHelpLabel->setBounds(12, 12, 116, 20);

    mVersionLabel = std::make_unique<juce::Label>("mVersionLabel", "v." + programVersionText());
    mFooterImage->addAndMakeVisible(*mVersionLabel);
    mVersionLabel->setFont(makeResourceFont("corvane_sans_0", 12.0f));
    mVersionLabel->setJustificationType(juce::Justification::topLeft);
    mVersionLabel->setEditable(false, false, false);
    mVersionLabel->setColour(juce::Label::textColourId, juce::Colours::white);
    // Room for a release's build number too ("v.4.0.3.157").
    mVersionLabel->setBorderSize({});
    mVersionLabel->setBounds(42, 31, 80, 15);
}

// Creates the button into the caller's member, so the frame keeps it, and sizes it to its picture
// through setImages' first argument. The same picture is used for the normal, hover and pressed
// states, so the button looks the same under the mouse; only the pointing-hand cursor marks it as
// clickable.
juce::ImageButton& QuorleDialogWindow::addHeaderButton(std::unique_ptr<juce::ImageButton>& button,
                                                       const char* picture, juce::Point<int> topLeft)
{
    const auto image = loadResourceImage(picture);
    button = std::make_unique<juce::ImageButton>("");
    mHeaderImage->addAndMakeVisible(*button);
    button->setWantsKeyboardFocus(false);
    button->setImages(true, false, true,
                      image, 1.0f, juce::Colours::transparentBlack,
                      image, 1.0f, juce::Colours::transparentBlack,
                      image, 1.0f, juce::Colours::transparentBlack, 0.0f);
    button->setTopLeftPosition(topLeft);
    button->addListener(this);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    return *button;
}

void QuorleDialogWindow::hideSocialButtons()
{
    for (auto* button : { mFacebookButton.get(), mTwitterButton.get(), mSoundcloudButton.get(), mYoutubeButton.get() })
        button->setVisible(false);
}

void QuorleDialogWindow::hideHelpBar()
{
    mNeedHelpLabel->setVisible(false);
    mVersionLabel->setVisible(false);
    mSupportTicketButton->setVisible(false);
    mKnowledgeBaseButton->setVisible(false);
}

void QuorleDialogWindow::showCentredOver(juce::Component* component)
{
    centreAroundComponent(component, getWidth(), getHeight());
    setVisible(true);
}

void QuorleDialogWindow::showFittedOver(juce::Component& component)
{
    // What the window may cover of the component: all but a margin, so that its edges show.
    constexpr int margin = 12;
    // Example: a component of 400 x 300 on screen gives room of 376 x 276. Against the 612 x 455
    // window that is 0.614 and 0.607, so the scale is 0.607. A component larger than the window
    // gives 1, and the scale never goes below 0.1.
    const auto room = component.getScreenBounds().reduced(margin);
    frameScale = juce::jlimit(0.1f, 1.0f,
                              juce::jmin((float) room.getWidth() / (float) getWidth(),
                                         (float) room.getHeight() / (float) getHeight()));
    // The framework places and sizes the window at its desktop scale, the one read above.
    centreAroundComponent(&component, getWidth(), getHeight());
    // With a peer, this makes it apply the changed scale factor; without one there is nothing to
    // update.
    if (auto* peer = getPeer())
        peer->updateBounds();
    setVisible(true);
}

float QuorleDialogWindow::getDesktopScaleFactor() const
{
    // Combines the program-wide scale with the fitted scale: a global 1.5 and a frameScale of 0.6
    // draw the window at 0.9.
    return juce::Desktop::getInstance().getGlobalScaleFactor() * frameScale;
}

void QuorleDialogWindow::visibilityChanged()
{
    juce::ResizableWindow::visibilityChanged();
    if (isVisible())
    {
        // 60 ticks at 50 ms limit the focus hand-over to about three seconds after each showing.
        focusFollower.ticksLeft = 60;
        focusFollower.startTimer(50);
    }
    else
    {
        focusFollower.stopTimer();
    }
}

void QuorleDialogWindow::FocusFollower::timerCallback()
{
    auto* peer = window.getPeer();
    // The tick is counted before anything else, so ticks spent waiting for the display's focus or
    // for the modal state also use up the budget.
    if (--ticksLeft < 0 || ! window.isShowing() || peer == nullptr)
    {
        stopTimer();
        return;
    }
    if (! peer->isFocused())
        return;
    // Once any child has the focus the job is done, whoever gave it.
    if (window.isParentOf(juce::Component::getCurrentlyFocusedComponent()))
    {
        stopTimer();
        return;
    }
    // Keeps waiting, without stopping, until the caller has entered the modal state.
    if (! window.isCurrentlyModal())
        return;
    window.focusDefaultComponent();
    // If the subclass's default gave no child the focus, the window itself takes it.
    if (! window.isParentOf(juce::Component::getCurrentlyFocusedComponent()))
        window.grabKeyboardFocus();
}

void QuorleDialogWindow::setWaitCursor(bool wait)
{
    // With false, the header buttons also get the normal arrow instead of their pointing hand.
    setMouseCursorRecursively(*this, wait ? juce::MouseCursor::WaitCursor : juce::MouseCursor::NormalCursor);
}

juce::Button& QuorleDialogWindow::getFrameButton(FrameButton which) const
{
    switch (which)
    {
        case FrameButton::logo:          return *mLogoButton;
        case FrameButton::facebook:      return *mFacebookButton;
        case FrameButton::twitter:       return *mTwitterButton;
        case FrameButton::soundcloud:    return *mSoundcloudButton;
        case FrameButton::youtube:       return *mYoutubeButton;
        case FrameButton::supportTicket: return *mSupportTicketButton;
        case FrameButton::knowledgeBase: return *mKnowledgeBaseButton;
    }
    // Every enumerator has a case, so this return only answers a value cast from outside the
    // enumeration.
    return *mLogoButton;
}

juce::String QuorleDialogWindow::pageOf(FrameButton which)
{
    // Links are read at each call, so links installed later apply to the next click.
    const auto& links = QuorleLinks::current();
    switch (which)
    {
        case FrameButton::logo:          return links.homePage;
        case FrameButton::facebook:      return links.facebookPage;
        case FrameButton::twitter:       return links.twitterPage;
        case FrameButton::soundcloud:    return links.soundcloudPage;
        case FrameButton::youtube:       return links.youtubePage;
        case FrameButton::supportTicket: return links.supportTicketPage;
        case FrameButton::knowledgeBase: return links.knowledgeBasePage;
    }
    return {};
}

void QuorleDialogWindow::buttonClicked(juce::Button* button)
{
    // A button that is not a frame button, and a nullptr, match nothing and are ignored here; the
    // subclasses shown handle their own buttons first and pass the rest on.
    for (auto which : { FrameButton::logo, FrameButton::facebook, FrameButton::twitter, FrameButton::soundcloud,
                        FrameButton::youtube, FrameButton::supportTicket, FrameButton::knowledgeBase })
    {
        if (button == &getFrameButton(which))
        {
            // A page the desktop cannot open is not reported; the dialog stays as it was.
            getDesktopService().openUrl(pageOf(which));
            return;
        }
    }
}

void setMouseCursorRecursively(juce::Component& component, const juce::MouseCursor& cursor)
{
    component.setMouseCursor(cursor);
    for (auto* child : component.getChildren())
        setMouseCursorRecursively(*child, cursor);
}

std::unique_ptr<juce::Label> makeDialogLabel(const juce::String& componentName, const juce::String& text,
                                             const juce::Font& font, juce::Justification justification)
{
    // Colours are set on the label itself, so the black text holds whatever the look-and-feel
    // says.
    auto label = std::make_unique<juce::Label>(componentName, text);
    label->setFont(font);
    label->setJustificationType(justification);
    label->setEditable(false, false, false);
    label->setColour(juce::Label::textColourId, juce::Colours::black);
    return label;
}

void fitLabelFontToHeight(juce::Label& label, int availableHeight, float minHeight)
{
    // Measures inside the label's border. Each pass lays out the whole text at the current height,
    // and stops when it fits or when half a point less would go below minHeight. Example: from 18
    // with minHeight 12 it tries 18, 17.5 and so on down to 12 at most, and keeps 12 even if the
    // text is still too tall. A font already below minHeight is kept unchanged.
    const int width = label.getBorderSize().subtractedFrom(label.getLocalBounds()).getWidth();
    auto font = label.getFont();
    for (;;)
    {
        juce::GlyphArrangement lines;
        // Placed with the first baseline at the font's ascent, so the text starts at 0.
        lines.addJustifiedText(font, label.getText(), 0.0f, font.getAscent(), (float) width, juce::Justification::left);
        if (lines.getBoundingBox(0, -1, true).getBottom() <= (float) availableHeight
            || font.getHeight() - 0.5f < minHeight)
            break;
        font = font.withHeight(font.getHeight() - 0.5f);
    }
    label.setFont(font);
}

std::unique_ptr<juce::TextButton> makeDialogButton(const juce::String& componentName, const juce::String& text)
{
    auto button = std::make_unique<juce::TextButton>(componentName);
    button->setButtonText(text);
    // Unlike placeButton in the message window, this puts the colours on the button, so they hold
    // under any look-and-feel.
    button->setColour(juce::TextButton::buttonColourId, juce::Colour(QuorleDialogWindow::buttonColour));
    button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    button->setColour(juce::TextButton::textColourOffId, juce::Colours::white);
    return button;
}
} // namespace zavori
