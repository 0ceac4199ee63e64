/*
 * A dialog that offers a program or firmware update, and carries it out on the user's choice. The
 * constructor picks its text from the requested kind. The action button first backs up presets
 * through the host, then either reveals a saved installer, has the host restart the unit into its
 * firmware loader, or asks the update thread for a download. A 50 ms timer then polls that
 * download, showing an error with Retry, or moving to restart instructions and waiting for the
 * unit to report in its loader. The window closes with 1 once a download or the loader is reached,
 * and with 0 otherwise.
 */
#include "app/UpdateWindow.h"

#include "dialogs/QuorleLinks.h"
#include "data/UnitFamily.h"
#include "platform/DesktopService.h"
#include "platform/DialogService.h"
#include "web/DownloadUpdateThread.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// Each tick polls the update thread's progress or the unit's state, both during a download and
// while the window waits for the loader.
constexpr int timerIntervalMs = 50;
// waitForLoader trusts the loader mode only once this long has passed since the unit's first
// report.
constexpr juce::int64 loaderSettleMs = 1000;
} // namespace

// Pads the minor version to two digits: 2 and 5 give "2.05", while 2 and 12 give "2.12".
juce::String UpdateWindow::firmwareFileVersionText(int major, int minor)
{
    return juce::String(major) + "." + (minor < 10 ? "0" : "") + juce::String(minor);
}

// kind folds requiredFirmwareOnComputer into firmwareOnComputer, so buttons and timer treat both
// alike; only the constructor's text, switched on requestedKind, tells them apart.
UpdateWindow::UpdateWindow(Kind requestedKind, bool showStartupToggle, DialogHost& dialogHost)
    : QuorleDialogWindow("Update Window"),
      host(dialogHost),
      updateThread(dialogHost.getDownloadUpdateThread()),
      kind(requestedKind == Kind::requiredFirmwareOnComputer ? Kind::firmwareOnComputer : requestedKind)
{
    // Item 0 is the only firmware item whose version and description reach the text.
    const auto program = updateThread.getProgramItem();
    const auto firmware = updateThread.getFirmwareItem(0);

    juce::String title = "Corvane Zavori update";
    juce::String message, description, actionText = "Install";
    bool changeLogShown = false;
    auto messageJustification = juce::Justification::centredTop;

    switch (requestedKind)
    {
        case Kind::programOnServer:
            message = "The new " + program.version + " Corvane Zavori is available for download.";
            description = program.description;
            changeLogShown = true;
            actionText = "Download";
            break;
        case Kind::programOnComputer:
            message = "The " + program.version + " Corvane Zavori is available on your computer.";
            description = program.description;
            // For a file already on the computer, the change log shows only when there is a
            // description; the server kinds always show it.
            changeLogShown = description.isNotEmpty();
            break;
        case Kind::firmwareOnServer:
            title = "Corvane firmware update";
            message = "The new " + firmware.version + " firmware version is available for download.";
            description = firmware.description;
            changeLogShown = true;
            actionText = "Download";
            break;
        case Kind::firmwareOnComputer:
            title = "Corvane firmware update";
            message = "The new " + firmware.version + " firmware version is available on your computer.";
            description = firmware.description;
            changeLogShown = description.isNotEmpty();
            break;
        // Sets no description, so the change log stays hidden, and names the newest firmware file
        // the host knows.
        case Kind::requiredFirmwareOnComputer:
            title = "Corvane firmware update";
            message = "The new "
                      + firmwareFileVersionText(host.getNewestFirmwareFileMajor(), host.getNewestFirmwareFileMinor())
                      + " firmware version is available on your computer and is required to run this version of "
                        "the Corvane Zavori.";
            break;
        case Kind::noUpdate:
            message = "No update available.";
            messageJustification = juce::Justification::centred;
            break;
    }

    titleLabel = makeDialogLabel("Title", title, mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 23, bodyWidth, 23);

    messageLabel = makeDialogLabel("Label", message, mTextFont, messageJustification);
    mBody->addAndMakeVisible(*messageLabel);
    messageLabel->setBounds(70, 60, bodyWidth - 140, 120);

    // Added hidden; changeLogShown decides its first visibility, and the error and restart views
    // hide it again.
    changeLog = std::make_unique<juce::TextEditor>("Change Log Text Editor");
    mBody->addChildComponent(*changeLog);
    changeLog->setBounds(70, 90, bodyWidth - 140, 134);
    changeLog->setFont(mTextFont);
    changeLog->setBorder(juce::BorderSize<int>(1));
    changeLog->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    changeLog->setMultiLine(true, true);
    changeLog->setReadOnly(true);
    changeLog->setCaretVisible(false);
    changeLog->setMouseCursor(juce::MouseCursor::NormalCursor);
    changeLog->setScrollBarThickness(loadResourceImage("scroll_up_png").getWidth() / 2);
    changeLog->setText(description, false);
    changeLog->setVisible(changeLogShown);

    errorLabel = makeDialogLabel("Error label", {}, mTextFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*errorLabel);
    errorLabel->setColour(juce::Label::textColourId, juce::Colours::red);
    errorLabel->setMinimumHorizontalScale(1.0f);
    errorLabel->setBounds(0, 120, bodyWidth, 120);

    // Starts from the host's stored update alert; every button writes a changed tick back through
    // synchroniseToggle.
    startupToggle = std::make_unique<juce::ToggleButton>("Toggle button");
    mBody->addChildComponent(*startupToggle);
    startupToggle->setButtonText("Check for update at startup");
    startupToggle->setToggleState(host.getUpdateAlert(), juce::dontSendNotification);
    startupToggle->setSize(200, 24);
    startupToggle->changeWidthToFitText();
    startupToggle->setTopLeftPosition((windowWidth - startupToggle->getWidth()) / 2, 236);
    startupToggle->setVisible(showStartupToggle);

    laterButton = makeDialogButton("Later", "Later");
    mBody->addAndMakeVisible(*laterButton);
    laterButton->setBounds(130, 270, 100, 24);
    laterButton->addListener(this);

    actionButton = makeDialogButton("Download", actionText);
    mBody->addAndMakeVisible(*actionButton);
    actionButton->setBounds(380, 270, 100, 24);
    actionButton->addListener(this);

    // Hidden until a preset backup fails; it then installs without a backup.
    ignoreButton = makeDialogButton("Ignore", "Ignore");
    mBody->addChildComponent(*ignoreButton);
    ignoreButton->setBounds(255, 270, 100, 24);
    ignoreButton->addListener(this);

    // Bound to the progress member, which timerCallback refreshes from the update thread.
    progressBar = std::make_unique<juce::ProgressBar>(progress);
    mBody->addChildComponent(*progressBar);
    progressBar->setBounds(130, 240, 350, 20);

    const auto bootloader = loadResourceImage("bootloader_png");
    rebootImage = std::make_unique<juce::ImageComponent>("Reboot image");
    mBody->addChildComponent(*rebootImage);
    rebootImage->setImage(bootloader, juce::RectanglePlacement::stretchToFit);
    rebootImage->setBounds((windowWidth - bootloader.getWidth() / 2) / 2, 85, bootloader.getWidth() / 2,
                           bootloader.getHeight() / 2);

    // noUpdate keeps only the Later button, renamed OK and moved to the middle slot at x 255. With
    // both other buttons hidden, install can never run for this kind.
    if (requestedKind == Kind::noUpdate)
    {
        actionButton->setVisible(false);
        laterButton->setButtonText("OK");
        laterButton->setBounds(255, 270, 100, 24);
    }

    hideSocialButtons();
}

