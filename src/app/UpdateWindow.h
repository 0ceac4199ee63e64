#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/QuorleDialogWindow.h"

namespace zavori
{
/** Offers a new program or firmware version, shows its change log, downloads it with the update
    thread and then hands over: a downloaded program is shown to the user (never run), firmware
    goes to the unit through its firmware loader. Also the "No update available." notice.

    Its kinds (Kind) tell what it offers; firmware this program requires is offered as firmware on
    the computer once its texts are set. Results: 0 closed by the user, or after the program
    was shown or a self-restarting unit was sent to its loader; 1 closed by the window after a
    finished download or once the unit reports its loader.

    Before anything is installed the unit's presets are backed up; a failed backup offers Retry,
    Cancel and Ignore. While a download runs the window watches only the entries of that
    download, and a run that ends without a verified file counts as a failed download. */
class UpdateWindow : public QuorleDialogWindow, private juce::Timer
{
public:
    /** What the window offers; the numbers are the ones the update window is known by. */
    enum class Kind
    {
        programOnServer = 0,
        programOnComputer = 1,
        firmwareOnServer = 2,
        firmwareOnComputer = 3,
        /** Firmware on the computer that this program requires (no start-up toggle). */
        requiredFirmwareOnComputer = 4,
        noUpdate = 5
    };
    UpdateWindow(Kind kind, bool showStartupToggle, DialogHost& host = getDialogHost());
    /** The kind by its number (another number: the window has no text). */
    UpdateWindow(int mode, bool showStartupToggle, DialogHost& host = getDialogHost())
        : UpdateWindow(static_cast<Kind>(mode), showStartupToggle, host)
    {
    }
    ~UpdateWindow() override;

    void buttonClicked(juce::Button* button) override;

    /** The kind the buttons and the timer work with (required firmware is kept as firmware on
        the computer). */
    Kind getKind() const noexcept { return kind; }
    /** getKind's number. */
    int getMode() const noexcept { return static_cast<int>(kind); }
    double getProgress() const noexcept { return progress; }

    juce::Label& getTitleLabel() const noexcept { return *titleLabel; }
    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::TextEditor& getChangeLog() const noexcept { return *changeLog; }
    juce::Label& getErrorLabel() const noexcept { return *errorLabel; }
    juce::ToggleButton& getStartupToggle() const noexcept { return *startupToggle; }
    juce::TextButton& getLaterButton() const noexcept { return *laterButton; }
    juce::TextButton& getActionButton() const noexcept { return *actionButton; }
    juce::TextButton& getIgnoreButton() const noexcept { return *ignoreButton; }
    juce::ProgressBar& getProgressBar() const noexcept { return *progressBar; }
    juce::ImageComponent& getRebootImage() const noexcept { return *rebootImage; }

    static constexpr const char* backupErrorText =
        "An error occurred during the presets backup process.\n\nPress Retry to try the automatic backup again,\n "
        "Cancel to stop the update process and do a manual backup \nor Ignore to update the firmware without a "
        "presets backup.";
    static constexpr const char* restartText =
        "To proceed, please restart your Device while keeping the button \"PROGRAM\" pushed.";

    /** "3.07" for 3.7: the minor number has two digits. */
    static juce::String firmwareFileVersionText(int major, int minor);

private:
    enum class Download { none, program, firmware };

    void timerCallback() override;
    void synchroniseToggle();
    void startInstall();
    void install();
    void showBackupError();
    void showRestartInstructions();
    void showDownloadError(const juce::String& text);
    void watchProgramDownload();
    void watchFirmwareDownload();
    void waitForLoader();
    void closeWith(int result);
    bool unitRestartsItself();

    DialogHost& host;
    DownloadUpdateThread& updateThread;
    Kind kind;
    double progress = 0.0;
    Download download = Download::none;
    bool restartInstructionsShown = false;

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextEditor> changeLog;
    std::unique_ptr<juce::Label> errorLabel;
    std::unique_ptr<juce::ToggleButton> startupToggle;
    std::unique_ptr<juce::TextButton> laterButton;
    std::unique_ptr<juce::TextButton> actionButton;
    std::unique_ptr<juce::TextButton> ignoreButton;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::ImageComponent> rebootImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(UpdateWindow)
};
} // namespace zavori
