/*
 * Renders the browser pages against an emulated unit and writes PNG pictures of the open cabinet
 * menus and the store-cabinet details panel, checking the menu entries and panel widgets along the
 * way. StillPointer replaces the popup-menu environment so the tests drive the pointer position
 * and clock themselves and open sub-menus by resting on items. Each test fills the unit, the
 * computer list and the store list, runs one rebuild pass of the filter, and waits on the message
 * loop for the page to take the results. Only then does it open menus, which openRootMenu and
 * writeBrowserPicture turn into pictures, and finally makes a store cabinet current and opens its
 * details.
 */
#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "web/CabinetFixtures.h"
#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/PopupMenuEnvironment.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A pointer and clock the test moves itself, with the focus always on the program. */
struct StillPointer : PopupMenuEnvironment
{
    // Fixed clock in milliseconds; only open() advances it, so hover timing depends on nothing but
    // the test's own steps.
    juce::uint32 now = 1000000;
    // Starts well outside the page, which the tests place at the origin, so no menu item is under
    // the pointer until open() moves it there.
    juce::Point<int> mouse { -5000, -5000 };

    juce::uint32 getMillisecondCounter() const override { return now; }
    juce::Point<int> getMousePosition() const override { return mouse; }
    bool isMouseButtonDown() const override { return false; }
    bool isForegroundProcess() const override { return true; }
    bool hasFocusedComponent() const override { return true; }
    bool isAnyWindowFocused() const override { return true; }

    // Builds a move event for c at the current pointer: the screen point is converted into c's
    // local coordinates, and c is both the event and the originating component.
    juce::MouseEvent mouseAt(juce::Component& c) const
    {
        const auto p = c.getLocalPoint(nullptr, mouse).toFloat();
        const auto t = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), p, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &c, &c, t, p, t, 0, false);
    }

    /** Rests the pointer on an item until its sub-menu opens. */
    CorvPopupMenu::Window* open(CorvPopupMenu::Window& window, const juce::String& text)
    {
        // Finds the first item whose text matches exactly; with no match nothing is moved and
        // nullptr comes back.
        for (int i = 0; i < window.getNumItemComponents(); ++i)
            if (window.getItemComponent(i)->item.text == text)
            {
                // Puts the pointer on the item's centre in screen coordinates, which mouseAt then
                // converts back into the window's own coordinates.
                mouse = window.getItemComponent(i)->getScreenBounds().getCentre();
                window.mouseMove(mouseAt(window));
                // The first move only hovers the item; advancing the clock by 120 ms before the
                // second move makes the pointer count as having rested there, which is what opens
                // the sub-menu. If it still has not opened, getSubMenuWindow gives nullptr and the
                // caller's assertion fails.
                now += 120;
                window.mouseMove(mouseAt(window));
                return window.getSubMenuWindow();
            }
        return nullptr;
    }
};

/** The browser (search, filters, cabinet and microphone column, header) with the open menus
    drawn where they stand on the screen. */
template <typename Page>
void writeBrowserPicture(Page& page, std::initializer_list<CorvPopupMenu::Window*> windows, const juce::String& name)
{
    // Page-local union of the search field, cabinet name label and microphone box, so the picture
    // always covers the browser even when no menu is open.
    auto area = page.getLocalArea(page.searchField, page.searchField->getLocalBounds())
                    .getUnion(page.getLocalArea(page.cabNameLabel, page.cabNameLabel->getLocalBounds()))
                    .getUnion(page.getLocalArea(page.micComboBox, page.micComboBox->getLocalBounds()));
    for (auto* w : windows)
        area = area.getUnion(page.getLocalArea(nullptr, w->getScreenBounds()));
    // Adds a 30-pixel margin and clips to the page: the page snapshot has nothing to draw beyond
    // its own bounds.
    area = area.expanded(30).getIntersection(page.getLocalBounds());
    juce::Image picture(juce::Image::ARGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g(picture);
        // Shifts the snapshot by the area's origin so the area's top-left lands at (0, 0) in the
        // picture.
        g.drawImageAt(pageSnapshot(page), -area.getX(), -area.getY());
        for (auto* w : windows)
        {
            // Window position relative to the picture. For example, with the area at (40, 10) and
            // a window at page point (100, 50), it is drawn at (60, 40).
            const auto at = page.getLocalPoint(nullptr, w->getScreenPosition()) - area.getPosition();
            g.setColour(juce::Colour(0x40000000));
            // A quarter-opaque black rectangle 3 pixels down and right, drawn before the window so
            // it shows only as a shadow along its lower and right edges.
            g.fillRect(w->getLocalBounds().translated(at.x + 3, at.y + 3));
            g.drawImageAt(pageSnapshot(*w), at.x, at.y);
        }
    }
    writePicture(picture, name);
}

