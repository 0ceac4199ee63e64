#include "AssembledProgram.h"

#include "app/DownloadMissingCabWindow.h"
#include "app/FactoryResetConfirmationWindow.h"
#include "app/UpdateWindow.h"
#include "dialogs/CheckInternetWindow.h"
#include "dialogs/QuorleLinks.h"
#include "dialogs/QuorleMessageWindow.h"
#include "support/FakePlatform.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;
using test::TestHttpServer;

namespace
{
/** Ends the next modal dialog of type Window with `result` once it shows, and tells what it was. */
template <typename Window>
struct ModalAnswer : private juce::Timer
{
    explicit ModalAnswer(int resultToGive) : result(resultToGive) { startTimer(20); }
    void timerCallback() override
    {
        if (auto* window = dynamic_cast<Window*>(juce::Component::getCurrentlyModalComponent()))
        {
            seen = true;
            onSeen(*window);
            window->exitModalState(result);
            stopTimer();
        }
    }
    int result;
    bool seen = false;
    std::function<void(Window&)> onSeen = [](Window&) {};
};

/** Runs look at every timer pass (also inside a modal loop) until it returns true. */
struct LookUntilDone : private juce::Timer
{
    explicit LookUntilDone(std::function<bool()> toLook) : look(std::move(toLook)) { startTimer(10); }
    ~LookUntilDone() override { stopTimer(); }
    void timerCallback() override
    {
        if (look())
            stopTimer();
    }
    std::function<bool()> look;
};

const juce::String apiPath = "/modules/qlLicenses/api.php";
} // namespace

TEST(ShellPrompts, WebsiteOpensOnlyWhenTheServerAnswers)
{
    TestHttpServer server;
    test::FakeDesktopService desktop;
    test::ScopedDesktopService scopedDesktop(desktop);

    {
        // Nothing listens: "No Internet connection found", no browser.
        AssembledProgram shell;
        ModalAnswer<CheckInternetWindow> answer(0);
        answer.onSeen = [](CheckInternetWindow& w) { EXPECT_EQ(w.getTitleLabel().getText(), "No Internet connection found"); };
        shell.main().menuItemSelected(MainComponent::websiteItem, MainComponent::helpMenu);
        EXPECT_TRUE(answer.seen);
        EXPECT_TRUE(desktop.openedUrls.isEmpty());
        EXPECT_EQ(shell.main().getDialog(), nullptr);
    }
    {
        // The server answers (a wrong login is an answer); while it thinks, the wait overlay
        // covers the window and the window keeps being served. The server holds its answer
        // until the overlay has been looked at with the request in hand, as a look at a set time
        // may come after the answer on a busy machine.
        server.serve(apiPath, TestHttpServer::Reply::text("false", "text/plain"));
        server.clearRequests();
        server.holdReplies();
        AssembledProgram shell({ {}, server.rootUrl() });
        bool overlayShown = false;
        LookUntilDone lookWhileHeld([&] {
            for (const auto& request : server.getRequests())
                if (request.path == apiPath)
                {
                    overlayShown = shell.main().getWaitOverlay()->isVisible();
                    server.releaseReplies();
                    return true;
                }
            return false;
        });
        shell.main().menuItemSelected(MainComponent::websiteItem, MainComponent::helpMenu);
        server.releaseReplies();
        EXPECT_TRUE(overlayShown);
        EXPECT_FALSE(shell.main().getWaitOverlay()->isVisible());
        EXPECT_EQ(desktop.openedUrls, juce::StringArray(QuorleLinks::current().homePage));
    }
    {
        // An answer the service does not give: the server error message.
        server.serve(apiPath, TestHttpServer::Reply::text("<html>busy</html>", "text/plain"));
        desktop.openedUrls.clear();
        AssembledProgram shell({ {}, server.rootUrl() });
        ModalAnswer<QuorleMessageWindow> answer(0);
        answer.onSeen = [](QuorleMessageWindow& w) {
            EXPECT_EQ(w.mTitleLabel->getText(), "Internet Connection Error");
            EXPECT_TRUE(w.mMessageLabel->getText().startsWith("The Quorle website is not available now.\nPlease try later"));
        };
        shell.main().menuItemSelected(MainComponent::websiteItem, MainComponent::helpMenu);
        EXPECT_TRUE(answer.seen);
        EXPECT_TRUE(desktop.openedUrls.isEmpty());
    }
}

