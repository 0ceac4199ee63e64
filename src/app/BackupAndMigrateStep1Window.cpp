/*
 * Builds the migration dialog's labels and buttons once, then lets showState rewrite their texts,
 * places and visibility from the host's migration state after construction, after each click and
 * after each phase. Start in the offer state begins the backup phase: startPhase sets the phase
 * and its text, repaints and arms a short timer, and timerCallback stops it and runs the blocking
 * step for that phase. A finished backup chains into the check the same way, and a passed check
 * marks the update as under way, sends a normal unit into its loader and closes with 1. A failed
 * backup returns to idle with backupFailedText, which showState keeps in place of the question so
 * Start can retry.
 */
#include "app/BackupAndMigrateStep1Window.h"

#include "dialogs/QuorleLinks.h"
#include "controller/ShellFlags.h"
#include "data/UnitFamily.h"

namespace zavori
{
namespace
{
// Long enough for the new text to be painted before the blocking work begins.
constexpr int phaseDelayMs = 50;

// The offer and migrated texts use this justification; showState sets it again because other
// states switch the message to centred.
const auto justified = juce::Justification(juce::Justification::horizontallyJustified);
} // namespace

// Bounds set here are only the starting layout; showState moves the message and some buttons per
// state.
BackupAndMigrateStep1Window::BackupAndMigrateStep1Window(DialogHost& dialogHost)
    : QuorleDialogWindow({}), host(dialogHost)
{
    titleLabel = makeDialogLabel("Title Label", "Firmware update & migration", mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 13, bodyWidth, 23);

    // This text stays on screen only in states whose branch in showState leaves the message
    // untouched, such as the update under way.
    messageLabel = makeDialogLabel(
        "Message Label",
        "You need to update your Corvane firmware to use with this Zavori!\nPlease note that this new firmware is a "
        "critical update.\n\nEven though great attention has been put into it, Quorle Audio Engineering can not "
        "guarantee that it will behave exactly as intended.\nDO NOT INSTALL THIS UPDATE IF YOU MUST RELY ON THE "
        "HARDWARE IN ANY WAY IN THE NEAR FUTURE, FOR A STUDIO OR LIVE SESSION FOR INSTANCE.\n",
        mTextFont, justified);
    mBody->addAndMakeVisible(*messageLabel);
    messageLabel->setBounds(50, 68, bodyWidth - 100, 200);

    // Empty at first; showState and startPhase fill it with the question, a phase text or the
    // backup failure text.
    secondMessageLabel = makeDialogLabel("Message Label 2", {}, mTextFont, juce::Justification::centredTop);
    mBody->addAndMakeVisible(*secondMessageLabel);
    secondMessageLabel->setBounds(50, 238, bodyWidth - 100, 80);

    // The listener each button gets here is removed again in the destructor.
    auto addButton = [this](std::unique_ptr<juce::TextButton>& button, const juce::String& name,
                            juce::Rectangle<int> bounds) {
        button = makeDialogButton(name, name);
        mBody->addAndMakeVisible(*button);
        button->setBounds(bounds);
        button->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
        button->addListener(this);
    };
    addButton(cancelButton, "Cancel", { 130, 270, 100, 24 });
    addButton(startButton, "Start", { 380, 270, 100, 24 });
    // Ignore sits between the other two; showState shows it only in the migrated and failed views.
    addButton(ignoreButton, "Ignore", { 255, 270, 100, 24 });

    // Opens on the view of the host's current migration state, not on the constructor's texts.
    showState();
}

BackupAndMigrateStep1Window::~BackupAndMigrateStep1Window()
{
    // Stopping the timer first keeps a pending phase from running runBackup or runCheck on a
    // window being destroyed.
    stopTimer();
    ignoreButton->removeListener(this);
    startButton->removeListener(this);
    cancelButton->removeListener(this);
}

// Resetting the font first makes each fit start from the normal size, not from the size the
// previous text left.
void BackupAndMigrateStep1Window::fitMessage(int availableHeight)
{
    // The long texts must end above what follows them (the question, the buttons).
    messageLabel->setFont(mTextFont);
    fitLabelFontToHeight(*messageLabel, availableHeight);
}

juce::String BackupAndMigrateStep1Window::deviceName()
{
    // A device type with no family gives an empty name, so the texts below read with a gap where
    // the name would be.
    const auto* family = UnitFamily::forDeviceType(host.getDeviceType());
    return family != nullptr ? juce::String(family->migrationName) : juce::String();
}

void BackupAndMigrateStep1Window::showState()
{
    const auto device = deviceName();

    // States not handled here (declined, preset manager requested, any other) fall to the default
    // and keep whatever view is on screen.
    switch (host.getMigrationState())
    {
        case ShellFlags::migrationNotStarted:
            titleLabel->setText("Critical firmware update", juce::dontSendNotification);
            messageLabel->setBounds(50, 60, bodyWidth - 100, 200);
            messageLabel->setJustificationType(justified);
            messageLabel->setText(
                "To enjoy the exciting new features of this update (including the new Arcade mode), you need to "
                "update the firmware of your " + device + ". Please note that this new firmware is a critical update. "
                "Your presets will be saved before your device is updated.\n\nEven though great attention has been "
                "put into it, Quorle Audio Engineering can not guarantee that it will behave exactly as intended.\n"
                "DO NOT INSTALL THIS UPDATE IF YOU MUST RELY ON THE HARDWARE IN ANY WAY IN THE NEAR FUTURE, FOR A "
                "STUDIO OR LIVE SESSION FOR INSTANCE.",
                juce::dontSendNotification);
            // The second label starts at y 238 and the message at y 60 in this view, so the
            // message gets 178 pixels.
            fitMessage(238 - 60);
            secondMessageLabel->setVisible(true);
            // While a phase runs the label shows its phase text, and after a failed backup the
            // failure text stays; only an idle window without that failure shows the question.
            if (phase == Phase::idle && secondMessageLabel->getText() != backupFailedText)
                secondMessageLabel->setText("Do you want to proceed with the firmware update ?", juce::dontSendNotification);
            cancelButton->setButtonText("Cancel");
            cancelButton->setBounds(130, 270, 100, 24);
            cancelButton->setVisible(true);
            startButton->setButtonText("Update");
            startButton->setVisible(true);
            ignoreButton->setVisible(false);
            break;

        case ShellFlags::migrationBackupCheckFailed:
            titleLabel->setText("Presets backup error", juce::dontSendNotification);
            messageLabel->setJustificationType(juce::Justification::centred);
            messageLabel->setText("An error occurred during your presets backup.\nPlease contact the support!",
                                  juce::dontSendNotification);
            messageLabel->setFont(mTextFont);
            secondMessageLabel->setVisible(false);
            cancelButton->setButtonText("OK");
            // With Start and Ignore hidden, Cancel takes the middle slot as the only button;
            // clicking it still records a declined migration and closes with 0.
            cancelButton->setBounds(255, 270, 100, 24);
            cancelButton->setVisible(true);
            startButton->setVisible(false);
            ignoreButton->setVisible(false);
            break;

        case ShellFlags::migrationUpdating:
            // Only Cancel stays, centred; the labels and its text keep what the previous view set.
            cancelButton->setBounds(255, 270, 100, 24);
            startButton->setVisible(false);
            ignoreButton->setVisible(false);
            break;

        case ShellFlags::migrationDone:
            titleLabel->setText("Your " + device + " is now up-to-date!!", juce::dontSendNotification);
            messageLabel->setJustificationType(justified);
            messageLabel->setText(
                "This update gives you access to two modes : Arcade or Simulation. The new Arcade mode allows a "
                "simplified and more intuitive edition of the audio parameters, while the Simulation mode correspond "
                "to the usual functionalities of the " + device + ". \nThe preset memory or your " + device
                + " has been extended to 128 presets, each of them can be individually set as Arcade or Simulation. "
                  "The 28 additional presets have been copied from your existing preset memory and converted to "
                  "Arcade mode, to give you a quick look of this new mode.",
                juce::dontSendNotification);
            // Measured from the message's current top, which is 68 or 60 depending on the views
            // shown before, so the text ends just above the buttons at y 270.
            fitMessage(265 - messageLabel->getY());
            secondMessageLabel->setText({}, juce::dontSendNotification);
            cancelButton->setVisible(false);
            ignoreButton->setButtonText("OK");
            // OK takes the left slot and Start, widened to 200, the right one.
            ignoreButton->setBounds(130, 270, 100, 24);
            ignoreButton->setVisible(true);
            startButton->setButtonText("Go to the Preset Manager");
            startButton->setBounds(255, 270, 200, 24);
            startButton->setVisible(true);
            break;

        case ShellFlags::migrationFailed:
            messageLabel->setJustificationType(juce::Justification::centred);
            messageLabel->setText("It appears that all the presets were not correctly migrated. Contact support at "
                                      + QuorleLinks::current().supportSite + " for more information.\n",
                                  juce::dontSendNotification);
            messageLabel->setFont(mTextFont);
            secondMessageLabel->setText("Click OK to close this window.", juce::dontSendNotification);
            cancelButton->setVisible(false);
            startButton->setVisible(false);
            ignoreButton->setButtonText("OK");
            ignoreButton->setVisible(true);
            break;

        default:
            break;
    }
}

void BackupAndMigrateStep1Window::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;

