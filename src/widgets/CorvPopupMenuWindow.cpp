/*
 * Shows a popup menu as a chain of windows: open() builds the root Window, and a completion
 * callback owns it and deletes it when its modal state ends, while each sub-menu is a child Window
 * held in activeSubMenu with owner pointing back. Each Window measures its items once, splits them
 * into columns, places itself beside or below a target rectangle, and creates ItemComponents only
 * for items currently in view; scrolling shifts childYOffset. Mouse, wheel and timer input all run
 * timerCallback, which polls the pointer every 50 ms while modal to highlight items, open
 * sub-menus, scroll, choose or dismiss. Folder items refill their sub-menu from a file scan each
 * time it opens, and the chosen list of paths is handed to a SubMenuComboBox before the chain
 * closes.
 */
#include "widgets/CorvPopupMenuWindow.h"

#include "widgets/FileMenuScan.h"
#include "widgets/PopupMenuEnvironment.h"
#include "widgets/SubMenuComboBox.h"

namespace zavori
{
namespace
{
// Height in pixels of the top and bottom scroll areas. It also sets the arrow size, the wheel step
// (10 * deltaY * 24) and the smallest window (4 * 24 = 96 px) that ensureItemIsVisible will
// scroll.
constexpr int scrollZone = 24;
// Milliseconds between pointer polls while a window is modal.
constexpr int timerInterval = 50;
// The command that closes a chain after a click on the attached component, so that the click
// does not open the menu again.
constexpr int dismissCommandId = 0x6287345f;

// A function-local static, so the list exists on first use; each Window adds itself in its
// constructor and removes itself in its destructor.
juce::Array<CorvPopupMenu::Window*>& openWindowList()
{
    static juce::Array<CorvPopupMenu::Window*> windows;
    return windows;
}

// Compares only the path strings, so two spellings of one file that differ by more than case do
// not match.
bool sameFileIgnoringCase(const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().equalsIgnoreCase(b.getFullPathName());
}

/** Owns the first window of a chain; when the chain closes it deletes it and gives the focus back
    to the component that had it when the menu opened. */
struct PopupMenuCompletionCallback : public juce::ModalComponentManager::Callback
{
    // Built in open() before the window exists, so it records the component that had the focus
    // before the menu appeared.
    PopupMenuCompletionCallback()
        : focusedComponent(juce::Component::getCurrentlyFocusedComponent()),
          topLevelWindow(focusedComponent != nullptr ? focusedComponent->getTopLevelComponent() : nullptr)
    {
        CorvPopupMenu::Window::menuWasHiddenBecauseOfAppChange = false;
    }

    // Deletes the root window first, which deletes its sub-menu chain too. The focus is given back
    // only when the menu did not close because the program lost the focus, so a menu closed by
    // switching programs does not pull the app to the front again.
    void modalStateFinished(int) override
    {
        component.reset();

        if (CorvPopupMenu::Window::menuWasHiddenBecauseOfAppChange)
            return;
        if (auto* top = topLevelWindow.get())
            top->toFront(true);
        if (auto* focused = focusedComponent.get())
            if (focused->isShowing() && ! focused->hasKeyboardFocus(true))
                focused->grabKeyboardFocus();
    }

