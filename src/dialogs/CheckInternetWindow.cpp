/*
 * Shows a modal notice that the server is being contacted or that no connection was found, with
 * one Cancel button. retryUntilAnswered starts a RetryThread that repeats the caller's check. When
 * a check succeeds, the thread posts a call to the message thread that ends the modal state with
 * 1, but only while the window still exists and is modal. Cancel signals the thread to exit and
 * ends with 0.
 */
#include "dialogs/CheckInternetWindow.h"

namespace zavori
{
class CheckInternetWindow::RetryThread : public juce::Thread
{
public:
    RetryThread(CheckInternetWindow& w, std::function<bool()> check, int interval)
        : juce::Thread("Connection retry"), window(&w), answered(std::move(check)), intervalMs(interval)
    {
    }

    // The check's request is cancelled by the exit signal (it runs on this thread).
    ~RetryThread() override { stopThread(retryStopLimitMs); }

    // The check runs before the first wait, so an answer that is already there ends the window at
    // once. wait returns early once the exit is signalled, which ends the loop.
    void run() override
    {
        while (! threadShouldExit())
        {
            if (answered())
            {
                // The SafePointer is null once the window is deleted, and the modal test keeps a
                // late answer from replacing a Cancel that already ended the window with 0.
                juce::MessageManager::callAsync([target = window] {
                    if (target != nullptr && target->isCurrentlyModal(false))
                        target->exitModalState(1);
                });
                return;
            }
            wait(intervalMs);
        }
    }

private:
    juce::Component::SafePointer<CheckInternetWindow> window;
    std::function<bool()> answered;
    const int intervalMs;
};

CheckInternetWindow::CheckInternetWindow(Mode mode) : QuorleDialogWindow("Check Internet Settings")
{
    juce::String title, message;
    auto justification = juce::Justification::topLeft;
    if (mode == Mode::contactingServer)
    {
        title = "Connection";
        message = "Contacting Internet server...";
        justification = juce::Justification::centred;
    }
    else if (mode == Mode::noConnection)
    {
        title = "No Internet connection found";
        message = "This operation requires that your computer has an active Internet connection.\n"
                  "\t\t\t\t\t\tIf this computer is connected to the Internet, please check your Internet "
                  "settings and make sure the Corvane Zavori is not blocked by a firewall.";
    }

    titleLabel = makeDialogLabel("Title", title, mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(30, 10, bodyWidth - 60, 60);

    messageLabel = makeDialogLabel("No Internet label", message, mTextFont, justification);
    mBody->addAndMakeVisible(*messageLabel);
    messageLabel->setMinimumHorizontalScale(1.0f);
    messageLabel->setBounds(30, 68, bodyWidth - 60, 160);

    cancelButton = makeDialogButton("Cancel", "Cancel");
    mBody->addAndMakeVisible(*cancelButton);
    cancelButton->setBounds(255, 270, 100, 24);
    cancelButton->addListener(this);

    hideSocialButtons();
    if (mode == Mode::contactingServer)
        setWaitCursor(true);
}

CheckInternetWindow::~CheckInternetWindow()
{
    // The thread is stopped first, waiting up to retryStopLimitMs, before the listener is removed
    // and the components go.
    retryThread.reset();
    cancelButton->removeListener(this);
}

void CheckInternetWindow::retryUntilAnswered(std::function<bool()> answered, int intervalMs)
{
    // A second call replaces the thread, and destroying the old one stops it first.
    retryThread = std::make_unique<RetryThread>(*this, std::move(answered), intervalMs);
    retryThread->startThread();
}

void CheckInternetWindow::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button == cancelButton.get())
    {
        if (retryThread != nullptr)
            retryThread->signalThreadShouldExit();
        exitModalState(0);
        setVisible(false);
        setWaitCursor(false);
    }
    else
    {
        QuorleDialogWindow::buttonClicked(button);
    }
}
} // namespace zavori
