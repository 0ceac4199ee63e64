#include "managers/FolderBrowser.h"
#include "managers/FolderScan.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerPageFixture.h"
#include "managers/PresetManagerPage.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
juce::StringArray namesIn(const FolderEntry& folder)
{
    juce::StringArray names;
    for (const auto& child : folder.children)
        names.add(child.isFolder ? child.name + "/" : child.name);
    return names;
}

juce::StringArray rowsOf(const FolderTree& tree)
{
    juce::StringArray rows;
    for (int row = 0; row < tree.getNumRowsInTree(); ++row)
        rows.add(juce::File(tree.getItemOnRow(row)->getUniqueName()).getFileName());
    return rows;
}

void createAll(const TemporaryFolder& temp, const juce::StringArray& paths)
{
    for (const auto& path : paths)
        ASSERT_TRUE(path.endsWith("/") ? temp.file(path).createDirectory().wasOk() : temp.file(path).create().wasOk()) << path;
}

struct Selections : juce::FileBrowserListener
{
    int changes = 0;
    juce::File newRoot;
    void selectionChanged() override { ++changes; }
    void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked(const juce::File&) override {}
    void browserRootChanged(const juce::File& root) override { newRoot = root; }
};
} // namespace

// Both trees' filters over one folder: their own extensions in any letter case, every folder,
// no hidden file, each folder sorted as the names read (numbers by value, folders among the
// files); the impulse tree also keeps only the paths holding the search text.
TEST(FolderScan, ListsWhatEachTreesFilterTakesInNaturalOrder)
{
    TemporaryFolder temp;
    createAll(temp, { "Clean/", "Clean/b10.WAV", "Clean/b2.aiff", "Clean/notes.txt", "Drive/", "Drive/x.Tur", "Drive/y.aif",
                      "a.TOP", "c.pvm", "c.Preset", "d.txt", ".hidden.top", "Empty/", "Voice 10.top", "Voice 9.top" });
    PresetManagerPage::PresetFileFilter presets;
    const auto presetListing = FolderScan::read(temp.folder(), &presets);
    EXPECT_EQ(namesIn(presetListing), juce::StringArray({ "a.TOP", "c.Preset", "c.pvm", "Clean/", "Drive/", "Empty/", "Voice 9.top", "Voice 10.top" }));
    EXPECT_TRUE(presetListing.children[3].children.empty());

    ImpulseManagerPage::UserIRFileFilter impulses;
    const auto impulseListing = FolderScan::read(temp.folder(), &impulses);
    ASSERT_EQ(namesIn(impulseListing), juce::StringArray({ "Clean/", "Drive/", "Empty/" }));
    EXPECT_EQ(namesIn(impulseListing.children[0]), juce::StringArray({ "b2.aiff", "b10.WAV" }));
    EXPECT_EQ(namesIn(impulseListing.children[1]), juce::StringArray({ "x.Tur", "y.aif" }));

    impulses.setSearchText("clean");
    const auto searched = FolderScan::read(temp.folder(), &impulses);
    EXPECT_EQ(namesIn(searched.children[0]), juce::StringArray({ "b2.aiff", "b10.WAV" })) << "the folder's name holds the text";
    EXPECT_TRUE(searched.children[1].children.empty());
}

// A link back to a folder above ends the walk instead of reading forever.
TEST(FolderScan, ALinkLoopIsListedEmpty)
{
    TemporaryFolder temp;
    createAll(temp, { "Sub/", "Sub/a.top" });
    ASSERT_EQ(symlink(temp.folder().getFullPathName().toRawUTF8(), temp.file("Sub/Back").getFullPathName().toRawUTF8()), 0);
    const auto listing = FolderScan::read(temp.folder(), nullptr);
    ASSERT_EQ(namesIn(listing.children[0]), juce::StringArray({ "a.top", "Back/" }));
    EXPECT_TRUE(listing.children[0].children[1].children.empty());
}

