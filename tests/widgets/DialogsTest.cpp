/*
 * Tests the alert, rename and replace dialogs by driving them as a user would and reading the code
 * each one ends its modal loop with. Editor edits use setText without notification and then call
 * textEditorTextChanged directly, so status labels and button states are checked at once. The
 * replace dialog's choice buttons change their toggle state only through the message loop, so
 * those tests wait with runMessageLoopUntil before checking. Each dialog can be run modally more
 * than once, so one dialog serves several button cases.
 */
#include "widgets/CorvaneAlertWindow.h"
#include "widgets/RenameDialogComponent.h"
#include "widgets/ReplaceDialogComponent.h"
#include "widgets/WidgetEnvironment.h"

#include "support/TestSupport.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
/** Clicks the button and runs the dialog modally until the click ends it. */
int clickAndRun(juce::Component& dialog, juce::Button& button)
{
    if (! button.isEnabled()) // a disabled button ignores the click and the loop would never end
        return -1;
    // triggerClick posts the click as a message, so it is handled only once runModalLoop is
    // pumping messages, and the loop then ends with the clicked button's result.
    button.triggerClick();
    return dialog.runModalLoop();
}

bool hasShortcut(juce::Button& button, int keyCode)
{
    // A KeyPress made from the code alone has no modifiers, so this asks whether the bare Return
    // or Escape key fires the button.
    return button.isRegisteredForShortcut(juce::KeyPress(keyCode));
}
} // namespace

