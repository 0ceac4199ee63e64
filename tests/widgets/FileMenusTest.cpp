/*
 * Tests how CorvPopupMenu turns a folder on disk, or a plain list of paths, into menu items. Each
 * menu gets its lists from createFileLists and its patterns from popupParam, both set before any
 * fill. Each fill then writes the items together with the shared filePaths and fileNames lists. An
 * item's id is its 1-based position in filePaths, and separators and folder items get id 0.
 * Copies, taken items and moved sub-menus keep pointing at the same lists, so refilling the menu
 * that keeps them changes what all of them read.
 */
#include "widgets/CorvPopupMenu.h"
#include "widgets/PresetPopupParam.h"
#include "widgets/UserImpulsePopupParam.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
void touch(const juce::File& file)
{
    // Creates the parent folder first so that nested names such as "Rock/Deep/lead.top" can be
    // made in one call.
    file.getParentDirectory().createDirectory();
    file.replaceWithText("x");
}

juce::StringArray itemTexts(const CorvPopupMenu& menu)
{
    // Separators show as "---" so the expected lists show where they fall among the texts.
    juce::StringArray texts;
    for (const auto& item : menu.items)
        texts.add(item.isSeparator ? juce::String("---") : item.text);
    return texts;
}

juce::StringArray fullPaths(const test::TemporaryFolder& folder, std::initializer_list<const char*> names)
{
    // Builds the expected filePaths entries, as full path names in the order given.
    juce::StringArray paths;
    for (auto name : names)
        paths.add(folder.file(name).getFullPathName());
    return paths;
}

juce::Array<int> itemIds(const CorvPopupMenu& menu)
{
    // Collects every item's id, including the 0 that separators and folder items carry.
    juce::Array<int> ids;
    for (const auto& item : menu.items)
        ids.add(item.itemID);
    return ids;
}

/** A preset menu with its two lists, as a page makes it. */
struct PresetMenu
{
    PresetMenu()
    {
        // fillFromFolder writes into these lists, and the tests dereference filePaths and
        // fileNames, so the lists must exist before any fill.
        menu.createFileLists();
        menu.popupParam = &param;
    }
    // Declared before menu, so it is destroyed after it and the menu's popupParam pointer never
    // outlives it.
    PresetPopupParam param;
    CorvPopupMenu menu;
};
} // namespace

TEST(FileMenus, FolderFillListsPatternsInOrderWithExactExtensions)
{
    test::TemporaryFolder folder;
    for (auto name : { "a.top", "b.pvm", "c.TOP", "d.preset", "notes.txt" })
        touch(folder.file(name));

    PresetMenu m;
    // The return value is false because the fill produced items; an empty result returns true (see
    // FirstEntryAndEmptyFolders).
    EXPECT_FALSE(m.menu.fillFromFolder(folder.folder(), {}, false, {}, {}, 0));

    // Patterns in their order (top, preset, pvm); an upper-case TOP is not a ".top" file.
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ "a", "d", "b" }));
    // Ids follow the positions in filePaths: "a.top" is 1, "d.preset" 2, "b.pvm" 3.
    EXPECT_EQ(itemIds(m.menu), juce::Array<int>({ 1, 2, 3 }));
    // "c.TOP" and "notes.txt" match no pattern exactly, so neither reaches the lists.
    EXPECT_EQ(*m.menu.filePaths, fullPaths(folder, { "a.top", "d.preset", "b.pvm" }));
    EXPECT_EQ(*m.menu.fileNames, juce::StringArray({ "a", "d", "b" }));

    // Only the shown texts change; the ids and paths stay as above.
    m.menu.showExtensions = true;
    m.menu.fillFromFolder(folder.folder(), {}, false, {}, {}, 0);
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ "a.top", "d.preset", "b.pvm" }));
}

TEST(FileMenus, ThreeFilesGiveTheIdsOfTheirPositions)
{
    test::TemporaryFolder folder;
    for (auto name : { "a.top", "b.pvm", "c.TOP" })
        touch(folder.file(name));

    PresetMenu m;
    m.menu.fillFromFolder(folder.folder(), {}, false, {}, {}, 0);
    // "c.TOP" is dropped, so three files give two items, numbered 1 and 2 by their place in
    // filePaths rather than in the folder.
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ "a", "b" }));
    EXPECT_EQ(itemIds(m.menu), juce::Array<int>({ 1, 2 }));
    EXPECT_EQ(*m.menu.filePaths, fullPaths(folder, { "a.top", "b.pvm" }));
}

