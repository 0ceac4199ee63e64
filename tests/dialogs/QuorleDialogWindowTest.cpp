#include "dialogs/QuorleDialogWindow.h"
#include "dialogs/QuorleLinks.h"

#include "app/DialogTestSupport.h"
#include "support/FakePlatform.h"
#include "support/XScreen.h"
#include "widgets/WidgetEnvironment.h"

using namespace zavori;
using namespace zavori::test;

namespace
{
using FrameButton = QuorleDialogWindow::FrameButton;

/** A dialog with one button of its own that ends it with 7. */
struct ProbeDialog : QuorleDialogWindow
{
    ProbeDialog() : QuorleDialogWindow("Probe")
    {
        mBody->addAndMakeVisible(done);
        done.setBounds(255, 270, 100, 24);
        done.addListener(this);
    }
    ~ProbeDialog() override { done.removeListener(this); }

    void buttonClicked(juce::Button* b) override
    {
        if (b == &done)
            exitModalState(7);
        else
            QuorleDialogWindow::buttonClicked(b);
    }

    juce::TextButton done { "Done" };
};

void sendMouse(juce::Component& window, juce::Point<int> inWindow, bool down)
{
    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    // The dragger follows the pointer itself, so the pointer goes where the event says.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(window.localPointToGlobal(inWindow).toFloat());
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inWindow.toFloat(),
                           down ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(),
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
}
} // namespace

TEST_F(DialogTest, FrameHasItsFixedPixelLayoutAtEveryWindowScale)
{
    for (float scale : { 0.5f, 0.75f, 1.0f })
    {
        FixedWidgetEnvironment env;
        env.guiScale = scale;
        ScopedWidgetEnvironment scoped(env);
        CorvaneLookAndFeel::getInstance().scale = scale;

        ProbeDialog dialog;
        EXPECT_EQ(dialog.getName(), "Probe");
        EXPECT_TRUE(dialog.isOnDesktop());
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_FALSE(dialog.isResizable());
        EXPECT_FALSE(dialog.getWantsKeyboardFocus());
        EXPECT_EQ(dialog.getWidth(), 612) << scale;
        EXPECT_EQ(dialog.getHeight(), 455) << scale;
        EXPECT_EQ(dialog.getContentComponent()->getBounds(), juce::Rectangle<int>(1, 1, 610, 453));

        EXPECT_EQ(boundsOf(&dialog.getHeader()), juce::Rectangle<int>(0, 0, 610, 95));
        EXPECT_EQ(boundsOf(&dialog.getBody()), juce::Rectangle<int>(0, 95, 610, 310));
        EXPECT_EQ(boundsOf(&dialog.getFooter()), juce::Rectangle<int>(0, 405, 610, 48));

        const std::pair<FrameButton, juce::Rectangle<int>> layout[] = {
            { FrameButton::logo, { 10, 10, 300, 80 } },
            { FrameButton::facebook, { 450, 30, 32, 32 } },
            { FrameButton::twitter, { 490, 30, 32, 32 } },
            { FrameButton::soundcloud, { 530, 30, 32, 32 } },
            { FrameButton::youtube, { 570, 30, 32, 32 } },
            { FrameButton::knowledgeBase, { 130, 12, 260, 24 } },
            { FrameButton::supportTicket, { 410, 12, 180, 24 } },
        };
        for (const auto& [which, bounds] : layout)
            EXPECT_EQ(dialog.getFrameButton(which).getBounds(), bounds) << (int) which;

        EXPECT_EQ(dialog.getVersionLabel().getBounds(), juce::Rectangle<int>(42, 31, 80, 15));
        EXPECT_TRUE(dialog.getVersionLabel().getText().startsWith("v.4."));
    }
}

