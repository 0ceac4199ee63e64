/*
 * Drives real QuorleMessageWindow and yes/no windows modally to check their button rows, keys,
 * results, focus and builder methods. makeBox builds the same Save message with one, two or three
 * buttons. The tests then reach its public members such as mLeftButton and mTextEditor directly.
 * Results come from runModally, or from a ModalCallbackFunction polled with runMessageLoopUntil
 * where the window's visibility at the moment the modal state ends must be seen. The left or
 * single button ends with 0, the right with 1 and the middle with 2.
 */
#include "dialogs/QuorleMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"

#include "app/DialogTestSupport.h"

using namespace zavori;
using namespace zavori::test;

namespace
{
enum class Row { one, two, three };

// Each call builds a fresh window, so setters never stack; only the button row differs between
// rows.
std::unique_ptr<QuorleMessageWindow> makeBox(Row row)
{
    auto box = std::make_unique<QuorleMessageWindow>("Save", "Save preset", "Save the preset to the unit?",
                                                     juce::Justification::centred);
    if (row == Row::one)
        box->setOneButton("Close");
    else if (row == Row::two)
        box->setTwoButtons("Cancel", "Save");
    else
        box->setThreeButtons("Cancel", "Skip", "Save");
    return box;
}

bool hasKey(juce::Button* button, int keyCode)
{
    // A null button counts as having no key, so a table row can ask about any button.
    return button != nullptr && button->isRegisteredForShortcut(juce::KeyPress(keyCode));
}
} // namespace

TEST_F(DialogTest, MessageBoxButtonsGiveTheirResultsAndKeys)
{
    using B = std::unique_ptr<juce::TextButton> QuorleMessageWindow::*;
    struct TableCase
    {
        Row row;
        B button;
        juce::Rectangle<int> bounds;
        int result;
        int key; // 0: no key
    };
    // Return belongs to the single or right button, Escape to the left, and the middle one answers
    // to neither.
    const TableCase cases[] = {
        { Row::one, &QuorleMessageWindow::mSingleButton, { 255, 270, 100, 24 }, 0, juce::KeyPress::returnKey },
        { Row::two, &QuorleMessageWindow::mLeftButton, { 130, 270, 100, 24 }, 0, juce::KeyPress::escapeKey },
        { Row::two, &QuorleMessageWindow::mRightButton, { 380, 270, 100, 24 }, 1, juce::KeyPress::returnKey },
        { Row::three, &QuorleMessageWindow::mLeftButton, { 130, 270, 100, 24 }, 0, juce::KeyPress::escapeKey },
        { Row::three, &QuorleMessageWindow::mMiddleButton, { 255, 270, 100, 24 }, 2, 0 },
        { Row::three, &QuorleMessageWindow::mRightButton, { 380, 270, 100, 24 }, 1, juce::KeyPress::returnKey },
    };

    for (const auto& c : cases)
    {
        auto box = makeBox(c.row);
        // Applies the member pointer to this box; a null result means the setter did not create
        // that button.
        auto* button = ((*box).*(c.button)).get();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getBounds(), c.bounds);
        EXPECT_EQ(button->getParentComponent(), &box->getBody());
        EXPECT_EQ(hasKey(button, juce::KeyPress::returnKey), c.key == juce::KeyPress::returnKey) << button->getButtonText();
        EXPECT_EQ(hasKey(button, juce::KeyPress::escapeKey), c.key == juce::KeyPress::escapeKey) << button->getButtonText();

        box->showCentredOver(nullptr);
        bool visibleAtEnd = true;
        // The optional starts empty, so a result of 0 can be told apart from no result yet.
        auto result = std::make_shared<std::optional<int>>();
        // A callback is used here instead of runModally so the window's visibility can be read at
        // the moment the modal state ends.
        box->enterModalState(false, juce::ModalCallbackFunction::create([&, result](int r) {
                                 visibleAtEnd = box->isVisible();
                                 *result = r;
                             }), false);
        button->triggerClick();
        // Waits at most 5000 ms, so a click that never ends the box fails instead of hanging.
        ASSERT_TRUE(runMessageLoopUntil([&] { return result->has_value(); }, 5000));
        EXPECT_EQ(**result, c.result) << button->getButtonText();
        // Only the single button hides its window before the modal state ends.
        EXPECT_EQ(visibleAtEnd, c.row != Row::one) << button->getButtonText();
    }
}

TEST_F(DialogTest, MessageBoxFrameButtonsDoNotEndIt)
{
    auto box = makeBox(Row::two);
    const auto result = runModally(*box, [&] {
        // A frame button must not end the box: if it did, the result would not be the right
        // button's 1.
        box->buttonClicked(&box->getFrameButton(QuorleDialogWindow::FrameButton::logo)); // hidden social row, logo stays
        juce::MessageManager::callAsync([&] { box->mRightButton->triggerClick(); });
    });
    EXPECT_EQ(result, 1);
}