UpdateWindow::~UpdateWindow()
{
    // The timer stops before the listeners go, so neither a poll nor a click reaches the window
    // while it is torn down.
    stopTimer();
    ignoreButton->removeListener(this);
    actionButton->removeListener(this);
    laterButton->removeListener(this);
}

void UpdateWindow::synchroniseToggle()
{
    // The host's setting is written only when the tick actually differs from it.
    const bool ticked = startupToggle->getToggleState();
    if (ticked != host.getUpdateAlert())
        host.setUpdateAlert(ticked);
}

void UpdateWindow::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == laterButton.get())
    {
        synchroniseToggle();
        // Later declines the item of this window's kind; noUpdate declines nothing.
        if (kind == Kind::firmwareOnServer || kind == Kind::firmwareOnComputer)
            updateThread.setFirmwareItemState(0, UpdateItem::declined);
        else if (kind == Kind::programOnServer || kind == Kind::programOnComputer)
            updateThread.setProgramItemState(UpdateItem::declined);
        closeWith(0);
    }
    else if (button == actionButton.get())
    {
        synchroniseToggle();
        // The progress bar and wait cursor show before the backup. On failure the window switches
        // to its Cancel/Retry/Ignore view, and Retry (the action button) runs the backup again.
        startInstall();
        if (! host.backupPresets())
        {
            showBackupError();
            return;
        }
        install();
    }
    else if (button == ignoreButton.get())
    {
        // Ignore goes straight to install, skipping the preset backup.
        synchroniseToggle();
        startInstall();
        install();
    }
    else
    {
        QuorleDialogWindow::buttonClicked(button);
    }
}

