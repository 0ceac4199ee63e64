/*
 * Checks the two account dialogs through their accessors and a fake host: CheckInternetWindow's
 * texts, layout, cursors and ways of ending, and MarkettaLoginWindow's sign-in flow, keys, link,
 * help button and pictures. runModally takes a window and an action to run once that window is
 * modal, and returns the result the modal state ended with. FakeDialogHost supplies the known
 * account and the password it accepts, and records each login|password pair it was asked to
 * verify, so a test can show the window never asked. FakeDesktopService, installed for the test's
 * scope by ScopedDesktopService, collects the URLs the window opens.
 */
#include "dialogs/CheckInternetWindow.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleLinks.h"

#include "app/DialogTestSupport.h"
#include "app/FakeDialogHost.h"
#include "support/FakePlatform.h"

using namespace zavori;
using namespace zavori::test;

namespace
{
// Walks the tree depth-first and answers true only if the component and all its descendants show
// the cursor, so a single child with another cursor makes it false.
bool everyCursorIs(juce::Component& c, juce::MouseCursor cursor)
{
    if (c.getMouseCursor() != cursor)
        return false;
    for (auto* child : c.getChildren())
        if (! everyCursorIs(*child, cursor))
            return false;
    return true;
}
} // namespace

// Mode 0 is the contacting state, centred with the wait cursor on every child; mode 1 is the
// offline notice, top-left with no wait cursor; mode 7, which neither row uses, must leave both
// texts empty. Name, bounds and frame buttons are the same in all three.
TEST_F(DialogTest, CheckInternetWindowTextsByMode)
{
    struct Case
    {
        int mode;
        const char* title;
        const char* messageStart;
        juce::Justification justification;
        bool waitCursor;
    };
    const Case cases[] = {
        { 0, "Connection", "Contacting Internet server...", juce::Justification::centred, true },
        { 1, "No Internet connection found", "This operation requires", juce::Justification::topLeft, false },
        { 7, "", "", juce::Justification::topLeft, false },
    };
    for (const auto& c : cases)
    {
        CheckInternetWindow window(c.mode);
        EXPECT_EQ(window.getName(), "Check Internet Settings");
        EXPECT_EQ(window.getTitleLabel().getText(), c.title);
        // Only the start is compared, and an empty start matches any text.
        EXPECT_TRUE(window.getMessageLabel().getText().startsWith(c.messageStart));
        EXPECT_EQ(window.getMessageLabel().getJustificationType(), c.justification);
        EXPECT_EQ(window.getMessageLabel().getName(), "No Internet label");
        EXPECT_EQ(window.getMessageLabel().getBounds(), juce::Rectangle<int>(30, 68, 550, 160));
        EXPECT_EQ(window.getCancelButton().getBounds(), juce::Rectangle<int>(255, 270, 100, 24));
        EXPECT_EQ(everyCursorIs(window, juce::MouseCursor::WaitCursor), c.waitCursor) << c.mode;
        EXPECT_FALSE(window.getFrameButton(QuorleDialogWindow::FrameButton::facebook).isVisible());
        EXPECT_TRUE(window.getFrameButton(QuorleDialogWindow::FrameButton::supportTicket).isVisible());
    }
}

// Both ways out end with 0: an exitModalState(0) from outside, and the Cancel button, which also
// hides the window and puts the normal cursor back on every child.
TEST_F(DialogTest, CheckInternetWindowEndsWithZeroFromItsCallerOrCancel)
{
    {
        CheckInternetWindow window(0);
        window.showCentredOver(nullptr);
        // The main component ends it when its account check reports.
        EXPECT_EQ(runModally(window, [&] { juce::MessageManager::callAsync([&] { window.exitModalState(0); }); }), 0);
    }
    {
        CheckInternetWindow window(0);
        window.showCentredOver(nullptr);
        EXPECT_EQ(runModally(window, [&] { window.getCancelButton().triggerClick(); }), 0);
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(everyCursorIs(window, juce::MouseCursor::NormalCursor));
    }
}

// With a known account, the e-mail editor is filled, read-only and takes no focus. A wrong
// password shows the error and keeps the window modal. The right one, sent with Return from the
// password editor, ends it with 1. The spaces reach the host untouched, and both attempts are
// recorded in order.
TEST_F(DialogTest, SignInWithTheKnownAccountSendsThePasswordAsTyped)
{
    FakeDialogHost host;
    host.accountLogin = "player@example.com";
    host.acceptedPassword = " s3cret ";

    MarkettaLoginWindow window(host);
    auto& login = window.getLoginEditor();
    EXPECT_EQ(login.getText(), "player@example.com");
    EXPECT_TRUE(login.isReadOnly());
    EXPECT_FALSE(login.getWantsKeyboardFocus());
    EXPECT_EQ(window.getPasswordEditor().getPasswordCharacter(), (juce::juce_wchar) 0x25CF);
    EXPECT_TRUE(window.getLoginButton().isRegisteredForShortcut(juce::KeyPress(juce::KeyPress::returnKey)));
    EXPECT_TRUE(window.getFrameButton(QuorleDialogWindow::FrameButton::twitter).isVisible());

    window.showCentredOver(nullptr);
    const auto result = runModally(window, [&] {
        window.getPasswordEditor().setText("wrong", false);
        window.getLoginButton().triggerClick();
        // Posted after the click so it runs once the wrong attempt has been handled.
        juce::MessageManager::callAsync([&] {
            EXPECT_EQ(window.getErrorLabel().getText(), MarkettaLoginWindow::wrongLoginText);
            EXPECT_TRUE(window.isCurrentlyModal());
            window.getPasswordEditor().setText(" s3cret ", false);
            window.getPasswordEditor().keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        });
    });

    EXPECT_EQ(result, 1);
    EXPECT_EQ(host.verified, juce::StringArray({ "player@example.com|wrong", "player@example.com| s3cret " }));
    EXPECT_EQ(host.acceptedPasswords, juce::StringArray(" s3cret "));
}