    // Owns the root window of the chain.
    std::unique_ptr<juce::Component> component;
    // Weak references become null if these components are deleted while the menu is open, so the
    // restore step skips them.
    juce::WeakReference<juce::Component> focusedComponent, topLevelWindow;
};
} // namespace

// Set by checkButtonState when the program loses the focus, cleared by each new completion
// callback, and read when the chain closes.
bool CorvPopupMenu::Window::menuWasHiddenBecauseOfAppChange = false;

//==============================================================================
CorvPopupMenu::ItemComponent::ItemComponent(Item& i, int standardItemHeight, Window& parent) : item(i)
{
    // Adds itself to the window as a child and is deleted through the window's itemComponents
    // array.
    parent.addAndMakeVisible(this);
    const auto size = idealSize(item, standardItemHeight, getLookAndFeel());
    setSize(size.x, size.y);
}

// The 80 x 16 defaults are passed to the LookAndFeel as starting values. "<end>" becomes three
// spaces so the right-hand text is measured with a gap before it. The height is clamped to 2..600,
// so layout and scrolling never see a zero-height item.
juce::Point<int> CorvPopupMenu::ItemComponent::idealSize(const Item& item, int standardItemHeight, juce::LookAndFeel& lf)
{
    int width = 80, height = 16;
    if (item.isSeparator)
        lf.getIdealPopupMenuItemSize({}, true, standardItemHeight, width, height);
    else
        lf.getIdealPopupMenuItemSize(item.text.replace("<end>", "   "), false, standardItemHeight, width, height);
    return { width, juce::jlimit(2, 600, height) };
}

CorvPopupMenu::ItemComponent::~ItemComponent() = default;

void CorvPopupMenu::ItemComponent::setHighlighted(bool shouldBeHighlighted)
{
    // Inactive items never show a highlight, and repaint runs only when the state really changes.
    shouldBeHighlighted = shouldBeHighlighted && item.isActive;
    if (highlighted != shouldBeHighlighted)
    {
        highlighted = shouldBeHighlighted;
        repaint();
    }
}

void CorvPopupMenu::ItemComponent::paint(juce::Graphics& g)
{
    // Text before "<end>" is drawn on the left and the trimmed text after it on the right. For
    // example "Open<end> Ctrl+O" gives "Open" and "Ctrl+O"; without "<end>" the whole text goes
    // left and the right part is empty.
    const auto left = item.text.upToFirstOccurrenceOf("<end>", false, false);
    const auto right = item.text.fromFirstOccurrenceOf("<end>", false, false).trim();
    getLookAndFeel().drawPopupMenuItem(g, getLocalBounds(), item.isSeparator, item.isActive, highlighted,
                                       item.isTicked, item.subMenu != nullptr, left, right, item.icon.get(),
                                       item.usesColour ? &item.textColour : nullptr);
}

//==============================================================================
CorvPopupMenu::Window* CorvPopupMenu::Window::open(const CorvPopupMenu& menu, const Options& options,
                                                   juce::ModalComponentManager::Callback* callback)
{
    // Held in a unique_ptr so it is deleted if anything fails before enterModalState takes it
    // over.
    std::unique_ptr<juce::ModalComponentManager::Callback> userCallback(callback);
    auto completion = std::make_unique<PopupMenuCompletionCallback>();

    // A non-empty target area means the menu is aligned below or above it. If a button is held
    // when the menu opens, releasing it outside the menu before ever entering it does not dismiss
    // the menu.
    auto* window = new Window(menu, nullptr, options, ! options.getTargetScreenArea().isEmpty(),
                              PopupMenuEnvironment::current().isMouseButtonDown());
    // The completion callback owns the window from here on and deletes it when its modal state
    // ends.
    completion->component.reset(window);

    window->setVisible(true);
    window->enterModalState(false, userCallback.release());
    juce::ModalComponentManager::getInstance()->attachCallback(window, completion.release());
    window->toFront(false);
    return window;
}

// Root windows come from open(), and sub-menus from showSubMenuFor with their owner set.
// Construction measures the items, lays them out, positions and sizes the window, and puts it on
// the desktop.
CorvPopupMenu::Window::Window(const CorvPopupMenu& menu, Window* ownerWindow, const Options& opts,
                              bool alignToRectangle, bool shouldDismissOnMouseUp)
    : juce::Component("menu"), owner(ownerWindow), options(opts), componentAttachedTo(opts.getTargetComponent()),
      hadAttachedComponent(opts.getTargetComponent() != nullptr), dismissOnMouseUp(shouldDismissOnMouseUp)
{
    // All timestamps start at creation, so the 100 ms sub-menu delay, the 250 ms click guard and
    // the 10 ms focus grace are measured from the moment the window opens.
    windowCreationTime = lastFocusedTime = lastScrollTime = timeEnteredCurrentChild =
        PopupMenuEnvironment::current().getMillisecondCounter();

    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setAlwaysOnTop(true);

    // Sub-menus take their owner's LookAndFeel, so the whole chain looks alike.
    if (owner != nullptr)
        setLookAndFeel(&owner->getLookAndFeel());
    else if (menu.lookAndFeel != nullptr)
        setLookAndFeel(menu.lookAndFeel);

    auto& lf = getLookAndFeel();
    // When the window must be opaque, paint() fills it white first, so a see-through background
    // colour still gets a solid base.
    setOpaque(lf.findColour(juce::PopupMenu::backgroundColourId).isOpaque()
              || ! juce::Desktop::canUseSemiTransparentWindows());

    // A separator in last place is left out.
    items = menu.items;
    if (! items.empty() && items.back().isSeparator)
        items.pop_back();
    // Sizes are measured once here; layout and scrolling work from itemSizes and itemBounds rather
    // than from components, which may not exist.
    itemSizes.reserve(items.size());
    for (const auto& item : items)
        itemSizes.push_back(ItemComponent::idealSize(item, options.getStandardItemHeight(), lf));
    itemBounds.resize(items.size());
    itemComponents.ensureStorageAllocated((int) items.size());
    // One empty slot per item; getItemComponent fills a slot when its item first comes into view.
    for (size_t i = 0; i < items.size(); ++i)
        itemComponents.add(nullptr);

    const auto target = options.getTargetScreenArea();
    // Fills windowPos, numColumns, columnWidths and contentHeight before anything is shown.
    calculateWindowPos(target, alignToRectangle);
    setTopLeftPosition(windowPos.getPosition());

    // Zero means no item is required. The target's top, taken relative to the window, is the
    // wanted y when it falls inside the window; otherwise -1 lets ensureItemIsVisible pick a
    // position.
    if (const int visibleId = options.getItemThatMustBeVisible())
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].itemID == visibleId)
            {
                const int y = target.getY() - windowPos.getY();
                ensureItemIsVisible((int) i, juce::isPositiveAndBelow(y, windowPos.getHeight()) ? y : -1);
                break;
            }

    // Applies windowPos and childYOffset to the real bounds and places the items.
    resizeToBestWindowPos();
    addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses
                 | lf.getMenuWindowFlags());

    openWindowList().add(this);
    // A global listener gets mouse events from anywhere on the desktop, so moves over other
    // windows in the chain still run timerCallback.
    juce::Desktop::getInstance().addGlobalMouseListener(this);
}

CorvPopupMenu::Window::~Window()
{
    openWindowList().removeFirstMatchingValue(this);
    juce::Desktop::getInstance().removeGlobalMouseListener(this);
    // Deletes the sub-menu chain before this window's children go.
    activeSubMenu.reset();
    // Taken off from the last, so that no component looks itself up among its siblings.
    removeAllChildren();
    itemComponents.clear();
}

// child->item refers to an element of items, so the address difference is its index. This holds
// only while items is not reallocated after components exist; anything outside the range gives -1.
int CorvPopupMenu::Window::indexOf(const ItemComponent* child) const noexcept
{
    if (child == nullptr || items.empty())
        return -1;
    const auto index = &child->item - items.data();
    return juce::isPositiveAndBelow(index, (std::ptrdiff_t) items.size()) ? (int) index : -1;
}

CorvPopupMenu::ItemComponent* CorvPopupMenu::Window::getItemComponent(int index)
{
    if (! juce::isPositiveAndBelow(index, (int) items.size()))
        return nullptr;
    // Returns the existing component, or creates one, adds it as a child and gives it the bounds
    // that layout already stored.
    if (auto* made = itemComponents.getUnchecked(index))
        return made;
    auto* made = new ItemComponent(items[(size_t) index], options.getStandardItemHeight(), *this);
    made->setBounds(itemBounds[(size_t) index]);
    itemComponents.set(index, made, false);
    return made;
}