TEST_F(DialogTest, KeysInTheMessageBoxEditorClickTheSideButtons)
{
    struct Case
    {
        Row row;
        int key;
        std::optional<int> result;
    };
    // In the editor, Return and Escape act as the right and left buttons where those exist. With a
    // single button neither key ends the box, so those rows expect no result and wait 300 ms
    // instead of 5000.
    const Case cases[] = {
        { Row::two, juce::KeyPress::returnKey, 1 },
        { Row::two, juce::KeyPress::escapeKey, 0 },
        { Row::three, juce::KeyPress::escapeKey, 0 },
        { Row::one, juce::KeyPress::returnKey, std::nullopt },
        { Row::one, juce::KeyPress::escapeKey, std::nullopt },
    };
    for (const auto& c : cases)
    {
        auto box = makeBox(c.row);
        box->addTextEditor("Preset Name", "Crunch");
        box->showCentredOver(nullptr);
        const auto result = runModally(*box, [&] { box->mTextEditor->keyPressed(juce::KeyPress(c.key)); }, c.result ? 5000 : 300);
        EXPECT_EQ(result, c.result) << c.key;
    }
}

TEST_F(DialogTest, ReturnOnAFocusedButtonClicksThatButton)
{
    auto box = makeBox(Row::two);
    box->showCentredOver(nullptr);
    const auto result = runModally(*box, [&] {
        // The focus arrives once the window manager has activated the window.
        EXPECT_TRUE(runMessageLoopUntil([&] {
            box->mLeftButton->grabKeyboardFocus();
            return box->mLeftButton->hasKeyboardFocus(false);
        }, 5000));
        // Return on the focused left button ends with the left button's 0, even though Return is
        // the right button's shortcut.
        static_cast<juce::Component&>(*box->mLeftButton).keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    });
    EXPECT_EQ(result, 0);
}

// Each builder puts its component at fixed bounds. Calling one again replaces the earlier
// component instead of adding a second.
TEST_F(DialogTest, MessageBoxBuildersPlaceAndReplaceTheirComponents)
{
    double progress = 0.25;
    QuorleMessageWindow box("Convert", "Convert presets", "Choose the unit", juce::Justification::topLeft);
    EXPECT_FALSE(box.getFrameButton(QuorleDialogWindow::FrameButton::facebook).isVisible());
    EXPECT_EQ(box.mTitleLabel->getName(), "Title");
    EXPECT_EQ(box.mTitleLabel->getBounds(), juce::Rectangle<int>(0, 23, 610, 23));
    EXPECT_EQ(box.mMessageLabel->getName(), "Label");
    EXPECT_EQ(box.mMessageLabel->getBounds(), juce::Rectangle<int>(50, 60, 510, 180));
    EXPECT_EQ(box.mMessageLabel->getJustificationType(), juce::Justification::topLeft);
    // A long message wraps over the label's lines instead of being squeezed sideways.
    EXPECT_EQ(box.mMessageLabel->getMinimumHorizontalScale(), 1.0f);

    box.setOneButton("Close");
    // The second call must leave one TextButton in the body, showing the later text.
    box.setOneButton("Done");
    int singleButtons = 0;
    for (auto* child : box.getBody().getChildren())
        if (dynamic_cast<juce::TextButton*>(child) != nullptr)
            ++singleButtons;
    EXPECT_EQ(singleButtons, 1);
    EXPECT_EQ(box.mSingleButton->getButtonText(), "Done");

    // An empty list gives an empty combo; the next call replaces it with three items.
    box.addComboBox("Unit Combo", {});
    EXPECT_EQ(box.mComboBox->getNumItems(), 0);
    box.addComboBox("Unit Combo", { "Pelka", "D.R.X.", "Halvo" });
    EXPECT_EQ(box.mComboBox->getName(), "Unit Combo");
    EXPECT_EQ(box.mComboBox->getBounds(), juce::Rectangle<int>(206, 210, 200, 20));
    // Item ids count from 1, so the third item, at index 2, has id 3, and no item is selected at
    // first.
    EXPECT_EQ(box.mComboBox->getItemId(2), 3);
    EXPECT_EQ(box.mComboBox->getItemText(2), "Halvo");
    EXPECT_EQ(box.mComboBox->getSelectedId(), 0);

    // The bar is given the double itself, and progress is declared before the box so it is
    // destroyed after it.
    box.addProgressBar(progress);
    EXPECT_EQ(box.mProgressBar->getBounds(), juce::Rectangle<int>(160, 170, 290, 24));

    box.addTextEditor("Preset Name", "Lead");
    EXPECT_EQ(box.mTextEditor->getText(), "Lead");
    EXPECT_EQ(box.mTextEditor->getBounds(), juce::Rectangle<int>(206, 210, 200, 20));
    EXPECT_EQ(box.mTextEditor->findColour(juce::TextEditor::outlineColourId), juce::Colours::black);

    box.addLabel("Extra", "Slot 12");
    // Combo box, text editor and extra label share the same bounds.
    EXPECT_EQ(box.mExtraLabel->getBounds(), juce::Rectangle<int>(206, 210, 200, 20));

    box.addDontShowAgainToggle();
    EXPECT_EQ(box.mDontShowAgainToggle->getName(), "Don't Show again");
    EXPECT_EQ(box.mDontShowAgainToggle->getPosition(), juce::Point<int>(50, 250));

    box.setTitleText("Done");
    box.setMessageText("Presets converted");
    EXPECT_EQ(box.mTitleLabel->getText(), "Done");
    EXPECT_EQ(box.mMessageLabel->getText(), "Presets converted");
}

