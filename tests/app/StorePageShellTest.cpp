#include "AssembledProgram.h"

#include "app/DownloadMissingCabWindow.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/EditorPageFixture.h"
#include "editors/FlowTestSupport.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "managers/PresetManagerPage.h"
#include "store/PelkaMarkettaComponent.h"
#include "store/ZTMarkettaComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;

namespace
{
/** The account service of AssembledProgram::serveStore with one category and one discount. */
void serveStoreWithCategories(TestHttpServer& server, const juce::StringArray& accountCabinets = {})
{
    using Reply = TestHttpServer::Reply;
    AssembledProgram::serveStore(server, accountCabinets);
    const juce::String api = "/modules/qlLicenses/api.php";
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"4\" catName=\"British\" catDescription=\"Closed backs\">"
                             "<cabsNotBought a=\"11\" b=\"12\"/></category></c>"));
    server.serve(api, { { "opt", "gpi" } },
                 Reply::text("<d><discount discountID=\"1\" discountName=\"Three\" discountPriority=\"1\" "
                             "discountQuantity=\"3\" discountPercent=\"10\"/></d>"));
}

bool signedIn(AssembledProgram& program)
{
    // Log In puts the idle page up while its window is open; the unit's page comes back after.
    return program.signIn("player@example.com", "secret") == 1
           && program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); })
           && program.waitFor([&] { return program.pageClass() != "IdleComponent"; });
}

} // namespace

// A player opens the store from the editor's store button and finds the store page with the
// store's categories; its store button brings the editor back.
TEST(StorePageShell, TheEditorsStoreButtonOpensTheStorePageAndItsOwnClosesIt)
{
    TestHttpServer server;
    serveStoreWithCategories(server);
    AssembledProgram program({ "pelka", server.rootUrl() });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_TRUE(signedIn(program));

    test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
    ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
    auto* page = program.page<PelkaMarkettaComponent>();
    ASSERT_NE(page, nullptr);
    // The window follows the page through the window manager, which a busy machine keeps late.
    EXPECT_TRUE(program.waitFor([&] { return program.main().getWidth() == page->getWidth(); }))
        << program.main().getWidth() << " " << page->getWidth();
    EXPECT_TRUE(program.waitFor([] { return PelkaMarkettaComponent::pageLists().pageCatList.size() == 1; }));
    EXPECT_EQ(PelkaMarkettaComponent::pageLists().pageCatList[0].catName, "British");
    EXPECT_EQ(PelkaMarkettaComponent::pageLists().pageDiscountList[0].discountPercent, 10);

    // The unit's values reach the strip.
    auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(2));
    ASSERT_NE(volume, nullptr);
    program.unit().setParameter(2, 23, true);
    EXPECT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 23; }));

    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    test::writePageSnapshot(*page, "PelkaMarkettaComponent-in-program.png");
    test::clickByTrigger(*page->markettaButton);
    EXPECT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
}

