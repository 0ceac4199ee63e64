#pragma once

#include "dialogs/QuorleDialogWindow.h"

#include <functional>
#include <memory>

namespace zavori
{
/** Tells the user that the account service is being contacted (with the wait cursor) or that
    no Internet connection was found. Cancel ends it with 0; while contacting, the caller ends it
    with 0 when its check is done.

    A no-connection window can keep trying (retryUntilAnswered): the check runs again on a thread of
    the window until the server answers, which ends the window with 1.

    Threads: the retry thread runs only the caller's check and posts the end of the modal state
    to the message thread; it is stopped before the window goes. */
class CheckInternetWindow : public QuorleDialogWindow
{
public:
    /** The numbers are the ones the window is known by. */
    enum class Mode
    {
        contactingServer = 0,
        noConnection = 1
    };

    explicit CheckInternetWindow(Mode mode);
    /** Mode `mode` by its number (another number: the window has no text). */
    explicit CheckInternetWindow(int mode) : CheckInternetWindow(static_cast<Mode>(mode)) {}
    ~CheckInternetWindow() override;

    void buttonClicked(juce::Button* button) override;

    /** Runs answered (a blocking account check: true when the server answered) at once and
        then every intervalMs until it is true, on a thread of its own; then ends the modal
        state with 1. */
    void retryUntilAnswered(std::function<bool()> answered, int intervalMs = defaultRetryIntervalMs);

    static constexpr int defaultRetryIntervalMs = 2000;
    /** How long the window's going waits for a check under way: its request is cancelled with
        the thread, which then ends. */
    static constexpr int retryStopLimitMs = 10000;

    juce::Label& getTitleLabel() const noexcept { return *titleLabel; }
    juce::Label& getMessageLabel() const noexcept { return *messageLabel; }
    juce::TextButton& getCancelButton() const noexcept { return *cancelButton; }

private:
    class RetryThread;

    std::unique_ptr<RetryThread> retryThread;
    std::unique_ptr<juce::Label> titleLabel;
    std::unique_ptr<juce::Label> messageLabel;
    std::unique_ptr<juce::TextButton> cancelButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CheckInternetWindow)
};
} // namespace zavori
