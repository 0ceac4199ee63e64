#include "editors/ZTArcadePageFixture.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <optional>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** The arcade page over a unit with cabinets slots 0..cabinets-1 filled ("Cab 0", ...). */
struct TransferPage : ZTArcadePage
{
    explicit TransferPage(UnitModel model = UnitModel::halvo, int cabinets = 4) : ZTArcadePage(model)
    {
        emulated->clearMemory();
        for (int slot = 0; slot < cabinets; ++slot)
            emulated->setCabinet(slot, "Cab " + juce::String(slot));
    }

    /** Connects, builds the page and waits until the unit has answered its opening requests. */
    bool open() { return connect() && buildOnceAnswered(36, 77); }

    /** Makes the cabinet channel c's, for the page and for the controller's preview callback. */
    void makeCurrentOn(const CabinetDescription& cabinet, int c)
    {
        session.setCurrentCabinet(cabinet, c);
        const std::lock_guard<std::mutex> guard(lock);
        current = cabinet;
    }

    /** An account cabinet file of the computer, current on channel c. */
    void previewComputerCabinet(const juce::String& name, int c)
    {
        installed.add(writeAccountCabinet(session.cabinetsFolder.getChildFile(name + ".qvx"), name));
        makeCurrentOn(cabinet(name, 1), c);
        page->updateCabinetLocationControls(c);
    }

    static CabinetDescription cabinet(const juce::String& name, int location)
    {
        CabinetDescription d;
        d.name = name;
        d.isCabinet = true;
        d.location = location;
        if (location == locationOnline)
            d.storeId = 12;
        return d;
    }

    QuorleMessageWindow* transferWindow(int c) const
    {
        return page->channel(c).flows->getDialogs().getTransferWindow();
    }
};
} // namespace

// "Transfer" writes the channel's previewed computer cabinet into the unit: into the next free
// slot, or, with a full memory, in place of the cabinet the player picks, erased first. It ends
// with the unit playing it from its memory, on the Halvo as on the ZT-515, whose page otherwise
// stands still.
TEST(ZTArcadeTransfer, TransferIntoTheUnitEndsWithTheCabinetPlayedFromItsMemory)
{
    struct Case
    {
        UnitModel model;
        int cabinets, channel, slot;
        const char* device;
    };
    for (const auto& t : { Case { UnitModel::halvo, 50, 1, 2, "Halvo" }, Case { UnitModel::zt515, 50, 0, 2, "ZT-515" },
                           Case { UnitModel::zt515, 49, 1, 49, "ZT-515" } })
    {
        SCOPED_TRACE(juce::String(t.device) + " " + juce::String(t.cabinets) + " cabinets");
        TransferPage p(t.model, t.cabinets);
        ASSERT_TRUE(p.open());
        feedUnitLists(p.filter, *p.emulated);
        p.previewComputerCabinet("Foo Bar", t.channel);
        auto& ch = p.page->channel(t.channel);
        ASSERT_TRUE(ch.transferButton->isVisible());
        EXPECT_FALSE(p.page->channel(1 - t.channel).transferButton->isVisible());
        p.emulated->clearLogs();

        const bool full = t.cabinets == 50;
        // The window asks only when the memory is full (the transfer window is modal too).
        std::optional<NextDialog> replace;
        if (full)
            replace.emplace([](QuorleMessageWindow& window) {
                EXPECT_EQ(window.mTitleLabel->getText(), "Your Corvane cabinet memory is full!");
                window.mComboBox->setSelectedId(3, juce::sendNotificationSync); // "Cab 2"
                window.mRightButton->triggerClick();                             // "OK"
            });
        clickByTrigger(*ch.transferButton);
        if (full)
        {
            EXPECT_EQ(replace->seen, "Warning!");
        }
        ASSERT_NE(p.transferWindow(t.channel), nullptr);

        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->isTransferring(); }, 20000));
        auto* window = p.transferWindow(t.channel);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->mTitleLabel->getText(), "Transfer succeeded!");
        EXPECT_EQ(window->mMessageLabel->getText(),
                  "The Foo Bar cabinet has been successfully transferred into your Corvane " + juce::String(t.device) + ".");
        const auto files = p.emulated->getReceivedFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].zone, t.slot);
        // The erase of the replaced slot, then the unit's two commands after every write.
        std::vector<std::vector<int>> commands;
        for (const auto& command : commandsTaken(*p.emulated, 3))
            if (command[0] == 108 || command[0] == 14 || command[0] == 8)
                commands.push_back(command[0] == 14 ? std::vector<int> { 14 } : std::vector<int> { command[0], command[1] });
        auto expected = std::vector<std::vector<int>> { { 14 }, { 8, 0 } };
        if (full)
            expected.insert(expected.begin(), { 108, t.slot });
        EXPECT_EQ(commands, expected);
        const int row = t.channel * channelB;
        EXPECT_TRUE(p.unitReceives(row + 8, t.slot));
        EXPECT_TRUE(p.unitReceives(row + 7, 1));
        EXPECT_EQ(p.session.getCurrentCabinet(t.channel).location, 0);
        EXPECT_EQ(p.session.getCurrentCabinet(t.channel).index, t.slot);

        window->mSingleButton->triggerClick();
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.transferWindow(t.channel) == nullptr; }));
    }
}