// Creates components for items that intersect the visible area and deletes those that have
// scrolled out. The highlighted one is kept so currentChild stays valid; an empty window, before
// it is sized, changes nothing.
void CorvPopupMenu::Window::showItemsInView()
{
    const auto view = getLocalBounds();
    if (view.isEmpty())
        return;
    auto* highlighted = currentChild.getComponent();
    for (int i = 0; i < (int) items.size(); ++i)
    {
        const bool inView = itemBounds[(size_t) i].intersects(view);
        auto* made = itemComponents.getUnchecked(i);
        if (inView && made == nullptr)
            getItemComponent(i);
        else if (! inView && made != nullptr && made != highlighted)
            itemComponents.set(i, static_cast<ItemComponent*>(nullptr), true);
    }
}

const juce::Array<CorvPopupMenu::Window*>& CorvPopupMenu::Window::getOpenWindows()
{
    return openWindowList();
}

//==============================================================================
void CorvPopupMenu::Window::paint(juce::Graphics& g)
{
    if (isOpaque())
        g.fillAll(juce::Colours::white);
    getLookAndFeel().drawPopupMenuBackground(g, getWidth(), getHeight());
}

// Arrows are drawn only on a scrollable window; the bottom one is drawn by moving the origin into
// the bottom scroll zone.
void CorvPopupMenu::Window::paintOverChildren(juce::Graphics& g)
{
    if (! canScroll())
        return;
    auto& lf = getLookAndFeel();
    if (isTopScrollZoneActive())
        lf.drawPopupMenuUpDownArrow(g, getWidth(), scrollZone, true);
    if (isBottomScrollZoneActive())
    {
        g.setOrigin(0, getHeight() - scrollZone);
        lf.drawPopupMenuUpDownArrow(g, getWidth(), scrollZone, false);
    }
}

//==============================================================================
void CorvPopupMenu::Window::hide(const Item* item, bool makeInvisible)
{
    if (! isVisible())
        return;

    // The item's ID is the modal result, and 0 means nothing was chosen.
    const int result = item != nullptr ? item->itemID : 0;
    // exitModalState can run callbacks that delete this window, for example the completion
    // callback of the root, so the checker is tested before the window is touched again.
    juce::WeakReference<juce::Component> deletionChecker(this);
    activeSubMenu.reset();
    currentChild = nullptr;
    exitModalState(result);

    if (makeInvisible && deletionChecker != nullptr)
        setVisible(false);
}

void CorvPopupMenu::Window::dismissMenu(const Item* item)
{
    // Only the root leaves the modal state with a result; sub-menus forward to it through owner.
    if (owner != nullptr)
    {
        owner->dismissMenu(item);
        return;
    }
    if (item != nullptr)
    {
        // The item lives in a window that closing the chain deletes.
        const Item chosen(*item);
        hide(&chosen, false);
    }
    else
    {
        hide(nullptr, false);
    }
}

//==============================================================================
bool CorvPopupMenu::Window::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::downKey))
    {
        selectNextItem(1);
    }
    else if (key.isKeyCode(juce::KeyPress::upKey))
    {
        selectNextItem(-1);
    }
    else if (key.isKeyCode(juce::KeyPress::leftKey))
    {
        if (owner != nullptr)
        {
            // Hiding a sub-menu can run callbacks that delete the owner, so the owner is reached
            // through a SafePointer. Its highlight is read before hiding and put back after.
            juce::Component::SafePointer<Window> ownerWindow(owner);
            auto* ownerHighlight = owner->getHighlightedItem();
            hide(nullptr, true);
            if (ownerWindow != nullptr)
                ownerWindow->setCurrentlyHighlightedChild(ownerHighlight);
            // Stops the pointer from re-highlighting, across the whole chain, until the mouse
            // really moves.
            disableTimerUntilMouseMoves();
        }
        else if (auto* attached = componentAttachedTo.get())
        {
            // At the root, Left goes to the attached component, as Right does below when no
            // sub-menu opens.
            attached->keyPressed(key);
        }
    }
    else if (key.isKeyCode(juce::KeyPress::rightKey))
    {
        disableTimerUntilMouseMoves();
        // Right opens the highlighted item's sub-menu and highlights its first selectable item.
        if (showSubMenuFor(getHighlightedItem()))
        {
            if (isSubMenuVisible())
                activeSubMenu->selectNextItem(1);
        }
        else if (auto* attached = componentAttachedTo.get())
        {
            attached->keyPressed(key);
        }
    }
    else if (key.isKeyCode(juce::KeyPress::returnKey))
    {
        // The keyboard hands the file list over as a mouse release does; without it the owner
        // would read the chosen position against the list of an earlier choice.
        chooseHighlightedItem();
    }
    else if (key.isKeyCode(juce::KeyPress::escapeKey))
    {
        // Escape closes the whole chain with result 0.
        dismissMenu(nullptr);
    }
    else
    {
        return false;
    }
    return true;
}

void CorvPopupMenu::Window::inputAttemptWhenModal()
{
    juce::WeakReference<juce::Component> deletionChecker(this);
    // Runs one poll first so the current pointer state is handled; the poll may delete this
    // window.
    timerCallback();
    if (deletionChecker == nullptr)
        return;

    if (! isOverAnyMenu())
    {
        if (auto* attached = componentAttachedTo.get())
            if (attached->getScreenBounds().contains(PopupMenuEnvironment::current().getMousePosition()))
            {
                // Posted rather than done now, so the click on the attached component is handled
                // before the chain closes.
                postCommandMessage(dismissCommandId);
                return;
            }
        dismissMenu(nullptr);
    }
}