// The store's lists are read again when the player opens the store after a run that did not end
// whole (the connection dropped for a moment). A discount the store has ended ("false") is gone
// from the store page; a web page in place of the categories tells nothing of them, and the
// categories the program had stay.
TEST(StorePageShell, TheStorePageDropsEndedDiscountsAndKeepsCategoriesAWebPageSaysNothingOf)
{
    using Reply = TestHttpServer::Reply;
    const juce::String api = "/modules/qlLicenses/api.php";
    TestHttpServer server;
    // The account owns a cabinet the computer lacks: the program offers it after the sign-in.
    serveStoreWithCategories(server, { "Crate" });
    server.serve("/modules/qlLicenses/update.php",
                 Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle><impulse><name>Crate</name>"
                             "<fileurl>cabinets/Crate.qlcab</fileurl><filesize>10</filesize>"
                             "<filechecksum>1;2</filechecksum></impulse></quorle>"));
    AssembledProgram program({ "pelka", server.rootUrl() });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    auto* offer = program.waitForDialog<DownloadMissingCabWindow>(60000);
    ASSERT_NE(offer, nullptr) << program.describeDialogs();
    auto& store = program.controller().getInternetInfosThread();
    ASSERT_TRUE(store.isLastRunComplete());
    ASSERT_EQ(store.getStoreCategories().size(), 1);
    ASSERT_EQ(store.getStoreDiscounts().size(), 1);

    // "Later" asks for the cabinet information files while the server does not answer.
    server.serve(api, { { "opt", "iul" } }, Reply::text("").withStatus(500));
    test::clickByTrigger(offer->getLaterButton());
    ASSERT_TRUE(program.waitFor([&] {
        return program.main().getDialog() == nullptr && store.getRunState() == InternetInfosThread::RunState::ended
               && ! store.isThreadRunning() && ! store.isLastRunComplete();
    }, 30000)) << program.describeDialogs();

    server.serve(api, { { "opt", "iul" } }, Reply::text("true", "text/plain"));
    server.serve(api, { { "opt", "gpi" } }, Reply::text("false", "text/plain"));
    server.serve(api, { { "opt", "glct" } }, Reply::text("<html><body>Service unavailable</body></html>", "text/html"));
    test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
    ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent", 30000)) << program.pageClass() << ", " << program.describeDialogs();
    EXPECT_TRUE(store.isLastRunComplete());
    const auto& lists = PelkaMarkettaComponent::pageLists();
    EXPECT_TRUE(lists.pageDiscountList.isEmpty());
    ASSERT_EQ(lists.pageCatList.size(), 1);
    EXPECT_EQ(lists.pageCatList[0].catName, "British");

    if (auto* welcome = program.page<PelkaMarkettaComponent>()->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    test::clickByTrigger(*program.page<PelkaMarkettaComponent>()->markettaButton);
    EXPECT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
}

// A Pelka playing its factory arcade preset 01 goes to the store and back: the arcade page comes
// back at once, never the simulation page on the way, and its preset box still says the unit
// plays an arcade preset. A move in the preset manager afterwards reads the unit's names and
// flags again: the box names the preset in the played slot, an arcade one, on the arcade page.
TEST(StorePageShell, ClosingTheStoreOnAnArcadePresetShowsOnlyTheArcadePage)
{
    TestHttpServer server;
    serveStoreWithCategories(server);
    AssembledProgram program({ "pelka", server.rootUrl() });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    ASSERT_TRUE(signedIn(program));
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    auto boxText = [&] {
        auto* arcade = program.page<PelkaArcadeComponent>();
        return arcade != nullptr ? arcade->presetComboBox->getText() : juce::String();
    };
    ASSERT_TRUE(program.waitFor([&] { return boxText().startsWith("A01 "); })) << boxText();

    test::PagesShown shown(program);
    test::clickByTrigger(*program.page<PelkaArcadeComponent>()->storeButton);
    ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
    if (auto* welcome = program.page<PelkaMarkettaComponent>()->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    test::clickByTrigger(*program.page<PelkaMarkettaComponent>()->markettaButton);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    // What the unit reports as it takes its values back comes through before the page is judged.
    ASSERT_TRUE(program.waitFor([&] { return program.unit().getParameter(34) == 1; }));
    ASSERT_TRUE(program.unitTookEverythingQueued());
    ASSERT_TRUE(program.waitFor([&] { return program.main().isStateTimerResting(); }));
    EXPECT_EQ(shown.pages.joinIntoString(", "), "PelkaMarkettaComponent, PelkaArcadeComponent");
    EXPECT_EQ(program.pageClass(), "PelkaArcadeComponent");
    EXPECT_TRUE(boxText().startsWith("A01 ")) << boxText();
    EXPECT_TRUE(program.controller().getUnitState().getUnitPresetArcadeFlag(0));

    // The played preset 01 dragged below preset 03 in the preset manager: preset 02 takes slot
    // 01, and the unit's names and flags are read again.
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    auto* manager = program.page<PresetManagerPage>();
    ASSERT_TRUE(test::acknowledgeMessageWindow("Welcome to the Preset Manager!"));
    auto& list = *manager->mUnitList;
    ASSERT_TRUE(program.waitFor([&] { return list.items.size() > 3 && list.isEnabled(); }));
    const auto played = list.items[0].name, next = list.items[1].name;
    list.selectRow(0);
    list.dropRow = 3;
    list.insertMode = true;
    list.itemDropped({ "rows", &list, { 10, 10 } });
    ASSERT_TRUE(program.waitFor([&] { return ! list.dropped && list.items[2].name == played && list.isEnabled(); }))
        << list.items[2].name << " " << played;
    manager->mCloseButton->triggerClick();
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    EXPECT_TRUE(program.waitFor([&] { return boxText() == "A01 " + next; })) << boxText() << " " << next;
    EXPECT_FALSE(shown.pages.contains("PelkaComponent")) << shown.pages.joinIntoString(", ");
}

// The two-channel units have no editor page of their own yet: store mode, as their store button
// will enter it, shows their store page.
TEST(StorePageShell, AHalvoInStoreModeShowsTheTwoChannelStorePage)
{
    TestHttpServer server;
    serveStoreWithCategories(server);
    AssembledProgram program({ "halvo", server.rootUrl() });
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getUnitState().deviceType.load() == DeviceType::halvo; }));
    ASSERT_TRUE(signedIn(program));

    program.controller().getCabinetSender().setMarkettaMode(true);
    ASSERT_TRUE(program.waitForPage("ZTMarkettaComponent")) << program.pageClass();
    auto* page = program.page<ZTMarkettaComponent>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->deviceNameImage, nullptr);
    EXPECT_TRUE(page->deviceNameImage->getImage().isValid());
    EXPECT_TRUE(program.waitFor([] { return ZTMarkettaComponent::pageLists().pageCatList.size() == 1; }));
    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    test::writePageSnapshot(*page, "ZTMarkettaComponent-in-program.png");
}