TEST_F(DialogTest, FrameButtonsOpenTheMakersPagesAndLeaveTheDialogModal)
{
    FakeDesktopService desktop;
    ScopedDesktopService scopedDesktop(desktop);
    QuorleLinks links;
    links.homePage = "http://home.test/";
    QuorleLinks::install(&links);

    ProbeDialog dialog;
    dialog.showCentredOver(nullptr);
    const auto result = runModally(dialog, [&] {
        for (auto which : { FrameButton::logo, FrameButton::facebook, FrameButton::twitter, FrameButton::soundcloud,
                            FrameButton::youtube, FrameButton::supportTicket, FrameButton::knowledgeBase })
            dialog.getFrameButton(which).triggerClick();
        juce::MessageManager::callAsync([&] {
            EXPECT_TRUE(dialog.isCurrentlyModal());
            dialog.done.triggerClick();
        });
    });
    QuorleLinks::install(nullptr);

    EXPECT_EQ(result, 7);
    const QuorleLinks defaults;
    juce::StringArray expected;
    for (const auto& page : { juce::String("http://home.test/"), defaults.facebookPage, defaults.twitterPage,
                              defaults.soundcloudPage, defaults.youtubePage, defaults.supportTicketPage,
                              defaults.knowledgeBasePage })
        expected.add(page);
    EXPECT_EQ(desktop.openedUrls, expected);
    // The pages keep the schemes, pages and queries the maker's sites expect.
    EXPECT_TRUE(defaults.supportTicketPage.startsWith("http://") && defaults.supportTicketPage.endsWith("/index.php?a=add"));
    EXPECT_TRUE(defaults.knowledgeBasePage.endsWith("/knowledgebase.php?category=22"));
    EXPECT_TRUE(defaults.facebookPage.startsWith("https://") && defaults.youtubePage.startsWith("http://"));
}

TEST_F(DialogTest, HidingPartsOfTheFrame)
{
    FakeDesktopService desktop;
    ScopedDesktopService scopedDesktop(desktop);

    ProbeDialog dialog;
    dialog.hideSocialButtons();
    dialog.hideHelpBar();
    for (auto which : { FrameButton::facebook, FrameButton::twitter, FrameButton::soundcloud, FrameButton::youtube,
                        FrameButton::supportTicket, FrameButton::knowledgeBase })
        EXPECT_FALSE(dialog.getFrameButton(which).isVisible());
    EXPECT_FALSE(dialog.getVersionLabel().isVisible());
    EXPECT_TRUE(dialog.getFooter().isVisible());

    auto& logo = dialog.getFrameButton(FrameButton::logo);
    EXPECT_TRUE(logo.isVisible());
    dialog.buttonClicked(&logo);
    EXPECT_EQ(desktop.openedUrls, juce::StringArray(juce::String(QuorleLinks::current().homePage)));

    dialog.focusDefaultComponent(); // nothing to focus in the base
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), nullptr);
}

TEST_F(DialogTest, WaitCursorCoversEveryComponentAndTheNormalCursorReplacesThePointingHand)
{
    ProbeDialog dialog;
    EXPECT_EQ(dialog.getFrameButton(FrameButton::logo).getMouseCursor(),
              juce::MouseCursor(juce::MouseCursor::PointingHandCursor));

    std::function<void(juce::Component&, juce::MouseCursor)> expectAll = [&](juce::Component& c, juce::MouseCursor cursor) {
        EXPECT_EQ(c.getMouseCursor(), cursor) << c.getName();
        for (auto* child : c.getChildren())
            expectAll(*child, cursor);
    };

    dialog.setWaitCursor(true);
    expectAll(dialog, juce::MouseCursor::WaitCursor);
    dialog.setWaitCursor(false);
    expectAll(dialog, juce::MouseCursor::NormalCursor);
}

TEST_F(DialogTest, TextButtonsMadeAfterTheFirstDialogArePurpleWithWhiteText)
{
    {
        ProbeDialog dialog;
    }
    juce::TextButton later("Later");
    EXPECT_EQ(later.findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF411385));
    EXPECT_EQ(later.findColour(juce::TextButton::textColourOffId), juce::Colours::white);
    EXPECT_EQ(later.findColour(juce::TextButton::textColourOnId), juce::Colours::white);
}

