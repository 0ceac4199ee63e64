#include "managers/FolderTreeKeeper.h"
#include "managers/ManagerPageFixture.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

// The state recorded before the folder changes comes back with the new listing: the folder open,
// the new file in it, the scroll position, nothing selected; the restore ends with that listing.
TEST(FolderTreeKeeper, TheFoldersOpenAndTheScrollPositionComeBackWithTheNewListing)
{
    TemporaryFolder temp;
    const auto live = temp.file("Live");
    ASSERT_TRUE(live.createDirectory());
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(live.getChildFile("Sound " + juce::String(i) + ".top").create());
    ASSERT_TRUE(temp.file("Loose.top").create());
    FolderBrowser browser(temp.folder(), nullptr);
    browser.setSize(300, 200);
    auto& tree = browser.getTree();
    ASSERT_TRUE(waitForTheListing(tree));
    tree.getItemOnRow(0)->setOpen(true);
    tree.getItemOnRow(3)->setSelected(true, true);
    // The rows' heights reach the viewport on the next message.
    ASSERT_TRUE(runMessageLoopUntil([&] {
        tree.getViewport()->setViewPosition(0, 300);
        return tree.getViewport()->getViewPositionY() > 0;
    }));
    const int scrollY = tree.getViewport()->getViewPositionY();

    FolderTreeKeeper keeper { "state" };
    keeper.save(browser);
    EXPECT_EQ(browser.getNumSelectedFiles(), 0);
    tree.getItemOnRow(0)->setOpen(false);
    ASSERT_TRUE(live.getChildFile("Sound 40.top").create());
    juce::int64 now = 0;
    keeper.refresh(browser, now);
    ASSERT_TRUE(keeper.isRestoring());
    EXPECT_TRUE(runMessageLoopUntil([&] {
        keeper.follow(browser, ++now);
        return ! keeper.isRestoring();
    }, 10000));
    EXPECT_FALSE(keeper.isSaved());
    EXPECT_TRUE(tree.getItemOnRow(0)->isOpen());
    EXPECT_EQ(tree.getNumRowsInTree(), 43);
    EXPECT_EQ(tree.getViewport()->getViewPositionY(), scrollY);
    EXPECT_EQ(browser.getNumSelectedFiles(), 0);
}

// A folder opened once the new listing shows, before any tick has followed the restore, is kept
// by the next change: the restore was over with that listing.
TEST(FolderTreeKeeper, AFolderOpenedBeforeTheTickSeesTheListingIsKept)
{
    TemporaryFolder temp;
    ASSERT_TRUE(temp.file("Live").createDirectory());
    ASSERT_TRUE(temp.file("Live/A.wav").create());
    FolderBrowser browser(temp.folder(), nullptr);
    auto& tree = browser.getTree();
    FolderTreeKeeper keeper { "state" };
    keeper.save(browser);
    keeper.refresh(browser, 0);
    ASSERT_TRUE(waitForTheListing(tree));
    tree.getItemOnRow(0)->setOpen(true);

    keeper.save(browser);
    keeper.refresh(browser, 1);
    ASSERT_TRUE(waitForTheListing(tree));
    EXPECT_TRUE(tree.getItemOnRow(0)->isOpen());
    EXPECT_EQ(tree.getNumRowsInTree(), 2);
}
