#include "widgets/ComboBoxSelection.h"
#include "widgets/PresetPopupParam.h"
#include "widgets/SubMenuComboBox.h"

#include "support/TestSupport.h"
#include "PopupTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
void touch(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText("x");
}

struct ChangeCounter : public juce::ComboBox::Listener
{
    void comboBoxChanged(juce::ComboBox*) override { ++count; }
    int count = 0;
};

/** A page's preset box: a "Unit" sub-menu of plain items beside a "Computer" sub-menu filled from
    a folder that holds the files a.top and b.top and the folder Rock with x.top and y.top. */
class PresetBoxFixture : public test::PopupFixture
{
public:
    PresetBoxFixture()
    {
        touch(folder.file("a.top"));
        touch(folder.file("b.top"));
        touch(folder.file("Rock/x.top"));
        touch(folder.file("Rock/y.top"));

        page.createFileLists();
        page.popupParam = &param;
        page.ownerComboBox = &box;
        page.fillFromFolder(folder.folder(), {}, false, {}, {}, 0);

        unit.addItem(1001, "01 CLEAN");
        unit.addItem(1002, "02 LEAD");
        unit.ownerComboBox = &box;

        CorvPopupMenu top;
        top.addItem(7, "Reset");
        top.addSubMenu("Unit", unit);
        top.addSubMenu("Computer", page);
        box.setMenu(top);
        box.addListener(&changes);

        holder.setBounds(100, 100, 300, 200);
        box.setBounds(10, 10, 150, 20);
        holder.addAndMakeVisible(box);
    }

    ~PresetBoxFixture() { box.removeListener(&changes); }

    CorvPopupMenu::Window& openBox()
    {
        box.showPopup();
        auto* w = firstWindow();
        jassert(w != nullptr);
        return *w;
    }

    /** Opens the sub-menu of the item with that text by resting on it. */
    CorvPopupMenu::Window& openSub(CorvPopupMenu::Window& w, const juce::String& text)
    {
        hover(w, text);
        rest(w);
        auto* sub = w.getSubMenuWindow();
        jassert(sub != nullptr);
        return *sub;
    }

    bool finished() { return test::runMessageLoopUntil([] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); }); }

    test::TemporaryFolder folder;
    PresetPopupParam param;
    CorvPopupMenu page, unit;
    juce::Component holder;
    SubMenuComboBox box { "Preset Combo Box" };
    ChangeCounter changes;
};
} // namespace

TEST(PopupMenuWindow, FolderSubMenusAreReadFromDiskEachTimeTheyOpen)
{
    PresetBoxFixture f;
    auto& first = f.openBox();
    EXPECT_EQ(f.texts(first), juce::StringArray({ "Reset", "Unit", "Computer" }));

    auto& computer = f.openSub(first, "Computer");
    EXPECT_EQ(f.texts(computer), juce::StringArray({ "Rock", "a", "b" }));

    // Resting less than 100 ms opens nothing.
    f.hover(computer, "Rock");
    f.rest(computer, 50);
    EXPECT_EQ(computer.getSubMenuWindow(), nullptr);
    f.rest(computer, 60);
    auto* rock = computer.getSubMenuWindow();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(f.texts(*rock), juce::StringArray({ "x", "y" }));
    EXPECT_EQ(computer.shownFilePaths, juce::StringArray(f.folder.file("Rock/x.top").getFullPathName(),
                                                         f.folder.file("Rock/y.top").getFullPathName()));

    // The fill went into the window's copy: the page's folder item is still empty.
    EXPECT_TRUE(f.page.items[0].subMenu->items.empty());

    // A file added later is listed the next time the folder opens.
    touch(f.folder.file("Rock/z.top"));
    f.hover(computer, "a");
    EXPECT_FALSE(computer.isSubMenuVisible());
    f.hover(computer, "Rock");
    f.rest(computer);
    ASSERT_NE(computer.getSubMenuWindow(), nullptr);
    EXPECT_EQ(f.texts(*computer.getSubMenuWindow()), juce::StringArray({ "x", "y", "z" }));
}