// Without a known account the e-mail editor starts empty, editable and focused. Sign in is refused
// for a typed address and for an empty one alike. The host is never asked, and the window stays
// modal until ended by hand.
TEST_F(DialogTest, SignInWithoutAKnownAccountIsRefusedWithoutAsking)
{
    FakeDialogHost host;
    MarkettaLoginWindow window(host);
    EXPECT_TRUE(window.getLoginEditor().getText().isEmpty());
    EXPECT_FALSE(window.getLoginEditor().isReadOnly());
    EXPECT_TRUE(window.getLoginEditor().getWantsKeyboardFocus());

    window.showCentredOver(nullptr);
    window.enterModalState(true, nullptr, false);
    EXPECT_TRUE(waitForKeyboardFocus(window.getLoginEditor()));

    for (const char* typed : { "player@example.com", "" })
    {
        window.getLoginEditor().setText(typed, false);
        window.getPasswordEditor().setText("s3cret", false);
        // Calling buttonClicked directly handles the click at once, so the error label can be read
        // straight after.
        window.buttonClicked(&window.getLoginButton());
        EXPECT_EQ(window.getErrorLabel().getText(), MarkettaLoginWindow::wrongLoginText);
        EXPECT_TRUE(window.getErrorLabel().isVisible());
    }
    EXPECT_TRUE(host.verified.isEmpty());
    EXPECT_TRUE(window.isCurrentlyModal());
    window.exitModalState(0);
}

TEST_F(DialogTest, EscapeInEitherSignInEditorCancels)
{
    FakeDialogHost host;
    for (bool inPassword : { false, true })
    {
        // The e-mail editor takes keys only while no account is known (else it is read-only).
        host.accountLogin = inPassword ? "player@example.com" : "";
        MarkettaLoginWindow window(host);
        window.showCentredOver(nullptr);
        auto& editor = inPassword ? window.getPasswordEditor() : window.getLoginEditor();
        // Escape ends the window with 0 from either editor, and nothing reaches the host.
        EXPECT_EQ(runModally(window, [&] { editor.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)); }), 0);
    }
    EXPECT_TRUE(host.verified.isEmpty());
}

TEST_F(DialogTest, SignInWindowLinksAndHelp)
{
    FakeDesktopService desktop;
    ScopedDesktopService scoped(desktop);
    FakeDialogHost host;
    MarkettaLoginWindow window(host);

    auto& link = window.getForgottenPasswordLink();
    EXPECT_EQ(link.getPosition(), juce::Point<int>(60, 205));
    window.buttonClicked(&link);
    // The link opens one URL, built from the current store site plus a fixed path.
    EXPECT_EQ(desktop.openedUrls,
              juce::StringArray(juce::String(QuorleLinks::current().storeSite + "index.php?controller=QlPassword")));

    auto& help = window.getHelpButton();
    EXPECT_EQ(help.getBounds(), juce::Rectangle<int>(500, 115, 24, 24));
    EXPECT_FALSE(help.getClickingTogglesState());
    EXPECT_TRUE(help.getTooltip().startsWith("You need to be logged in"));
    help.triggerClick(); // posted: its click is handled once the queue has been through
    ASSERT_TRUE(deliverPostedMessages());
    // The count stays at one: once delivered, the help click opens no further URL and asks the
    // host nothing.
    EXPECT_EQ(desktop.openedUrls.size(), 1);
    EXPECT_TRUE(host.verified.isEmpty());
}

TEST_F(DialogTest, AccountWindowPictures)
{
    CheckInternetWindow connecting(0);
    saveDialogPicture(connecting, "check-internet-0");
    CheckInternetWindow offline(1);
    saveDialogPicture(offline, "check-internet-1");

    FakeDialogHost host;
    host.accountLogin = "player@example.com";
    MarkettaLoginWindow login(host);
    login.getPasswordEditor().setText("s3cret", false);
    login.getErrorLabel().setText(MarkettaLoginWindow::wrongLoginText, juce::dontSendNotification);
    saveDialogPicture(login, "marketta-login");
}