/** The root window of the cabinet menu that is open. */
CorvPopupMenu::Window* openRootMenu()
{
    // Sub-menu windows have an owner window; the one without an owner is the root the combo box
    // opened. With no window open this gives nullptr.
    for (auto* w : CorvPopupMenu::Window::getOpenWindows())
        if (w->getOwnerWindow() == nullptr)
            return w;
    return nullptr;
}

struct BrowserPage : FlowPageFixture
{
    // Kept apart from construction so a test can fill the filter's lists before the page exists.
    void build() { page = std::make_unique<PelkaComponent>(services); }
    std::unique_ptr<PelkaComponent> page;
};

// Store entries carry their size as text in cabSize and a productId, and are marked online.
CabinetListEntry storeRecord(const juce::String& name, int id, const juce::String& size, int instrument)
{
    CabinetListEntry r;
    r.name = name;
    r.productId = id;
    r.cabSize = size;
    r.instrument = instrument;
    r.online = true;
    return r;
}

/** A store cabinet with its description, studio and picture, as the store's information gives
    them: a filter pass that ends after the test made it current takes the current cabinet from
    these records again, so the details come from here, not from a copy. */
CabinetListEntry storeBritWithDetails()
{
    auto r = storeRecord("Store Brit", 12, "4x12", 0);
    r.description = "A closed-back 4x12 with vintage 30 speakers, miked in a live room: tight lows and a "
                    "bright, cutting top end.";
    r.madeBy = "Studio Nord";
    // A small drawn picture standing in for the card image: a dark background, a rounded front
    // panel and four dark ellipses in a 2×2 grid, 60 pixels apart across and 44 down.
    juce::Image cabinet(juce::Image::ARGB, 160, 110, true);
    juce::Graphics g(cabinet);
    g.fillAll(juce::Colour(0xFF2B2B2B));
    g.setColour(juce::Colour(0xFF8A6F3B));
    g.fillRoundedRectangle(8.0f, 8.0f, 144.0f, 94.0f, 6.0f);
    g.setColour(juce::Colours::black.withAlpha(0.7f));
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y)
            g.fillEllipse(24.0f + 60.0f * (float) x, 14.0f + 44.0f * (float) y, 50.0f, 40.0f);
    r.cardImage = cabinet;
    return r;
}

// Computer entries carry a numeric size instead of the text used by store entries.
CabinetListEntry computerRecord(const juce::String& name, int size, int instrument)
{
    CabinetListEntry r;
    r.name = name;
    r.size = size;
    r.instrument = instrument;
    return r;
}
} // namespace

