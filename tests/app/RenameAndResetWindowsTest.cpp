/*
 * Tests the rename dialog's proposed names and how its editor text enables Yes, and which value
 * the factory reset confirmation reports for each button. proposeName is run over a table of file
 * names and names in use, with a 58-character limit. The windows are driven by setting editor text
 * or clicking buttons. The message loop then runs so that listeners and modal callbacks have fired
 * before anything is checked. The rename result comes back through the string reference the window
 * was given, and the reset choice through the modal callback's integer.
 */
#include "app/FactoryResetConfirmationWindow.h"
#include "dialogs/RenameWindow.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
// The editor tells its listeners about a change through the message loop.
void type(juce::TextEditor& editor, const juce::String& text)
{
    // Passing true has the editor notify its listeners; the short dispatch run lets the window
    // update its label and Yes button before the caller checks them.
    editor.setText(text, true);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
}
} // namespace

TEST(RenameWindow, ProposedNames)
{
    const auto long58 = juce::String::repeatedString("A", 58);
    const auto long57 = long58.substring(0, 57);
    // The 58-character name plus the 57-character prefix with each digit 1 to 9 leaves no
    // one-digit suffix free, so the proposal needs "10" and is cut to 56 characters: 56 + 2 = 58.
    juce::StringArray longTaken { long58 };
    for (int n = 1; n <= 9; ++n)
        longTaken.add(long57 + juce::String(n));

    struct Case { juce::String file; juce::StringArray inUse; juce::String expected; };
    const Case cases[] = {
        { "Crunch", {}, "Crunch" },
        { "Crunchy", { "Crunchy" }, "Crunchy  1" },               // two blanks, then the number
        { "Crunchy", { "Crunchy", "Crunchy  1" }, "Crunchy  2" },
        { "crunchy", { "Crunchy" }, "crunchy" },                  // names differ by case
        { juce::String::fromUTF8("Caf\xc3\xa9+Amp"), { "Caf  Amp" }, "Caf  Amp  1" }, // é and + become blanks first
        { long58 + "BBB", { long58 }, long57 + "1" },             // cut to 58, no blanks added
        { long58, longTaken, long58.substring(0, 56) + "10" },    // shortened once more for two digits
        { "Short", { "Short", "Short  1", "Short  2", "Short  3", "Short  4", "Short  5", "Short  6", "Short  7",
                     "Short  8", "Short  9" }, "Short  10" },     // a short name is never shortened
    };
    for (const auto& c : cases)
    {
        // The limit is passed in, and the next check holds every proposal to it, whatever case it
        // comes from.
        const auto proposed = RenameWindow::proposeName(c.file, c.inUse, 58);
        EXPECT_EQ(proposed, c.expected) << c.file;
        EXPECT_LE(proposed.length(), 58);
    }
}

TEST(RenameWindow, EditorTextDecidesWhetherYesIsPossible)
{
    juce::String result = "unchanged";
    RenameWindow window("Crunchy", result, { "Crunchy", "Clean" }, 58);
    // "Crunchy" is already in use, so the editor opens on the proposed name rather than the file's
    // own.
    EXPECT_EQ(window.getEditor().getText(), "Crunchy  1");
    EXPECT_EQ(window.getConfirmLabel().getText(), "Do you want to rename this file ?");
    EXPECT_TRUE(window.getYesButton().isEnabled());

    type(window.getEditor(), "");
    EXPECT_EQ(window.getConfirmLabel().getText(), "Invalid name.");
    EXPECT_FALSE(window.getYesButton().isEnabled());

    type(window.getEditor(), "Clean  "); // trailing blanks do not make it new
    EXPECT_EQ(window.getConfirmLabel().getText(), "This name is already in use.");
    EXPECT_FALSE(window.getYesButton().isEnabled());

    type(window.getEditor(), "   "); // only blanks: accepted
    EXPECT_TRUE(window.getYesButton().isEnabled());

    type(window.getEditor(), "Warm lead");
    // The window is made modal before the click, and the loop then runs so that whatever the click
    // posts is handled before result is read.
    window.enterModalState(false);
    window.getYesButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(result, "Warm lead");
}

TEST(RenameWindow, NoLeavesTheResultAlone)
{
    juce::String result = "unchanged";
    RenameWindow window("Crunchy", result, { "Crunchy" }, 58);
    window.enterModalState(false);
    window.getNoButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_FALSE(window.isCurrentlyModal());
    EXPECT_EQ(result, "unchanged");
}

TEST(FactoryResetConfirmationWindow, OkWaitsForAChoiceAndReportsIt)
{
    struct Case { bool reset; int expected; };
    // Choosing reset is expected to report 1 and choosing keep 2; the Back test below expects 0.
    for (const auto c : { Case { true, 1 }, Case { false, 2 } })
    {
        FactoryResetConfirmationWindow window("Corvane Pelka - Stage Left");
        EXPECT_EQ(window.getMessageLabel().getText(),
                  "Please confirm that you want to reset the Corvane Pelka - Stage Left to its factory settings.");
        // OK starts disabled with neither toggle set, so one of the two must be chosen before OK
        // can be clicked.
        EXPECT_FALSE(window.getOkButton().isEnabled());
        EXPECT_FALSE(window.getResetToggle().getToggleState());
        EXPECT_FALSE(window.getKeepToggle().getToggleState());

        // -1 marks that the modal callback has not run yet.
        int result = -1;
        window.enterModalState(false, juce::ModalCallbackFunction::create([&](int r) { result = r; }), false);
        (c.reset ? window.getResetToggle() : window.getKeepToggle()).triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        EXPECT_TRUE(window.getOkButton().isEnabled());
        window.getOkButton().triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
        EXPECT_EQ(result, c.expected);
    }
}

TEST(FactoryResetConfirmationWindow, BackGivesZero)
{
    FactoryResetConfirmationWindow window("Corvane Halvo - A");
    int result = -1;
    window.enterModalState(false, juce::ModalCallbackFunction::create([&](int r) { result = r; }), false);
    window.getBackButton().triggerClick();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    EXPECT_EQ(result, 0);
}
} // namespace zavori
