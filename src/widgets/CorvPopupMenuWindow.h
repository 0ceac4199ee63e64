#pragma once

#include "widgets/CorvPopupMenu.h"

namespace zavori
{
/** One item of an open menu window, made only while it is in view: the window's copy of the
    menu's item and whether it is highlighted. A folder item's sub-menu is filled in that copy
    when it opens, so opening a folder never changes the menu object a page holds. */
class CorvPopupMenu::ItemComponent : public juce::Component
{
public:
    /** item belongs to the window and outlives this component. */
    ItemComponent(Item& item, int standardItemHeight, Window& parent);
    ~ItemComponent() override;

    /** The look-and-feel's size for the item, height kept within 2 ... 600. */
    static juce::Point<int> idealSize(const Item& item, int standardItemHeight, juce::LookAndFeel& lf);

    /** Only an active item shows the highlight. */
    void setHighlighted(bool shouldBeHighlighted);
    bool isHighlighted() const noexcept { return highlighted; }

    void paint(juce::Graphics&) override;
    void resized() override {}

    Item& item;

private:
    bool highlighted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ItemComponent)
};

/** A temporary desktop window showing one menu level. It tracks the pointer and the keyboard,
    scrolls, opens sub-menus in further windows chained to it and closes the whole chain with the
    chosen id. Differences from a plain popup menu, for the file menus:

    - opening a folder item's sub-menu first fills it, from the folder on disk or from the item's
      path list, and the window keeps the paths (and names) of the files it listed;
    - when the user chooses in a window (mouse release, or Return), the window first hands the
      file list behind the sub-menu it shows to the owning SubMenuComboBox and marks whether the
      coming id means a file;
    - an item with a sub-menu always shows the arrow, even while the sub-menu is empty, and is
      never chosen itself;
    - the window keeps its own copy of the items and lays them all out, but makes an item's
      component only while the item is in view (or when asked for it), so a menu of 10,000
      files opens and closes as quickly as a short one.

    The window samples the pointer, the clock and the focus from PopupMenuEnvironment on every
    tick (every 50 ms once a mouse event has arrived, and at once on every mouse event). Message
    thread only. */
class CorvPopupMenu::Window : public juce::Component, private juce::Timer
{
public:
    /** The first window of a chain, shown and modal with the callback (owned); the window is
        deleted when its modal state ends. */
    static Window* open(const CorvPopupMenu& menu, const Options& options,
                        juce::ModalComponentManager::Callback* callback);

    Window(const CorvPopupMenu& menu, Window* ownerWindow, const Options& options, bool alignToRectangle,
           bool dismissOnMouseUp);
    ~Window() override;

    /** Every menu window that exists, first windows and sub-menu windows alike. */
    static const juce::Array<Window*>& getOpenWindows();

    //==============================================================================
    /** Opens the sub-menu of an item (filling a folder item first); false when nothing opened. */
    bool showSubMenuFor(ItemComponent* item);
    /** Closes the whole chain from the first window with the item (or nothing) as result. */
    void dismissMenu(const Item* item);
    /** Closes this window's sub-menu window, clears the highlight and leaves the modal state
        with the item's id (0 for none); hides the window when asked. */
    void hide(const Item* item, bool makeInvisible);

    Window* getOwnerWindow() const noexcept { return owner; }
    /** The sub-menu window currently open from this window, or null. */
    Window* getSubMenuWindow() const noexcept { return activeSubMenu.get(); }
    /** Items of the window (a separator in last place is left out). */
    int getNumItemComponents() const noexcept { return (int) items.size(); }
    /** The component of item index, made now when it is out of view; null when out of range. */
    ItemComponent* getItemComponent(int index);
    ItemComponent* getHighlightedItem() const noexcept { return currentChild.getComponent(); }
    bool isSubMenuVisible() const noexcept { return activeSubMenu != nullptr && activeSubMenu->isVisible(); }

