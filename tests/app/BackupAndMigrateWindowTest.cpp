/*
 * Tests the first window of the backup-and-migrate flow against a FakeDialogHost. It covers the
 * offer each migrating unit family sees, the run through backup, check and hand-off to the loader,
 * the stops when the backup or the check fails, and the views shown for the states after the
 * update. The helper press() shows the window, makes it modal with a callback that stores its
 * result, clicks a button and pumps the message loop while it collects the second label's texts.
 * After each run the tests read the host's counters and migrationState to see what the window
 * asked of it.
 */
#include "app/BackupAndMigrateStep1Window.h"

#include "DialogTestSupport.h"
#include "FakeDialogHost.h"
#include "support/UnitFamilies.h"

using namespace zavori;
using namespace zavori::test;

namespace
{
struct Run
{
    // Empty until the window ends. The modal callback captures its own copy of this shared
    // pointer, so a callback that runs after press has returned still writes to live storage.
    std::shared_ptr<std::optional<int>> result = std::make_shared<std::optional<int>>();
    // Holds each change of the label's text in order, with no two equal texts next to each other.
    juce::StringArray secondTexts; // what "Message Label 2" showed while it ran
};

/** Shows the window, enters its modal state and presses a button; records the texts under the
    message until the window ends or the time-out passes. */
Run press(BackupAndMigrateStep1Window& window, juce::Button& button, int timeoutMs = 5000)
{
    Run run;
    window.showCentredOver(nullptr);
    // The last argument, deleteWhenDismissed, is false because every test owns the window on its
    // stack. The callback copies the window's end code into the shared result.
    window.enterModalState(false, juce::ModalCallbackFunction::create([r = run.result](int v) { *r = v; }), false);
    // Calls the listener method directly rather than simulating a mouse click, so the window runs
    // whatever that button starts at once.
    window.buttonClicked(&button);
    runMessageLoopUntil([&] {
        const auto text = window.getSecondMessageLabel().getText();
        // Adds a text only when it differs from the last one recorded. For example, "Saving
        // presets..." seen over many polls is added once.
        if (run.secondTexts.isEmpty() || run.secondTexts[run.secondTexts.size() - 1] != text)
            run.secondTexts.add(text);
        return run.result->has_value();
    }, timeoutMs);
    // When the time-out passes and the window is still modal, this leaves modal state. That lets
    // the same window be pressed again, as the retry and OK presses below do.
    if (! run.result->has_value())
        window.exitModalState(-1);
    return run;
}
} // namespace

TEST_F(DialogTest, MigrationOfferNamesTheUnit)
{
    FakeDialogHost host;
    // The families whose firmware moves to a new memory layout, each under its own name.
    for (const auto model : modelsWhere([](const UnitFamily& family) { return *family.migrationName != 0; }))
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.displayName);
        host.deviceType = family.deviceKind;
        BackupAndMigrateStep1Window window(host);
        const juce::String name = family.migrationName;
        EXPECT_EQ(window.getName(), "");
        EXPECT_EQ(window.getTitleLabel().getText(), "Critical firmware update");
        EXPECT_TRUE(window.getMessageLabel().getText().contains("update the firmware of your " + name + ". Please note"));
        EXPECT_EQ(window.getMessageLabel().getBounds(), juce::Rectangle<int>(50, 60, 510, 200));
        EXPECT_EQ(window.getSecondMessageLabel().getText(), "Do you want to proceed with the firmware update ?");
        EXPECT_EQ(window.getCancelButton().getButtonText(), "Cancel");
        EXPECT_EQ(window.getStartButton().getButtonText(), "Update");
        EXPECT_TRUE(window.getStartButton().isVisible());
        EXPECT_FALSE(window.getIgnoreButton().isVisible());
        EXPECT_TRUE(window.getFrameButton(QuorleDialogWindow::FrameButton::facebook).isVisible());
        // Only the pelka case saves a picture, so each run writes a single image.
        if (model == UnitModel::pelka)
            saveDialogPicture(window, "migrate-offer");
    }
}

TEST_F(DialogTest, MigrationBacksUpChecksAndSendsTheUnitToItsLoader)
{
    for (UnitMode unitMode : { UnitMode::normal, UnitMode::firmwareLoader })
    {
        FakeDialogHost host;
        host.unitMode = unitMode;
        BackupAndMigrateStep1Window window(host);
        const auto run = press(window, window.getStartButton());

        EXPECT_EQ(*run.result, std::optional<int>(1));
        EXPECT_TRUE(run.secondTexts.contains("Saving presets..."));
        EXPECT_TRUE(run.secondTexts.contains("Checking presets backup..."));
        EXPECT_EQ(host.backups, 1);
        EXPECT_EQ(host.checks, juce::StringArray("100@0"));
        EXPECT_EQ(host.migrationState, 7);
        // A unit already in its loader is not told again.
        EXPECT_EQ(host.restarts, unitMode == UnitMode::normal ? 1 : 0);
        EXPECT_TRUE(host.firmwareUpdateInProgress);
    }
}