void CorvPopupMenu::Window::handleCommandMessage(int commandId)
{
    juce::Component::handleCommandMessage(commandId);
    if (commandId == dismissCommandId)
        dismissMenu(nullptr);
}

// Every mouse event just runs a poll, so one code path handles both events and timer ticks.
void CorvPopupMenu::Window::mouseMove(const juce::MouseEvent&) { timerCallback(); }
void CorvPopupMenu::Window::mouseDown(const juce::MouseEvent&) { timerCallback(); }
void CorvPopupMenu::Window::mouseDrag(const juce::MouseEvent&) { timerCallback(); }
void CorvPopupMenu::Window::mouseUp(const juce::MouseEvent&) { timerCallback(); }

void CorvPopupMenu::Window::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Wheel up (positive deltaY) lowers childYOffset and moves the view toward the top; a deltaY
    // of 0.1 moves it by 24 px.
    alterChildYPos(juce::roundToInt(-10.0f * wheel.deltaY * (float) scrollZone));
}

//==============================================================================
void CorvPopupMenu::Window::timerCallback()
{
    // Only a visible window that is modal, alone or with a sub-menu above it, is polled; otherwise
    // the timer is not restarted and polling stops.
    if (! isVisible() || ! isCurrentlyModal(false))
        return;

    // The component the menu was attached to has been deleted, so the chain closes.
    if (hadAttachedComponent && componentAttachedTo == nullptr)
    {
        dismissMenu(nullptr);
        return;
    }

    // Another modal Window that is not part of this chain is on top; this one stops polling until
    // an event runs it again.
    if (auto* modal = dynamic_cast<Window*>(juce::Component::getCurrentlyModalComponent()))
        if (! treeContains(modal))
            return;

    startTimer(timerInterval);

    const auto& env = PopupMenuEnvironment::current();
    const auto globalPos = env.getMousePosition();
    const auto localPos = getLocalPoint(nullptr, globalPos);
    const auto now = env.getMillisecondCounter();

    // Opens the sub-menu of an item the pointer has rested on for more than 100 ms, unless
    // keyboard navigation has paused the mouse or a sub-menu is already showing.
    if (now > timeEnteredCurrentChild + 100 && containsScreenPoint(globalPos) && currentChild != nullptr
        && ! (disableMouseMoves || isSubMenuVisible()))
        showSubMenuFor(currentChild);

    highlightItemUnderMouse(globalPos, localPos, now);

    const bool overScrollArea = scrollIfNecessary(localPos, now);
    const bool isOverAny = isOverAnyMenu();

    // A sub-menu that overlaps its owner closes once the pointer has been over it and then leaves
    // every menu of the chain.
    if (hideOnExit && hasBeenOver && ! isOverAny)
        hide(nullptr, true);
    else
        checkButtonState(localPos, now, isDown, overScrollArea, isOverAny);
    // This window may have been deleted by now.
}

// Tracks the button state across polls and acts on a release. wasDown is the state from the
// previous poll, so a release shows up as wasDown true and isDown false.
void CorvPopupMenu::Window::checkButtonState(juce::Point<int> localPos, juce::uint32 now, bool wasDown,
                                             bool overScrollArea, bool isOverAny)
{
    // A held button counts only after the pointer has been over this window, so a button held from
    // the opening click does not count.
    isDown = hasBeenOver && PopupMenuEnvironment::current().isMouseButtonDown();

    if (! programHasFocus())
    {
        // Dismisses once the focus has been missing for more than 10 ms since the last poll that
        // had it. The static flag stops the completion callback from taking the focus back.
        if (now > lastFocusedTime + 10)
        {
            menuWasHiddenBecauseOfAppChange = true;
            dismissMenu(nullptr);
        }
        return;
    }

    // A release later than 250 ms after creation, outside a scroll zone, chooses the highlighted
    // item when inside the window. Outside, it dismisses only if the pointer has been over the
    // menu or the menu was not opened with a button held, and only if it is not over another menu
    // of the chain.
    if (wasDown && now > windowCreationTime + 250 && ! (isDown || overScrollArea))
    {
        if (getLocalBounds().contains(localPos))
            chooseHighlightedItem();
        else if ((hasBeenOver || ! dismissOnMouseUp) && ! isOverAny)
            dismissMenu(nullptr);
        return;
    }

    // Refreshed on each poll that had the focus and saw no release, so the 10 ms grace counts from
    // the last such poll.
    lastFocusedTime = now;
}

// Returns false when the process is not in the foreground, and true when any component or window
// of the program has the focus.
bool CorvPopupMenu::Window::programHasFocus()
{
    const auto& env = PopupMenuEnvironment::current();
    if (! env.isForegroundProcess())
        return false;
    if (env.hasFocusedComponent())
        return true;
    if (env.isAnyWindowFocused())
    {
        hadFocus = true;
        return true;
    }
    // Until one of the program's windows has had the focus, its absence means nothing.
    return ! hadFocus;
}