TEST(FileMenus, SubFoldersBecomeEmptyFolderItemsTickedAboveTheCurrentFile)
{
    test::TemporaryFolder folder;
    touch(folder.file("Rock/Deep/lead.top"));
    touch(folder.file("Jazz/clean.top"));
    touch(folder.file(".hidden/x.top"));

    PresetMenu m;
    const auto current = folder.file("Rock/Deep/lead.top");
    // No file lies at the top level, yet the result is false because folder items count as items.
    EXPECT_FALSE(m.menu.fillFromFolder(folder.folder(), current, false, {}, {}, 0));

    // Hidden folders are listed too, in sorted order.
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ ".hidden", "Jazz", "Rock" }));
    for (const auto& item : m.menu.items)
    {
        EXPECT_TRUE(item.isFolder());
        EXPECT_EQ(item.itemID, 0);
        ASSERT_NE(item.subMenu, nullptr);
        EXPECT_TRUE(item.subMenu->items.empty()) << "filled only when it opens";
        EXPECT_EQ(item.subMenu->filePaths, m.menu.filePaths) << "shares the menu's lists";
        EXPECT_EQ(item.popupParam, &m.param);
        // Only "Rock" is ticked, because it holds the current file two levels down in "Rock/Deep".
        EXPECT_EQ(item.isTicked, item.text == "Rock") << item.text;
    }
    // items[2] is "Rock"; the current file is handed down so its sub-menu can tick it once it
    // fills.
    EXPECT_EQ(m.menu.items[2].currentFile, current);
}

TEST(FileMenus, FirstEntryAndEmptyFolders)
{
    test::TemporaryFolder folder;
    PresetMenu m;

    // Nothing at all, also for a folder that does not exist.
    EXPECT_TRUE(m.menu.fillFromFolder(folder.folder(), {}, false, {}, {}, 0));
    EXPECT_TRUE(m.menu.items.empty());
    // A missing folder gives the same empty result as an empty one.
    EXPECT_TRUE(m.menu.fillFromFolder(folder.file("missing"), {}, false, {}, {}, 0));

    // A first text entry and its separator.
    EXPECT_FALSE(m.menu.fillFromFolder(folder.folder(), {}, true, {}, "Select directory...", 5000));
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ "Select directory...", "---" }));
    EXPECT_EQ(m.menu.items[0].itemID, 5000);
    // The separator is not counted, so the single entry makes a count of 1.
    EXPECT_EQ(m.menu.getNumItems(), 1);
    // The entry text goes into fileNames but not into filePaths, so the file ids still start at 1.
    EXPECT_EQ(*m.menu.fileNames, juce::StringArray({ "Select directory..." }));
    EXPECT_TRUE(m.menu.filePaths->isEmpty());

    // A first file inside the folder comes first, once, with id 1.
    for (auto name : { "a.top", "b.top", "c.top" })
        touch(folder.file(name));
    const auto first = folder.file("b.top");
    // Because a first file is given, it replaces the "unused" text and takes id 1, and the rest
    // follow as a=2, c=3, with filePaths[id-1] holding each path.
    m.menu.fillFromFolder(folder.folder(), first, true, first, "unused", 5000);
    EXPECT_EQ(itemTexts(m.menu), juce::StringArray({ "b", "---", "a", "c" }));
    EXPECT_EQ(itemIds(m.menu), juce::Array<int>({ 1, 0, 2, 3 }));
    EXPECT_TRUE(m.menu.items[0].isTicked);
    EXPECT_EQ((*m.menu.filePaths)[0], first.getFullPathName());
    EXPECT_EQ((*m.menu.filePaths)[2], folder.file("c.top").getFullPathName());
}

TEST(FileMenus, SameNameWithTwoExtensionsIsListedAndTickedTwice)
{
    test::TemporaryFolder folder;
    touch(folder.file("Crunch.preset"));
    touch(folder.file("Crunch.top"));

    PresetMenu m;
    m.menu.fillFromFolder(folder.folder(), folder.file("Crunch.preset"), false, {}, {}, 0);
    // The ticking compares names without extensions, so "Crunch.preset" ticks both items; ".top"
    // comes first by pattern order.
    ASSERT_EQ(itemTexts(m.menu), juce::StringArray({ "Crunch", "Crunch" }));
    EXPECT_TRUE(m.menu.items[0].isTicked && m.menu.items[1].isTicked);
    EXPECT_EQ((*m.menu.filePaths)[0], folder.file("Crunch.top").getFullPathName());

    // With extensions shown the names differ from the current file's name: nothing is ticked.
    m.menu.showExtensions = true;
    m.menu.fillFromFolder(folder.folder(), folder.file("Crunch.preset"), false, {}, {}, 0);
    EXPECT_FALSE(m.menu.items[0].isTicked || m.menu.items[1].isTicked);
}