TEST(PopupMenuWindow, EmptyFolderShowsItsArrowButOpensNothing)
{
    PresetBoxFixture f;
    f.folder.file("Empty").createDirectory();
    f.page.fillFromFolder(f.folder.folder(), {}, false, {}, {}, 0);
    CorvPopupMenu top;
    top.addSubMenu("Computer", f.page);
    f.box.setMenu(top);

    auto& computer = f.openSub(f.openBox(), "Computer");
    f.hover(computer, "Empty");
    f.rest(computer);
    EXPECT_EQ(computer.getSubMenuWindow(), nullptr);
    EXPECT_NE(computer.getItemComponent(f.indexOfText(computer, "Empty"))->item.subMenu, nullptr);

    // Clicking it chooses nothing; the chain stays open.
    f.click(computer);
    juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    EXPECT_EQ(f.changes.count, 0);
    EXPECT_NE(f.firstWindow(), nullptr);
}

TEST(PopupMenuWindow, ReleasingOnAFileHandsTheFolderListOver)
{
    PresetBoxFixture f;
    auto& computer = f.openSub(f.openBox(), "Computer");
    auto& rock = f.openSub(computer, "Rock");
    f.hover(rock, "y");
    f.click(rock);

    ASSERT_TRUE(f.finished());
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 1; }));
    EXPECT_TRUE(f.box.fileChosen);
    EXPECT_EQ(f.box.fileList, juce::StringArray(f.folder.file("Rock/x.top").getFullPathName(),
                                                f.folder.file("Rock/y.top").getFullPathName()));
    EXPECT_EQ(f.box.currentFile, f.folder.file("Rock/y.top"));
    EXPECT_EQ(f.box.fileIndex, 1);
    EXPECT_EQ(f.box.selectedIndex, -1);
    // The hand-over went through the shared lists: the page refills its menu before the next popup.
    EXPECT_EQ(*f.page.filePaths, f.box.fileList);

    // A second file of the same folder is heard as well.
    auto& computer2 = f.openSub(f.openBox(), "Computer");
    auto& rock2 = f.openSub(computer2, "Rock");
    f.hover(rock2, "x");
    f.click(rock2);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 2; }));
    EXPECT_EQ(f.box.currentFile, f.folder.file("Rock/x.top"));
}

TEST(PopupMenuWindow, WhatAReleaseMeansDependsOnTheWindow)
{
    struct Case
    {
        const char* path; // sub-menu to open, then the item to release on
        bool fileChosen;
        int selectedId;
        const char* currentFile;
    };
    const Case cases[] = {
        { "Reset", false, 7, "" },                  // first window: the item's own id
        { "Unit/02 LEAD", false, 1002, "" },        // a sub-menu without lists
        { "Computer/b", true, -1, "b.top" },        // top level of a folder menu: its own list
    };
    for (const auto& c : cases)
    {
        PresetBoxFixture f;
        f.box.addItem("Reset", 7);
        f.box.addItem("01 CLEAN", 1001);
        f.box.addItem("02 LEAD", 1002);
        f.box.fileChosen = ! c.fileChosen;

        auto* w = &f.openBox();
        const auto steps = juce::StringArray::fromTokens(c.path, "/", "");
        for (int i = 0; i + 1 < steps.size(); ++i)
            w = &f.openSub(*w, steps[i]);
        f.hover(*w, steps[steps.size() - 1]);
        f.click(*w);

        ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 1; })) << c.path;
        EXPECT_EQ(f.box.fileChosen, c.fileChosen) << c.path;
        EXPECT_EQ(getRawSelectedId(f.box), c.selectedId) << c.path;
        if (*c.currentFile != 0)
        {
            EXPECT_EQ(f.box.currentFile, f.folder.file(c.currentFile)) << c.path;
        }
    }
}

TEST(PopupMenuWindow, AReleaseRightAfterOpeningChoosesNothing)
{
    PresetBoxFixture f;
    auto& first = f.openBox();
    f.hover(first, "Reset");
    f.env.buttonDown = true;
    first.mouseDown(test::mouseEvent(first, {}));
    f.env.now += 200;
    f.env.buttonDown = false;
    first.mouseUp(test::mouseEvent(first, {}, {}));
    EXPECT_EQ(f.firstWindow(), &first);

    // The same release later chooses.
    f.click(first);
    ASSERT_TRUE(f.finished());
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 1; }));
}

