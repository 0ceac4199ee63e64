#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** Guides the critical firmware update of single-channel units older than 2.29: it offers the
    update, saves every preset of the unit, checks the saved files against the unit, then sends
    the unit into its firmware loader. Opened again after the update, it reports whether the
    presets were migrated. Its view follows the controller's migration state (0 offer, 4 backup
    error, 7 under way, 9 migrated, 10 migration failed; 1 and 11 keep the view).

    The backup and the check block the message thread; each starts from the timer a moment
    after its text is set, so that the text is on screen while the unit is busy. A backup the
    unit does not finish is reported and can be started again; only a backup that finished in
    this window leads to the check, and only a check that passed to the firmware update.

    Results: 0 declined (or OK after a backup error), 1 firmware update started, or a report
    closed. */
class BackupAndMigrateStep1Window : public QuorleDialogWindow, private juce::Timer
{
public:
    explicit BackupAndMigrateStep1Window(DialogHost& host = getDialogHost());
    ~BackupAndMigrateStep1Window() override;

    void buttonClicked(juce::Button* button) override;

    /** Applies the view of the controller's migration state. */
    void showState();

    juce::Label& getTitleLabel() const noexcept { return *titleLabel; }
    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::Label& getSecondMessageLabel() const noexcept { return *secondMessageLabel; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }
    juce::TextButton& getStartButton() const noexcept { return *startButton; }
    juce::TextButton& getIgnoreButton() const noexcept { return *ignoreButton; }

    static constexpr const char* backupFailedText = "The presets backup failed. Press Update to try again.";

private:
    enum class Phase { idle, backup, check };

    void timerCallback() override;
    void runBackup();
    void runCheck();
    void startPhase(Phase next, const juce::String& text);
    juce::String deviceName();
    void fitMessage(int availableHeight);

    DialogHost& host;
    Phase phase = Phase::idle;

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::Label> secondMessageLabel;
    std::unique_ptr<juce::TextButton> cancelButton;
    std::unique_ptr<juce::TextButton> startButton;
    std::unique_ptr<juce::TextButton> ignoreButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BackupAndMigrateStep1Window)
};
} // namespace zavori