// Mode 0 has one button, mode 1 has two and mode 2 has four, and each button's result is its
// position in that order.
TEST(CorvaneAlertWindow, ButtonsResultsAndKeysPerMode)
{
    struct Case
    {
        int mode;
        const char* button;
        int result;
        bool returnKey, escapeKey;
    };
    const Case cases[] = {
        { 0, "Ok", 1, true, true },
        { 1, "Yes", 0, true, false },
        { 1, "No", 1, false, true },
        { 2, "Yes", 0, true, false },
        { 2, "Yes for all", 1, false, false },
        { 2, "No", 2, false, false },
        { 2, "Cancel", 3, false, true },
    };
    // Indexed by mode; the window holds one child beyond its buttons.
    const int buttonCounts[] = { 1, 2, 4 };

    for (const auto& c : cases)
    {
        // A fresh window for each case, so every button is clicked on a dialog that has not run
        // before.
        CorvaneAlertWindow window("Reset preset", "Do you want to reset this preset?", c.mode);
        EXPECT_TRUE(window.isOnDesktop());
        EXPECT_EQ(window.getNumChildComponents(), 1 + buttonCounts[c.mode]);
        auto* button = window.getButton(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        EXPECT_EQ(hasShortcut(*button, juce::KeyPress::returnKey), c.returnKey) << c.button;
        EXPECT_EQ(hasShortcut(*button, juce::KeyPress::escapeKey), c.escapeKey) << c.button;
        EXPECT_EQ(clickAndRun(window, *button), c.result) << "mode " << c.mode << " " << c.button;
    }
}

// The expected sizes and bounds are those laid out at a guiScale of 0.5; the scoped environment
// makes the window read that scale as it is built.
TEST(CorvaneAlertWindow, SizeAndLayoutFollowTheWindowScale)
{
    FixedWidgetEnvironment env;
    env.guiScale = 0.5f;
    ScopedWidgetEnvironment scoped(env);

    CorvaneAlertWindow window("Erase", "Erase the slot?", 1);
    EXPECT_EQ(window.getWidth(), 250);
    EXPECT_EQ(window.getHeight(), 100);
    EXPECT_FLOAT_EQ(window.getMessageLabel().getFont().getHeight(), 10.0f);
    EXPECT_EQ(window.getMessageLabel().getBounds(), juce::Rectangle<int>(10, 6, 230, 65));
    EXPECT_EQ(window.getButton("No")->getBounds(), juce::Rectangle<int>(60, 75, 27, 12));
    EXPECT_EQ(window.getButton("Yes")->getBounds(), juce::Rectangle<int>(175, 75, 27, 12));
}

TEST(CorvaneAlertWindow, DraggingStopsAtTheScreenEdge)
{
    CorvaneAlertWindow window("Notice", "Transfer refused", 0);
    const auto screen = juce::Desktop::getInstance().getDisplays().getDisplayForRect(window.getScreenBounds())->userArea;
    window.setTopLeftPosition(screen.getX() + 100, screen.getY() + 100);

    // A window follows the real pointer while it is dragged, so the pointer is moved.
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // The real pointer is put on the point the press is sent to, so the drag starts where the
    // pointer actually is.
    mouse.setScreenPosition(window.localPointToGlobal(juce::Point<int>(50, 50)).toFloat());
    window.mouseDown(test::mouseEvent(window, { 50, 50 }));
    // Dragging far past the top-left corner must leave the window clamped inside the display's
    // user area, pressed against its top-left corner.
    mouse.setScreenPosition({ -5000.0f, -5000.0f });
    window.mouseDrag(test::mouseEvent(window, { -5000, -5000 }));
    EXPECT_TRUE(screen.contains(window.getBounds())) << window.getBounds().toString();
    EXPECT_EQ(window.getPosition(), screen.getPosition());
}

// Characters that may not appear in a name become blanks ("My cab!" to "My cab ", "été" to " t ").
// A clash adds two blanks and the first free number from 1, comparing case-sensitively, and the
// result is cut to 58 characters.
TEST(RenameDialog, UniqueNames)
{
    const juce::String long58 = juce::String::repeatedString("A", 58);
    const juce::String long57 = long58.dropLastCharacters(1);

    struct Case
    {
        juce::String name;
        juce::StringArray inUse;
        juce::String expected;
    };
    // long58 and long57 plus each digit 1 to 9 take every one-digit suffix, so the name must make
    // room for "10" by dropping two characters.
    juce::StringArray full { long58 };
    for (int n = 1; n <= 9; ++n)
        full.add(long57 + juce::String(n));

    const Case cases[] = {
        { "My cab!", {}, "My cab " },
        { "Name", { "Name", "Name  1" }, "Name  2" },
        { "Name", { "name" }, "Name" },                // case counts
        { "Name  ", { "Name" }, "Name    1" },         // trailing blanks aside, then two more
        { long58, { long58 }, long57 + "1" },          // no room for the blanks: keeps 58 characters
        { long58 + "XYZ", { long58 }, long57 + "1" },  // cut to 58 first
        { long58, full, long58.dropLastCharacters(2) + "10" },
        { juce::String::fromUTF8("\xc3\xa9t\xc3\xa9"), {}, " t " },
    };
    for (const auto& c : cases)
    {
        const auto result = RenameDialogComponent::makeUniqueName(c.name, c.inUse, 58);
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_LE(result.length(), 58);
    }
}

TEST(RenameDialog, StatusFollowsTheEditorText)
{
    juce::String newName = "untouched";
    // The dialog opens with the unique name for "Taken", and "Taken" itself is in use, so the
    // editor starts at "Taken  1".
    RenameDialogComponent dialog("Taken", &newName, { "Taken", "Other" }, 58, false);
    EXPECT_EQ(dialog.getName(), "Update Window");
    EXPECT_EQ(dialog.getMessageLabel().getText(), "To proceed, the file \"Taken\" needs to be renamed.");
    auto& editor = dialog.getNameEditor();
    EXPECT_EQ(editor.getText(), "Taken  1");

    struct Case
    {
        const char* text;
        const char* status;
        bool yesEnabled;
    };
    const Case cases[] = {
        { "", "Invalid name.", false },
        { "Other  ", "This name is already in use.", false },
        { "other", "Do you want to rename this file ?", true },
        { "Fresh name", "Do you want to rename this file ?", true },
    };
    for (const auto& c : cases)
    {
        editor.setText(c.text, false);
        // setText was told not to notify, so the listener call is made by hand to update the
        // status label and the Yes button.
        dialog.textEditorTextChanged(editor);
        EXPECT_EQ(dialog.getStatusLabel().getText(), c.status) << c.text;
        EXPECT_EQ(dialog.getYesButton().isEnabled(), c.yesEnabled) << c.text;
    }

    // With the last constructor argument false, Yes ends the loop with 1; the next test, built
    // with true, gets 0 from Yes.
    EXPECT_EQ(clickAndRun(dialog, dialog.getYesButton()), 1);
    // Yes writes the editor's last text into the string the dialog was given.
    EXPECT_EQ(newName, "Fresh name");
}

TEST(RenameDialog, EditorAcceptsOnlyNameCharactersUpToTheLimit)
{
    juce::String newName;
    RenameDialogComponent dialog("abc", &newName, {}, 8, true);
    auto& editor = dialog.getNameEditor();
    editor.setText({}, false);
    // '!', '/', '.', '(' and ')' are dropped rather than turned into blanks, and the text stops at
    // the limit of 8: "abcd e-f".
    editor.insertTextAtCaret("a!b/c.d e-f(g)hij");
    EXPECT_EQ(editor.getText(), "abcd e-f");
    EXPECT_EQ(editor.getX(), 175); // short names get the narrow editor

    struct Case
    {
        juce::Button& button;
        int result;
        bool namesIt;
    };
    const Case cases[] = {
        { dialog.getYesButton(), 0, true },
        { dialog.getYesForAllButton(), 1, true },
        { dialog.getNoButton(), 2, false },
        { dialog.getNoForAllButton(), 3, false },
    };
    for (const auto& c : cases)
    {
        // Reset before each run, so a button that does not write a name leaves "-" behind.
        newName = "-";
        EXPECT_EQ(clickAndRun(dialog, c.button), c.result);
        EXPECT_EQ(newName, c.namesIt ? "abcd e-f" : "-");
    }
}

TEST(ReplaceDialog, OpensOnReplaceAndOffersTheNextFreeName)
{
    test::TemporaryFolder folder;
    const auto existing = folder.file("Crunch.top");
    existing.replaceWithText("x");
    folder.file("Crunch (2).top").replaceWithText("x");

    juce::String newName;
    // "Crunch.top" and "Crunch (2).top" both exist, so the name offered is "Crunch (3)".
    ReplaceDialogComponent dialog(existing.getFullPathName(), &newName);
    EXPECT_EQ(dialog.getMessageLabel().getText(),
              "There is already a file named \"Crunch\" in your folder. What do you want to do?");
    EXPECT_EQ(dialog.getNameEditor().getText(), "Crunch (3)");
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return dialog.getReplaceButton().getToggleState(); }));
    EXPECT_FALSE(dialog.getNameEditor().isVisible());
    EXPECT_TRUE(hasShortcut(dialog.getOkButton(), juce::KeyPress::returnKey));
    EXPECT_TRUE(hasShortcut(dialog.getDoNothingButton(), juce::KeyPress::escapeKey));

    auto& editor = dialog.getNameEditor();
    editor.setText({}, false);
    // Brackets, blanks and digits stay, while '/' and '.' are dropped, leaving "Crunch (2)xy".
    editor.insertTextAtCaret("Crunch (2)/x.y");
    EXPECT_EQ(editor.getText(), "Crunch (2)xy");
}

