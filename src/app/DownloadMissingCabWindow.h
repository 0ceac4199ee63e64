#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/QuorleDialogWindow.h"
#include "web/DownloadUpdateThread.h"
#include "web/TsrListThread.h"

namespace zavori
{
/** Lists the account's cabinets that are missing from the computer and offers to download them
    with the update thread. Once every cabinet has arrived it waits for the cabinet folder's
    refresh listing and ends with 18; Later ends with 0 (and asks the store-information thread for
    the cabinet information files). Cabinets that failed are listed again for another try.

    The threads report on their own threads; the window posts each report, with what the thread
    knew at that moment, to the message thread, where it is dropped if the window has gone. Only
    a listing that ends after this window's own download succeeded counts as the refresh. */
class DownloadMissingCabWindow : public QuorleDialogWindow,
                                 private juce::Timer,
                                 public TsrListThread::Listener,
                                 public DownloadUpdateThread::Listener
{
public:
    explicit DownloadMissingCabWindow(DialogHost& host = getDialogHost());
    ~DownloadMissingCabWindow() override;

    enum State { downloading = 1, validating = 2, done = 3 };

    static constexpr int downloadedResult = 18;

    void focusDefaultComponent() override;
    void buttonClicked(juce::Button* button) override;
    /** On the cabinet-list thread. */
    void tsrListFinished() override;
    /** On the update thread. */
    void downloadUpdateFinished() override;

    int getState() const noexcept { return state; }
    double getProgress() const noexcept { return progress; }

    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::TextEditor& getCabinetList() const noexcept { return *cabinetList; }
    juce::ProgressBar& getProgressBar() const noexcept { return *progressBar; }
    juce::TextButton& getLaterButton() const noexcept { return *laterButton; }
    juce::TextButton& getDownloadButton() const noexcept { return *downloadButton; }

    /** The names the window lists for missing cabinet files: file names without extension,
        sorted ignoring case, one a line. */
    static juce::String listText(const juce::Array<juce::File>& missingFiles);

private:
    void timerCallback() override;
    void downloadEnded(bool cabinetRun, const juce::StringArray& failed);
    void listingEnded();

    DialogHost& host;
    DownloadUpdateThread& updateThread;
    TsrListThread& cabinetListThread;
    double progress = 0.0;
    int state = downloading;
    bool downloadStarted = false;
    const SafePointer<DownloadMissingCabWindow> self { this };

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextEditor> cabinetList;
    std::unique_ptr<juce::Label> progressLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::TextButton> laterButton;
    std::unique_ptr<juce::TextButton> downloadButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DownloadMissingCabWindow)
};
} // namespace zavori
