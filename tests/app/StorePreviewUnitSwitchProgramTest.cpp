// A player tries a store cabinet on the Pelka, then goes to the Halvo with Page Down or the Device
// menu. The cabinet under preview is the Pelka's: the Halvo's store shows none and sends the Halvo
// none until the player asks for one there, and the Pelka's store shows it again on the way back.

#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "data/ParameterTables.h"

#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "store/MarkettaPageOfFamily.h"
#include "support/WindowPointer.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::WindowPointer;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

/** How the player selects the other unit: Page Down, and Page Up on the way back, or the Device
    menu. */
using Way = test::UnitSwitch;

/** The program on a Pelka (selected first, on its simulation page) and a Halvo, over the
    two-cabinet store. */
struct PelkaAndHalvo
{
    PelkaAndHalvo() : program({ "pelka:3A000001,halvo:6A000001", test::serveTwoCabinets(server) })
    {
        test::installTwoCabinetDescriptions(program);
        pelka().playPreset(AssembledProgram::firstSimulationPreset);
    }

    EmulatedUnit& pelka() const { return program.unit(0); }
    EmulatedUnit& halvo() const { return program.unit(1); }

    /** Signed in, on the Pelka's editor. */
    ::testing::AssertionResult signIn()
    {
        if (! program.waitForPage("PelkaComponent"))
            return ::testing::AssertionFailure() << "no Pelka editor: " << program.pageClass();
        if (program.signIn("player@example.com", "secret") != 1
            || ! program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }))
            return ::testing::AssertionFailure() << "not signed in";
        return ::testing::AssertionSuccess();
    }

    /** The store of the unit selected, opened with its editor's store button, its catalogue in. */
    template <typename Editor>
    MarkettaPage* openStore(const juce::String& editorClass, const juce::String& storeClass)
    {
        if (! program.waitForPage(editorClass))
            return nullptr;
        test::clickByTrigger(*program.page<Editor>()->storeButton);
        if (! program.waitForPage(storeClass))
            return nullptr;
        auto* page = program.page<MarkettaPage>();
        if (auto* welcome = page->getWelcomeWindow())
            test::clickByTrigger(*welcome->mSingleButton);
        if (! program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; }))
            return nullptr;
        return page;
    }

    /** The unit selected as the player selects it. */
    ::testing::AssertionResult select(const EmulatedUnit& unit, Way way, const juce::KeyPress& key)
    {
        return test::selectUnit(program, unit, way, key);
    }

    /** After a round trip through the message queue and the Halvo: the Halvo took no file
        beyond files and none is on its way. */
    ::testing::AssertionResult halvoTookNoMoreFilesThan(size_t files)
    {
        if (! test::deliverPostedMessages() || ! program.unitTookEverythingQueued(1))
            return ::testing::AssertionFailure() << "no round trip";
        if (program.controller().getUSBThread(false)->isFileTransferPending())
            return ::testing::AssertionFailure() << "a file is on its way to the Halvo";
        if (halvo().getReceivedFiles().size() != files)
            return ::testing::AssertionFailure() << "the Halvo took " << halvo().getReceivedFiles().size() - files
                                                 << " files: " << halvo().getReceivedFiles().back().name;
        return ::testing::AssertionSuccess();
    }

    TestHttpServer server;
    AssembledProgram program;
};

/** The catalogue row of the cabinet on the store page of the unit's family. */
int rowOf(const juce::String& name, UnitModel model = UnitModel::pelka)
{
    const auto& rows = test::markettaPageLists(model).pageCabList;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].name == name)
            return i;
    return -1;
}

juce::Button* buttonWithTip(juce::Component& row, const juce::String& tip)
{
    for (auto* c : row.getChildren())
        if (auto* b = dynamic_cast<juce::Button*>(c); b != nullptr && b->getTooltip() == tip)
            return b;
    return nullptr;
}