void UpdateWindow::startInstall()
{
    errorLabel->setText({}, juce::dontSendNotification);
    progressBar->setVisible(true);
    setWaitCursor(true);
}

void UpdateWindow::showBackupError()
{
    ignoreButton->setVisible(true);
    laterButton->setButtonText("Cancel");
    actionButton->setButtonText("Retry");
    startupToggle->setVisible(false);
    progressBar->setVisible(false);
    changeLog->setVisible(false); // the error text takes its place
    errorLabel->setText(backupErrorText, juce::dontSendNotification);
    setWaitCursor(false);
}

void UpdateWindow::install()
{
    // A unit of a family this version edits is restarted into its loader by the host, and the
    // window closes with 0. Any other unit gets restart instructions while the timer waits for the
    // loader.
    if (kind == Kind::firmwareOnComputer)
    {
        if (unitRestartsItself())
        {
            host.restartUnitInLoader();
            host.setFirmwareUpdateInProgress(true);
            setWaitCursor(false);
            closeWith(0);
            return;
        }
        showRestartInstructions();
        startTimer(timerIntervalMs);
    }
    else if (kind == Kind::programOnComputer)
    {
        // The installer is only shown, never run: its byte sums catch a damaged file, not a
        // forged one, so installing it is left to the user.
        const juce::File installer(updateThread.getProgramItem().localFile);
        // The installer's folder is named in an asynchronous notice by replacing "%s" in the
        // saved-program text.
        getDesktopService().revealFile(installer);
        MessageBoxRequest notice;
        notice.icon = MessageBoxIcon::information;
        notice.title = DownloadUpdateThread::programSavedTitle;
        notice.message = juce::String(DownloadUpdateThread::programSavedText)
                             .replace("%s", installer.getParentDirectory().getFullPathName());
        getDialogService().showMessageBoxAsync(notice, nullptr);
        setWaitCursor(false);
        closeWith(0);
        return;
    }
    else
    {
        // Reached for firmwareOnServer and programOnServer. Both buttons stay disabled until
        // showDownloadError enables them again or the window closes.
        progressBar->setVisible(true);
        laterButton->setEnabled(false);
        actionButton->setEnabled(false);

        // A retry starts from "on the server": a failed state left from the last attempt must
        // not end this one before it has begun.
        if (kind == Kind::firmwareOnServer)
        {
            // Only items that are not ready go back to available: with file 0 ready and file 1
            // failed, only file 1 is reset and fetched again.
            for (int i = 0; i < updateThread.getFirmwareFileCount(); ++i)
                if (updateThread.getFirmwareItem(i).state != UpdateItem::ready)
                    updateThread.setFirmwareItemState(i, UpdateItem::available);
            updateThread.requestFirmwareDownload();
            download = Download::firmware;
        }
        else
        {
            if (updateThread.getProgramItem().state != UpdateItem::ready)
                updateThread.setProgramItemState(UpdateItem::available);
            updateThread.requestProgramDownload();
            download = Download::program;
        }
        // The download requests are registered before the run starts.
        updateThread.startRun();
        startTimer(timerIntervalMs);
    }
    // The cursor clears here; timerCallback sets it again on each download tick until restart
    // instructions show.
    setWaitCursor(false);
}

void UpdateWindow::showRestartInstructions()
{
    // Once set, timerCallback stops raising the wait cursor and watchFirmwareDownload skips
    // straight to the loader wait.
    restartInstructionsShown = true;
    rebootImage->setVisible(true);
    changeLog->setVisible(false);
    messageLabel->setText(restartText, juce::dontSendNotification);
    // The text takes two lines in the embedded font; the second runs over the picture's top.
    messageLabel->toFront(false);
    actionButton->setVisible(false);
    progressBar->setVisible(false);
    laterButton->setEnabled(true);
    // Later becomes the only button, moved below the picture.
    laterButton->setBounds(255, 280, 100, 24);
}

void UpdateWindow::showDownloadError(const juce::String& text)
{
    // With download cleared, the next tick stops the timer. The enabled action button then serves
    // as Retry and runs install again.
    download = Download::none;
    stopTimer();
    laterButton->setEnabled(true);
    actionButton->setEnabled(true);
    progressBar->setVisible(false);
    changeLog->setVisible(false); // the error text takes its place
    errorLabel->setText(text + QuorleLinks::current().supportSite, juce::dontSendNotification);
    setWaitCursor(false);
}