void CorvPopupMenu::Window::highlightItemUnderMouse(juce::Point<int> globalPos, juce::Point<int> localPos,
                                                    juce::uint32 now)
{
    // A still pointer is ignored for up to 350 ms after its last move, so a highlight set by keys
    // is not undone at once.
    if (globalPos == lastMousePos && now <= lastMouseMoveTime + 350)
        return;

    isOver = containsScreenPoint(globalPos);
    if (isOver)
        hasBeenOver = true;

    // A move of more than 2 px counts as real movement; if it is over this window, it turns
    // pointer highlighting back on after keyboard navigation.
    if (lastMousePos.getDistanceFrom(globalPos) > 2)
    {
        lastMouseMoveTime = now;
        if (disableMouseMoves && isOver)
            disableMouseMoves = false;
    }

    // While the pointer is over the open sub-menu, or over its children, this window keeps its
    // highlight.
    if (disableMouseMoves || (activeSubMenu != nullptr && activeSubMenu->isOverChildren()))
        return;

    // A pointer heading diagonally toward the open sub-menu keeps the current highlight, so
    // crossing other items on the way does not close it.
    const bool movingTowardsSubMenu = isOver && activeSubMenu != nullptr && globalPos != lastMousePos
                                      && isMovingTowardsSubMenu(globalPos);
    lastMousePos = globalPos;
    if (movingTowardsSubMenu)
        return;

    // The hit may be a child of an ItemComponent, so the parent ItemComponent is looked up.
    auto* c = getComponentAt(localPos);
    if (c == this)
        c = nullptr;
    auto* itemUnderMouse = dynamic_cast<ItemComponent*>(c);
    if (itemUnderMouse == nullptr && c != nullptr)
        itemUnderMouse = c->findParentComponentOfClass<ItemComponent>();

    // The highlight changes when the pointer is over this window or no sub-menu is showing. Over a
    // new item, the open sub-menu is hidden; off the window, the highlight is cleared.
    if (itemUnderMouse != currentChild && (isOver || activeSubMenu == nullptr || ! activeSubMenu->isVisible()))
    {
        if (isOver && c != nullptr && activeSubMenu != nullptr)
            activeSubMenu->hide(nullptr, true);
        if (! isOver)
            itemUnderMouse = nullptr;
        setCurrentlyHighlightedChild(itemUnderMouse);
    }
}

// Builds a triangle from the previous pointer position to the near edge of the sub-menu. For
// example, with the sub-menu's left edge at x 300 spanning y 100..400 and the last position (250,
// 150), the triangle is (248, 150), (300, 100), (300, 400), and a new position inside it counts as
// moving toward the sub-menu.
bool CorvPopupMenu::Window::isMovingTowardsSubMenu(juce::Point<int> globalPos) const
{
    const auto sub = activeSubMenu->getScreenBounds();
    auto subX = (float) sub.getX();
    auto from = lastMousePos;

    // The last position moves 2 pixels away from the sub-menu, so that a small move still counts.
    if (sub.getX() > getScreenX())
    {
        from -= juce::Point<int>(2, 0);
    }
    else
    {
        from += juce::Point<int>(2, 0);
        subX += (float) sub.getWidth();
    }

    juce::Path area;
    area.addTriangle((float) from.x, (float) from.y, subX, (float) sub.getY(), subX, (float) sub.getBottom());
    return area.contains(globalPos.toFloat());
}

bool CorvPopupMenu::Window::scrollIfNecessary(juce::Point<int> localPos, juce::uint32 now)
{
    // Scrolls only while the pointer is over the window's width and either inside its height or
    // dragging with a button held.
    if (canScroll() && juce::isPositiveAndBelow(localPos.x, getWidth())
        && (juce::isPositiveAndBelow(localPos.y, getHeight()) || PopupMenuEnvironment::current().isMouseButtonDown()))
    {
        int direction = 0;
        if (isTopScrollZoneActive() && localPos.y < scrollZone)
            direction = -1;
        else if (isBottomScrollZoneActive() && localPos.y > getHeight() - scrollZone)
            direction = 1;

        if (direction != 0)
        {
            if (now > lastScrollTime + 20)
            {
                // Speed grows 4% per step up to 4x, and the whole part multiplies the first item's
                // height. With 22 px items a step moves 22 px until about the 18th step (1.04^18 ≈
                // 2.03), then 44 px.
                scrollAcceleration = juce::jmin(4.0, scrollAcceleration * 1.04);
                int amount = 0;
                // Heights are at least 2 and the factor at least 1, so the first item sets the
                // amount; with no items the amount stays 0.
                for (size_t i = 0; i < itemSizes.size() && amount == 0; ++i)
                    amount = ((int) scrollAcceleration) * itemSizes[i].y;
                alterChildYPos(amount * direction);
                lastScrollTime = now;
            }
            return true;
        }
    }

    // Leaving a scroll zone resets the speed, so the next scroll starts slow.
    scrollAcceleration = 1.0;
    return false;
}

bool CorvPopupMenu::Window::containsScreenPoint(juce::Point<int> globalPos) const
{
    // Geometry only: menu windows stay on top, and asking the window system whether another
    // window covers the point would make the answer depend on when the window was mapped.
    return isVisible() && getScreenBounds().contains(globalPos);
}

bool CorvPopupMenu::Window::isOverAnyMenu() const
{
    // Asks the root, which checks itself and every open sub-menu below it.
    return owner != nullptr ? owner->isOverAnyMenu() : isOverChildren();
}

bool CorvPopupMenu::Window::isOverChildren() const
{
    return isVisible()
        && (containsScreenPoint(PopupMenuEnvironment::current().getMousePosition())
            || (activeSubMenu != nullptr && activeSubMenu->isOverChildren()));
}

// Walks up to the root, then down the activeSubMenu links, so only windows in this window's chain
// match.
bool CorvPopupMenu::Window::treeContains(const Window* window) const noexcept
{
    auto* w = this;
    while (w->owner != nullptr)
        w = w->owner;
    for (; w != nullptr; w = w->activeSubMenu.get())
        if (w == window)
            return true;
    return false;
}

//==============================================================================
void CorvPopupMenu::Window::setCurrentlyHighlightedChild(ItemComponent* child)
{
    if (auto* previous = currentChild.getComponent())
        previous->setHighlighted(false);

    currentChild = child;

    if (child != nullptr)
    {
        child->setHighlighted(true);
        // The time is recorded for the 100 ms delay before timerCallback opens this item's
        // sub-menu.
        timeEnteredCurrentChild = PopupMenuEnvironment::current().getMillisecondCounter();
    }
}

// Set on every window up to the root, so no window in the chain re-highlights under a still
// pointer during keyboard navigation.
void CorvPopupMenu::Window::disableTimerUntilMouseMoves()
{
    disableMouseMoves = true;
    if (owner != nullptr)
        owner->disableTimerUntilMouseMoves();
}