// The browser as a player sees it, written to build/pages for review: pelka_browser.png with
// the cabinet menu open on Guitar > 4x12 over a unit, computer and store list, and
// pelka_cabinet_details.png with the details panel of a store cabinet open.
TEST(PelkaBrowser, SnapshotsOfTheCabinetMenuAndTheDetailsPanel)
{
    // Installed for the whole test through the scoped environment, so every popup window reads
    // this pointer and clock.
    StillPointer pointer;
    ScopedPopupMenuEnvironment scopedPointer(pointer);
    BrowserPage p;
    p.emulated->clearMemory();
    // Name, size and instrument as text, turned into numbers through getIntValue. Size 6 with
    // instrument 0 puts Brit 412 and Vintage 412 under Guitar > 4x12, as the expected list below
    // checks.
    const char* unitCabinets[][3] = { { "Brit 412", "6", "0" }, { "Green 212", "5", "0" }, { "Deep 410", "1", "1" },
                                      { "Vintage 412", "6", "0" } };
    for (int i = 0; i < 4; ++i)
        p.emulated->setCabinet(i, unitCabinets[i][0], juce::String(unitCabinets[i][1]).getIntValue(),
                               juce::String(unitCabinets[i][2]).getIntValue());
    {
        // Edits cabinet 0's raw entry in place and writes it back. It stores the bytes 0, 1 and 2
        // at offsets 76 to 78, and each microphone name in its own 12-byte slot from offset 84 on;
        // "CONDENSER 87" fills its slot exactly.
        auto entry = p.emulated->getCabinetEntry(0);
        const char* microphones[] = { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121" };
        for (int m = 0; m < 3; ++m)
        {
            entry[(size_t) (76 + m)] = (std::uint8_t) m;
            for (int c = 0; c < juce::String(microphones[m]).length(); ++c)
                entry[(size_t) (84 + 12 * m + c)] = (std::uint8_t) microphones[m][c];
        }
        p.emulated->setCabinetEntry(0, entry);
    }
    p.emulated->setUserImpulse(0, 0, "Room A");
    p.emulated->setUserImpulse(2, 3, "Plate");
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 6, 1 }, { 7, 0 }, { 8, 0 }, { 13, 0 }, { 16, 1 }, { 25, 1 } })
        p.emulated->setParameter(row, value, false);
    // Connects only after the unit's memory and values are set, so the page and the filter see
    // them on connection.
    ASSERT_TRUE(p.connect());
    for (int i = 0; i < 3; ++i)
    {
        // Every type and location filter is switched on, so no entry is dropped before the menu is
        // built.
        p.filter.setTypeFilter(i, true);
        p.filter.setLocationFilter(i, true);
    }
    feedUnitLists(p.filter, *p.emulated);
    p.filter.setCabinetFileList({ computerRecord("Foo Bar", 6, 0), computerRecord("Blue 212", 5, 0) });
    p.filter.setOnlineCabinets({ storeBritWithDetails(), storeRecord("Thunder 810", 13, "8x10", 1) });
    // The page is built after all three lists are given to the filter and before the pass starts.
    p.build();
    p.filter.startFiltering(FilterThread::rebuildPass);
    // Waits both for the pass to report its end and for the thread to stop, with a 10-second
    // limit.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning(); }, 10000));
    // The page takes the pass's results into its cabinet menu on a tick of its timer, and the
    // unit's cabinet from its values: a later first poll would replace the store cabinet made
    // current below by the unit's own.
    ASSERT_TRUE(runMessageLoopUntil([&] {
        // Checks the label only once the menu has its Guitar branch, so both the pass results and
        // the unit's cabinet must have reached the page.
        for (const auto& item : p.page->cabComboBox->menu.items)
            if (item.text == "Guitar")
                return p.page->cabNameLabel->getText() == "Brit 412";
        return false;
    }, 10000));

    auto& page = *p.page;
    // Fixes the page at the origin before any menu is placed, so the screen positions of the menus
    // relate to the page in a known way.
    page.setTopLeftPosition(0, 0);
    page.cabComboBox->showPopup();
    auto* first = openRootMenu();
    ASSERT_NE(first, nullptr);
    auto* guitar = pointer.open(*first, "Guitar");
    ASSERT_NE(guitar, nullptr);
    auto* configuration = pointer.open(*guitar, "4x12");
    ASSERT_NE(configuration, nullptr);
    juce::StringArray shown;
    for (int i = 0; i < configuration->getNumItemComponents(); ++i)
        shown.add(configuration->getItemComponent(i)->item.text);
    // The expected order puts store entries first, then computer entries, then the unit's.
    EXPECT_EQ(shown.joinIntoString(", "), "Store Brit, Foo Bar, Brit 412, Vintage 412");

    writeBrowserPicture(page, { first, guitar, configuration }, "pelka_browser.png");
    // Dismissing the root closes the whole chain. The wait is not asserted, so a slow close only
    // costs up to a second.
    first->dismissMenu(nullptr);
    runMessageLoopUntil([] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); }, 1000);

    // The store cabinet made current, details open.
    CabinetDescription store;
    // Takes the last result named Store Brit; it has to come from the pass results, because the
    // page works from those.
    for (const auto& e : p.filter.getResults())
        if (e.name == "Store Brit")
            store = e;
    ASSERT_EQ(store.location, locationOnline);
    ASSERT_EQ(store.studio, "Studio Nord");
    // Refreshes info and menu right after making the cabinet current, so the page shows it without
    // waiting for its timer.
    p.makeCurrent(store);
    page.refreshCabinetInfo();
    page.refreshCabinetMenu();
    page.infoButton->triggerClick();
    runMessageLoopUntil([&] { return page.cabDescription->isVisible() && page.studioNameLabel->getText().isNotEmpty(); }, 5000);
    EXPECT_TRUE(page.cabDescription->isVisible());
    // The page puts "by " before the studio name.
    EXPECT_EQ(page.studioNameLabel->getText(), "by Studio Nord");
    // For a store cabinet the cart button shows in place of the load button.
    EXPECT_TRUE(page.cartButton->isVisible());
    EXPECT_FALSE(page.loadButton->isVisible());
    // Crops to the details background and name label, with 30 pixels of margin left and right and
    // 60 above and below, clipped to the page.
    const auto details = page.getLocalArea(page.cabDetailsBackground, page.cabDetailsBackground->getLocalBounds())
                             .getUnion(page.getLocalArea(page.cabNameLabel, page.cabNameLabel->getLocalBounds()))
                             .expanded(30, 60)
                             .getIntersection(page.getLocalBounds());
    const auto whole = pageSnapshot(page);
    writePicture(whole.getClippedImage(details), "pelka_cabinet_details.png");
}