TEST(FileMenus, PathListGroupsRunsOfTopFolders)
{
    // This path never touches the disk: folder items and direct files are worked out from the path
    // strings alone.
    const juce::File root("/music/presets");
    const juce::StringArray paths { "/music/presets/A/x.top", "/music/presets/A/deep/y.top",
                                    "/music/presets/B/z.top", "/music/presets/A/w.top",
                                    "/music/presets/direct.top", "/MUSIC/presets/other.pvm" };

    CorvPopupMenu menu;
    menu.createFileLists();
    // No popupParam is set, so no pattern filters the paths.
    menu.fillFromPathList(root, paths, {}, true, "Select directory...", 5000);

    EXPECT_TRUE(menu.pathListMode);
    // Each run of adjacent paths under one top folder makes one folder item, so "A" appears twice.
    // "/MUSIC/..." still counts as a direct file of the root, so the root is matched regardless of
    // letter case.
    EXPECT_EQ(itemTexts(menu), juce::StringArray({ "Select directory...", "---", "A", "B", "A", "direct", "other" }));
    EXPECT_EQ(itemIds(menu), juce::Array<int>({ 5000, 0, 0, 0, 0, 1, 2 }));
    // A folder item's fileList holds every path in its run, deeper ones such as "A/deep/y.top"
    // included.
    EXPECT_EQ(menu.items[2].fileList, juce::StringArray(paths[0], paths[1]));
    EXPECT_EQ(menu.items[3].fileList, juce::StringArray({ paths[2] }));
    EXPECT_EQ(menu.items[4].fileList, juce::StringArray({ paths[3] }));
    EXPECT_TRUE(menu.items[2].fromPathList);
    EXPECT_EQ(menu.items[2].folderPath, "/music/presets/A");
    // Only the direct files enter filePaths, so they take ids 1 and 2.
    EXPECT_EQ(*menu.filePaths, juce::StringArray(paths[4], paths[5]));
    EXPECT_EQ(*menu.fileNames, juce::StringArray({ "Select directory..." }));
}

TEST(FileMenus, PathListNamesAndTicksItsDirectFilesFromThePathsAlone)
{
    test::TemporaryFolder folder;
    for (auto name : { "Take 2.wav", "take.10.wav", "bare", "Room.AIFF" })
        touch(folder.file(name));
    const auto paths = fullPaths(folder, { "Take 2.wav", "take.10.wav", "bare", "Room.AIFF" });
    // The root as the settings may spell it, in another letter case than the paths.
    const juce::File root(folder.folder().getFullPathName().toUpperCase());

    struct Case
    {
        bool showExtensions;
        juce::File current;
        juce::StringArray texts;
        int tickedId;
    };
    const Case cases[] = {
        { false, {}, { "Take 2", "take.10", "bare", "Room" }, 0 },
        { true, {}, { "Take 2.wav", "take.10.wav", "bare", "Room.AIFF" }, 0 },
        { false, juce::File(paths[1]), { "Take 2", "take.10", "bare", "Room" }, 2 },
        { false, folder.file("gone.wav"), { "Take 2", "take.10", "bare", "Room" }, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String((int) c.showExtensions) + " " + c.current.getFullPathName());
        CorvPopupMenu menu;
        menu.createFileLists();
        menu.showExtensions = c.showExtensions;
        menu.fillFromPathList(root, paths, c.current, false, {}, 0);
        EXPECT_EQ(itemTexts(menu), c.texts);
        EXPECT_EQ(itemIds(menu), juce::Array<int>({ 1, 2, 3, 4 }));
        EXPECT_EQ(*menu.filePaths, paths);
        for (const auto& item : menu.items)
            EXPECT_EQ(item.isTicked, item.itemID == c.tickedId) << item.text;
    }
}

TEST(FileMenus, PathListOfTenThousandFilesListsEveryOneInItsOrder)
{
    const juce::File root("/impulses");
    juce::StringArray paths;
    for (int i = 1; i <= 10000; ++i)
        paths.add("/impulses/Impulse " + juce::String(i) + ".wav");
    paths.add("/impulses/Sub/last.wav");

    CorvPopupMenu menu;
    menu.createFileLists();
    menu.fillFromPathList(root, paths, juce::File(), true, "Select directory...", 5000);

    // Two for the entry and its separator, one for "Sub", then one item per file.
    ASSERT_EQ((int) menu.items.size(), 2 + 1 + 10000);
    // The folder item comes before the direct files even though its path is last.
    EXPECT_EQ(menu.items[2].text, "Sub");
    EXPECT_EQ(menu.items[2].fileList, juce::StringArray({ "/impulses/Sub/last.wav" }));
    for (int i = 1; i <= 10000; ++i)
    {
        const auto& item = menu.items[(size_t) (2 + i)];
        ASSERT_EQ(item.itemID, i);
        ASSERT_EQ(item.text, "Impulse " + juce::String(i));
        ASSERT_EQ((*menu.filePaths)[i - 1], paths[i - 1]);
    }
}

