#include "widgets/CorvPopupMenu.h"
#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/FileMenuListing.h"
#include "widgets/PresetPopupParam.h"

#include "support/MessageLoop.h"
#include "support/NamesOf.h"
#include "support/TestSupport.h"
#include "PopupTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;
using test::fileNamesOf;

namespace
{
/** Makes the file in one step: a write through a hidden temporary file would show that file to
    a listing read in the meantime. */
void touch(const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out(file);
    out.writeText("x", false, false, nullptr);
}

juce::StringArray itemTexts(const CorvPopupMenu& menu)
{
    juce::StringArray texts;
    for (const auto& item : menu.items)
        texts.add(item.isSeparator ? juce::String("---") : item.text);
    return texts;
}

struct Recorder : FileMenuListings::Listener
{
    void folderListed(const juce::File& folder) override { listed.add(folder); }
    juce::Array<juce::File> listed;
};

/** A folder whose names sort differently in plain, case-sensitive and natural order. */
void makeMixedFolder(const test::TemporaryFolder& folder)
{
    for (auto name : { "a10.top", "a2.top", "B1.top", "a1.top", "b10.top", "b2.top", "A3.top", "x.pvm", "y.preset",
                       "c.TOP", "notes.txt", ".hidden.top" })
        touch(folder.file(name));
    for (auto name : { "Set 10", "set 2", "Set 1" })
        folder.file(name).createDirectory();
    touch(folder.file("Set 10/lead 10.top"));
    touch(folder.file("Set 10/lead 9.top"));
}
} // namespace

TEST(FileMenuListing, SortsFoldersAndFilesOnceInNaturalOrderIgnoringCase)
{
    test::TemporaryFolder folder;
    makeMixedFolder(folder);

    const auto listing = FolderListing::read(folder.folder());
    EXPECT_EQ(fileNamesOf(listing.folders), juce::StringArray({ "Set 1", "set 2", "Set 10" }));
    EXPECT_EQ(fileNamesOf(listing.filesForPattern("*.top")),
              juce::StringArray({ ".hidden.top", "a1.top", "a2.top", "A3.top", "a10.top", "B1.top", "b2.top", "b10.top" }));
    EXPECT_EQ(fileNamesOf(listing.filesForPattern("*.pvm")), juce::StringArray({ "x.pvm" }));
    EXPECT_TRUE(listing.filesForPattern({}).isEmpty());

    // Names equal but for letter case keep one order, whatever the directory returns.
    test::TemporaryFolder twins;
    for (auto name : { "take.top", "Take.top", "TAKE.top" })
        touch(twins.file(name));
    EXPECT_EQ(fileNamesOf(FolderListing::read(twins.folder()).files), juce::StringArray({ "TAKE.top", "Take.top", "take.top" }));

    EXPECT_TRUE(FolderListing::read(folder.file("missing")).files.isEmpty());
}