void CorvPopupMenu::Window::selectNextItem(int delta)
{
    disableTimerUntilMouseMoves();

    const int n = (int) items.size();
    if (n == 0)
        return;

    // Scans on from the highlighted item; when nothing later qualifies it wraps once and ends on
    // the first (or, upwards, the last) item, qualified or not.
    const int highlighted = indexOf(currentChild.getComponent());
    // For example, with n = 4, item 1 highlighted, moving down and items 2 and 3 disabled: index 1
    // sets pastHighlight, 2 and 3 are skipped, and the wrap lands on item 0. With nothing
    // highlighted, the first qualifying item in the direction of travel is taken.
    int candidate = -1;
    bool pastHighlight = highlighted < 0;
    for (int i = 0; i < n + 1; ++i)
    {
        candidate = ((delta > 0 ? i : n - 1 - i) + n) % n;
        const auto& item = items[(size_t) candidate];
        if (pastHighlight && (item.canBeTriggered() || item.hasActiveSubMenu()))
            break;
        if (candidate == highlighted)
            pastHighlight = true;
    }
    // Creates the component if needed, even for an item outside the visible area.
    setCurrentlyHighlightedChild(getItemComponent(candidate));
}

void CorvPopupMenu::Window::chooseHighlightedItem()
{
    // Runs before triggering because triggering closes the chain, which deletes this window and
    // the lists it reads.
    handOverFileList();
    triggerCurrentlyHighlightedItem();
}

void CorvPopupMenu::Window::triggerCurrentlyHighlightedItem()
{
    // Items that canBeTriggered rejects leave the menu open.
    if (auto* child = getHighlightedItem())
        if (child->item.canBeTriggered())
            dismissMenu(&child->item);
}

void CorvPopupMenu::Window::handOverFileList()
{
    // The menu this window shows is the one its owner last opened; a root window has none, so an
    // attached combo box is told no file was chosen.
    auto* shown = owner != nullptr ? owner->openedSubMenu : nullptr;
    if (shown == nullptr)
    {
        if (auto* box = dynamic_cast<SubMenuComboBox*>(componentAttachedTo.get()))
            box->fileChosen = false;
        return;
    }

    auto* box = shown->ownerComboBox.getComponent();

    // The owner's lists describe the folder it filled last; they count only when that folder is
    // the sub-menu this window shows, not an ordinary sub-menu opened later from the same window.
    if (owner->filledSubMenu == shown && ! owner->shownFilePaths.isEmpty())
    {
        if (shown->filePaths != nullptr)
            *shown->filePaths = owner->shownFilePaths;
        if (shown->fileNames != nullptr)
            *shown->fileNames = owner->shownFileNames;
        if (box != nullptr)
        {
            box->fileChosen = true;
            box->setFileList(owner->shownFilePaths, -1);
        }
        return;
    }

    // Without lists filled by the owner, the menu's own filePaths, if it has them, go to the combo
    // box.
    if (box != nullptr)
    {
        if (shown->filePaths != nullptr)
        {
            box->fileChosen = true;
            box->setFileList(*shown->filePaths, -1);
        }
        else
        {
            box->fileChosen = false;
        }
    }
}

//==============================================================================
bool CorvPopupMenu::Window::showSubMenuFor(ItemComponent* child)
{
    // Any open sub-menu is deleted first, so at most one sub-menu per window exists. openedSubMenu
    // is recorded even when no sub-menu opens.
    activeSubMenu.reset();
    if (child == nullptr)
        return false;

    auto& item = child->item;
    openedSubMenu = item.subMenu.get();

    // Filling comes before the hasActiveSubMenu check, so the check sees the freshly scanned
    // items.
    if (item.isFolder() && item.subMenu != nullptr)
        fillFolderSubMenu(item);

    if (! item.hasActiveSubMenu())
        return false;

    // The sub-menu is placed beside the item, with no minimum width and no attached component, so
    // only the root dismisses when that component goes away.
    activeSubMenu = std::make_unique<Window>(*item.subMenu, this,
                                             options.withTargetScreenArea(child->getScreenBounds())
                                                 .withMinimumWidth(0)
                                                 .withTargetComponent(nullptr),
                                             false, dismissOnMouseUp);
    activeSubMenu->setVisible(true);
    activeSubMenu->enterModalState(false);
    activeSubMenu->toFront(false);
    return true;
}