    // Read once before acting, because the branches below may change the state and showState
    // afterwards must see the new one.
    const int state = host.getMigrationState();

    if (button == cancelButton.get())
    {
        // Cancel records a declined migration in every view; the timer stops first so a pending
        // backup or check never runs after it.
        stopTimer();
        phase = Phase::idle;
        host.setMigrationState(ShellFlags::migrationDeclined);
        exitModalState(0);
    }
    else if (button == startButton.get())
    {
        // The phase test ignores clicks while a backup or check is pending; after a failed backup
        // the phase is idle again, so Start begins a new backup.
        if (state == ShellFlags::migrationNotStarted && phase == Phase::idle)
        {
            setWaitCursor(true);
            startPhase(Phase::backup, "Saving presets...");
        }
        else if (state == ShellFlags::migrationDone)
        {
            host.setMigrationState(ShellFlags::migrationPresetManagerRequested);
            exitModalState(1);
        }
    }
    else if (button == ignoreButton.get())
    {
        // Ignore closes only the migrated and failed reports; in any other state the click just
        // refreshes the view.
        if (state == ShellFlags::migrationDone || state == ShellFlags::migrationFailed)
            exitModalState(1);
    }
    else
    {
        QuorleDialogWindow::buttonClicked(button);
    }
    // Refreshes after every click so the view follows any state change made above.
    showState();
}

