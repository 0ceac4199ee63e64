#include "app/AssembledProgram.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerPageFixture.h"
#include "support/UnitFamilies.h"

using namespace zavori;
using namespace zavori::test;

// The program as it starts: the memory manager opens from the Managers menu over an emulated
// unit, greets once, and a user file dropped on the unit's bank lands in the unit.
TEST(MemoryManagerProgram, OpensFromTheMenuAndPutsADroppedUserFileIntoTheUnit)
{
    for (const auto model : editedModels())
    {
        const juce::String editor = pageClassName(model, "Component"), manager = pageClassName(model, "ImpulseManager");
        AssembledProgram shell;
        auto unit = shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(editor)) << manager;
        shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
        ASSERT_TRUE(shell.waitForPage(manager));
        auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
        ASSERT_NE(page, nullptr);

        ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!")) << manager;

        // A user file picked in the folder tree, dropped on the bank's empty-slot row.
        const auto file = shell.controller().getSettings().userImpulseFolder.getChildFile("Dropped Take.wav");
        writeImpulseWav(file);
        clickByTrigger(*page->mUserBankButtons[0]);
        ASSERT_EQ(page->mView, 1);
        auto* tree = page->getFileTree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return tree->getNumRowsInTree() > 0; }, 20000));
        tree->setSelectedFile(file);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mBrowserSelection.size() == 1; }, 20000));
        EXPECT_EQ(page->mSelectionLabel->getText(), "Selected files: 1");

        auto& list = *page->mUnitList;
        const int freeRow = list.items.size() - 1;
        ASSERT_TRUE(list.items[freeRow].isPlaceholder());
        list.dropRow = freeRow;
        list.insertMode = true;
        list.dragFromSelf = false;
        list.dropped = true;

        ASSERT_TRUE(runMessageLoopUntil([&] {
            const auto entry = unit->getUserImpulseEntry(0, freeRow);
            return entry[0] == 1 && entry[3] == 'D';
        }, 20000)) << manager;
        ASSERT_TRUE(runMessageLoopUntil([&] { return list.items[freeRow].name.trimEnd() == "Dropped Take"; }, 10000));

        // Quit: back to the editor.
        clickByTrigger(*page->mCloseButton);
        EXPECT_TRUE(shell.waitForPage(editor));
    }
}

// A user folder of 1,500 takes and a folder of rooms: the tree lists them all, and the search
// narrows the tree to the matching paths and back, the opened folder kept open throughout.
TEST(MemoryManagerProgram, TheTreeListsALargeUserFolderAndTheSearchNarrowsIt)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
    const auto folder = shell.controller().getSettings().userImpulseFolder;
    const int takes = 1500;
    for (int i = 0; i < takes; ++i)
        ASSERT_TRUE(folder.getChildFile("Take " + juce::String(i).paddedLeft('0', 4) + ".wav").create());
    ASSERT_TRUE(folder.getChildFile("Rooms").createDirectory());
    ASSERT_TRUE(folder.getChildFile("Rooms/Clean Room.wav").create());
    ASSERT_TRUE(folder.getChildFile("Rooms/Drive Room.aiff").create());
    shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
    ASSERT_TRUE(shell.waitForPage("PelkaImpulseManager"));
    auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!"));

    clickByTrigger(*page->mUserBankButtons[0]);
    auto* tree = page->getFileTree();
    ASSERT_NE(tree, nullptr);
    const int all = takes + 1;
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == all; }, 20000))
        << tree->getNumRowsInTree();
    auto* rooms = tree->getItemOnRow(0);
    ASSERT_EQ(rooms->getUniqueName(), folder.getChildFile("Rooms").getFullPathName());
    rooms->setOpen(true);
    ASSERT_EQ(tree->getNumRowsInTree(), all + 2);

    page->mSearchField->setText("clean", true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == 2; }, 20000))
        << tree->getNumRowsInTree();
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
    EXPECT_EQ(tree->getItemOnRow(1)->getUniqueName(), folder.getChildFile("Rooms/Clean Room.wav").getFullPathName());

    page->mSearchField->setText({}, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! tree->isListing() && tree->getNumRowsInTree() == all + 2; }, 20000))
        << tree->getNumRowsInTree();
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
}
