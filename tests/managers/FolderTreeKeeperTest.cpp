#include "managers/FolderTreeKeeper.h"
#include "managers/ManagerPageFixture.h"
#include "managers/ManagerPageParts.h"

#include <gtest/gtest.h>

#include <thread>

using namespace zavori;
using namespace zavori::test;

// The browser's reader marks its reading over before it posts the rebuild of its last batch, and
// that rebuild shows every folder closed. Here the message thread is held until the reading is
// over, so two ticks run while the last rebuild is still to come: the folder must still end open,
// with the new file in it.
TEST(FolderTreeKeeper, TheFolderStaysOpenWhenTheLastRebuildComesAfterTheReadingEnds)
{
    TemporaryFolder temp;
    const auto live = temp.file("Live");
    ASSERT_TRUE(live.createDirectory());
    ASSERT_TRUE(live.getChildFile("A.top").create());
    ASSERT_TRUE(temp.file("Loose.top").create());
    auto browser = ManagerPageParts::makeFolderBrowser(temp.folder(), nullptr);
    auto* tree = dynamic_cast<juce::FileTreeComponent*>(browser->getDisplayComponent());
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(waitForTheTreesLastRebuild(*tree));
    ASSERT_EQ(tree->getNumRowsInTree(), 2);
    tree->getItemOnRow(0)->setOpen(true);
    ASSERT_TRUE(pumpUntil([&] { return tree->getNumRowsInTree() == 3; }));

    FolderTreeKeeper keeper { "state" };
    keeper.save(*browser, tree);
    ASSERT_TRUE(live.getChildFile("C.top").create());
    juce::int64 now = 0;
    keeper.refresh(*browser, tree, now);
    while (tree->directoryContentsList.isStillLoading())
        std::this_thread::yield();
    keeper.follow(tree, ++now);
    keeper.follow(tree, ++now);

    EXPECT_TRUE(pumpUntil([&] {
        keeper.follow(tree, ++now);
        return ! keeper.isRestoring() && tree->getNumRowsInTree() == 4;
    }));
    ASSERT_GT(tree->getNumRowsInTree(), 0);
    EXPECT_TRUE(tree->getItemOnRow(0)->isOpen());
}