// A unit that stops acknowledging does not keep the transfer window up for ever: the transfer
// gives up with a text that says so, and "Cancel" on the memory-full question sends nothing.
TEST(ZTArcadeTransfer, ATransferTheUnitNeverAcknowledgesEndsWithAClearText)
{
    TransferPage p(UnitModel::zt515, 50);
    ASSERT_TRUE(p.open());
    feedUnitLists(p.filter, *p.emulated);
    p.previewComputerCabinet("Foo Bar", 1);
    auto& transfer = p.page->channel(1).flows->getTransfer();
    p.emulated->clearLogs();

    NextDialog cancel([](QuorleMessageWindow& window) { window.mLeftButton->triggerClick(); });
    clickByTrigger(*p.page->channel(1).transferButton);
    EXPECT_EQ(cancel.seen, "Warning!");
    EXPECT_FALSE(transfer.isStarted());
    EXPECT_TRUE(commandsTaken(*p.emulated).empty());

    // The unit goes: the transfer under way ends at once, whatever step it waits on.
    NextDialog replace([](QuorleMessageWindow& window) {
        window.mComboBox->setSelectedId(1, juce::sendNotificationSync);
        window.mRightButton->triggerClick();
    });
    clickByTrigger(*p.page->channel(1).transferButton);
    ASSERT_TRUE(transfer.isStarted());
    p.state.linkLost = true;
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! transfer.isStarted(); }));
    EXPECT_EQ(p.transferWindow(1)->mTitleLabel->getText(), "Transfer failed!");
    EXPECT_TRUE(p.transferWindow(1)->mMessageLabel->getText().contains("The unit was disconnected."));
}

// A store cabinet chosen for channel B plays there as a preview: downloaded once from the store's
// preview path, then from memory; only channel B's label says what is going on.
TEST(ZTArcadeTransfer, AStoreCabinetIsDownloadedOnceAndPlaysOnItsChannel)
{
    TestHttpServer server;
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
    TransferPage p;
    p.session.storeAddress = StoreAddress(server.rootUrl());
    ASSERT_TRUE(p.open());
    auto& a = p.page->channel(0);
    auto& b = p.page->channel(1);
    const auto online = TransferPage::cabinet("Foo Bar", 2);
    p.makeCurrentOn(online, 1);

    p.page->loadCabinet(online, 1);
    EXPECT_TRUE(b.waitLabel->isVisible());
    EXPECT_EQ(b.waitLabel->getText(), "Connecting to server...");
    EXPECT_TRUE(b.cartButton->isVisible());
    EXPECT_FALSE(b.transferButton->isVisible());
    EXPECT_TRUE(p.unitReceives(channelB + 7, 6));
    bool labelOfAShown = false;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        labelOfAShown = labelOfAShown || a.waitLabel->isVisible();
        return p.emulated->getReceivedFiles().size() == 1 && ! b.waitLabel->isVisible();
    }, 10000));
    EXPECT_FALSE(labelOfAShown);
    EXPECT_EQ(p.emulated->getReceivedFiles()[0].channel, 1);
    EXPECT_EQ(b.cabinetSource, ZTCabinetSource::preview);

    p.page->loadCabinet(online, 1);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 2; }, 10000));
    EXPECT_EQ(p.emulated->getReceivedFiles()[1].channel, 1);
    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
}

// A unit cabinet is chosen by its slot; a computer cabinet goes to the unit as a preview, its
// source first.
TEST(ZTArcadeTransfer, UnitAndComputerCabinetsReachTheirChannel)
{
    TransferPage p;
    p.emulated->setParameter(channelB + 7, 1, false);
    p.emulated->setParameter(channelB + 8, 0, false);
    ASSERT_TRUE(p.open());
    auto unitCabinet = TransferPage::cabinet("Cab 3", 0);
    unitCabinet.index = 3;
    p.page->loadCabinet(unitCabinet, 1);
    EXPECT_TRUE(p.unitReceives(channelB + 8, 3));

    p.installed.add(writeAccountCabinet(p.session.cabinetsFolder.getChildFile("Foo Bar.qvx"), "Foo Bar"));
    const auto computer = TransferPage::cabinet("Foo Bar", 1);
    p.makeCurrentOn(computer, 1);
    p.emulated->clearLogs();
    p.page->loadCabinet(computer, 1);
    EXPECT_EQ(p.page->channel(1).waitLabel->getText(), "Loading cabinet...");
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 1; }, 10000));
    EXPECT_EQ(p.emulated->getReceivedFiles()[0].channel, 1);
    EXPECT_EQ(p.lastReportedValue(channelB + 7), 4);
    EXPECT_TRUE(p.page->channel(1).transferButton->isVisible());
}

