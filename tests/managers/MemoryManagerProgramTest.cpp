#include "app/ShellTestSupport.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerPageFixture.h"

using namespace zavori;
using namespace zavori::test;

// The program as it starts: the memory manager opens from the Managers menu over an emulated
// unit, greets once, and a user file dropped on the unit's bank lands in the unit.
TEST(MemoryManagerProgram, OpensFromTheMenuAndPutsADroppedUserFileIntoTheUnit)
{
    struct Case
    {
        UnitModel model;
        const char* editor;
        const char* manager;
    };
    for (const auto& c : { Case { UnitModel::pelka, "PelkaComponent", "PelkaImpulseManager" },
                           Case { UnitModel::halvo, "ZTComponent", "ZTImpulseManager" } })
    {
        RunningShell shell;
        auto unit = shell.addUnit(c.model);
        ASSERT_TRUE(shell.waitForPage(c.editor)) << c.manager;
        shell.main().menuItemSelected(MainComponent::memoryManagerItem, MainComponent::managersMenu);
        ASSERT_TRUE(shell.waitForPage(c.manager));
        auto* page = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
        ASSERT_NE(page, nullptr);

        ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Memory Manager!")) << c.manager;

        // A user file picked in the folder tree, dropped on the bank's empty-slot row.
        const auto file = shell.controller().getSettings().userImpulseFolder.getChildFile("Dropped Take.wav");
        writeImpulseWav(file);
        ManagerPageFixture::click(*page->mUserBankButtons[0]);
        ASSERT_EQ(page->mView, 1);
        auto* tree = page->getFileTree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return tree->getNumRowsInTree() > 0; }, 5000));
        tree->setSelectedFile(file);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mBrowserSelection.size() == 1; }, 5000));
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
        }, 20000)) << c.manager;
        ASSERT_TRUE(runMessageLoopUntil([&] { return list.items[freeRow].name.trimEnd() == "Dropped Take"; }, 10000));

        // Quit: back to the editor.
        ManagerPageFixture::click(*page->mCloseButton);
        EXPECT_TRUE(shell.waitForPage(c.editor));
    }
}