// Counting starts one past the name's own bracketed number (1 when it has none) and skips names
// that exist. "Solo (2)" tries 3, which exists, and gets 4; "Clean (7)" gets 8 although 2 is free.
// A bracket holding no number counts as part of the name.
TEST(ReplaceDialog, NextFreeSiblingNumbersInBrackets)
{
    test::TemporaryFolder folder;
    for (auto* name : { "Lead.top", "Solo (2).top", "Solo (3).top", "Clean (7).top" })
        folder.file(name).replaceWithText("x");

    struct Case
    {
        const char* existing;
        const char* expected;
    };
    const Case cases[] = {
        { "Lead.top", "Lead (2).top" },
        { "Solo.top", "Solo (4).top" },
        { "Solo (2).top", "Solo (4).top" },
        { "Clean (7).top", "Clean (8).top" },
        { "Odd (x).top", "Odd (x) (2).top" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceDialogComponent::nextFreeSibling(folder.file(c.existing)).getFileName(), c.expected)
            << c.existing;
}

TEST(ReplaceDialog, RenameNeedsAFreeNameAndResultsCarryApplyToAll)
{
    test::TemporaryFolder folder;
    const auto existing = folder.file("Lead.top");
    existing.replaceWithText("x");
    folder.file("Taken.top").replaceWithText("x");

    juce::String newName;
    ReplaceDialogComponent dialog(existing.getFullPathName(), &newName);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return dialog.getReplaceButton().getToggleState(); }));
    auto& editor = dialog.getNameEditor();
    auto& ok = dialog.getOkButton();

    dialog.getRenameButton().triggerClick();
    // The click is posted, so the rename choice shows only after messages run.
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return dialog.getRenameButton().getToggleState(); }));
    EXPECT_TRUE(editor.isVisible());
    struct Case
    {
        const char* text;
        bool okEnabled;
    };
    // "Taken" exists as a file and an empty name is invalid; only "Fresh" lets OK end the dialog.
    for (const auto& c : { Case { "Taken", false }, Case { "", false }, Case { "Fresh", true } })
    {
        editor.setText(c.text, false);
        dialog.textEditorTextChanged(editor);
        EXPECT_EQ(ok.isEnabled(), c.okEnabled) << c.text;
    }
    // OK with rename chosen ends with 2 and passes the typed name out.
    EXPECT_EQ(clickAndRun(dialog, ok), 2);
    EXPECT_EQ(newName, "Fresh");

    dialog.getApplyToAllButton().setToggleState(true, juce::dontSendNotification);
    // With apply-to-all ticked, the same rename choice ends with 12 instead of 2.
    EXPECT_EQ(clickAndRun(dialog, ok), 12);

    dialog.getDoNothingButton().triggerClick();
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return dialog.getDoNothingButton().getToggleState(); }));
    EXPECT_FALSE(editor.isVisible());
    // Do nothing with apply-to-all ticked ends with 13, and the name editor is hidden for that
    // choice.
    EXPECT_EQ(clickAndRun(dialog, ok), 13);

    dialog.getApplyToAllButton().setToggleState(false, juce::dontSendNotification);
    dialog.getReplaceButton().triggerClick();
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return dialog.getReplaceButton().getToggleState(); }));
    editor.setText("Taken", false);
    dialog.textEditorTextChanged(editor);
    EXPECT_TRUE(ok.isEnabled()); // the name only matters when renaming
    // Replace with apply-to-all cleared ends with 1.
    EXPECT_EQ(clickAndRun(dialog, ok), 1);
}
