/*
 * Shows a FolderScan listing as a TreeView whose items refer into the listing, so listing must
 * outlive the rows. setRoot and refresh ask the scan for a reading; show, called back on the
 * message thread, then rebuilds all rows at once. It keeps the openness, selection and scroll
 * position from before, or uses the state given to showAfterNextListing. It then reports the
 * selection and calls onListed. A folder's rows are made when it first opens, and replacingRows
 * mutes selection messages while rows are swapped.
 */
#include "managers/FolderTree.h"

namespace zavori
{
class FolderTree::Item : public juce::TreeViewItem
{
public:
    // entry refers into the tree's listing, so an item is valid only while that listing is held.
    Item(FolderTree& o, const FolderEntry& e) : owner(o), entry(e) {}

    const FolderEntry& getEntry() const noexcept { return entry; }

    // Every folder gets an open arrow, even an empty one.
    bool mightContainSubItems() override { return entry.isFolder; }
    // Saved openness and selection find the rows again by this path.
    juce::String getUniqueName() const override { return entry.file.getFullPathName(); }
    int getItemHeight() const override { return owner.itemHeight; }
    juce::var getDragSourceDescription() override { return owner.dragAndDropDescription; }
    juce::String getAccessibilityName() override { return entry.name; }

    void itemOpennessChanged(bool isNowOpen) override
    {
        // The rows are added on the first opening only; closing a folder keeps them.
        if (isNowOpen && getNumSubItems() == 0)
            for (const auto& child : entry.children)
                addSubItem(new Item(owner, child));
    }

    void paintItem(juce::Graphics& g, int width, int height) override
    {
        const auto size = juce::File::descriptionOfSizeInBytes(entry.size);
        const auto modified = entry.modified.formatted("%d %b '%y %H:%M");
        owner.getLookAndFeel().drawFileBrowserRow(g, width, height, entry.file, entry.name, nullptr, size, modified,
                                                  entry.isFolder, isSelected(), getIndexInParent(), owner);
    }

    void itemClicked(const juce::MouseEvent& e) override { owner.sendMouseClickMessage(entry.file, e); }

    void itemDoubleClicked(const juce::MouseEvent& e) override
    {
        // By default the base toggles the folder's openness before the listeners hear of the
        // double click.
        juce::TreeViewItem::itemDoubleClicked(e);
        owner.sendDoubleClickMessage(entry.file);
    }

    void itemSelectionChanged(bool) override
    {
        // While rows are being replaced, the selection they lose is not reported.
        if (! owner.replacingRows)
            owner.sendSelectionChangeMessage();
    }

private:
    FolderTree& owner;
    const FolderEntry& entry;
};

//==================================================================================================
FolderTree::FolderTree(const juce::FileFilter* f)
    : juce::DirectoryContentsDisplayComponent(list), filter(f), scan([this](FolderScan::Listing l) { show(std::move(l)); })
{
    setRootItemVisible(false);
    setMultiSelectEnabled(true);
}

FolderTree::~FolderTree()
{
    replacingRows = true;
    // A folder of 10,000 files has as many rows: they are freed in a message of their own, not
    // while the page that replaces this one waits to be shown. Out of the tree, a row touches
    // nothing as it goes.
    std::shared_ptr<juce::TreeViewItem> rows(getRootItem());
    setRootItem(nullptr);
    if (rows != nullptr && rows->getNumSubItems() > 0)
        juce::MessageManager::callAsync([rows = std::move(rows), listing = std::move(listing)]() mutable {
            rows.reset();
            listing.reset();
        });
}

void FolderTree::setRoot(const juce::File& newRoot)
{
    root = newRoot;
    rootChanged = true;
    // Any pending state or selection belongs to the old root.
    stateToShow.reset();
    pendingSelection = juce::File();
    refresh();
}

void FolderTree::refresh()
{
    scan.scan(root, filter);
}

void FolderTree::showAfterNextListing(const juce::XmlElement& openness, int scrollY)
{
    stateToShow = std::make_unique<juce::XmlElement>(openness);
    // The selection goes with the rows it was made on.
    stateToShow->deleteAllChildElementsWithTagName("SELECTED");
    scrollToShow = scrollY;
}

void FolderTree::show(FolderScan::Listing next)
{
    // A reading of the root before the last change of root.
    if (next->file != root)
        return;
    std::unique_ptr<juce::XmlElement> state;
    int scrollY = 0;
    // A state given to showAfterNextListing comes first. Otherwise the current state is kept,
    // unless the root has just changed, in which case the tree opens fresh and scrolls to the top.
    if (stateToShow != nullptr)
    {
        state = std::move(stateToShow);
        scrollY = scrollToShow;
    }
    else if (! rootChanged)
    {
        state = getOpennessState(false);
        scrollY = getViewport()->getViewPositionY();
    }
    const bool hadSelection = getNumSelectedItems() > 0;

    replacingRows = true;
    // The old rows refer into the old listing, so they must be deleted before the listing is
    // replaced.
    deleteRootItem();
    listing = std::move(next);
    // The rows are opened before they join the tree, which then lays them out at once, so the
    // scroll position can be set right away.
    auto top = std::make_unique<Item>(*this, *listing);
    top->setOpen(true);
    if (state != nullptr)
        top->restoreOpennessState(*state);
    setRootItem(top.release());
    if (state != nullptr)
    {
        // Selected items are found by their full path, and files that have gone are skipped.
        // Passing false to setSelected keeps earlier selections.
        for (auto* selected : state->getChildWithTagNameIterator("SELECTED"))
            if (auto* item = findItemFromIdentifierString(selected->getStringAttribute("id")))
                item->setSelected(true, false);
        getViewport()->setViewPosition(0, scrollY);
    }
    else
    {
        scrollToTop();
    }
    replacingRows = false;
    rootChanged = false;
    ++listingsShown;

    // Selecting a file tells the listeners itself.
    const bool selected = pendingSelection != juce::File() && selectListed(std::exchange(pendingSelection, juce::File()));
    // A change is reported when something was selected before or is selected now.
    if (! selected && (hadSelection || getNumSelectedItems() > 0))
        sendSelectionChangeMessage();
    if (onListed)
        onListed();
}

juce::Array<juce::File> FolderTree::getSelectedFiles() const
{
    juce::Array<juce::File> files;
    const std::function<void(const juce::TreeViewItem&)> walk = [&](const juce::TreeViewItem& item) {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            // Every row below the root is an Item.
            const auto* child = static_cast<const Item*>(item.getSubItem(i));
            if (child->isSelected())
                files.add(child->getEntry().file);
            walk(*child);
        }
    };
    if (auto* top = getRootItem())
        walk(*top);
    return files;
}