// The browser's header filters the lists; the online filter waits for a store that answers; the
// favourite and cart buttons work on the channel they belong to.
TEST(ZTArcadeTransfer, BrowserButtonsFilterAndKeepFavouritesAndTheCartPerChannel)
{
    TransferPage p;
    p.emulated->setParameter(channelB + 7, 1, false);
    p.emulated->setParameter(channelB + 8, 1, false);
    ASSERT_TRUE(p.open());
    auto& page = *p.page;
    p.listUnitCabinets();

    // Channel B's own cabinet, whichever channel the unit calls current.
    const auto cabinetA = p.session.getCurrentCabinet(0);
    auto& favouriteB = *page.channel(1).flyCase.cabinetRow(2).favourite;
    const bool wasFavourite = p.session.getCurrentCabinet(1).favourite;
    clickByTrigger(favouriteB);
    EXPECT_NE(p.session.getCurrentCabinet(1).favourite, wasFavourite);
    EXPECT_EQ(p.session.getCurrentCabinet(0).favourite, cabinetA.favourite);
    EXPECT_EQ(favouriteB.getTooltip(), wasFavourite ? "Add to favorites" : "Remove from favorites");

    // Add, then remove: the cart is as before and "View cart" goes.
    p.session.storeCatalogueIds.add(12);
    p.makeCurrentOn(TransferPage::cabinet("Foo Bar", 2), 1);
    auto& cart = *page.channel(1).cartButton;
    clickByTrigger(cart);
    EXPECT_TRUE(p.session.isInCart(12));
    EXPECT_TRUE(page.viewCartButton->isVisible());
    EXPECT_EQ(cart.getTooltip(), "Remove from cart");
    clickByTrigger(cart);
    EXPECT_EQ(p.session.getCartSize(), 0);
    EXPECT_FALSE(page.viewCartButton->isVisible());

    // The header's filters.
    const bool guitar = p.filter.getTypeFilter(cabinetTypeGuitar), computer = p.filter.getLocationFilter(locationComputer);
    clickByTrigger(*page.guitarToggle);
    clickByTrigger(*page.computerToggle);
    EXPECT_NE(p.filter.getTypeFilter(cabinetTypeGuitar), guitar);
    EXPECT_NE(p.filter.getLocationFilter(locationComputer), computer);

    // The store does not answer: the online filter stays, and the toggle stops toggling.
    p.session.accountOnline = false;
    const bool online = p.filter.getLocationFilter(locationOnline);
    page.onlineToggle->setClickingTogglesState(true);
    clickByTrigger(*page.onlineToggle);
    EXPECT_EQ(p.filter.getLocationFilter(locationOnline), online);
    EXPECT_FALSE(page.onlineToggle->getClickingTogglesState());

    page.searchField->setText("vintage", true);
    clickByTrigger(*page.clearSearchButton);
    EXPECT_TRUE(page.searchField->isEmpty());
    EXPECT_TRUE(p.filter.getSearchText().isEmpty());
}

// The transfer window over the page while a cabinet is on its way (zt_arcade_transfer.png).
TEST(ZTArcadeTransfer, SnapshotOfTheTransferWindow)
{
    TransferPage p;
    ASSERT_TRUE(p.open());
    feedUnitLists(p.filter, *p.emulated);
    p.previewComputerCabinet("Blue Vintage 2x12", 0);
    auto slow = EmulatorSettings::unpaced();
    slow.paced = true;
    slow.frameMicros = 600;
    p.emulated->setSettings(slow);
    clickByTrigger(*p.page->channel(0).transferButton);
    auto* window = p.transferWindow(0);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.editorUnit.getWriterProgress() > 0.4; }, 10000));
    runMessageLoopUntil([] { return false; }, 150); // the bar shows the progress
    auto picture = p.page->createComponentSnapshot(p.page->getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g(picture);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillAll();
        const auto dialog = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
        g.setOpacity(1.0f);
        g.drawImageAt(dialog, (picture.getWidth() - dialog.getWidth()) / 2, (picture.getHeight() - dialog.getHeight()) / 2);
    }
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("pages");
    folder.createDirectory();
    const auto file = folder.getChildFile("zt_arcade_transfer.png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk());
    juce::PNGImageFormat().writeImageToStream(picture, out);
    p.emulated->setSettings(EmulatorSettings::unpaced());
    EXPECT_TRUE(runMessageLoopUntil([&] { return ! p.page->isTransferring(); }, 20000));
}