TEST(FileMenuListing, TakesTheNamesOnceWithTheReadingAndListsThePatternsByThem)
{
    test::TemporaryFolder folder;
    for (auto name : { "a.top", "b.TOP", "c.Top", ".top", "d.b.top", "etop", "f.top.bak", "g.tur", "h.wav", "i.aiff",
                       "j.aif", "take 1.top", "take 2.pvm", "k" })
        touch(folder.file(name));

    const auto read = FolderListing::read(folder.folder());
    EXPECT_EQ(read.fileNames, fileNamesOf(read.files));

    // A listing made without the names (as a test or an older reading makes it) lists the same.
    FolderListing withoutNames { read.folder, read.modified, read.folders, read.files, {} };

    struct Case
    {
        const char* pattern;
        juce::StringArray listed;
    };
    const Case cases[] = {
        { "*.top", { ".top", "a.top", "d.b.top", "take 1.top" } },
        { "*.tur", { "g.tur" } },
        { "*.aif", { "j.aif" } },
        { "*.aiff", { "i.aiff" } },
        // Not a plain "*.ext": the wildcard decides with the extension.
        { "take*.top", { "take 1.top" } },
        { "*.t?p", {} },
        { "", {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(fileNamesOf(read.filesForPattern(c.pattern)), c.listed);
        EXPECT_EQ(fileNamesOf(withoutNames.filesForPattern(c.pattern)), c.listed);
    }
}

TEST(FileMenuListing, MenusListTheFolderInTheOrderTheyAlwaysHad)
{
    test::PopupFixture popups;
    test::TemporaryFolder folder;
    makeMixedFolder(folder);
    PresetPopupParam param;
    CorvPopupMenu menu;
    menu.createFileLists();
    menu.popupParam = &param;

    // Folders, then the files of each pattern in pattern order (top, preset, pvm), each run in
    // natural order; an upper-case TOP is not a ".top" file.
    menu.fillFromFolder(folder.folder(), {}, true, {}, "Select directory...", 5000);
    EXPECT_EQ(itemTexts(menu), juce::StringArray({ "Select directory...", "---", "Set 1", "set 2", "Set 10", ".hidden",
                                                   "a1", "a2", "A3", "a10", "B1", "b2", "b10", "y", "x" }));

    // The same from the listing read off the message thread.
    CorvPopupMenu fromListing;
    fromListing.createFileLists();
    fromListing.popupParam = &param;
    fromListing.fillFromFolder(FolderListing::read(folder.folder()), {}, true, {}, "Select directory...", 5000);
    EXPECT_EQ(itemTexts(fromListing), itemTexts(menu));
    EXPECT_EQ(*fromListing.filePaths, *menu.filePaths);

    // A sub-folder opened in the menu window lists its files in natural order too.
    CorvPopupMenu::Window window(menu, nullptr, CorvPopupMenu::Options(), false, false);
    ASSERT_EQ(window.getItemComponent(4)->item.text, "Set 10");
    ASSERT_TRUE(window.showSubMenuFor(window.getItemComponent(4)));
    ASSERT_NE(window.openedSubMenu, nullptr);
    EXPECT_EQ(itemTexts(*window.openedSubMenu), juce::StringArray({ "lead 9", "lead 10" }));
    EXPECT_EQ(window.shownFileNames, juce::StringArray({ "lead 9", "lead 10" }));
}

TEST(FileMenuListing, ReadsOffTheMessageThreadAndAgainWhenTheFolderChanges)
{
    test::TemporaryFolder folder;
    touch(folder.file("one.top"));
    auto& listings = FileMenuListings::instance();
    Recorder recorder;
    listings.addListener(&recorder);

    // Never read: nothing at once, the reading comes later and the listeners hear of it.
    EXPECT_EQ(listings.get(folder.folder()), nullptr);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return recorder.listed.contains(folder.folder()); }));
    auto listing = listings.get(folder.folder());
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(fileNamesOf(listing->files), juce::StringArray({ "one.top" }));

    // A file added: the kept listing still answers at once, and the new one follows. The
    // listing just read is too close to the folder's change to be trusted, so it is read once
    // more; that reading is done before the file comes, and handed over after the next ask.
    recorder.listed.clear();
    listings.get(folder.folder());
    ASSERT_TRUE(test::waitUntil([&] { return listings.hasReadingsToHandOver(); }));
    touch(folder.file("two.top"));
    listing = listings.get(folder.folder());
    ASSERT_NE(listing, nullptr);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return recorder.listed.contains(folder.folder()); }));
    EXPECT_EQ(fileNamesOf(listings.get(folder.folder())->files), juce::StringArray({ "one.top", "two.top" }));

    // getNow reads the folder as it is, at once.
    touch(folder.file("three.top"));
    EXPECT_EQ(fileNamesOf(listings.getNow(folder.folder())->files), juce::StringArray({ "one.top", "three.top", "two.top" }));

    listings.removeListener(&recorder);
}