// Rows are made when their folder opens; a refresh shows new files and keeps the folders open,
// the selection of what is still there, and tells the listeners once.
TEST(FolderTree, RowsComeAsFoldersOpenAndARefreshKeepsWhatIsShown)
{
    TemporaryFolder temp;
    createAll(temp, { "Live/", "Live/A.top", "Live/Deep/", "Live/Deep/x.top", "Loose.top", "Gone.top" });
    FolderBrowser browser(temp.folder(), nullptr);
    auto& tree = browser.getTree();
    Selections heard;
    browser.addListener(&heard);
    ASSERT_TRUE(waitForTheListing(tree));
    EXPECT_EQ(rowsOf(tree), juce::StringArray({ "Gone.top", "Live", "Loose.top" }));
    auto* live = tree.getItemOnRow(1);
    EXPECT_TRUE(live->mightContainSubItems());
    EXPECT_EQ(live->getNumSubItems(), 0) << "a closed folder has no rows yet";
    live->setOpen(true);
    EXPECT_EQ(rowsOf(tree), juce::StringArray({ "Gone.top", "Live", "A.top", "Deep", "Loose.top" }));
    tree.getItemOnRow(4)->setSelected(true, false);
    tree.getItemOnRow(0)->setSelected(true, false);
    ASSERT_EQ(browser.getNumSelectedFiles(), 2);
    EXPECT_EQ(browser.getSelectedFile(0), temp.file("Gone.top"));
    EXPECT_EQ(browser.getSelectedFiles(), juce::Array<juce::File>({ temp.file("Gone.top"), temp.file("Loose.top") })) << "in row order";
    EXPECT_EQ(heard.changes, 2);

    ASSERT_TRUE(temp.file("Live/B.top").create());
    ASSERT_TRUE(temp.file("Gone.top").deleteFile());
    browser.refresh();
    ASSERT_TRUE(waitForTheListing(tree));
    EXPECT_EQ(rowsOf(tree), juce::StringArray({ "Live", "A.top", "B.top", "Deep", "Loose.top" }));
    ASSERT_EQ(browser.getNumSelectedFiles(), 1);
    EXPECT_EQ(browser.getSelectedFile(0), temp.file("Loose.top"));
    EXPECT_EQ(heard.changes, 3);
    browser.removeListener(&heard);
}

// A file written just before a refresh is selected, its folders opened, once the reading shows it.
TEST(FolderTree, AFileSelectedBeforeItIsListedIsSelectedWhenItIs)
{
    TemporaryFolder temp;
    createAll(temp, { "Live/", "Live/Deep/" });
    FolderBrowser browser(temp.folder(), nullptr);
    auto& tree = browser.getTree();
    ASSERT_TRUE(waitForTheListing(tree));
    const auto file = temp.file("Live/Deep/New.top");
    ASSERT_TRUE(file.create());
    browser.refresh();
    tree.setSelectedFile(file);
    ASSERT_TRUE(waitForTheListing(tree));
    ASSERT_EQ(browser.getNumSelectedFiles(), 1);
    EXPECT_EQ(browser.getSelectedFile(0), file);
    EXPECT_EQ(rowsOf(tree), juce::StringArray({ "Live", "Deep", "New.top" }));
}

// The root the user chooses (a folder double-clicked, the button up, a path typed) is read and
// told to the listeners.
TEST(FolderTree, TheUserChoosesTheRoot)
{
    TemporaryFolder temp;
    createAll(temp, { "Live/", "Live/A.top" });
    FolderBrowser browser(temp.folder(), nullptr);
    Selections heard;
    browser.addListener(&heard);
    auto& tree = browser.getTree();
    ASSERT_TRUE(waitForTheListing(tree));

    tree.sendDoubleClickMessage(temp.file("Live"));
    EXPECT_EQ(heard.newRoot, temp.file("Live"));
    EXPECT_EQ(browser.getPathBox().getText(), temp.file("Live").getFullPathName());
    ASSERT_TRUE(waitForTheListing(tree));
    EXPECT_EQ(rowsOf(tree), juce::StringArray({ "A.top" }));

    browser.goUp();
    EXPECT_EQ(heard.newRoot, temp.folder());
    browser.getPathBox().setText(temp.file("Live/Missing/Deeper").getFullPathName(), juce::sendNotificationSync);
    EXPECT_EQ(heard.newRoot, temp.file("Live")) << "the nearest folder that exists";
    browser.removeListener(&heard);
}
