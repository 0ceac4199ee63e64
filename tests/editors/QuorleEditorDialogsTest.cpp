/*
 * These tests exercise QuorleEditorDialogs over a bare component. They cover request bounds, the
 * rename dialog's result, and dismissAll ending a running modal loop. Because runRename and
 * runMessage block inside a modal loop, any answer must come from a WhenModal timer created before
 * the call.
 */
#include "dialogs/RenameWindow.h"
#include "editors/FlowTestSupport.h"
#include "editors/QuorleEditorDialogs.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** Offers the modal component in front, when it is a T, to act until act takes it (true). */
template <typename T>
struct WhenModal : private juce::Timer
{
    explicit WhenModal(std::function<bool(T&)> a) : act(std::move(a)) { startTimer(10); }
    void timerCallback() override
    {
        // Index 0 is the topmost modal component, and the cast skips components of any other type.
        if (auto* c = dynamic_cast<T*>(juce::ModalComponentManager::getInstance()->getModalComponent(0)))
            if (act(*c))
                stopTimer();
    }
    std::function<bool(T&)> act;
};
} // namespace

TEST(QuorleEditorDialogs, RequestBoundsAreTheWindowsOwn)
{
    constexpr int w = 610;
    // With w = 610, a width of -100 resolves to 510.
    EXPECT_EQ(QuorleEditorDialogs::resolveBounds({ 50, 60, -100, 150 }, w), juce::Rectangle<int>(50, 60, 510, 150));
    // centreX places a 200-wide window at x 206 across 610.
    EXPECT_EQ(QuorleEditorDialogs::resolveBounds({ DialogRequest::centreX, 160, 200, 20 }, w),
              juce::Rectangle<int>(206, 160, 200, 20));
    // Plain bounds pass through unchanged.
    EXPECT_EQ(QuorleEditorDialogs::resolveBounds({ 100, 220, 140, 24 }, w), juce::Rectangle<int>(100, 220, 140, 24));
}

TEST(QuorleEditorDialogs, TheRenameDialogGivesTheAcceptedNameOrNothing)
{
    juce::Component page;
    page.setSize(400, 300);
    QuorleEditorDialogs dialogs(page);

    WhenModal<RenameWindow> accept([](RenameWindow& d) {
        // The name is proposed because "Take" is already in use.
        EXPECT_EQ(d.getEditor().getText(), "Take  1"); // proposed out of the names in use
        d.getEditor().setText("Take Two", true);
        d.getYesButton().triggerClick();
        return true;
    });
    EXPECT_EQ(dialogs.runRename("Take", { "Take" }, 58), "Take Two");

    WhenModal<RenameWindow> refuse([](RenameWindow& d) {
        d.getNoButton().triggerClick();
        return true;
    });
    // Pressing No gives an empty string.
    EXPECT_TRUE(dialogs.runRename("Take", { "Take" }, 58).isEmpty());
}

TEST(QuorleEditorDialogs, DismissingEndsTheRunningLoopAndClosesTheTransferWindow)
{
    juce::Component page;
    page.setSize(400, 300);
    QuorleEditorDialogs dialogs(page);
    dialogs.openTransferWindow("Cabinet transfer", "Transferring X cabinet into your Corvane Pelka ...");
    ASSERT_TRUE(dialogs.isTransferWindowModal());

    DialogRequest request;
    request.name = "Warning!";
    request.buttons = { "Cancel", "OK" };
    WhenModal<QuorleMessageWindow> dismiss([&](QuorleMessageWindow& window) {
        if (window.getName() != "Warning!")
            return false;
        dialogs.dismissAll();
        return true;
    });
    // Dismissing ends the loop with result 0, and it also closes the transfer window opened above.
    EXPECT_EQ(dialogs.runMessage(request).result, 0);
    EXPECT_FALSE(dialogs.hasTransferWindow());
    EXPECT_TRUE(dialogs.getRunningDialogs().isEmpty());
}