TEST(ShellPrompts, CheckForUpdatesWithNothingNewSaysSoOnce)
{
    TestHttpServer server;
    server.serve(apiPath, TestHttpServer::Reply::text("false", "text/plain"));
    server.serve("/modules/qlLicenses/update.php",
                 TestHttpServer::Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle></quorle>"));
    AssembledProgram shell({ {}, server.rootUrl() });
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));

    shell.main().menuItemSelected(MainComponent::checkUpdatesItem, MainComponent::helpMenu);
    const auto noUpdateWindow = [&] {
        auto* window = dynamic_cast<UpdateWindow*>(shell.main().getDialog());
        return window != nullptr && window->getMode() == 5;
    };
    ASSERT_TRUE(runMessageLoopUntil(noUpdateWindow, 20000));
    shell.main().getDialog()->exitModalState(0);
    ASSERT_TRUE(runMessageLoopUntil([&] { return shell.main().getDialog() == nullptr; }, 10000));

    // Once the checks are over, what they found is shown at the state timer's next tick.
    auto& updates = shell.controller().getDownloadUpdateThread();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! updates.isThreadRunning(); }, 20000));
    shell.main().timerCallback();
    EXPECT_FALSE(noUpdateWindow());
}

// The account owns a cabinet the computer lacks, and the update list offers nothing else: the
// check the player asks for offers the cabinet again, and "No update available." does not follow
// the offer.
TEST(ShellPrompts, CheckForUpdatesThatFindsOnlyMissingCabinetsOffersThemAndNothingMore)
{
    TestHttpServer server;
    test::serveStore(server, { "Crate" });
    server.serve("/modules/qlLicenses/update.php",
                 TestHttpServer::Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle><impulse><name>Crate</name>"
                                             "<fileurl>cabinets/Crate.qlcab</fileurl><filesize>10</filesize>"
                                             "<filechecksum>1;2</filechecksum></impulse></quorle>"));
    AssembledProgram shell({ "pelka", server.rootUrl() });
    ASSERT_TRUE(shell.waitForPage("PelkaArcadeComponent"));
    ASSERT_EQ(shell.signIn("player@example.com", "secret"), 1);
    // Once after the sign-in; the player puts it off.
    auto* offer = shell.waitForDialog<DownloadMissingCabWindow>(60000);
    ASSERT_NE(offer, nullptr) << shell.describeDialogs();
    test::clickByTrigger(offer->getLaterButton());
    ASSERT_TRUE(shell.waitFor([&] { return shell.main().getDialog() == nullptr; }));

    shell.chooseMenuItem(MainComponent::helpMenu, MainComponent::checkUpdatesItem);
    offer = shell.waitForDialog<DownloadMissingCabWindow>(60000);
    ASSERT_NE(offer, nullptr) << shell.describeDialogs();
    test::clickByTrigger(offer->getLaterButton());

    // The state timer rests only once the check is over; its last window would have come before.
    const auto noUpdateWindow = [&] {
        auto* window = dynamic_cast<UpdateWindow*>(shell.main().getDialog());
        return window != nullptr && window->getMode() == 5;
    };
    ASSERT_TRUE(shell.waitFor([&] {
        return noUpdateWindow() || (shell.main().getDialog() == nullptr && shell.main().isStateTimerResting());
    }, 30000)) << shell.describeDialogs();
    EXPECT_FALSE(noUpdateWindow());
    if (auto* dialog = shell.main().getDialog())
        dialog->exitModalState(0);
}