    /** Paths of the files this window put into the folder sub-menu it filled last, in id order. */
    juce::StringArray shownFilePaths;
    /** Their display names (folder fills only). */
    juce::StringArray shownFileNames;
    /** The sub-menu of the item whose sub-menu this window tried to open last; it points into that
        item component's copy of the item. */
    CorvPopupMenu* openedSubMenu = nullptr;

    //==============================================================================
    void mouseMove(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    bool keyPressed(const juce::KeyPress&) override;
    void handleCommandMessage(int commandId) override;
    void inputAttemptWhenModal() override;

    /** Set when the chain closed because the program lost the focus; the completion then leaves
        the focus alone. */
    static bool menuWasHiddenBecauseOfAppChange;

private:
    void timerCallback() override;

    void fillFolderSubMenu(Item& folderItem);
    void handOverFileList();
    void triggerCurrentlyHighlightedItem();
    void chooseHighlightedItem();
    void selectNextItem(int delta);
    void setCurrentlyHighlightedChild(ItemComponent* child);
    void disableTimerUntilMouseMoves();

    void highlightItemUnderMouse(juce::Point<int> globalPos, juce::Point<int> localPos, juce::uint32 now);
    bool isMovingTowardsSubMenu(juce::Point<int> globalPos) const;
    bool scrollIfNecessary(juce::Point<int> localPos, juce::uint32 now);
    void checkButtonState(juce::Point<int> localPos, juce::uint32 now, bool wasDown, bool overScrollArea,
                          bool isOverAny);
    bool programHasFocus();

    bool containsScreenPoint(juce::Point<int> globalPos) const;
    bool isOverAnyMenu() const;
    bool isOverChildren() const;
    bool treeContains(const Window* window) const noexcept;

    void calculateWindowPos(juce::Rectangle<int> target, bool alignToRectangle);
    void layoutMenuItems(int maxMenuW, int maxMenuH, int& width, int& height);
    int workOutBestSize(int maxMenuW);
    void ensureItemIsVisible(int index, int wantedY);
    /** Makes the components of the items in view and deletes those out of it (except the
        highlighted one). */
    void showItemsInView();
    int indexOf(const ItemComponent* child) const noexcept;
    void resizeToBestWindowPos();
    void alterChildYPos(int delta);
    int updateYPositions();
    bool canScroll() const noexcept { return childYOffset != 0 || needsToScroll; }
    bool isTopScrollZoneActive() const noexcept { return canScroll() && childYOffset > 0; }
    bool isBottomScrollZoneActive() const noexcept
    {
        return canScroll() && childYOffset < contentHeight - windowPos.getHeight();
    }
    juce::Rectangle<int> getScreenArea(juce::Point<int> point) const;

    Window* owner;
    const Options options;
    /** The menu's items; their addresses stay put while the window lives. */
    std::vector<Item> items;
    /** Each item's size and its bounds as laid out, in this window's coordinates. */
    std::vector<juce::Point<int>> itemSizes;
    std::vector<juce::Rectangle<int>> itemBounds;
    /** One slot per item, null while the item has no component. */
    juce::OwnedArray<ItemComponent> itemComponents;
    juce::Component::SafePointer<ItemComponent> currentChild;
    std::unique_ptr<Window> activeSubMenu;
    juce::WeakReference<juce::Component> componentAttachedTo;
    const bool hadAttachedComponent;
    /** The sub-menu the last folder fill went into; shownFilePaths belong to it. */
    const CorvPopupMenu* filledSubMenu = nullptr;
    juce::Rectangle<int> windowPos;
    juce::Point<int> lastMousePos;
    bool isOver = false, hasBeenOver = false, isDown = false, needsToScroll = false;
    bool dismissOnMouseUp, hideOnExit = false, disableMouseMoves = false, hadFocus = false;
    int numColumns = 0, contentHeight = 0, childYOffset = 0;
    juce::Array<int> columnWidths;
    juce::uint32 windowCreationTime, lastFocusedTime, lastScrollTime, lastMouseMoveTime = 0,
        timeEnteredCurrentChild;
    double scrollAcceleration = 1.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Window)
};
} // namespace zavori
