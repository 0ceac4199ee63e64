#include "widgets/ComboBoxSelection.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/SubMenuComboBox.h"

#include "PopupTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
struct ChangeCounter : public juce::ComboBox::Listener
{
    void comboBoxChanged(juce::ComboBox*) override { ++count; }
    int count = 0;
};

juce::MouseWheelDetails wheel(float deltaX, float deltaY)
{
    juce::MouseWheelDetails w;
    w.deltaX = deltaX;
    w.deltaY = deltaY;
    w.isReversed = false;
    w.isSmooth = false;
    w.isInertial = false;
    return w;
}

/** Delivers the change messages already posted (the boxes send them asynchronously). */
void settle()
{
    ASSERT_TRUE(test::deliverPostedMessages());
}

/** Waits until the counter has heard that many change messages, and no more. */
bool heard(const ChangeCounter& changes, int expected)
{
    test::runMessageLoopUntil([&] { return changes.count >= expected; });
    settle();
    return changes.count == expected;
}
} // namespace

TEST(CorvaneComboBox, WheelSkipsDisabledItemsAndWraps)
{
    struct Case
    {
        int from;
        float deltaY;
        int expectedId;
    };
    // A, B (disabled), C. Up (positive) moves towards the top.
    const Case cases[] = { { 1, -1.0f, 3 }, { 3, -1.0f, 1 }, { 1, 1.0f, 3 }, { 3, 1.0f, 1 } };
    for (const auto& c : cases)
    {
        CorvaneComboBox box("Amp", false, nullptr, false);
        box.addItem("A", 1);
        box.addItem("B", 2);
        box.addItem("C", 3);
        box.setItemEnabled(2, false);
        box.setSelectedId(c.from, juce::dontSendNotification);
        box.mouseWheelMove(test::mouseEvent(box, {}), wheel(0.0f, c.deltaY));
        EXPECT_EQ(box.getSelectedId(), c.expectedId) << c.from << " " << c.deltaY;
    }
}

TEST(CorvaneComboBox, WheelAlwaysReportsAChange)
{
    CorvaneComboBox box("Amp", false, nullptr, false);
    ChangeCounter changes;
    box.addListener(&changes);
    box.addItem("A", 1);
    box.addItem("B", 2);
    box.setItemEnabled(1, false);
    box.setItemEnabled(2, false);
    box.setSelectedId(2, juce::dontSendNotification);

    // Every item disabled: all the way around to the same item, still with a change message.
    box.stepSelection(-1.0f);
    EXPECT_TRUE(heard(changes, 1));
    EXPECT_EQ(box.getSelectedId(), 2);

    // A horizontal wheel (vertical delta 0) moves down; the label's own copy of the event is ignored.
    box.setItemEnabled(1, true);
    box.setSelectedId(1, juce::dontSendNotification);
    juce::Label* label = nullptr;
    for (auto* child : box.getChildren())
        if ((label = dynamic_cast<juce::Label*>(child)) != nullptr)
            break;
    ASSERT_NE(label, nullptr);
    box.mouseWheelMove(test::mouseEvent(*label, {}), wheel(1.0f, 0.0f));
    EXPECT_EQ(box.getSelectedId(), 1);
    box.mouseWheelMove(test::mouseEvent(box, {}), wheel(1.0f, 0.0f));
    EXPECT_EQ(box.getSelectedId(), 1) << "B is disabled, so down from A wraps back to A";
    EXPECT_TRUE(heard(changes, 2));

    // Without items the steps end after their tries, with nothing selected.
    CorvaneComboBox empty("Empty", false, nullptr, false);
    empty.addListener(&changes);
    empty.stepSelection(1.0f);
    EXPECT_TRUE(heard(changes, 3));
    EXPECT_EQ(getRawSelectedId(empty), 0);
    box.removeListener(&changes);
    empty.removeListener(&changes);
}

TEST(CorvaneComboBox, OneKeyTypeAhead)
{
    struct Case
    {
        juce::KeyPress key;
        int expectedId;
    };
    const Case cases[] = {
        { juce::KeyPress('B'), 2 },
        { juce::KeyPress('B', juce::ModifierKeys::shiftModifier, 'B'), 2 },
        { juce::KeyPress('b'), 2 },
        { juce::KeyPress('X'), 1 }, // no match: nothing changes, still handled
    };
    for (const auto& c : cases)
    {
        CorvaneComboBox box("Room", false, nullptr, false);
        box.addItemList({ "Amp", "Bass", "Bright" }, 1);
        box.setSelectedId(1, juce::dontSendNotification);
        EXPECT_TRUE(box.keyPressed(c.key)) << c.key.getTextDescription();
        EXPECT_EQ(box.getSelectedId(), c.expectedId) << c.key.getTextDescription();
    }

    // Ids that stand for unit values leave gaps: the key picks the item, not the id of its index.
    CorvaneComboBox inputs("Input", false, nullptr, false);
    inputs.addItem("Amp", 1);
    inputs.addItem("Amp+Line", 3);
    inputs.addItem("Line", 5);
    EXPECT_TRUE(inputs.keyPressed(juce::KeyPress('L')));
    EXPECT_EQ(inputs.getSelectedId(), 5);
}

