/*
 * Drives JuceDialogService's message boxes through the JUCE message loop. The asynchronous box is
 * found as the current modal AlertWindow, clicked, and its callback awaited. The blocking box is
 * answered by a key press queued before the call, so the key lands inside the box's modal loop.
 */
#include <gtest/gtest.h>

#include "support/MessageLoop.h"
#include "widgets/JuceDialogService.h"

#include <juce_gui_basics/juce_gui_basics.h>

using namespace zavori;

namespace
{
juce::AlertWindow* currentBox()
{
    // Null when nothing is modal or when the modal component is not an AlertWindow.
    return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent());
}

MessageBoxRequest threeButtons()
{
    MessageBoxRequest request;
    request.icon = MessageBoxIcon::question;
    request.title = "Firmware update";
    request.message = "Firmware update : Do you want to proceed ?";
    request.buttons = { "One", "Two", "Three" };
    return request;
}

} // namespace

TEST(JuceDialogService, AnAsynchronousBoxAnswersWithTheIndexOfThePressedButton)
{
    JuceDialogService dialogs;
    // -2 marks that the callback has not run yet; no button index equals it.
    int answer = -2;
    dialogs.showMessageBoxAsync(threeButtons(), [&answer](int pressed) { answer = pressed; });

    auto* box = currentBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getName(), "Firmware update");
    EXPECT_EQ(box->getNumButtons(), 3);
    box->triggerButtonClick("Two");

    // The answer comes through the message loop rather than during triggerButtonClick; "Two" is
    // the second button, so the expected index is 1.
    ASSERT_TRUE(test::runMessageLoopUntil([&answer] { return answer != -2; }));
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(test::runMessageLoopUntil([] { return currentBox() == nullptr; }));
}

TEST(JuceDialogService, ReturnPressesTheFirstButtonAndEscapeTheLast)
{
    struct Case { juce::StringArray buttons; int key; int expected; };
    const Case cases[] = {
        { { "OK", "Cancel" }, juce::KeyPress::returnKey, 0 },
        { { "OK", "Cancel" }, juce::KeyPress::escapeKey, 1 },
        { { "One", "Two", "Three" }, juce::KeyPress::escapeKey, 2 },
        { { "OK" }, juce::KeyPress::escapeKey, 0 },
    };
    JuceDialogService dialogs;
    for (const auto& c : cases)
    {
        auto request = threeButtons();
        request.buttons = c.buttons;
        // The key arrives once the modal loop runs.
        juce::MessageManager::callAsync([key = c.key] {
            if (auto* box = currentBox())
                static_cast<juce::Component*>(box)->keyPressed(juce::KeyPress(key));
        });
        EXPECT_EQ(dialogs.showMessageBox(request), c.expected) << c.buttons.joinIntoString(",") << " key " << c.key;
    }
}
