/*
 * Shows a modal wait dialog while the store-information thread loads: a title, a hint text, a
 * progress bar, an error label and a Cancel button laid out in the frame's body. A timer copies
 * the thread's progress into the double the bar reads. The thread's end-of-run report, and one
 * check posted from the constructor, are handed to the message thread, where checkRunEnd either
 * ends the modal state with 1 or shows the failure text. Cancel ends it with 0, and the caller
 * deletes the window.
 */
#include "dialogs/MarkettaWaitWindow.h"

#include "dialogs/QuorleLinks.h"

namespace zavori
{
namespace
{
constexpr int progressIntervalMs = 50;
}

juce::String MarkettaWaitWindow::failureText()
{
    // Links are read at each call, so links installed through QuorleLinks::install show in the
    // text.
    return "Downloading Internet Infos failed. \nPlease contact support at " + QuorleLinks::current().supportSite;
}

MarkettaWaitWindow::MarkettaWaitWindow(DialogHost& host)
    : QuorleDialogWindow("Marketta Info Loading..."), thread(host.getInternetInfosThread())
{
    titleLabel = makeDialogLabel("Title", "Marketta Info Loading...", mTitleFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*titleLabel);
    titleLabel->setBounds(0, 23, bodyWidth, 23);

    explanationLabel = makeDialogLabel("Explanation 1", "Please wait for all the marketta info to be loaded",
                                       mTextFont, juce::Justification::centred);
    mBody->addAndMakeVisible(*explanationLabel);
    explanationLabel->setMinimumHorizontalScale(1.0f);
    explanationLabel->setBounds(30, 60, bodyWidth - 60, 160);

    // Seeded before the bar is built, so its first paint shows the thread's present progress
    // rather than 0.
    progress = thread.getProgress();
    progressBar = std::make_unique<juce::ProgressBar>(progress);
    mBody->addAndMakeVisible(*progressBar);
    progressBar->setBounds(160, 170, bodyWidth - 320, 24);

    errorLabel = makeDialogLabel("Error label", {}, mTextFont, juce::Justification::topLeft);
    mBody->addAndMakeVisible(*errorLabel);
    errorLabel->setColour(juce::Label::textColourId, juce::Colours::red);
    errorLabel->setBounds(160, 200, bodyWidth - 320, 60);

    cancelButton = makeDialogButton("Cancel", "Cancel");
    mBody->addAndMakeVisible(*cancelButton);
    cancelButton->setBounds(255, 270, 100, 24);
    cancelButton->addShortcut(juce::KeyPress(juce::KeyPress::returnKey));
    cancelButton->addListener(this);

    // The Cancel button is left out of this list, so it keeps its own cursor; checkRunEnd resets
    // the same five components to the arrow.
    for (juce::Component* c : { (juce::Component*) mBody.get(), (juce::Component*) explanationLabel.get(),
                                (juce::Component*) progressBar.get(), (juce::Component*) titleLabel.get(),
                                (juce::Component*) errorLabel.get() })
        c->setMouseCursor(juce::MouseCursor::WaitCursor);

    // The bar follows the thread's progress, which the thread keeps to itself.
    startTimer(progressIntervalMs);

    thread.addListener(this);
    // A run that ended before the window existed counts too; looked at once the caller has
    // entered the modal state.
    postRunEndCheck();
}

MarkettaWaitWindow::~MarkettaWaitWindow()
{
    // Thread callbacks stop first; a check already posted finds the SafePointer empty and does
    // nothing.
    thread.removeListener(this);
    stopTimer();
    cancelButton->removeListener(this);
}

void MarkettaWaitWindow::buttonClicked(juce::Button* button)
{
    if (button != nullptr && button == cancelButton.get())
        exitModalState(0);
    else
        QuorleDialogWindow::buttonClicked(button);
}

void MarkettaWaitWindow::internetInfosFinished()
{
    postRunEndCheck();
}

void MarkettaWaitWindow::postRunEndCheck()
{
    // Captures the SafePointer copy, not this: getComponent gives null once the window has been
    // deleted.
    juce::MessageManager::callAsync([window = self] {
        if (auto* w = window.getComponent())
            w->checkRunEnd();
    });
}

void MarkettaWaitWindow::timerCallback()
{
    progress = thread.getProgress();
}

void MarkettaWaitWindow::checkRunEnd()
{
    // Returns while a run is still going. Only an ended run whose progress reads exactly 1.0
    // counts as complete; any other ended run shows the failure and puts the arrow cursor back.
    if (thread.getRunState() != InternetInfosThread::RunState::ended)
        return;

    progress = thread.getProgress();
    if (progress == 1.0)
    {
        exitModalState(1);
        return;
    }

    errorLabel->setText(failureText(), juce::dontSendNotification);
    fitLabelFontToHeight(*errorLabel, errorLabel->getHeight());
    for (juce::Component* c : { (juce::Component*) mBody.get(), (juce::Component*) explanationLabel.get(),
                                (juce::Component*) progressBar.get(), (juce::Component*) titleLabel.get(),
                                (juce::Component*) errorLabel.get() })
        c->setMouseCursor(juce::MouseCursor::NormalCursor);
}
} // namespace zavori