/** How many times the server was asked for the preview of the cabinet called name. */
int previewRequestsFor(const TestHttpServer& server, const juce::String& name)
{
    int n = 0;
    for (const auto& r : server.getRequests())
        n += r.path.endsWith("/" + name + ".qlcab") ? 1 : 0;
    return n;
}

/** The store page shows no cabinet under preview: no name, no picture, no microphones. */
::testing::AssertionResult showsNoPreview(const MarkettaPage& page)
{
    if (page.cabPreviewLabel->isVisible() || page.micBox->isVisible() || page.cabPicture->getImage().isValid())
        return ::testing::AssertionFailure() << "it shows \"" << page.cabPreviewLabel->getText() << "\" with "
                                             << page.micBox->getNumItems() << " microphones";
    return ::testing::AssertionSuccess();
}
} // namespace

// The Pelka's store tries "Foo Bar" (a row's arrow, or Download in the cabinet's view), and the
// player goes to the Halvo's store: it shows no cabinet under preview, and a step of the
// microphone or the other side sends the Halvo nothing, not even once its store has asked for
// "Foo Bar" too and waits for it. Back on the Pelka, its store shows the cabinet the Pelka has and
// plays it through the next microphone.
TEST(StorePreviewUnitSwitch, TheHalvosStoreShowsAndSendsNothingOfThePelkasPreview)
{
    for (const auto way : { Way::keys, Way::deviceMenu })
    {
        SCOPED_TRACE(way == Way::keys ? "Page Down and Page Up" : "Device menu");
        PelkaAndHalvo units;
        auto& program = units.program;
        ASSERT_TRUE(units.signIn());
        auto* store = units.openStore<PelkaComponent>("PelkaComponent", "PelkaMarkettaComponent");
        ASSERT_NE(store, nullptr) << program.pageClass();
        const WindowPointer pointer(program.window());
        const int fooBar = rowOf("Foo Bar");
        ASSERT_GE(fooBar, 0);
        const auto pelkaFiles = units.pelka().getReceivedFiles().size();
        if (way == Way::keys)
        {
            auto* row = store->cabListBox->getComponentForRowNumber(fooBar);
            ASSERT_NE(row, nullptr);
            auto* arrow = buttonWithTip(*row, "Download and listen to this cabinet");
            ASSERT_NE(arrow, nullptr);
            pointer.click(pointer.centreOf(*arrow));
        }
        else
        {
            store->showCabinet(fooBar, false);
            pointer.click(pointer.centreOf(*store->downloadButton));
        }
        ASSERT_TRUE(program.waitFor([&] { return units.pelka().getReceivedFiles().size() == pelkaFiles + 1; }));
        ASSERT_TRUE(program.waitFor([&] { return store->cabPreviewLabel->getText() == "Foo Bar" && store->micBox->isVisible(); }));

        ASSERT_TRUE(units.select(units.halvo(), way, pageDown));
        auto* halvoStore = units.openStore<ZTComponent>("ZTComponent", "ZTMarkettaComponent");
        ASSERT_NE(halvoStore, nullptr) << program.pageClass();
        EXPECT_TRUE(showsNoPreview(*halvoStore));
        test::writePageSnapshot(*halvoStore, juce::String("store_halvo_after_switch_")
                                                 + (way == Way::keys ? "keys" : "menu") + ".png");
        const auto halvoFiles = units.halvo().getReceivedFiles().size();
        pointer.click(pointer.centreOf(*halvoStore->arrows[3]));
        pointer.click(pointer.centreOf(*halvoStore->frontBackSwitch));
        EXPECT_TRUE(units.halvoTookNoMoreFilesThan(halvoFiles));
        // Its Download button offers the cabinet, which it has not got.
        halvoStore->showCabinet(rowOf("Foo Bar", UnitModel::halvo), false);
        EXPECT_EQ(*halvoStore->downloadButton->progress, 0.0);
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_EQ(*halvoStore->downloadButton->progress, 0.0);
        // Asked for there, "Foo Bar" is the Halvo's store's choice too; until its own download
        // arrives the Halvo has none to play again, and the other side sends it nothing.
        units.server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab",
                           TestHttpServer::Reply::bytes(test::previewContainer("Foo Bar")).heldUntilReleased());
        const int asked = previewRequestsFor(units.server, "Foo Bar");
        pointer.click(pointer.centreOf(*halvoStore->downloadButton));
        ASSERT_TRUE(program.waitFor([&] { return previewRequestsFor(units.server, "Foo Bar") > asked; }));
        pointer.click(pointer.centreOf(*halvoStore->frontBackSwitch));
        EXPECT_TRUE(units.halvoTookNoMoreFilesThan(halvoFiles));
        units.server.releaseReplies();
        EXPECT_TRUE(program.waitFor([&] { return units.halvo().getReceivedFiles().size() == halvoFiles + 1; }));
        ASSERT_TRUE(program.waitFor([&] { return ! program.controller().getPreviewDownloadThread().isThreadRunning(); }));

        ASSERT_TRUE(units.select(units.pelka(), way, pageUp));
        store = units.openStore<PelkaComponent>("PelkaComponent", "PelkaMarkettaComponent");
        ASSERT_NE(store, nullptr) << program.pageClass();
        EXPECT_EQ(store->cabPreviewLabel->getText(), "Foo Bar");
        ASSERT_TRUE(store->micBox->isVisible() && store->micBox->getNumItems() == 8);
        const auto before = units.pelka().getReceivedFiles().size();
        pointer.click(pointer.centreOf(*store->arrows[3]));
        EXPECT_TRUE(program.waitFor([&] { return units.pelka().getReceivedFiles().size() == before + 1; }));
    }
}

