/*
 * Opens messages through QuorleEditorMessages over a plain component and checks each window's
 * title, text, justification, single OK button and modality. After clicking OK, the window closes
 * only once the message loop runs. dismissAll closes every open window at once and leaves no modal
 * component behind.
 */
#include "dialogs/QuorleMessageWindow.h"
#include "services/QuorleEditorMessages.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace zavori;

// The pages' messages in the program's message window: modal for the user without making the
// page wait, deleted when closed, and every one still open dismissed when the page goes.
TEST(QuorleEditorMessages, MessageWindowsCloseOnOkAndAllGoWithThePage)
{
    juce::Component page;
    page.setSize(400, 300);
    QuorleEditorMessages messages;

    // The title and window name are both "Warning", so getName below must return that text; the
    // justification is passed through to the label.
    messages.showMessage({ "Warning", "Warning", "This preset contains the Blue cabinet.",
                           juce::Justification::horizontallyJustified },
                         &page);
    ASSERT_EQ(messages.getNumOpenWindows(), 1);
    auto* window = messages.getWindow(0);
    EXPECT_EQ(window->getName(), "Warning");
    EXPECT_EQ(window->mMessageLabel->getText(), "This preset contains the Blue cabinet.");
    EXPECT_EQ(window->mMessageLabel->getJustificationType(), juce::Justification::horizontallyJustified);
    ASSERT_NE(window->mSingleButton, nullptr);
    EXPECT_EQ(window->mSingleButton->getButtonText(), "OK");
    // isCurrentlyModal(false) passing shows the window is modal, while showMessage has already
    // returned to the caller.
    EXPECT_TRUE(window->isCurrentlyModal(false));

    window->mSingleButton->triggerClick();
    // The count is polled under the message loop because the clicked window goes away only when
    // the loop runs.
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return messages.getNumOpenWindows() == 0; }));

    messages.showMessage({ "Error", "Error", "This Corvane preset is invalid and cannot be loaded." }, &page);
    messages.showMessage({ "Error", "Error", "Again." }, &page);
    EXPECT_EQ(messages.getNumOpenWindows(), 2);
    // The counts just after dismissAll are read without running the loop, so closing and leaving
    // modal state must both happen inside the call.
    messages.dismissAll();
    EXPECT_EQ(messages.getNumOpenWindows(), 0);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
