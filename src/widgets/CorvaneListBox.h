#pragma once

#include "widgets/CorvaneInfoBubbleComp.h"
#include "widgets/FileEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The list on both sides of the memory and preset managers: files on the computer, or the
    numbered memory slots of the unit. It is its own model, holds its rows as FileEntry records,
    lets rows be dragged out (to another list or within itself) and dragged items be dropped in,
    either between two slots (insertion) or over a run of slots (replacement), tinting the rows
    green or red by whether the drop fits the capacity.

    Drops are not reported by a callback: the owning page polls dropped, dropRow, insertMode,
    internalMove and dragFromSelf from its timer, performs the transfer, then clears dropped,
    insertMode, internalMove and dropRange. Drags start from the rows through the framework's
    DragAndDropContainer, which a parent of the list must be. Selection changes go to the
    registered listeners. Rows can carry an info button whose hover shows a bubble with the
    entry's picture and description. Message thread only. */
class CorvaneListBox : public juce::ListBox,
                       public juce::ListBoxModel,
                       public juce::DragAndDropTarget,
                       public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void listBoxSelectionChanged(int lastRowSelected) = 0;
    };

    static constexpr juce::uint32 selectedColour = 0xffadd8e6;
    static constexpr juce::uint32 unselectedColour = 0xffffffff;
    static constexpr juce::uint32 fitsColour = 0xff90ee90;
    static constexpr juce::uint32 doesNotFitColour = 0xffcd5c5c;
    static constexpr juce::uint32 darkGreyColour = 0xff555555;
    static constexpr juce::uint32 textColour = 0xff000000;

    /** The pages use: the computer-side file list (false, false, false, false, -1; then multiple
        selection and info buttons on), the unit-side slot list of the memory managers (true,
        true, true, false, -1; then setCapacity with the bank size), and the unit preset lists
        (true, true, false, true, 128 or 100). */
    CorvaneListBox(bool slotList, bool acceptsDrops, bool externalInsert, bool internalReplace, int capacity);
    ~CorvaneListBox() override;

    void setCapacity(int newCapacity) { capacity = newCapacity; }
    /** The viewport's scroll-bar thickness; the rows take the width it leaves them at once. The
        viewport alone lays them out again only when the area it shows of them changes, which a
        thinner bar does not do: the rows would keep their width, and the list's ground would show
        between them and the bar. */
    void setScrollBarThickness(int thickness);
    /** Copies of the selected entries in row order, placeholder rows left out. */
    juce::Array<FileEntry> getSelectedItems() const;
    /** Unless already registered. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    //==============================================================================
    juce::Array<FileEntry> items;
    /** The pending drop inserts before dropRow (true) or replaces rows from dropRow on (false). */
    bool insertMode = false;
    bool dragHovering = false;
    bool dragFromSelf = false;
    /** The row under the dragged items; -1 for none (after the last row, at a drop). */
    int dropRow = -1;
    /** Set at a drop; the owner clears it after handling. */
    bool dropped = false;
    /** The last drop came from this list onto a row. */
    bool internalMove = false;
    /** The rows tinted as the target of a replacement. */
    juce::SparseSet<int> dropRange;
    int capacity;
    /** Occupied slots; the owner counts them while it fills items. */
    int usedCount = 0;
    const bool acceptsDrops;
    const bool externalInsert;
    const bool internalReplace;
    const bool slotList;
    bool showInfoButtons = false;
    /** The page's window-scale factor. The plain rows' columns, the info buttons and their
        bubble are placed in the page's design units (those of the largest window) and scale as
        its children do; the page sets it before it sets the row height, which lays the rows out. */
    float scale = 1.0f;
    /** The bubble shown, owned by the list (it lies in the list's parent); null when none. */
    std::unique_ptr<CorvaneInfoBubbleComp> infoBubble;

    //==============================================================================
    void mouseMove(const juce::MouseEvent&) override {}
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override {}
    void paint(juce::Graphics&) override;

    int getNumRows() override { return items.size(); }
    void paintListBoxItem(int row, juce::Graphics&, int width, int height, bool rowIsSelected) override;
    juce::Component* refreshComponentForRow(int row, bool isRowSelected, juce::Component* existing) override;
    void listBoxItemClicked(int, const juce::MouseEvent&) override {}
    void selectedRowsChanged(int lastRowSelected) override;
    juce::var getDragSourceDescription(const juce::SparseSet<int>& rowsToDescribe) override;
    juce::String getTooltipForRow(int row) override;
    juce::MouseCursor getMouseCursorForRow(int row) override;

    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails&) override;
    void itemDragMove(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override;
    void itemDropped(const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }

    void buttonClicked(juce::Button*) override;

private:
    bool firstRowIsPlaceholder() const;
    int singleSelectedRow() const;
    void showInfoBubble(juce::Component& button);
    void drawLineAcross(juce::Graphics&, int y) const;
    int scaled(int designValue) const noexcept { return juce::roundToInt((float) designValue * scale); }

    juce::Array<Listener*> listeners;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneListBox)
};
} // namespace zavori