void BackupAndMigrateStep1Window::startPhase(Phase next, const juce::String& text)
{
    // Phase and text are set and a repaint requested before the timer is armed, so the message
    // loop can paint the text before the blocking step starts.
    phase = next;
    secondMessageLabel->setText(text, juce::dontSendNotification);
    repaint();
    startTimer(phaseDelayMs);
}

void BackupAndMigrateStep1Window::timerCallback()
{
    // Stopped first so each startPhase runs its step exactly once.
    stopTimer();
    if (phase == Phase::backup)
        runBackup();
    else if (phase == Phase::check)
        runCheck();
}

void BackupAndMigrateStep1Window::runBackup()
{
    // The outcome of this very backup decides: an index or a folder left by an earlier backup
    // must never let the check, and with it the firmware update, start.
    if (! host.backupPresets())
    {
        // Idle phase and unchanged state leave the offer view, where showState keeps the failure
        // text instead of the question and Start retries.
        phase = Phase::idle;
        secondMessageLabel->setText(backupFailedText, juce::dontSendNotification);
        setWaitCursor(false);
        showState();
        return;
    }
    // The check starts on a further timer round so its text is painted before the unit is read.
    startPhase(Phase::check, "Checking presets backup...");
}

void BackupAndMigrateStep1Window::runCheck()
{
    // Idle before the outcome: the window either closes or shows the error view, and neither
    // starts another phase.
    phase = Phase::idle;
    // Compares singleChannelPresetsBeforeFirmware229 saved presets, starting at index 0, against
    // the unit.
    if (host.checkPresetsBackup(singleChannelPresetsBeforeFirmware229, 0))
    {
        // The state is set before the unit restarts, so the window reopened after the update sees
        // an update under way.
        host.setMigrationState(ShellFlags::migrationUpdating);
        // A unit already in its loader must not be told again.
        if (host.getUnitMode() == UnitMode::normal)
            host.restartUnitInLoader();
        host.setFirmwareUpdateInProgress(true);
        exitModalState(1);
    }
    else
    {
        // The error view's only button records a declined migration and closes with 0.
        host.setMigrationState(ShellFlags::migrationBackupCheckFailed);
    }
    // Runs in both branches; after exitModalState, showState still applies the new state's view.
    setWaitCursor(false);
    showState();
}
} // namespace zavori