TEST_F(DialogTest, OnlyTheHeaderDragsTheWindow)
{
    ProbeDialog dialog;
    dialog.showCentredOver(nullptr);

    // A move reaches the window through the window manager, later under load, and one made
    // while the manager is still taking the window in, or while an earlier move is under way, may
    // be lost there or undone by a late report of the window's place: each drag starts once the
    // server has the window where the window thinks it stands, and is judged by where the window
    // put itself, at once, before the display server has had a say.
    const auto display = programDisplay();
    auto settled = [&] {
        return runMessageLoopUntil([&] {
            const auto window = windowOf(dialog);
            return window != 0 && cardinalProperty(display, window, "_NET_FRAME_EXTENTS").size() == 4
                   && screenBoundsOf(display, window).getPosition() == dialog.getScreenPosition();
        }, 10000);
    };

    // The dragged window follows the display's one pointer, which the tests beside this one on
    // the display move too: a drag during which the pointer was taken away is made again.
    auto dragBy = [&](juce::Point<int> start, juce::Point<int> delta) {
        juce::Point<int> moved;
        for (int attempt = 0; attempt < 20; ++attempt)
        {
            EXPECT_TRUE(settled());
            const auto before = dialog.getScreenPosition();
            const auto end = dialog.localPointToGlobal(start + delta);
            sendMouse(dialog, start, true);
            sendMouse(dialog, start + delta, true);
            const bool pointerStayed = juce::Desktop::getMousePosition() == end;
            sendMouse(dialog, start + delta, false);
            moved = dialog.getScreenPosition() - before;
            if (pointerStayed)
                break;
            dialog.setTopLeftPosition(before);
        }
        return moved;
    };

    EXPECT_EQ(dragBy({ 350, 20 }, { 30, 12 }), juce::Point<int>(30, 12)); // header, beside the logo
    EXPECT_EQ(dragBy({ 300, 200 }, { 30, 12 }), juce::Point<int>());      // body
    EXPECT_EQ(dragBy({ 20, 440 }, { 30, 12 }), juce::Point<int>());       // footer
    saveDialogPicture(dialog, "frame");
}

// A welcome window over a page at the program's small size: shown fitted over a component smaller
// than its frame, the whole window is drawn smaller and stands inside the component, centred on
// it, on the screen as the X server shows it; its buttons take clicks where they are drawn. Over a
// component larger than the frame it keeps its plain size.
TEST_F(DialogTest, AWindowShownFittedOverASmallerComponentIsDrawnSmallerInsideIt)
{
    const auto display = programDisplay();
    for (const auto size : { juce::Point<int>(777, 350), juce::Point<int>(1165, 525) })
    {
        SCOPED_TRACE("over " + size.toString());
        juce::Component page;
        page.setBounds(60, 80, size.x, size.y);
        page.setOpaque(true);
        page.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        page.setVisible(true);

        ProbeDialog dialog;
        dialog.showFittedOver(page);
        const auto room = page.getScreenBounds().reduced(12);
        const bool smaller = size.x < QuorleDialogWindow::windowWidth + 24 || size.y < dialog.getHeight() + 24;
        EXPECT_EQ(dialog.getFrameScale() < 1.0f, smaller) << dialog.getFrameScale();
        const auto shown = dialog.getScreenBounds();
        EXPECT_TRUE(room.contains(shown)) << shown.toString() << " in " << room.toString();
        EXPECT_LE(std::abs(shown.getCentreX() - page.getScreenBounds().getCentreX()), 1) << shown.toString();
        EXPECT_LE(std::abs(shown.getCentreY() - page.getScreenBounds().getCentreY()), 1) << shown.toString();
        EXPECT_TRUE(runMessageLoopUntil([&] {
            const auto window = windowOf(dialog);
            return window != 0 && screenBoundsOf(display, window) == shown;
        }, 10000)) << screenBoundsOf(display, windowOf(dialog)).toString() << ", not " << shown.toString();

        // A click on the button where the screen shows it, as the window's peer hears it.
        const auto at = (dialog.getLocalPoint(&dialog.done, dialog.done.getLocalBounds().getCentre()).toFloat()
                         * dialog.getFrameScale());
        const auto result = runModally(dialog, [&] {
            auto* peer = dialog.getPeer();
            ASSERT_NE(peer, nullptr);
            for (const int buttons : { static_cast<int>(juce::ModifierKeys::leftButtonModifier), 0 })
                peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, juce::ModifierKeys(buttons),
                                       juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                       juce::Time::currentTimeMillis());
        });
        EXPECT_EQ(result, std::optional<int>(7));
        if (smaller)
            saveDialogPicture(dialog, "frame-fitted-small");
    }
}