// Choosing the other unit leaves the store as its own button does: the unit left gets back what
// the store's try-out changed (channel B muted, the tried channel's POST FX off).
TEST(StorePageShell, PageDownOutOfTheStoreGivesTheUnitLeftItsValuesBack)
{
    AssembledProgram program({ "halvo:0A1B2C3D,halvo:0A1B2C3E" });
    auto& left = program.unit(0);
    auto& unitState = program.controller().getUnitState();
    ASSERT_TRUE(program.waitFor([&] { return unitState.getUnitSerial() == "0A1B2C3D"; }));
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    constexpr int postFxA = 17, muteB = 67 + 38;
    left.setParameter(postFxA, 1, true);
    left.setParameter(muteB, 0, true);
    ASSERT_TRUE(program.waitFor([&] {
        return unitState.parameterValues[postFxA].value.load() == 1 && unitState.parameterValues[muteB].value.load() == 0;
    }));

    program.controller().getCabinetSender().setMarkettaMode(true);
    ASSERT_TRUE(program.waitForPage("ZTMarkettaComponent")) << program.pageClass();
    ASSERT_TRUE(program.waitFor([&] { return left.getParameter(muteB) == 1 && left.getParameter(postFxA) == 0; }));

    EXPECT_TRUE(program.main().keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey), &program.main()));
    EXPECT_EQ(unitState.getUnitSerial(), "0A1B2C3E");
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
    EXPECT_TRUE(program.waitFor([&] { return left.getParameter(muteB) == 0 && left.getParameter(postFxA) == 1; }))
        << "mute B " << left.getParameter(muteB) << ", POST FX " << left.getParameter(postFxA);
    EXPECT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
}