// Without a unit the state timer only waits for one; a manual check reports all the same.
TEST(ShellPrompts, CheckForUpdatesWithoutAUnitSaysWhatHappened)
{
    TestHttpServer server;
    server.serve(apiPath, TestHttpServer::Reply::text("false", "text/plain"));
    server.serve("/modules/qlLicenses/update.php",
                 TestHttpServer::Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle></quorle>"));
    struct Case
    {
        juce::String storeRoot;
        std::function<bool(QuorleDialogWindow*)> expected;
    };
    const Case cases[] = {
        { TestHttpServer::refusedRootUrl(),
          [](QuorleDialogWindow* w) {
              auto* window = dynamic_cast<CheckInternetWindow*>(w);
              return window != nullptr && window->getTitleLabel().getText() == "No Internet connection found";
          } },
        { server.rootUrl(),
          [](QuorleDialogWindow* w) {
              auto* window = dynamic_cast<UpdateWindow*>(w);
              return window != nullptr && window->getMode() == 5;
          } },
    };
    for (const auto& c : cases)
    {
        AssembledProgram shell({ {}, c.storeRoot });
        ASSERT_TRUE(shell.waitForIdleText("Waiting for connection..."));
        shell.main().menuItemSelected(MainComponent::checkUpdatesItem, MainComponent::helpMenu);
        EXPECT_TRUE(runMessageLoopUntil([&] { return c.expected(shell.main().getDialog()); }, 20000)) << c.storeRoot;
        if (auto* dialog = shell.main().getDialog())
            dialog->exitModalState(0);
    }
}

TEST(ShellPrompts, FactoryResetWizardSteps)
{
    AssembledProgram shell;
    auto& main = shell.main();
    const auto finish = [&](int result) {
        main.getDialog()->exitModalState(result);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    };

    main.showDialog(MainComponent::DialogId::factoryResetExplanation);
    auto* explanation = dynamic_cast<QuorleMessageWindow*>(main.getDialog());
    ASSERT_NE(explanation, nullptr);
    EXPECT_EQ(explanation->mTitleLabel->getText(), "Factory Reset");
    EXPECT_EQ(explanation->mRightButton->getButtonText(), "Next >");

    // Another dialog is refused while one is open.
    main.showDialog(MainComponent::DialogId::about);
    EXPECT_EQ(main.getCurrentDialogId(), MainComponent::DialogId::factoryResetExplanation);

    finish(1);
    ASSERT_NE(dynamic_cast<FactoryResetConfirmationWindow*>(main.getDialog()), nullptr);
    finish(0); // "< Back"
    ASSERT_NE(dynamic_cast<QuorleMessageWindow*>(main.getDialog()), nullptr);
    EXPECT_EQ(main.getCurrentDialogId(), MainComponent::DialogId::factoryResetExplanation);
    finish(1);
    finish(1); // reset chosen

    auto* running = dynamic_cast<QuorleMessageWindow*>(main.getDialog());
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(running->mTitleLabel->getText(), "Running Factory Reset. Please wait");
    EXPECT_FALSE(running->mSingleButton->isEnabled());
    EXPECT_NE(running->mProgressBar, nullptr);

    // A dismissal without a result leaves the window where it is.
    main.dialogFinished(MainComponent::DialogId::factoryResetRunning, -1);
    EXPECT_EQ(main.getDialog(), running);

    finish(1); // the state timer does this once the reset has finished
    auto* done = dynamic_cast<QuorleMessageWindow*>(main.getDialog());
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->mTitleLabel->getText(), "Factory Reset Succeeded!");
    finish(0);
    EXPECT_EQ(main.getDialog(), nullptr);
}

TEST(ShellPrompts, HotkeysFollowTheUnitFamilyAndThePlatformsCommandKey)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        // The two-channel pages add the keys that change the edited channel.
        const int expectedLines = test::isTwoChannel(model) ? 6 : 4;
        AssembledProgram shell;
        shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "Component")));
        shell.main().showDialog(MainComponent::DialogId::hotkeys);
        auto* window = dynamic_cast<QuorleMessageWindow*>(shell.main().getDialog());
        ASSERT_NE(window, nullptr);
        const auto lines = juce::StringArray::fromLines(window->mMessageLabel->getText().trimEnd());
        EXPECT_EQ(lines.size(), expectedLines);
        EXPECT_EQ(lines[0], "Page Up: Select previous device");
        if (expectedLines == 4)
        {
            EXPECT_EQ(lines[2], "Ctrl + F: Open the Quorle cabinet search mode");
        }
        window->exitModalState(0);
    }
}

TEST(ShellPrompts, AboutNamesTheVersion)
{
    AssembledProgram shell;
    shell.main().showDialog(MainComponent::DialogId::about);
    auto* window = dynamic_cast<QuorleMessageWindow*>(shell.main().getDialog());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->mMessageLabel->getText().startsWith(
        "Corvane Zavori v" + shell.controller().getProgramVersion().text + "\n\n"));
    window->exitModalState(0);
}
} // namespace zavori