// A box keeps the keyboard focus after a click or a menu choice; the arrow keys and the
// shortcuts (Command, Ctrl, Alt) still go on to its page, and its selection stays.
TEST(CorvaneComboBox, ArrowsAndShortcutsGoOnToThePage)
{
    const juce::KeyPress pageKeys[] = {
        juce::KeyPress(juce::KeyPress::rightKey), juce::KeyPress(juce::KeyPress::leftKey),
        juce::KeyPress(juce::KeyPress::upKey),    juce::KeyPress(juce::KeyPress::downKey),
        juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0),
        juce::KeyPress('b', juce::ModifierKeys::altModifier, 0),
    };
    CorvaneComboBox room("Room", false, nullptr, false);
    room.addItemList({ "Amp", "Bass", "Bright" }, 1);
    SubMenuComboBox preset("Preset Combo Box");
    preset.addItemList({ "S00 CLEAN", "S01 CRUNCH", "S02 LEAD" }, 1);
    for (juce::ComboBox* box : { (juce::ComboBox*) &room, (juce::ComboBox*) &preset })
    {
        EXPECT_TRUE(box->getWantsKeyboardFocus());
        box->setSelectedId(2, juce::dontSendNotification);
        for (const auto& key : pageKeys)
        {
            EXPECT_FALSE(box->keyPressed(key)) << box->getName() << " " << key.getTextDescription();
            EXPECT_EQ(box->getSelectedId(), 2) << box->getName() << " " << key.getTextDescription();
        }
    }
}

TEST(SubMenuComboBox, StandardItemHeightFollowsTheBoxWithinLimits)
{
    for (auto [boxHeight, itemHeight] : { std::pair { 10, 12 }, std::pair { 40, 24 }, std::pair { 18, 18 } })
    {
        test::PopupFixture f;
        SubMenuComboBox box("Preset Combo Box");
        box.setBounds(0, 0, 180, boxHeight);
        CorvPopupMenu menu;
        menu.addItem(1, "Clean");
        menu.addItem(2, "Lead");
        box.setMenu(menu);

        box.showPopup();
        auto* window = f.firstWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getItemComponent(0)->getHeight(), itemHeight) << boxHeight;
        EXPECT_GE(window->getWidth(), 180) << "at least as wide as the box";
    }
}

// The preset's name shows as the box's tip; the menu opening over it takes the tip away.
TEST(SubMenuComboBox, OpeningTheMenuTakesAwayTheTipOverTheBox)
{
    test::PopupFixture f;
    SubMenuComboBox box("Preset Combo Box");
    box.setBounds(0, 0, 180, 20);
    box.setTooltip("S01 PRESET 001");
    CorvPopupMenu menu;
    menu.addItem(1, "S01 PRESET 001");
    box.setMenu(menu);

    juce::TooltipWindow tips(nullptr, 10);
    tips.displayTip({ 60, 18 }, box.getTooltip());
    ASSERT_TRUE(tips.isVisible());

    box.showPopup();
    ASSERT_NE(f.firstWindow(), nullptr);
    EXPECT_FALSE(tips.isVisible());
}

TEST(SubMenuComboBox, WheelStepsThroughTheFilesOfTheLastFolder)
{
    SubMenuComboBox box("Preset Combo Box");
    ChangeCounter changes;
    box.addListener(&changes);
    box.addItem("Reset", 7);
    box.addItem("Init", 8);

    // After a file of a folder sub-menu was chosen (the hand-over, then the chosen position).
    box.fileChosen = true;
    box.setFileList({ "/p/a.top", "/p/b.top", "/p/c.top" }, -1);
    SubMenuComboBox::popupMenuFinished(2, &box);
    EXPECT_TRUE(heard(changes, 1));
    EXPECT_EQ(box.currentFile, juce::File("/p/b.top"));
    EXPECT_EQ(box.selectedIndex, -1);

    const auto step = [&](float deltaY)
    {
        box.mouseWheelMove(test::mouseEvent(box, {}), wheel(0.0f, deltaY));
        settle();
    };
    step(-1.0f);
    EXPECT_EQ(box.currentFile, juce::File("/p/c.top"));
    step(-1.0f); // the last file: nothing happens
    EXPECT_EQ(box.fileIndex, 2);
    step(0.0f); // a horizontal wheel moves up
    step(1.0f);
    EXPECT_EQ(box.currentFile, juce::File("/p/a.top"));
    step(1.0f); // the first file: nothing happens
    EXPECT_EQ(box.fileIndex, 0);
    EXPECT_TRUE(box.fileChosen);
    EXPECT_EQ(changes.count, 4) << "one change message per step that moved";

    // With an item selected the wheel moves through the items, wrapping, and forgets the file.
    box.selectItemId(7, juce::dontSendNotification);
    step(1.0f);
    EXPECT_EQ(box.getSelectedId(), 8);
    EXPECT_FALSE(box.fileChosen);
    step(-1.0f);
    EXPECT_EQ(box.getSelectedId(), 7);
    box.removeListener(&changes);
}

TEST(SubMenuComboBox, FinishedPopupTurnsPositionsIntoFiles)
{
    SubMenuComboBox box("Preset Combo Box");
    ChangeCounter changes;
    box.addListener(&changes);
    box.addItem("Select directory...", 5000);
    box.setExtraItem(5000, "Select directory...");
    box.setFileList({ "/p/a.top" }, -1);

    // The fixed first entry is an ordinary id even after a file hand-over.
    box.fileChosen = true;
    SubMenuComboBox::popupMenuFinished(5000, &box);
    EXPECT_EQ(getRawSelectedId(box), 5000);
    EXPECT_EQ(box.currentFile, juce::File());

    // A position outside the handed-over list changes nothing, and nothing is said.
    settle();
    const int before = changes.count;
    SubMenuComboBox::popupMenuFinished(2, &box);
    SubMenuComboBox::popupMenuFinished(0, &box);
    settle();
    EXPECT_EQ(changes.count, before);
    EXPECT_EQ(getRawSelectedId(box), 5000);

    SubMenuComboBox::popupMenuFinished(1, nullptr); // a box that has gone
    box.removeListener(&changes);
}