int FolderTree::getNumSelectedFiles() const
{
    return getNumSelectedItems();
}

juce::File FolderTree::getSelectedFile(int index) const
{
    // The index counts through the TreeView's selected items.
    if (auto* item = dynamic_cast<const Item*>(getSelectedItem(index)))
        return item->getEntry().file;
    return {};
}

void FolderTree::deselectAllFiles()
{
    clearSelectedItems();
}

void FolderTree::scrollToTop()
{
    getViewport()->getVerticalScrollBar().setCurrentRangeStart(0);
}

void FolderTree::setSelectedFile(const juce::File& file)
{
    // A file that cannot be found clears the selection, and it is kept pending only while a
    // reading is under way.
    if (! selectListed(file))
    {
        clearSelectedItems();
        if (isListing())
            pendingSelection = file;
    }
}

bool FolderTree::selectListed(const juce::File& file)
{
    // The search walks down from the root item, which is hidden and never matches. Each step opens
    // the item, which makes its rows, then moves to the child that is the file or a folder holding
    // it. For example, for /a/b/c.txt under root /a, it opens /a, steps to /a/b, opens it and
    // finds c.txt.
    auto* item = getRootItem();
    while (item != nullptr)
    {
        if (item != getRootItem() && file == static_cast<Item*>(item)->getEntry().file)
        {
            // Passing true deselects all other items. Because replacingRows is false here, the
            // listeners hear of the change through itemSelectionChanged.
            item->setSelected(true, true);
            scrollToKeepItemVisible(item);
            return true;
        }
        juce::TreeViewItem* next = nullptr;
        item->setOpen(true);
        for (int i = 0; i < item->getNumSubItems() && next == nullptr; ++i)
        {
            auto* child = static_cast<Item*>(item->getSubItem(i));
            const auto& childFile = child->getEntry().file;
            if (childFile == file || (child->getEntry().isFolder && file.isAChildOf(childFile)))
                next = child;
        }
        item = next;
    }
    return false;
}

void FolderTree::sendMouseClickMessage(const juce::File& file, const juce::MouseEvent& e)
{
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&](juce::FileBrowserListener& l) { l.fileClicked(file, e); });
}

void FolderTree::sendDoubleClickMessage(const juce::File& file)
{
    juce::Component::BailOutChecker checker(this);
    listeners.callChecked(checker, [&](juce::FileBrowserListener& l) { l.fileDoubleClicked(file); });
}

void FolderTree::setItemHeight(int height)
{
    if (itemHeight == height)
        return;
    itemHeight = height;
    // treeHasChanged lays the rows out again at the new height.
    if (auto* top = getRootItem())
        top->treeHasChanged();
}
} // namespace zavori
