#pragma once

#include "managers/FolderScan.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zavori
{
namespace detail
{
/** The framework's file displays are built over a directory list; the tree reads its folder
    itself, so its list stays empty and its thread never runs. */
struct UnusedDirectoryList
{
    juce::TimeSliceThread idleThread { "Unused folder list" };
    juce::DirectoryContentsList list { nullptr, idleThread };
};
} // namespace detail

/** A manager page's folder tree: the folder under its root read once in the background (see
    FolderScan) and shown when the whole listing has arrived; the rows of a folder are made when
    the folder first opens, so the message thread's work follows what is shown. Another reading
    keeps the open folders, the selection of what is still there and the scroll position, or
    shows the state given to showAfterNextListing. Rows look and behave as the framework's file
    tree: the listeners hear of selection changes and clicks, the rows carry the drag
    description, and an item's unique name is its file's full path.
    Threads: message thread only; the reading runs on the scan's thread (FolderScan). */
class FolderTree : private detail::UnusedDirectoryList,
                   public juce::TreeView,
                   public juce::DirectoryContentsDisplayComponent
{
public:
    explicit FolderTree(const juce::FileFilter* filter);
    ~FolderTree() override;

    /** Shows root (every folder closed) once it has been read. */
    void setRoot(const juce::File& root);
    const juce::File& getRoot() const noexcept { return root; }
    /** Reads the folder again. */
    void refresh();
    /** Whether a reading asked for has not been shown yet. */
    bool isListing() const noexcept { return scan.isScanning(); }
    /** How many listings the tree has shown. */
    int getListingsShown() const noexcept { return listingsShown; }
    /** The next listing shows these open folders and this scroll position, nothing selected. */
    void showAfterNextListing(const juce::XmlElement& openness, int scrollY);
    /** Called after each listing is shown. */
    std::function<void()> onListed;

    /** The selected files and folders in row order, in one walk of the rows (asking for each
        by index walks them once per file). */
    juce::Array<juce::File> getSelectedFiles() const;
    int getNumSelectedFiles() const override;
    juce::File getSelectedFile(int index = 0) const override;
    void deselectAllFiles() override;
    void scrollToTop() override;
    /** Opens the file's folders and selects it alone; a file not listed yet is selected when the
        reading under way shows it. */
    void setSelectedFile(const juce::File&) override;

    /** Tell the listeners of a click on a row. They hide the base's, which say nothing while
        its (unused) list has no folder. */
    void sendMouseClickMessage(const juce::File& file, const juce::MouseEvent& e);
    void sendDoubleClickMessage(const juce::File& file);

    void setDragAndDropDescription(const juce::String& description) { dragAndDropDescription = description; }
    const juce::String& getDragAndDropDescription() const noexcept { return dragAndDropDescription; }
    void setItemHeight(int height);

private:
    class Item;

    void show(FolderScan::Listing listing);
    bool selectListed(const juce::File& file);

    const juce::FileFilter* filter;
    juce::File root;
    FolderScan::Listing listing;
    FolderScan scan;
    juce::String dragAndDropDescription;
    int itemHeight = 22;
    int listingsShown = 0;
    /** Set while a listing replaces the rows: the selection they lose is no change to report. */
    bool replacingRows = false;
    bool rootChanged = true;
    std::unique_ptr<juce::XmlElement> stateToShow;
    int scrollToShow = 0;
    juce::File pendingSelection;
};
} // namespace zavori