namespace
{
struct ZTBrowserPage : FlowPageFixture
{
    // Uses the halvo unit model, and the session's current channel is read from the editor unit
    // every time it is asked for.
    ZTBrowserPage() : FlowPageFixture(UnitModel::halvo)
    {
        session.currentChannel = [this] { return editorUnit.getCurrentChannel(); };
    }
    std::unique_ptr<ZTComponent> page;
};
} // namespace

// The two-channel browser, written to build/pages for review: zt_browser_a.png with the menu
// open on Guitar > 4x12 for channel A's cabinet, zt_browser_b.png on User > Corvane (the unit's
// one bank, without a bank level) for channel B's user impulse, zt_cabinet_details.png with the
// details panel of a store cabinet tried on channel B.
TEST(ZTBrowser, SnapshotsOfTheCabinetMenuOnEachChannelAndTheDetailsPanel)
{
    StillPointer pointer;
    ScopedPopupMenuEnvironment scopedPointer(pointer);
    ZTBrowserPage p;
    p.emulated->clearMemory();
    // Only three cabinets, so channel A's 4x12 branch has one unit entry, unlike the
    // single-channel test.
    p.emulated->setCabinet(0, "Brit 412", 6, 0);
    p.emulated->setCabinet(1, "Green 212", 5, 0);
    p.emulated->setCabinet(2, "Deep 410", 1, 1);
    // Two impulses in the same bank, which the User > Corvane step expects to be listed together.
    p.emulated->setUserImpulse(0, 0, "Room A");
    p.emulated->setUserImpulse(0, 1, "Plate Hall");
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 0, 1 }, { 7, 1 }, { 8, 0 }, { 17, 1 },
                                                                { 67 + 7, 2 }, { 67 + 9, 1 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    for (int i = 0; i < 3; ++i)
    {
        p.filter.setTypeFilter(i, true);
        p.filter.setLocationFilter(i, true);
    }
    feedUnitLists(p.filter, *p.emulated);
    p.filter.setCabinetFileList({ computerRecord("Foo Bar", 6, 0) });
    p.filter.setOnlineCabinets({ storeBritWithDetails(), storeRecord("Thunder 810", 13, "8x10", 1) });
    p.page = std::make_unique<ZTComponent>(p.services);
    p.filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning(); }, 10000));
    auto& page = *p.page;
    // True when the top level of the cabinet menu has an item with exactly this text.
    auto menuHas = [&](const juce::String& text) {
        for (const auto& item : page.cabComboBox->menu.items)
            if (item.text == text)
                return true;
        return false;
    };
    ASSERT_TRUE(runMessageLoopUntil([&] { return menuHas("Guitar") && page.cabNameLabel->getText() == "Brit 412"; }, 10000));
    page.setTopLeftPosition(0, 0);

    // One menu path to open, the entries its last sub-menu must show, and the picture file to
    // write.
    struct Step
    {
        const char* menu;
        const char* subMenu;
        const char* expected;
        const char* picture;
    };
    // The Guitar step runs on channel A. Switching to channel B happens at the end of that step,
    // so the User step sees channel B.
    for (const auto& step : { Step { "Guitar", "4x12", "Store Brit, Foo Bar, Brit 412", "zt_browser_a.png" },
                              Step { "User", "Corvane", "Room A, Plate Hall", "zt_browser_b.png" } })
    {
        SCOPED_TRACE(step.picture);
        page.cabComboBox->showPopup();
        auto* first = openRootMenu();
        ASSERT_NE(first, nullptr);
        // Each step opens the menu again from its root, because the previous step dismissed it.
        auto* menu = pointer.open(*first, step.menu);
        ASSERT_NE(menu, nullptr);
        auto* subMenu = pointer.open(*menu, step.subMenu);
        ASSERT_NE(subMenu, nullptr);
        juce::StringArray shown;
        for (int i = 0; i < subMenu->getNumItemComponents(); ++i)
            shown.add(subMenu->getItemComponent(i)->item.text);
        EXPECT_EQ(shown.joinIntoString(", "), step.expected);
        writeBrowserPicture(page, { first, menu, subMenu }, step.picture);
        first->dismissMenu(nullptr);
        runMessageLoopUntil([] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); }, 1000);

        // Switches only once: after the switch showingChannelB is true, so the second step leaves
        // the channel as it is.
        if (! page.showingChannelB)
        {
            ASSERT_TRUE(page.showChannel(1));
            // Waits until the emulated unit reports channel 1 and the page shows the user impulse
            // label.
            ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getCurrentChannel() == 1 && page.userNameLabel->isVisible(); }));
        }
    }
    // After the loop, channel B's user impulse is on show.
    EXPECT_EQ(page.userNameLabel->getText(), "Plate Hall");

    // A store cabinet with its description, studio and picture, tried on channel B, details open.
    CabinetDescription store;
    for (const auto& e : p.filter.getResults())
        if (e.name == "Store Brit")
            store = e;
    ASSERT_EQ(store.location, locationOnline);
    ASSERT_EQ(store.studio, "Studio Nord");
    p.makeCurrent(store);
    p.editorUnit.setParameter(7, 6, 1);
    // The cart button appearing shows the page has taken the store cabinet before its details are
    // opened.
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.cartButton->isVisible(); }));
    page.infoButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.cabDescription->isVisible(); }));
    EXPECT_EQ(page.studioNameLabel->getText(), "by Studio Nord");
    EXPECT_FALSE(page.loadButton->isVisible());
    // This page also shows the preview icon for the store cabinet.
    EXPECT_TRUE(page.previewCabinetIcon->isVisible());
    const auto details = page.getLocalArea(page.cabDetailsBackground, page.cabDetailsBackground->getLocalBounds())
                             .getUnion(page.getLocalArea(page.cabNameLabel, page.cabNameLabel->getLocalBounds()))
                             .expanded(30, 60)
                             .getIntersection(page.getLocalBounds());
    writePicture(pageSnapshot(page).getClippedImage(details), "zt_cabinet_details.png");
}
