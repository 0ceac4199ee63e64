#include "app/DownloadMissingCabWindow.h"

#include "web/InternetInfosThread.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr int timerIntervalMs = 50;
constexpr const char* title = "Download missing Quorle Cabinets";
} // namespace

juce::String DownloadMissingCabWindow::listText(const juce::Array<juce::File>& missingFiles)
{
    juce::StringArray names;
    for (const auto& file : missingFiles)
    {
        // The name after the last "/", cut before the last "." unless that dot begins the name.
        auto name = file.getFullPathName().fromLastOccurrenceOf("/", false, false);
        const int dot = name.lastIndexOfChar('.');
        if (dot > 0)
            name = name.substring(0, dot);
        names.add(name);
    }
    names.sort(true);
    return names.joinIntoString("\n");
}

DownloadMissingCabWindow::DownloadMissingCabWindow(DialogHost& dialogHost)
    : QuorleDialogWindow(title),
      host(dialogHost),
      updateThread(dialogHost.getDownloadUpdateThread()),
      cabinetListThread(dialogHost.getTsrListThread())
{
    titleLabel = makeDialogLabel("Title", title, mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 23, bodyWidth, 23);

    messageLabel = makeDialogLabel("Label", "The following cabinets are missing. Do you want to download them ?",
                                   mTextFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*messageLabel);
    // Two lines: the question is wider than the window at 18.
    messageLabel->setBounds(30, 50, bodyWidth - 60, 40);

    cabinetList = std::make_unique<juce::TextEditor>("List Of Cabinets");
    mBody->addAndMakeVisible(*cabinetList);
    cabinetList->setBounds(200, 90, bodyWidth - 400, 112);
    cabinetList->setFont(mTextFont);
    cabinetList->setMultiLine(true, true);
    cabinetList->setReadOnly(true);
    cabinetList->setCaretVisible(false);
    cabinetList->setMouseCursor(juce::MouseCursor::NormalCursor);
    cabinetList->setBorder(juce::BorderSize<int>(1));
    cabinetList->setColour(juce::TextEditor::outlineColourId, juce::Colours::black);
    cabinetList->setScrollBarThickness(loadResourceImage("scroll_up_png").getWidth() / 2);
    cabinetList->setText(listText(cabinetListThread.getMissingFiles()), false);

    progressLabel = makeDialogLabel("Progress Bar label", {}, mTextFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*progressLabel);
    progressLabel->setBounds(130, 210, 350, 20);

    progressBar = std::make_unique<juce::ProgressBar>(progress);
    mBody->addChildComponent(*progressBar);
    progressBar->setBounds(130, 240, 350, 20);

    laterButton = makeDialogButton("Later", "Later");
    mBody->addAndMakeVisible(*laterButton);
    laterButton->setBounds(130, 270, 100, 24);
    laterButton->addListener(this);

    downloadButton = makeDialogButton("Download", "Download");
    mBody->addAndMakeVisible(*downloadButton);
    downloadButton->setBounds(380, 270, 100, 24);
    downloadButton->addListener(this);

    hideSocialButtons();

    updateThread.addListener(this);
    cabinetListThread.addListener(this);
}

DownloadMissingCabWindow::~DownloadMissingCabWindow()
{
    cabinetListThread.removeListener(this);
    updateThread.removeListener(this);
    stopTimer();
    downloadButton->removeListener(this);
    laterButton->removeListener(this);
}

void DownloadMissingCabWindow::focusDefaultComponent()
{
    // The focus only moves once the desktop has activated the window; first in the focus order,
    // the button also gets it when that happens later.
    downloadButton->setExplicitFocusOrder(1);
    if (downloadButton->isShowing())
        downloadButton->grabKeyboardFocus();
}

void DownloadMissingCabWindow::buttonClicked(juce::Button* button)
{
    if (button == nullptr)
        return;

    if (button == laterButton.get())
    {
        host.getInternetInfosThread().requestCabinetInfoFiles();
        exitModalState(0);
    }
    else if (button == downloadButton.get())
    {
        progressBar->setVisible(true);
        progressLabel->setVisible(true);
        downloadButton->setEnabled(false);
        laterButton->setEnabled(false);
        downloadStarted = true;
        updateThread.requestCabinetDownload();
        updateThread.startRun();
        startTimer(timerIntervalMs);
    }
    else
    {
        QuorleDialogWindow::buttonClicked(button);
    }
}

void DownloadMissingCabWindow::downloadUpdateFinished()
{
    // What the run did is read here, on the update thread: its requests are cleared once its
    // listeners have been told.
    const bool cabinetRun = updateThread.isCabinetDownloadRequested();
    juce::StringArray failed;
    for (const auto& item : updateThread.getCabinetItems())
        failed.add(item.name);

    juce::MessageManager::callAsync([window = self, cabinetRun, failed] {
        if (auto* w = window.getComponent())
            w->downloadEnded(cabinetRun, failed);
    });
}

void DownloadMissingCabWindow::tsrListFinished()
{
    juce::MessageManager::callAsync([window = self] {
        if (auto* w = window.getComponent())
            w->listingEnded();
    });
}

void DownloadMissingCabWindow::downloadEnded(bool cabinetRun, const juce::StringArray& failed)
{
    if (! cabinetRun || ! downloadStarted || state != downloading)
        return;

    if (failed.isEmpty())
    {
        // The download has started the refresh listing (on its own thread, before this report);
        // if that listing has already ended, its report came before this one and was not ours
        // yet, so the folder is up to date now.
        state = cabinetListThread.getState() == TsrListThread::State::listing ? validating : done;
        return;
    }

    messageLabel->setText(failed.size() == 1 ? "Failed to download this cab file. Do you want to try again?"
                                             : "Failed to download these cab files. Do you want to try again?",
                          juce::dontSendNotification);
    cabinetList->setText(failed.joinIntoString("\n") + "\n", false);
    progressBar->setVisible(false);
    progressLabel->setVisible(false);
    laterButton->setEnabled(true);
    downloadButton->setEnabled(true);
    downloadStarted = false;
    repaint();
}

void DownloadMissingCabWindow::listingEnded()
{
    // Only the listing that follows this window's download: one that ended earlier (another
    // listing, or before any download) says nothing about the downloaded cabinets.
    if (state != validating)
        return;
    progressBar->setVisible(false);
    progressLabel->setVisible(false);
    state = done;
}

void DownloadMissingCabWindow::timerCallback()
{
    switch (state)
    {
        case downloading:
            progress = (double) updateThread.getProgress();
            progressLabel->setText("Downloading cabinets...", juce::dontSendNotification);
            break;
        case validating:
            progress = (double) cabinetListThread.getProgress();
            progressLabel->setText("Validating new cabinets...", juce::dontSendNotification);
            break;
        default:
            stopTimer();
            setWaitCursor(false);
            exitModalState(downloadedResult);
            break;
    }
}
} // namespace zavori
