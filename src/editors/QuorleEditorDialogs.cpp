/*
 * Runs the editor's dialogs over one page. A DialogRequest becomes a message window whose combo
 * box, label, text field, toggle and buttons appear only where the request sets them. The window
 * runs its own modal loop, and its result, combo id, toggle state and text come back as a
 * DialogAnswer. Each dialog whose loop is running is listed, so dismissAll, which the destructor
 * also calls, can end every loop when the page goes. A separate transfer window shows progress
 * without blocking: opened, updated, finished with a Close button, and closed on a later message
 * after that click.
 */
#include "editors/QuorleEditorDialogs.h"

#include "dialogs/QuorleMessageWindow.h"
#include "dialogs/RenameWindow.h"

namespace zavori
{
QuorleEditorDialogs::QuorleEditorDialogs(juce::Component& p) : page(p)
{
}

QuorleEditorDialogs::~QuorleEditorDialogs()
{
    // Ends any loop still running, so no caller is left blocked on a dialog of a page that is
    // gone.
    dismissAll();
}

juce::Rectangle<int> QuorleEditorDialogs::resolveBounds(juce::Rectangle<int> bounds, int bodyWidth)
{
    // For a body 600 wide, a request of x centreX and width 200 gets x 301 - 100 = 201. A width of
    // 0 or less is relative to the body: width -100 gives 500.
    if (bounds.getX() == DialogRequest::centreX)
        bounds.setX((bodyWidth + 2) / 2 - bounds.getWidth() / 2);
    if (bounds.getWidth() <= 0)
        bounds.setWidth(bodyWidth + bounds.getWidth());
    return bounds;
}

int QuorleEditorDialogs::runLoop(juce::Component& dialog)
{
    // The page may go while the loop runs: dismissAll ends the loop, and nothing of this object
    // is touched afterwards unless it still exists.
    juce::WeakReference<QuorleEditorDialogs> self(this);
    // Listed before the loop starts, so dismissAll can end it while it runs.
    running.add(&dialog);
    const int result = dialog.runModalLoop();
    if (self != nullptr)
        running.removeFirstMatchingValue(&dialog);
    return result;
}

std::unique_ptr<QuorleMessageWindow> QuorleEditorDialogs::makeMessageWindow(const DialogRequest& request)
{
    auto window = std::make_unique<QuorleMessageWindow>(request.name, request.title, request.message, request.justification);
    constexpr int width = QuorleDialogWindow::bodyWidth;
    if (request.messageBounds)
        window->mMessageLabel->setBounds(resolveBounds(*request.messageBounds, width));
    // With no buttons the window keeps its own; beyond three, only the first three are used.
    if (request.buttons.size() == 1)
        window->setOneButton(request.buttons[0]);
    else if (request.buttons.size() == 2)
        window->setTwoButtons(request.buttons[0], request.buttons[1]);
    else if (request.buttons.size() >= 3)
        window->setThreeButtons(request.buttons[0], request.buttons[1], request.buttons[2]);
    if (request.comboName.isNotEmpty())
    {
        window->addComboBox(request.comboName, request.comboItems);
        // comboChosen is 1-based; 0 or less selects the first item.
        window->mComboBox->setSelectedItemIndex(juce::jmax(0, request.comboChosen - 1), juce::sendNotificationAsync);
        if (request.comboBounds)
            window->mComboBox->setBounds(resolveBounds(*request.comboBounds, width));
    }
    if (request.textFieldName.isNotEmpty())
    {
        window->addLabel(request.labelName, request.labelText);
        if (request.labelBounds)
            window->mExtraLabel->setBounds(resolveBounds(*request.labelBounds, width));
        const bool limited = request.textFieldMaxLength > 0;
        // The starting text is cut to the limit as well, since the input restriction only governs
        // typing.
        window->addTextEditor(request.textFieldName, limited ? request.textFieldText.substring(0, request.textFieldMaxLength)
                                                             : request.textFieldText);
        if (limited)
            window->mTextEditor->setInputRestrictions(request.textFieldMaxLength);
        if (request.textFieldBounds)
            window->mTextEditor->setBounds(resolveBounds(*request.textFieldBounds, width));
    }
    if (request.dontShowAgainToggle)
    {
        window->addDontShowAgainToggle();
        if (request.dontShowAgainBounds)
        {
            window->mDontShowAgainToggle->setBounds(*request.dontShowAgainBounds);
            // Its text on one line, whatever width the request gave.
            window->mDontShowAgainToggle->changeWidthToFitText();
        }
    }
    window->hideHelpBar();
    window->hideSocialButtons();
    return window;
}

DialogAnswer QuorleEditorDialogs::runMessage(const DialogRequest& request)
{
    auto window = makeMessageWindow(request);
    // The window is still alive after its loop ends, so the answer is read from its controls.
    window->showCentredOver(&page);

    DialogAnswer answer;
    answer.result = runLoop(*window);
    if (window->mComboBox != nullptr)
        answer.comboId = window->mComboBox->getSelectedId();
    if (window->mDontShowAgainToggle != nullptr)
        answer.dontShowAgain = window->mDontShowAgainToggle->getToggleState();
    if (window->mTextEditor != nullptr)
        answer.text = window->mTextEditor->getText();
    return answer;
}

juce::String QuorleEditorDialogs::runRename(const juce::String& name, const juce::StringArray& namesInUse, int maxLength)
{
    juce::String newName;
    auto window = std::make_unique<RenameWindow>(name, newName, namesInUse, maxLength);
    window->hideHelpBar();
    window->hideSocialButtons();
    window->showCentredOver(&page);
    const int result = runLoop(*window);
    // Any result other than 1 gives an empty string, the same as an empty name.
    return result == 1 ? newName : juce::String();
}

void QuorleEditorDialogs::openTransferWindow(const juce::String& title, const juce::String& message)
{
    // Reused if still open from an earlier transfer.
    if (transferWindow == nullptr)
    {
        transferWindow = std::make_unique<QuorleMessageWindow>(title, title, message, juce::Justification::centred);
        transferWindow->mMessageLabel->setBounds(50, 60, QuorleDialogWindow::bodyWidth - 100, 150);
        transferWindow->hideSocialButtons();
        transferWindow->hideHelpBar();
    }
    else
    {
        // A window left open by an earlier transfer shows this one's texts, not its old outcome.
        transferWindow->setTitleText(title);
        transferWindow->setMessageText(message);
        transferWindow->mSingleButton.reset();
    }
    // Each transfer starts its bar at zero, and the bar is added only once per window.
    transferProgress = 0.0;
    if (transferWindow->mProgressBar == nullptr)
        transferWindow->addProgressBar(transferProgress);
    transferWindow->mProgressBar->setVisible(true);
    transferWindow->showCentredOver(&page);
    // Modal without a loop of its own, so the caller goes on and feeds progress through
    // setTransferMessage.
    transferWindow->enterModalState(true);
}

bool QuorleEditorDialogs::isTransferWindowModal() const
{
    return transferWindow != nullptr && transferWindow->isCurrentlyModal();
}

void QuorleEditorDialogs::setTransferMessage(const juce::String& message)
{
    if (transferWindow != nullptr)
        transferWindow->setMessageText(message);
}

void QuorleEditorDialogs::finishTransferWindow(const juce::String& title, const juce::String& message)
{
    // A finish without an open window still opens one, so the outcome is always shown.
    if (transferWindow == nullptr)
        openTransferWindow(title, message);
    transferWindow->setTitleText(title);
    transferWindow->setMessageText(message);
    transferWindow->setOneButton("Close");
    // Routes the Close click to buttonClicked.
    transferWindow->mSingleButton->addListener(this);
    if (transferWindow->mProgressBar != nullptr)
        transferWindow->mProgressBar->setVisible(false);
    transferWindow->repaint();
}

void QuorleEditorDialogs::buttonClicked(juce::Button* button)
{
    // Only the Close button of the current transfer window closes it.
    if (transferWindow == nullptr || button != transferWindow->mSingleButton.get())
        return;
    // The window's own handler hides it and ends its modal state; it goes once the click is over.
    juce::MessageManager::callAsync([self = juce::WeakReference<QuorleEditorDialogs>(this)] {
        if (self != nullptr)
            self->closeTransferWindow();
    });
}

void QuorleEditorDialogs::closeTransferWindow()
{
    if (transferWindow == nullptr)
        return;
    // Leaves its modal state before it is deleted.
    transferWindow->exitModalState(0);
    transferWindow.reset();
}

void QuorleEditorDialogs::dismissAll()
{
    for (auto* dialog : running)
        dialog->exitModalState(0);
    // Cleared at once; a runLoop returning afterwards either finds this object gone or finds
    // nothing to remove.
    running.clear();
    closeTransferWindow();
}
} // namespace zavori