// A player browses the store, tries a cabinet on the unit, fills the cart and closes the store:
// the editor comes back with the unit's values as they were.
TEST(StorePageShell, APlayerBrowsesPreviewsFillsTheCartAndClosesTheStore)
{
    using Reply = TestHttpServer::Reply;
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    const juce::String api = "/modules/qlLicenses/api.php";
    server.serve(api, { { "opt", "lic" } },
                 Reply::text("<s><products><p name=\"Foo Bar\" id=\"11\" onSale=\"1\" cabBought=\"0\" cabPrice=\"12.5\"/>"
                             "<p name=\"Blue 212\" id=\"12\" onSale=\"1\" cabBought=\"0\" cabPrice=\"33.4\"/></products></s>"));
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"4\" catName=\"British\" catDescription=\"Closed backs\">"
                             "<cabsNotBought a=\"11\" b=\"12\"/></category></c>"));
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", Reply::bytes(test::previewContainer("Foo Bar")));
    AssembledProgram program({ "pelka", server.rootUrl() });
    // The store's description of each cabinet on sale, as the update service leaves them.
    for (const auto* name : { "Foo Bar", "Blue 212" })
    {
        const auto file = program.getFolders().cabinetsFolder.getChildFile(juce::String(name) + ".qlcab");
        file.getParentDirectory().createDirectory();
        file.replaceWithData(test::previewContainer(name).getData(), test::previewContainer(name).getSize());
    }
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    program.unit().setParameter(24, 80, false);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_TRUE(signedIn(program));

    test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
    ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
    auto* page = program.page<PelkaMarkettaComponent>();
    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; })) << page->searchLabel->getText();
    test::writePageSnapshot(*page, "PelkaMarkettaComponent-catalogue.png");

    // The cabinet view of "Foo Bar", tried on the unit.
    page->showCabinet(1, false);
    ASSERT_EQ(page->currentCabinet.name, "Foo Bar");
    const auto files = program.unit().getReceivedFiles().size();
    test::clickByTrigger(*page->downloadButton);
    ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() > files; }));
    EXPECT_TRUE(program.waitFor([&] { return page->cabPreviewLabel->getText() == "Foo Bar"; }));
    int previewRequests = 0;
    for (const auto& r : server.getRequests())
        previewRequests += r.rawTarget == "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab" ? 1 : 0;
    EXPECT_EQ(previewRequests, 1);
    // Moving the output knob sends its offset from the minimum.
    auto* output = dynamic_cast<juce::Slider*>(page->parameterControls.get(24));
    ASSERT_NE(output, nullptr);
    output->setValue(output->getMinimum() + 90.0, juce::sendNotificationSync);
    EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(24) == 90; }));
    test::writePageSnapshot(*page, "PelkaMarkettaComponent-preview.png");

    test::clickByTrigger(*page->addButton);
    test::clickByTrigger(*page->backToListButton);
    test::clickByTrigger(*page->addPackButton);
    EXPECT_EQ(page->cartListBox->getModel()->getNumRows(), 2);
    EXPECT_EQ(page->cartTotal->getText(), "45.90 " + juce::String::fromUTF8("\xe2\x82\xac"));
    test::writePageSnapshot(*page, "PelkaMarkettaComponent-cart.png");

    test::clickByTrigger(*page->markettaButton);
    EXPECT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
    // The unit's values are those it had before the store, whatever the try-out strip changed.
    EXPECT_TRUE(program.waitFor([&] { return program.unit().getParameter(24) == 80; }));
}

// The store's welcome greets a player once a run, whether or not they tick "Don't Show again";
// the tick is what the settings file keeps for the next run.
TEST(StorePageShell, TheWelcomeShowsOnceARunAndItsTickIsSaved)
{
    for (const bool tick : { false, true })
    {
        SCOPED_TRACE(tick ? "ticked" : "not ticked");
        TestHttpServer server;
        serveStoreWithCategories(server);
        AssembledProgram program({ "pelka", server.rootUrl() });
        program.unit().playPreset(AssembledProgram::firstSimulationPreset);
        ASSERT_TRUE(program.waitForPage("PelkaComponent"));
        ASSERT_TRUE(signedIn(program));

        test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
        ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
        auto* welcome = program.page<PelkaMarkettaComponent>()->getWelcomeWindow();
        ASSERT_NE(welcome, nullptr);
        ASSERT_NE(welcome->mDontShowAgainToggle, nullptr);
        if (tick)
            test::clickByTrigger(*welcome->mDontShowAgainToggle);
        test::clickByTrigger(*welcome->mSingleButton);
        EXPECT_TRUE(program.waitFor([&] { return program.page<PelkaMarkettaComponent>()->getWelcomeWindow() == nullptr; }));

        // A file not written yet holds the default: on.
        int kept = 1;
        if (const auto settings = juce::parseXML(program.controller().getSettings().getConfigFile()))
            if (auto* row = settings->getChildByName("ShowWelcomeMarkettaWindow"))
                kept = row->getIntAttribute("value", 1);
        EXPECT_EQ(kept, tick ? 0 : 1);

        // Back to the editor and into the store again: the page asks for its welcome as it opens.
        test::clickByTrigger(*program.page<PelkaMarkettaComponent>()->markettaButton);
        ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
        test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
        ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
        EXPECT_EQ(program.page<PelkaMarkettaComponent>()->getWelcomeWindow(), nullptr);
    }
}
} // namespace zavori