// The Pelka's store asks for "Foo Bar", and the player goes to the Halvo before the server has
// answered. The preview was the Pelka's: when it arrives, with the Halvo's store open, it reaches
// neither the Halvo nor its store. Download there then brings it to the Halvo.
TEST(StorePreviewUnitSwitch, APreviewStillOnItsWayAtTheSwitchReachesNoUnit)
{
    PelkaAndHalvo units;
    auto& program = units.program;
    units.server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab",
                       TestHttpServer::Reply::bytes(test::previewContainer("Foo Bar")).heldUntilReleased());
    ASSERT_TRUE(units.signIn());
    auto* store = units.openStore<PelkaComponent>("PelkaComponent", "PelkaMarkettaComponent");
    ASSERT_NE(store, nullptr) << program.pageClass();
    store->showCabinet(rowOf("Foo Bar"), false);
    ASSERT_EQ(store->currentCabinet.name, "Foo Bar");
    const WindowPointer pointer(program.window());
    pointer.click(pointer.centreOf(*store->downloadButton));
    const auto asked = [&] {
        for (const auto& r : units.server.getRequests())
            if (r.path.endsWith("/Foo Bar.qlcab"))
                return true;
        return false;
    };
    ASSERT_TRUE(program.waitFor(asked));

    ASSERT_TRUE(units.select(units.halvo(), Way::keys, pageDown));
    auto* halvoStore = units.openStore<ZTComponent>("ZTComponent", "ZTMarkettaComponent");
    ASSERT_NE(halvoStore, nullptr) << program.pageClass();
    const auto halvoFiles = units.halvo().getReceivedFiles().size();
    units.server.releaseReplies();
    auto& download = program.controller().getPreviewDownloadThread();
    ASSERT_TRUE(program.waitFor([&] { return ! download.isThreadRunning(); }));
    EXPECT_TRUE(units.halvoTookNoMoreFilesThan(halvoFiles));
    EXPECT_TRUE(showsNoPreview(*halvoStore));

    units.server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab",
                       TestHttpServer::Reply::bytes(test::previewContainer("Foo Bar")));
    halvoStore->showCabinet(rowOf("Foo Bar", UnitModel::halvo), false);
    ASSERT_EQ(halvoStore->currentCabinet.name, "Foo Bar");
    pointer.click(pointer.centreOf(*halvoStore->downloadButton));
    EXPECT_TRUE(program.waitFor([&] { return units.halvo().getReceivedFiles().size() == halvoFiles + 1; }));
    EXPECT_TRUE(program.waitFor([&] { return halvoStore->cabPreviewLabel->getText() == "Foo Bar" && halvoStore->micBox->isVisible(); }));
    EXPECT_TRUE(program.waitFor([&] { return *halvoStore->downloadButton->progress == 1.0; }));
}