// Going modal with focus gives the keyboard focus to the first focusable child: the text editor
// when one was added, otherwise the left button.
TEST_F(DialogTest, ModalStateFocusesTheFirstFocusableChild)
{
    struct Case
    {
        bool editor;
        const char* expected;
    };
    for (const auto& c : { Case { true, "editor" }, Case { false, "left" } })
    {
        auto box = makeBox(Row::two);
        if (c.editor)
            box->addTextEditor("Preset Name", "");
        box->showCentredOver(nullptr);
        box->enterModalState(true, nullptr, false);
        juce::Component* expected = c.editor ? static_cast<juce::Component*>(box->mTextEditor.get()) : box->mLeftButton.get();
        EXPECT_TRUE(waitForKeyboardFocus(*expected)) << c.expected;
        box->exitModalState(0);
        settle(20);
    }
}

// Yes/no windows register neither Return nor Escape on either button. They use a taller message
// label than the plain box, and the long-button variant uses 180-wide buttons instead of 100.
TEST_F(DialogTest, YesNoWindowsHaveNoKeysAndTheirOwnButtonRows)
{
    struct Case
    {
        bool longButtons;
        juce::Rectangle<int> left, right;
    };
    for (const auto& c : { Case { false, { 130, 270, 100, 24 }, { 380, 270, 100, 24 } },
                           Case { true, { 100, 270, 180, 24 }, { 330, 270, 180, 24 } } })
    {
        for (int side = 0; side < 2; ++side)
        {
            std::unique_ptr<QuorleYesNoMessageWindow> window;
            if (c.longButtons)
                window = std::make_unique<QuorleYesNoMessageWindowLongButtons>(
                    "Cabinets", "Cabinet installation", "Install the default cabinets?", "Keep my cabinets",
                    "Load default cabinets");
            else
                window = std::make_unique<QuorleYesNoMessageWindow>("Log out", "Log out", "Do you want to log out?",
                                                                     "No", "Yes");
            EXPECT_EQ(window->mLeftButton->getBounds(), c.left);
            EXPECT_EQ(window->mRightButton->getBounds(), c.right);
            EXPECT_EQ(window->mMessageLabel->getBounds(), juce::Rectangle<int>(30, 48, 550, 214));
            EXPECT_EQ(window->mLeftButton->findColour(juce::TextButton::buttonColourId), juce::Colour(0xFF411385));
            for (auto* button : { window->mLeftButton.get(), window->mRightButton.get() })
            {
                EXPECT_FALSE(hasKey(button, juce::KeyPress::returnKey));
                EXPECT_FALSE(hasKey(button, juce::KeyPress::escapeKey));
            }
            EXPECT_FALSE(window->getFrameButton(QuorleDialogWindow::FrameButton::youtube).isVisible());

            window->showCentredOver(nullptr);
            auto* button = side == 0 ? window->mLeftButton.get() : window->mRightButton.get();
            // side is also the expected result: 0 for the left button, 1 for the right.
            EXPECT_EQ(runModally(*window, [&] { button->triggerClick(); }), side);
        }
    }
}

TEST_F(DialogTest, MessageWindowPictures)
{
    // Declared before progressBox so the bar's reference outlives the window.
    double progress = 0.4;
    QuorleMessageWindow progressBox("Transfer", "Sending cabinets", "Sending \"Big Box\" to the unit...",
                                    juce::Justification::centred);
    progressBox.addProgressBar(progress);
    saveDialogPicture(progressBox, "message-progress");

    QuorleMessageWindow nameBox("Name", "Save preset", "Name of the new preset:", juce::Justification::centred);
    nameBox.addTextEditor("Preset Name", "Crunch");
    nameBox.addDontShowAgainToggle();
    nameBox.setThreeButtons("Cancel", "Skip", "Save");
    saveDialogPicture(nameBox, "message-three-buttons");

    QuorleYesNoMessageWindowLongButtons install("Cabinets", "Cabinet installation",
                                                "Your unit holds no cabinets. Do you want to load the default cabinets?",
                                                "Keep my cabinets", "Load default cabinets");
    saveDialogPicture(install, "yes-no-long-buttons");
}