TEST_F(DialogTest, MigrationStopsAtAFailedBackupOrCheck)
{
    // The unit stops answering: the backup fails, nothing is checked or updated, Update retries.
    {
        FakeDialogHost host;
        host.backupResult = [] { return false; };
        BackupAndMigrateStep1Window window(host);
        // The short time-out is used because the window is expected to stay open after the failed
        // backup.
        const auto run = press(window, window.getStartButton(), 500);
        EXPECT_FALSE(run.result->has_value());
        EXPECT_EQ(window.getSecondMessageLabel().getText(), BackupAndMigrateStep1Window::backupFailedText);
        EXPECT_TRUE(host.checks.isEmpty());
        EXPECT_EQ(host.migrationState, 0);
        EXPECT_EQ(host.restarts, 0);
        EXPECT_FALSE(host.firmwareUpdateInProgress);
        EXPECT_TRUE(window.getStartButton().isVisible());
        saveDialogPicture(window, "migrate-backup-failed");

        // With backupResult cleared, the host's backup succeeds, as the retry's result of 1 shows.
        host.backupResult = nullptr;
        const auto retry = press(window, window.getStartButton());
        EXPECT_EQ(*retry.result, std::optional<int>(1));
        // The count is 2 because it includes the failed attempt as well as the retry.
        EXPECT_EQ(host.backups, 2);
        EXPECT_EQ(host.migrationState, 7);
    }
    // A saved file differs from the unit: the backup error view with its single OK.
    {
        FakeDialogHost host;
        host.checkResult = false;
        BackupAndMigrateStep1Window window(host);
        const auto run = press(window, window.getStartButton(), 500);
        EXPECT_FALSE(run.result->has_value());
        // After the failed check the host's state is 4, with no restart and no loader.
        EXPECT_EQ(host.migrationState, 4);
        EXPECT_EQ(window.getTitleLabel().getText(), "Presets backup error");
        EXPECT_EQ(window.getCancelButton().getButtonText(), "OK");
        EXPECT_EQ(window.getCancelButton().getBounds(), juce::Rectangle<int>(255, 270, 100, 24));
        EXPECT_FALSE(window.getStartButton().isVisible());
        EXPECT_FALSE(window.getIgnoreButton().isVisible());
        EXPECT_FALSE(window.getSecondMessageLabel().isVisible());
        EXPECT_EQ(host.restarts, 0);
        saveDialogPicture(window, "migrate-check-failed");

        // The OK-labelled cancel button ends the window with 0 and moves the host's migrationState
        // to 1.
        const auto ok = press(window, window.getCancelButton());
        EXPECT_EQ(*ok.result, std::optional<int>(0));
        EXPECT_EQ(host.migrationState, 1);
    }
}

TEST_F(DialogTest, MigrationReportsAfterTheUpdate)
{
    // state is the host's migrationState when the window is built. goToPresetManager chooses which
    // button is pressed. result and stateAfter are the expected end code and host state.
    struct Case
    {
        int state;
        bool goToPresetManager;
        int result, stateAfter;
    };
    // In state 9, OK leaves the state at 9, and Go to the Preset Manager moves it to 11. In state
    // 10, OK leaves it at 10. All three cases end with 1.
    for (const auto& c : { Case { 9, false, 1, 9 }, Case { 9, true, 1, 11 }, Case { 10, false, 1, 10 } })
    {
        FakeDialogHost host;
        host.migrationState = c.state;
        BackupAndMigrateStep1Window window(host);
        EXPECT_FALSE(window.getCancelButton().isVisible());
        EXPECT_TRUE(window.getIgnoreButton().isVisible());
        EXPECT_EQ(window.getIgnoreButton().getButtonText(), "OK");
        // State 9 shows the success view; state 10 shows the view reporting that presets were not
        // all restored.
        if (c.state == 9)
        {
            EXPECT_EQ(window.getTitleLabel().getText(), "Your Corvane Pelka is now up-to-date!!");
            EXPECT_EQ(window.getStartButton().getButtonText(), "Go to the Preset Manager");
            EXPECT_EQ(window.getStartButton().getBounds(), juce::Rectangle<int>(255, 270, 200, 24));
            EXPECT_EQ(window.getIgnoreButton().getBounds(), juce::Rectangle<int>(130, 270, 100, 24));
            if (! c.goToPresetManager)
                saveDialogPicture(window, "migrate-done");
        }
        else
        {
            EXPECT_FALSE(window.getStartButton().isVisible());
            EXPECT_EQ(window.getSecondMessageLabel().getText(), "Click OK to close this window.");
            EXPECT_TRUE(window.getMessageLabel().getText().startsWith("It appears that all the presets were not"));
            saveDialogPicture(window, "migrate-failed");
        }
        auto& button = c.goToPresetManager ? window.getStartButton() : window.getIgnoreButton();
        EXPECT_EQ(*press(window, button).result, std::optional<int>(c.result));
        EXPECT_EQ(host.migrationState, c.stateAfter);
        // Pressing buttons in these report views never starts a backup.
        EXPECT_EQ(host.backups, 0);
    }
}