// The Pelka's editor plays the store's "Foo Bar", chosen in its cabinet menu; the player opens the
// store and goes to the Halvo with Page Down. Leaving the store gives the Pelka its cabinet back
// from memory, before the switch, whether the store tried nothing else or tried "Blue 212"
// meanwhile: the server is not asked for it again (a reply held there would end only after the
// switch). The Halvo plays its preview source, on which its editor takes no cabinet record of its
// own, and gets nothing.
TEST(StorePreviewUnitSwitch, LeavingTheStoreAtTheSwitchGivesThePelkaItsStoreCabinetAndTheHalvoNothing)
{
    for (const bool triedAnother : { false, true })
    {
        SCOPED_TRACE(triedAnother ? "the store tried another cabinet" : "the store tried none");
        PelkaAndHalvo units;
        auto& program = units.program;
        units.server.serve("/quorle_data/qvx/qvx_preview_cabinets/Blue 212.qlcab",
                           TestHttpServer::Reply::bytes(test::previewContainer("Blue 212")));
        units.halvo().setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::preview), false);
        ASSERT_TRUE(units.signIn());
        ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
        int position = -1;
        ASSERT_TRUE(program.waitFor([&] { return (position = test::onlineResultPosition("Foo Bar")) >= 0; }));
        auto pelkaFiles = units.pelka().getReceivedFiles().size();
        program.page<PelkaComponent>()->selectListCabinet(position);
        ASSERT_TRUE(program.waitFor([&] { return units.pelka().getReceivedFiles().size() == pelkaFiles + 1; }));
        ASSERT_EQ(units.pelka().getReceivedFiles().back().bank, 7);

        auto* store = units.openStore<PelkaComponent>("PelkaComponent", "PelkaMarkettaComponent");
        ASSERT_NE(store, nullptr) << program.pageClass();
        if (triedAnother)
        {
            store->showCabinet(rowOf("Blue 212"), false);
            ASSERT_EQ(store->currentCabinet.name, "Blue 212");
            pelkaFiles = units.pelka().getReceivedFiles().size();
            const WindowPointer pointer(program.window());
            pointer.click(pointer.centreOf(*store->downloadButton));
            ASSERT_TRUE(program.waitFor([&] { return units.pelka().getReceivedFiles().size() == pelkaFiles + 1; }));
            units.server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab",
                               TestHttpServer::Reply::bytes(test::previewContainer("Foo Bar")).heldUntilReleased());
        }
        pelkaFiles = units.pelka().getReceivedFiles().size();

        const int asked = previewRequestsFor(units.server, "Foo Bar");
        ASSERT_TRUE(units.select(units.halvo(), Way::keys, pageDown));
        EXPECT_EQ(units.pelka().getReceivedFiles().size(), pelkaFiles + 1) << "Foo Bar back before the switch";
        EXPECT_EQ(previewRequestsFor(units.server, "Foo Bar"), asked) << "the server asked for a cabinet held";
        ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
        const auto halvoFiles = units.halvo().getReceivedFiles().size();
        units.server.releaseReplies();
        auto& download = program.controller().getPreviewDownloadThread();
        ASSERT_TRUE(program.waitFor([&] { return ! download.isThreadRunning(); }));
        EXPECT_TRUE(units.halvoTookNoMoreFilesThan(halvoFiles));
    }
}
} // namespace zavori