void CorvPopupMenu::Window::fillFolderSubMenu(Item& folderItem)
{
    auto& sub = *folderItem.subMenu;
    // Cleared on each opening, so the folder is rescanned every time.
    sub.items.clear();

    const juce::File folder(folderItem.folderPath);
    const auto& current = folderItem.currentFile;
    const bool currentExists = current.exists();

    if (folderItem.fromPathList)
    {
        // Path-list mode: the given paths are grouped into sub-folders, each getting its own group
        // as its list, and files directly in this folder.
        const auto grouped = FileMenuScan::groupPathList(folder, folderItem.fileList);
        for (int i = 0; i < grouped.subFolders.size(); ++i)
        {
            const auto& child = grouped.subFolders.getReference(i);
            CorvPopupMenu empty;
            empty.showExtensions = sub.showExtensions;
            sub.addFolderSubMenu(child.getFileName(), empty, child.getFullPathName(), folderItem.popupParam,
                                 currentExists ? current : juce::File(), currentExists && current.isAChildOf(child),
                                 i < grouped.groups.size() ? grouped.groups.getReference(i) : juce::StringArray(),
                                 true);
        }

        shownFilePaths.clear();
        for (int k = 0; k < grouped.directFiles.size(); ++k)
        {
            const juce::File file(grouped.directFiles[k]);
            // IDs start at 1, so ID k + 1 matches entry k of shownFilePaths. The current file is
            // ticked by a case-insensitive path match.
            sub.addItem(k + 1, FileMenuScan::displayName(nullptr, file, sub.showExtensions, false), true,
                        currentExists && sameFileIgnoringCase(current, file));
            shownFilePaths.add(file.getFullPathName());
        }
    }
    else
    {
        // Scan mode: sub-folders come from disk and pass the whole fileList on. Files are listed
        // only when there is a popupParam, one pattern after another, with IDs running on from 1
        // across patterns.
        for (const auto& child : FileMenuScan::childFolders(folder))
        {
            CorvPopupMenu empty;
            empty.showExtensions = sub.showExtensions;
            sub.addFolderSubMenu(child.getFileName(), empty, child.getFullPathName(), folderItem.popupParam, current,
                                 currentExists && current.isAChildOf(child), folderItem.fileList, true);
        }

        shownFilePaths.clear();
        shownFileNames.clear();
        if (auto* param = folderItem.popupParam)
        {
            int nextId = 1;
            const auto* patterns = param->getFilePatterns();
            for (int p = 0; p < param->getNumFilePatterns(); ++p)
                for (const auto& file : FileMenuScan::filesForPattern(folder, patterns[p]))
                {
                    const auto name = FileMenuScan::displayName(param, file, sub.showExtensions);
                    sub.addItem(nextId++, name, true, currentExists && sameFileIgnoringCase(current, file));
                    shownFileNames.add(name);
                    shownFilePaths.add(file.getFullPathName());
                }
        }
    }

    // Recorded so handOverFileList can tell whether the lists describe the sub-menu being chosen
    // from.
    filledSubMenu = &sub;
}

//==============================================================================
juce::Rectangle<int> CorvPopupMenu::Window::getScreenArea(juce::Point<int> point) const
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint(point))
        return display->userArea;
    // Used when no display holds the point.
    return { 0, 0, 1024, 768 };
}

void CorvPopupMenu::Window::calculateWindowPos(juce::Rectangle<int> target, bool alignToRectangle)
{
    const auto area = getScreenArea(target.getCentre());
    const int maxMenuHeight = area.getHeight() - 24;

    int x, y, width, height;
    // Lays out with a 24 px margin from the screen edges.
    layoutMenuItems(area.getWidth() - 24, maxMenuHeight, width, height);

    if (alignToRectangle)
    {
        x = target.getX();
        const int spaceUnder = area.getBottom() - target.getBottom();
        const int spaceOver = target.getY() - area.getY();
        // Goes below the target unless the menu needs more than the space under it minus 30 and
        // there is more space above. For example, with the screen 0..1080, the target 880..900 and
        // a height of 300: 300 < 150 fails and 180 >= 880 fails, so y = 880 - 300 = 580, above the
        // target.
        y = (height < spaceUnder - 30 || spaceUnder >= spaceOver) ? target.getBottom() : target.getY() - height;
    }
    else
    {
        // By default it opens toward the wider half of the screen. A sub-sub-menu keeps going the
        // way its owner went when it fits, and a first-level sub-menu goes right when it fits.
        bool towardsRight = target.getCentreX() < area.getCentreX();
        if (owner != nullptr)
        {
            if (owner->owner != nullptr)
            {
                const bool ownerGoingRight = owner->getX() + owner->getWidth() / 2
                                             > owner->owner->getX() + owner->owner->getWidth() / 2;
                if (ownerGoingRight && target.getRight() + width < area.getRight() - 4)
                    towardsRight = true;
                else if (! ownerGoingRight && target.getX() > width + 4)
                    towardsRight = false;
            }
            else if (target.getRight() + width < area.getRight() - 32)
            {
                towardsRight = true;
            }
        }

        const int biggestSpace = juce::jmax(area.getRight() - target.getRight(), target.getX() - area.getX()) - 32;
        // If neither side is wide enough, the items are laid out again in the bigger side plus a
        // third of the target, or, if that needs several columns, in the bigger side alone; the
        // menu then opens toward that side.
        if (biggestSpace < width)
        {
            layoutMenuItems(biggestSpace + target.getWidth() / 3, maxMenuHeight, width, height);
            if (numColumns > 1)
                layoutMenuItems(biggestSpace - 4, maxMenuHeight, width, height);
            towardsRight = (area.getRight() - target.getRight()) >= (target.getX() - area.getX());
        }

        x = towardsRight ? juce::jmin(area.getRight() - width - 4, target.getRight())
                         : juce::jmax(area.getX() + 4, target.getX() - width);
        y = target.getCentreY() > area.getCentreY() ? juce::jmax(area.getY(), target.getBottom() - height)
                                                     : target.getY();
    }

    // Clamps the window inside the area with 1 px at the top and left and 6 px at the bottom and
    // right.
    x = juce::jmax(area.getX() + 1, juce::jmin(area.getRight() - (width + 6), x));
    y = juce::jmax(area.getY() + 1, juce::jmin(area.getBottom() - (height + 6), y));
    windowPos.setBounds(x, y, width, height);

    // A sub-menu that covers its owner closes when the mouse leaves it.
    hideOnExit = owner != nullptr && owner->windowPos.intersects(windowPos.expanded(-4, -4));
}

void CorvPopupMenu::Window::layoutMenuItems(int maxMenuW, int maxMenuH, int& width, int& height)
{
    // Adds columns until the menu is wider than half the allowed width, the content fits the
    // height, or the column limit is reached (7 by default). If one more column makes it too wide,
    // it steps back one.
    const int maxColumns = options.getMaximumNumColumns() > 0 ? options.getMaximumNumColumns() : 7;
    numColumns = 1;
    for (;;)
    {
        const int totalW = workOutBestSize(maxMenuW);
        if (totalW > maxMenuW)
        {
            numColumns = juce::jmax(1, numColumns - 1);
            workOutBestSize(maxMenuW);
            break;
        }
        if (totalW > maxMenuW / 2 || contentHeight < maxMenuH || numColumns >= maxColumns)
            break;
        ++numColumns;
    }

    // A menu taller than the limit is cut to the limit and made scrollable.
    height = juce::jmin(contentHeight, maxMenuH);
    needsToScroll = contentHeight > height;
    width = updateYPositions();
}