// Only families this version edits are restarted by the host; the others need the user to restart
// the unit.
bool UpdateWindow::unitRestartsItself()
{
    return UnitFamily::isEditedByThisVersion(host.getDeviceType());
}

void UpdateWindow::closeWith(int result)
{
    // The timer stops and the download is cleared before the modal state ends, so no poll follows
    // the result.
    stopTimer();
    download = Download::none;
    exitModalState(result);
}

void UpdateWindow::timerCallback()
{
    // A firmware file on the computer needs no download, so each tick only checks for the loader.
    if (kind == Kind::firmwareOnComputer)
    {
        waitForLoader();
        return;
    }

    // Reached after closeWith or showDownloadError has cleared the download.
    if (download == Download::none)
    {
        stopTimer();
        return;
    }

    if (! restartInstructionsShown)
        setWaitCursor(true);
    // The progress bar follows the thread, and the startup toggle hides once a download is polled.
    progress = (double) updateThread.getProgress();
    startupToggle->setVisible(false);

    // Only the entries of the download this window started: a program entry left failed by an
    // earlier attempt says nothing about a firmware download, and the other way round.
    if (download == Download::program)
        watchProgramDownload();
    else
        watchFirmwareDownload();
}

void UpdateWindow::watchProgramDownload()
{
    const auto item = updateThread.getProgramItem();
    const bool running = updateThread.isThreadRunning();

    // A ready item closes the window once progress reaches 1.0 or the thread has stopped; while
    // the thread runs below 1.0, the next tick looks again.
    if (item.state == UpdateItem::ready && (progress == 1.0 || ! running))
    {
        setWaitCursor(false);
        closeWith(1);
        return;
    }
    // A run that ends without a verified file has failed, whatever state the item was left in
    // (no connection leaves it untouched).
    if (item.state == UpdateItem::failed || ! running)
        showDownloadError("Download error. Please try again or contact support at ");
}

void UpdateWindow::watchFirmwareDownload()
{
    const bool running = updateThread.isThreadRunning();

    if (! restartInstructionsShown)
    {
        // Until item 0 is a firmware entry, there is nothing to judge; the error waits for the
        // thread to stop.
        if (updateThread.getFirmwareItem(0).kind != UpdateItem::firmware)
        {
            if (! running)
                showDownloadError("Firmware download error. Please try again or contact support at ");
            return;
        }

        const int files = updateThread.getFirmwareFileCount();
        bool allReady = true, anyFailed = false;
        // With three files in states ready, ready and available, the window waits while the thread
        // runs and fails once it stops; any failed file fails at once.
        for (int i = 0; i < files; ++i)
        {
            const int state = updateThread.getFirmwareItem(i).state;
            allReady = allReady && state == UpdateItem::ready;
            anyFailed = anyFailed || state == UpdateItem::failed;
        }

        if (! allReady)
        {
            if (anyFailed || ! running)
                showDownloadError("Firmware download error. Please try again or contact support at ");
            return;
        }

        // OK (index 0) has the host restart the unit into its loader; Cancel declines item 0.
        // Either way the window closes with 1.
        if (unitRestartsItself())
        {
            stopTimer();
            setWaitCursor(false);
            MessageBoxRequest question;
            question.icon = MessageBoxIcon::question;
            question.title = "Firmware update";
            question.message = "Firmware update : Do you want to proceed ?";
            question.buttons = { "OK", "Cancel" };
            if (getDialogService().showMessageBox(question) == 0)
            {
                host.restartUnitInLoader();
                host.setFirmwareUpdateInProgress(true);
            }
            else
            {
                updateThread.setFirmwareItemState(0, UpdateItem::declined);
            }
            closeWith(1);
            return;
        }

        // Falls through to waitForLoader in this same tick; later ticks go there directly.
        showRestartInstructions();
        setWaitCursor(false);
    }
    waitForLoader();
}

void UpdateWindow::waitForLoader()
{
    // Closes only with a serial, a reported unit, a nonzero first report time at least 1000 ms
    // old, and loader mode. For a first report at 5000 ms, a tick at 5600 returns, and a tick at
    // 6050 closes with 1.
    const auto firstReport = host.getFirstReportTime();
    if (host.getUnitSerial().isEmpty() || ! host.isUnitReported() || firstReport == 0
        || juce::Time::currentTimeMillis() - firstReport < loaderSettleMs || host.getUnitMode() != UnitMode::firmwareLoader)
        return;

    host.setFirmwareUpdateInProgress(true);
    closeWith(1);
}
} // namespace zavori
