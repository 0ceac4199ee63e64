#pragma once

#include "dialogs/DialogHost.h"
#include "dialogs/QuorleDialogWindow.h"
#include "web/InternetInfosThread.h"

namespace zavori
{
/** Waits until the store-information thread has loaded the catalogue, categories and
    discounts: 1 once a run has ended with everything loaded; a run that ended short shows the
    failure and the support address, and the user leaves with Cancel (0; Return is Cancel's
    key). The thread is never stopped from here.

    The thread reports on its own thread; the window only posts that report to the message
    thread, where it is dropped if the window has gone meanwhile. */
class MarkettaWaitWindow : public QuorleDialogWindow, public InternetInfosThread::Listener, private juce::Timer
{
public:
    explicit MarkettaWaitWindow(DialogHost& host = getDialogHost());
    ~MarkettaWaitWindow() override;

    void buttonClicked(juce::Button* button) override;
    /** On the store-information thread. */
    void internetInfosFinished() override;

    static juce::String failureText();

    juce::Label& getExplanationLabel() const noexcept { return *explanationLabel; }
    juce::Label& getErrorLabel() const noexcept { return *errorLabel; }
    juce::ProgressBar& getProgressBar() const noexcept { return *progressBar; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }
    double getProgress() const noexcept { return progress; }

private:
    void timerCallback() override;
    /** Message thread: looks at how the thread's last run ended. */
    void checkRunEnd();
    void postRunEndCheck();

    InternetInfosThread& thread;
    double progress = 0.0;
    const SafePointer<MarkettaWaitWindow> self { this };

    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> explanationLabel;
    std::unique_ptr<juce::ProgressBar> progressBar;
    std::unique_ptr<juce::Label> errorLabel;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MarkettaWaitWindow)
};
} // namespace zavori