int CorvPopupMenu::Window::workOutBestSize(int maxMenuW)
{
    const int border = getLookAndFeel().getPopupMenuBorderSize();
    const int n = (int) items.size();
    // Items fill the columns in order, ceil(n / numColumns) per column; for example 10 items in 3
    // columns go 4, 4, 2.
    const int perColumn = (n + numColumns - 1) / numColumns;

    contentHeight = 0;
    columnWidths.clearQuick();
    int childNum = 0;
    for (int col = 0; col < numColumns; ++col)
    {
        int colW = options.getStandardItemHeight(), colH = 0;
        const int count = juce::jmin(n - childNum, perColumn);
        for (int i = 0; i < count; ++i)
        {
            colW = juce::jmax(colW, itemSizes[(size_t) (childNum + i)].x);
            colH += itemSizes[(size_t) (childNum + i)].y;
        }
        // A column is at least standardItemHeight wide plus the border on both sides, and at most
        // maxMenuW / max(1, numColumns - 2) wide.
        columnWidths.add(juce::jmin(maxMenuW / juce::jmax(1, numColumns - 2), colW + border * 2));
        contentHeight = juce::jmax(contentHeight, colH);
        childNum += count;
    }
    contentHeight += border * 2;

    int totalW = 0;
    for (auto w : columnWidths)
        totalW += w;
    const int minWidth = juce::jmin(maxMenuW, options.getMinimumWidth());
    // A minimum width, capped by the allowed width, is split equally among the columns.
    if (totalW < minWidth)
    {
        totalW = minWidth;
        for (auto& w : columnWidths)
            w = totalW / numColumns;
    }
    return totalW;
}

int CorvPopupMenu::Window::updateYPositions()
{
    const int border = getLookAndFeel().getPopupMenuBorderSize();
    const int n = (int) items.size();
    const int perColumn = juce::jmax(1, (n + numColumns - 1) / juce::jmax(1, numColumns));
    // The first item's y is the border minus the scroll offset, corrected by how far
    // resizeToBestWindowPos moved the real top below windowPos.
    const int top = border - (childYOffset + (getY() - windowPos.getY()));

    int x = 0, childNum = 0;
    for (int col = 0; col < columnWidths.size(); ++col)
    {
        const int colW = columnWidths[col];
        int y = top;
        const int count = juce::jmin(n - childNum, perColumn);
        for (int i = 0; i < count; ++i)
        {
            const auto index = (size_t) (childNum + i);
            itemBounds[index].setBounds(x, y, colW, itemSizes[index].y);
            if (auto* made = itemComponents.getUnchecked(childNum + i))
                made->setBounds(itemBounds[index]);
            y += itemSizes[index].y;
        }
        x += colW;
        childNum += count;
    }
    // Item bounds have changed, so the visible components are recreated or deleted to match; the
    // returned x is the total width.
    showItemsInView();
    return x;
}

void CorvPopupMenu::Window::ensureItemIsVisible(int index, int wantedY)
{
    // Windows of 96 px or less are not adjusted.
    if (windowPos.getHeight() <= scrollZone * 4)
        return;

    const auto& item = itemBounds[(size_t) index];
    const int currentY = item.getY();
    if (wantedY > 0 || currentY < 0 || item.getBottom() > windowPos.getHeight())
    {
        // Without a wanted y, the item is kept clear of both scroll zones.
        if (wantedY < 0)
            wantedY = juce::jlimit(scrollZone,
                                   juce::jmax(scrollZone, windowPos.getHeight() - (scrollZone + item.getHeight())),
                                   currentY);

        const auto area = getScreenArea(windowPos.getPosition());
        // The window moves by as much of deltaY as the screen allows, and the rest goes into
        // childYOffset.
        int deltaY = wantedY - currentY;
        windowPos.setSize(juce::jmin(windowPos.getWidth(), area.getWidth()),
                          juce::jmin(windowPos.getHeight(), area.getHeight()));
        const int newY = juce::jlimit(area.getY(), area.getBottom() - windowPos.getHeight(), windowPos.getY() + deltaY);
        deltaY -= newY - windowPos.getY();
        childYOffset -= deltaY;
        windowPos.setPosition(windowPos.getX(), newY);
        updateYPositions();
    }
}

void CorvPopupMenu::Window::resizeToBestWindowPos()
{
    auto r = windowPos;
    if (childYOffset < 0)
    {
        // A negative offset leaves empty space above the items, so the window's top moves down by
        // that amount.
        r = r.withTop(r.getY() - childYOffset);
    }
    else if (childYOffset > 0)
    {
        // With a positive offset, the window shrinks when the content ends above its bottom.
        const int spaceAtBottom = r.getHeight() - (contentHeight - childYOffset);
        if (spaceAtBottom > 0)
            r.setSize(r.getWidth(), r.getHeight() - spaceAtBottom);
    }
    setBounds(r);
    updateYPositions();
}

void CorvPopupMenu::Window::alterChildYPos(int delta)
{
    if (canScroll())
    {
        // The offset stays between 0 and the content height minus the window height plus the
        // border; a window that cannot scroll always has offset 0.
        childYOffset += delta;
        if (delta < 0)
            childYOffset = juce::jmax(childYOffset, 0);
        else if (delta > 0)
            childYOffset = juce::jmin(childYOffset,
                                      contentHeight - windowPos.getHeight() + getLookAndFeel().getPopupMenuBorderSize());
        updateYPositions();
    }
    else
    {
        childYOffset = 0;
    }
    resizeToBestWindowPos();
    repaint();
}
} // namespace zavori