TEST(FileMenus, CategoriesListAFileOncePerMatchingCategory)
{
    test::TemporaryFolder folder;
    touch(folder.file("room.wav"));
    touch(folder.file("hall.tur"));

    UserImpulsePopupParam param;
    CorvPopupMenu menu;
    menu.createFileLists();
    menu.popupParam = &param;
    menu.fillFromFolder(folder.folder(), {}, false, {}, {}, 0);
    // UserImpulsePopupParam matches each file under two categories here, so each name is listed
    // twice.
    EXPECT_EQ(itemTexts(menu), juce::StringArray({ "hall", "hall", "room", "room" }));

    menu.collectMatchingFiles(folder.folder(), true, folder.file("missing.wav"));
    EXPECT_TRUE(menu.items.size() == 4) << "adds no items";
    // The given file is put at the front of both lists while the items stay untouched.
    EXPECT_EQ(*menu.fileNames, juce::StringArray({ "missing", "hall", "hall", "room", "room" }));
    EXPECT_EQ((*menu.filePaths)[0], folder.file("missing.wav").getFullPathName());
}

TEST(FileMenus, CopiesShareTheListsAndOutliveTheirCreator)
{
    test::TemporaryFolder folder;
    touch(folder.file("a.top"));

    PresetMenu m;
    // A separator with nothing above it is ignored.
    m.menu.addSeparator(); // nothing to separate yet
    EXPECT_TRUE(m.menu.items.empty());

    // The copy shares the lists by pointer, so its fill shows up in m.menu's filePaths while the
    // items stay separate.
    auto copy = std::make_unique<CorvPopupMenu>(m.menu);
    copy->fillFromFolder(folder.folder(), {}, false, {}, {}, 0);
    EXPECT_EQ(*m.menu.filePaths, fullPaths(folder, { "a.top" }));
    EXPECT_TRUE(m.menu.items.empty()) << "items are the copy's own";

    // The page lets go of its lists; the copy a combo box keeps still reads them.
    m.menu.deleteFileLists();
    // Only this menu's pointer is cleared; the copy still holds the lists, so they live on.
    EXPECT_EQ(m.menu.filePaths, nullptr);
    ASSERT_NE(copy->filePaths, nullptr);
    EXPECT_EQ(copy->filePaths->size(), 1);
    copy->fillFromFolder(folder.folder(), {}, false, {}, {}, 0);
    // A refill replaces the list contents rather than appending to them.
    EXPECT_EQ(copy->filePaths->size(), 1);
}

// A built level handed on to its parent, or its items to a menu of their own, moves rather than
// copies: what arrives is what was built, and the lists stay shared with the menu that keeps them.
TEST(FileMenus, MovedMenusAndTakenItemsArriveWholeAndKeepTheSharedLists)
{
    const juce::File root("/impulses");
    const juce::StringArray paths { "/impulses/Sub/far.wav", "/impulses/take.wav" };
    UserImpulsePopupParam param;
    CorvPopupMenu kept;
    kept.createFileLists();
    kept.popupParam = &param;
    kept.fillFromPathList(root, paths, {}, true, "Select directory...", 5000);
    const auto texts = itemTexts(kept);

    auto taken = kept.takeItems();
    EXPECT_EQ(itemTexts(taken), texts);
    // Entry 5000, separator, the "Sub" folder item, then "take.wav" with id 1.
    EXPECT_EQ(itemIds(taken), juce::Array<int>({ 5000, 0, 0, 1 }));
    // takeItems moves the items out but leaves the lists and the path-list state in both menus.
    EXPECT_TRUE(kept.items.empty());
    EXPECT_TRUE(taken.pathListMode);
    EXPECT_EQ(taken.popupParam, &param);
    ASSERT_NE(kept.filePaths, nullptr) << "the keeper still has its lists";
    EXPECT_EQ(taken.filePaths, kept.filePaths);
    EXPECT_EQ(taken.fileNames, kept.fileNames);

    CorvPopupMenu parent;
    parent.addSubMenu("Computer", std::move(taken), true, {}, true, 0);
    ASSERT_NE(parent.getSubMenu(0), nullptr);
    EXPECT_EQ(itemTexts(*parent.getSubMenu(0)), texts);
    // The fifth argument of addSubMenu ticks the parent's item.
    EXPECT_TRUE(parent.items[0].isTicked);
    EXPECT_EQ(parent.getSubMenu(0)->items[2].fileList, juce::StringArray({ paths[0] }));

    // Refilling the keeper writes the lists the moved menu reads, as it would a copy's.
    kept.fillFromPathList(root, { "/impulses/other.wav" }, {}, false, {}, 0);
    // The moved sub-menu reads the same filePaths object that the refill of kept wrote.
    EXPECT_EQ(*parent.getSubMenu(0)->filePaths, juce::StringArray({ "/impulses/other.wav" }));
}