TEST(PopupMenuWindow, KeyboardMovesOpensAndChooses)
{
    PresetBoxFixture f;
    auto& first = f.openBox();

    // Down and Up wrap: past the last item to the first, before the first to the last.
    ASSERT_TRUE(f.key(first, juce::KeyPress::downKey));
    EXPECT_EQ(first.getHighlightedItem()->item.text, "Reset");
    f.key(first, juce::KeyPress::downKey);
    f.key(first, juce::KeyPress::downKey);
    EXPECT_EQ(first.getHighlightedItem()->item.text, "Computer");
    f.key(first, juce::KeyPress::downKey);
    EXPECT_EQ(first.getHighlightedItem()->item.text, "Reset");
    f.key(first, juce::KeyPress::upKey);
    EXPECT_EQ(first.getHighlightedItem()->item.text, "Computer");
    EXPECT_FALSE(first.keyPressed(juce::KeyPress('q')));

    // Right opens the sub-menu and highlights its first item that can be chosen: the folder
    // "Rock" is still empty and is stepped over.
    f.key(first, juce::KeyPress::rightKey);
    auto* computer = first.getSubMenuWindow();
    ASSERT_NE(computer, nullptr);
    EXPECT_EQ(computer->getHighlightedItem()->item.text, "a");

    // Left closes it and keeps the owner's highlight.
    f.key(*computer, juce::KeyPress::leftKey);
    EXPECT_FALSE(first.isSubMenuVisible());
    EXPECT_EQ(first.getHighlightedItem()->item.text, "Computer");

    // Right on a folder highlighted by the mouse fills and opens it; Return chooses the file and
    // hands the folder's list over as a release would.
    f.key(first, juce::KeyPress::rightKey);
    computer = first.getSubMenuWindow();
    ASSERT_NE(computer, nullptr);
    f.hover(*computer, "Rock");
    f.key(*computer, juce::KeyPress::rightKey);
    auto* rock = computer->getSubMenuWindow();
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->getHighlightedItem()->item.text, "x");
    f.key(*rock, juce::KeyPress::downKey);
    f.key(*rock, juce::KeyPress::returnKey);

    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 1; }));
    EXPECT_TRUE(f.box.fileChosen);
    EXPECT_EQ(f.box.currentFile, f.folder.file("Rock/y.top"));
}

TEST(PopupMenuWindow, EscapeAndLostFocusCloseWithNothingChosen)
{
    {
        PresetBoxFixture f;
        auto& first = f.openBox();
        f.key(first, juce::KeyPress::downKey);
        f.key(first, juce::KeyPress::escapeKey);
        ASSERT_TRUE(f.finished());
        EXPECT_FALSE(CorvPopupMenu::Window::menuWasHiddenBecauseOfAppChange);
    }
    {
        PresetBoxFixture f;
        auto& first = f.openBox();
        f.hover(first, "Reset");
        f.env.focused = false;
        f.rest(first, 5);
        EXPECT_EQ(f.firstWindow(), &first) << "10 ms of grace";
        f.rest(first, 6);
        ASSERT_TRUE(f.finished());
        EXPECT_TRUE(CorvPopupMenu::Window::menuWasHiddenBecauseOfAppChange);
    }
    // Either way no item was chosen.
}

TEST(PopupMenuWindow, AnOrdinarySubMenuAfterAFolderKeepsItsOwnMeaning)
{
    PresetBoxFixture f;
    // One window that holds a folder item beside a sub-menu of unit presets.
    CorvPopupMenu mixed;
    mixed.createFileLists();
    mixed.popupParam = &f.param;
    mixed.ownerComboBox = &f.box;
    CorvPopupMenu empty;
    mixed.addFolderSubMenu("Rock", empty, f.folder.file("Rock").getFullPathName(), &f.param, {}, false, {});
    mixed.addSubMenu("Unit", f.unit);
    f.box.setMenu(mixed);
    f.box.addItem("02 LEAD", 1002);

    auto& first = f.openBox();
    f.openSub(first, "Rock");
    auto& unit = f.openSub(first, "Unit");
    f.hover(unit, "02 LEAD");
    f.click(unit);

    ASSERT_TRUE(test::runMessageLoopUntil([&] { return f.changes.count == 1; }));
    EXPECT_FALSE(f.box.fileChosen);
    EXPECT_EQ(f.box.getSelectedId(), 1002);
}
