// The store as a player meets it when things go wrong, in the running program, on a Pelka and on
// a Halvo: the store entered while the server is away, store cabinets whose preview does not
// come or is no cabinet, a store too large for the old category reader, a first entry that
// fetches every cabinet's information file, and a server too slow for the sign-in.

#include "AssembledProgram.h"

#include "dialogs/CheckInternetWindow.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/CabinetBrowserParts.h"
#include "editors/FlowTestSupport.h"
#include "store/MarkettaPage.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using Reply = TestHttpServer::Reply;

namespace
{
const juce::String api = "/modules/qlLicenses/api.php";

struct Family
{
    const char* units;
    juce::String editor;
    juce::String store;
    int powerAmpVolume; // a knob of the try-out strip
    int simulationPreset; // a unit fresh from the factory plays this one to show the editor; -1: it does
};

/** Every family the program edits, from the family table, its pages by its channel column. */
std::vector<Family> everyFamily()
{
    std::vector<Family> families;
    for (const auto model : test::editedModels())
    {
        const bool twoChannel = test::isTwoChannel(model);
        families.push_back({ UnitFamily::get(model).name, test::pageClassName(model, "Component"),
                             test::pageClassName(model, "MarkettaComponent"), twoChannel ? 3 : 2,
                             twoChannel ? -1 : AssembledProgram::firstSimulationPreset });
    }
    return families;
}
const std::vector<Family> families = everyFamily();

/** The family's simulation editor, from a unit that plays a simulation preset. */
bool showsTheEditor(AssembledProgram& program, const Family& family)
{
    if (family.simulationPreset >= 0)
        program.unit().playPreset(family.simulationPreset);
    return program.waitForPage(family.editor);
}

/** Answers the modal windows that come up while the test's own code is held in a modal loop
    of the program (a click that opens one returns only once it is closed). */
struct ModalWatcher : private juce::Timer
{
    explicit ModalWatcher(std::function<bool(juce::Component&)> handle) : handler(std::move(handle)) { startTimer(20); }
    void timerCallback() override
    {
        if (auto* modal = juce::Component::getCurrentlyModalComponent(); modal != nullptr && modal != last)
            if (handler(*modal))
                last = modal;
    }
    std::function<bool(juce::Component&)> handler;
    juce::Component* last = nullptr;
};

/** The program's message window titled title, when it is the modal one. */
QuorleMessageWindow* modalMessage(const juce::String& title)
{
    auto* window = dynamic_cast<QuorleMessageWindow*>(juce::Component::getCurrentlyModalComponent());
    return window != nullptr && window->mTitleLabel->getText() == title ? window : nullptr;
}

/** Descriptions of the store's cabinets as the program keeps them (undated: up to date). */
void installDescriptions(const ProgramFolders& folders, const juce::StringArray& names)
{
    folders.cabinetsFolder.createDirectory();
    const auto description = test::zlibOf("<Cab Version=\"2\" Size=\"6\" Instrument=\"0\"><CabDsc>Closed back</CabDsc></Cab>");
    for (const auto& name : names)
        folders.cabinetsFolder.getChildFile(name + ".qlcab").replaceWithData(description.getData(), description.getSize());
}

bool signedIn(AssembledProgram& program)
{
    // Log In puts the idle page up while its window is open; the unit's page comes back after.
    return program.signIn("player@example.com", "secret") == 1
           && program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); })
           && program.waitFor([&] { return program.pageClass() != "IdleComponent"; });
}

/** From the editor's store button to the store page with its welcome window closed. */
MarkettaPage* openStore(AssembledProgram& program, const Family& family)
{
    auto* editor = dynamic_cast<CabinetBrowserParts*>(program.main().getPage());
    if (editor == nullptr)
        return nullptr;
    test::clickByTrigger(*editor->storeButton);
    if (! program.waitForPage(family.store))
        return nullptr;
    auto* page = dynamic_cast<MarkettaPage*>(program.main().getPage());
    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    return page;
}

int requestsFor(const TestHttpServer& server, const juce::String& rawTarget)
{
    int count = 0;
    for (const auto& r : server.getRequests())
        count += r.rawTarget == rawTarget ? 1 : 0;
    return count;
}
} // namespace

// Offline, the store button opens the no-connection window, which keeps trying: once the server
// answers it closes by itself and the way into the store goes on with the sign-in.
TEST(StoreFailures, TheStoreEnteredOfflineWaitsForTheServerInTheRetryingWindow)
{
    for (const auto& family : families)
    {
        SCOPED_TRACE(family.units);
        TestHttpServer server;
        AssembledProgram::serveStore(server);
        server.serve(api, { { "opt", "iul" } }, Reply::text("", "text/plain")); // no answer: offline
        AssembledProgram program({ family.units, server.rootUrl() });
        ASSERT_TRUE(showsTheEditor(program, family));
        auto* editor = dynamic_cast<CabinetBrowserParts*>(program.main().getPage());
        ASSERT_NE(editor, nullptr);

        bool connectionWindowSeen = false, signInSeen = false;
        const auto started = juce::Time::getMillisecondCounter();
        ModalWatcher watcher([&](juce::Component& modal) {
            if (auto* window = dynamic_cast<CheckInternetWindow*>(&modal))
            {
                // Only the store entry's own window keeps trying; any other is given up.
                if (window != editor->getFlows().getConnectionWindow())
                {
                    window->getCancelButton().triggerClick();
                    return true;
                }
                if (! connectionWindowSeen)
                {
                    connectionWindowSeen = window->getTitleLabel().getText() == "No Internet connection found";
                    server.serve(api, { { "opt", "iul" } }, Reply::text("false", "text/plain")); // the server is back
                }
                if (juce::Time::getMillisecondCounter() - started > 20000)
                    window->getCancelButton().triggerClick();
                return false;
            }
            if (dynamic_cast<MarkettaLoginWindow*>(&modal) != nullptr)
            {
                signInSeen = true;
                modal.exitModalState(0);
                return true;
            }
            return false;
        });
        test::clickByTrigger(*editor->storeButton);

        EXPECT_TRUE(connectionWindowSeen);
        EXPECT_TRUE(signInSeen);
        EXPECT_EQ(editor->getFlows().getConnectionWindow(), nullptr);
        EXPECT_FALSE(editor->storeButton->getToggleState());
        EXPECT_EQ(program.pageClass(), family.editor);
    }
}

// A preview that is no cabinet, one cut short and one from a server that is gone: each says so,
// the wait text goes, and Download asks again.
TEST(StoreFailures, FailedPreviewsSaySoAndDownloadAsksAgain)
{
    const juce::StringArray names { "Foo Bar", "Blue 212", "Gone 112" };
    const juce::String previews = "/quorle_data/qvx/qvx_preview_cabinets/";
    for (const auto& family : families)
    {
        SCOPED_TRACE(family.units);
        auto server = std::make_unique<TestHttpServer>();
        AssembledProgram::serveStore(*server);
        juce::String products, ids;
        for (int i = 0; i < names.size(); ++i)
        {
            products << "<p name=\"" << names[i] << "\" id=\"" << (11 + i) << "\" onSale=\"1\" cabBought=\"0\" cabPrice=\"10\"/>";
            ids << " c" << i << "=\"" << (11 + i) << "\"";
        }
        server->serve(api, { { "opt", "lic" } }, Reply::text("<s><products>" + products + "</products></s>"));
        server->serve(api, { { "opt", "glct" } },
                      Reply::text("<c><category catID=\"4\" catName=\"British\"><cabsNotBought" + ids + "/></category></c>"));
        server->serve(previews + "Foo Bar.qlcab", Reply::text("<html>Not here</html>", "text/html"));
        const auto cut = test::previewContainer("Blue 212");
        server->serve(previews + "Blue 212.qlcab", Reply::bytes(cut).truncatedAfter((int) cut.getSize() / 2));
        AssembledProgram program({ family.units, server->rootUrl() });
        installDescriptions(program.getFolders(), names);
        ASSERT_TRUE(showsTheEditor(program, family));
        ASSERT_TRUE(signedIn(program));
        auto* page = openStore(program, family);
        ASSERT_NE(page, nullptr) << program.pageClass();
        ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "3 available items"; }))
            << page->searchLabel->getText();

        auto show = [&](const juce::String& name) {
            for (int i = 0; i < names.size() && page->currentCabinet.name != name; ++i)
                page->showCabinet(i, false);
            return page->currentCabinet.name == name;
        };
        auto failureShown = [&] { return modalMessage("Download failed") != nullptr; };
        auto closeFailure = [&] { test::clickByTrigger(*modalMessage("Download failed")->mSingleButton); };

        // No cabinet in the reply: the user is told, and the next Download asks again.
        ASSERT_TRUE(show("Foo Bar"));
        test::clickByTrigger(*page->downloadButton);
        ASSERT_TRUE(program.waitFor(failureShown));
        closeFailure();
        const auto files = program.unit().getReceivedFiles().size();
        server->serve(previews + "Foo Bar.qlcab", Reply::bytes(test::previewContainer("Foo Bar")));
        test::clickByTrigger(*page->downloadButton);
        ASSERT_TRUE(program.waitFor([&] { return program.unit().getReceivedFiles().size() > files; }));
        EXPECT_EQ(requestsFor(*server, previews + "Foo%20Bar.qlcab"), 2);

        // Cut short: the wait text goes and stays gone, the failure is told.
        ASSERT_TRUE(show("Blue 212"));
        test::clickByTrigger(*page->downloadButton);
        ASSERT_TRUE(program.waitFor(failureShown));
        closeFailure();
        auto* volume = dynamic_cast<juce::Slider*>(page->parameterControls.get(family.powerAmpVolume));
        ASSERT_NE(volume, nullptr);
        program.unit().setParameter(family.powerAmpVolume, 23, true); // a round trip through the page's timer
        ASSERT_TRUE(program.waitFor([&] { return juce::roundToInt(volume->getValue() - volume->getMinimum()) == 23; }));
        EXPECT_FALSE(page->waitLabel->isVisible()) << page->waitLabel->getText();

        // The server gone: the no-connection window.
        ASSERT_TRUE(show("Gone 112"));
        server.reset();
        bool noConnectionSeen = false;
        ModalWatcher watcher([&](juce::Component& modal) {
            auto* window = dynamic_cast<CheckInternetWindow*>(&modal);
            if (window == nullptr)
                return false;
            noConnectionSeen = window->getTitleLabel().getText() == "No Internet connection found";
            window->getCancelButton().triggerClick();
            return true;
        });
        test::clickByTrigger(*page->downloadButton);
        EXPECT_TRUE(program.waitFor([&] { return noConnectionSeen; }));
    }
}

// A store of 10,000 cabinets, 2,000 of them in one category, opens with its whole catalogue.
TEST(StoreFailures, AStoreOfTenThousandCabinetsListsItsLargestCategory)
{
    constexpr int cabinets = 10000, largest = 2000;
    // Streams, not Strings: a String grows by its exact length, so ten thousand appends to one
    // copy it whole each time.
    juce::StringArray names;
    juce::MemoryOutputStream products;
    for (int i = 0; i < cabinets; ++i)
    {
        names.add("Cab " + juce::String(i));
        products << "<p name=\"Cab " << i << "\" id=\"" << (i + 1) << "\" onSale=\"1\" cabBought=\"" << (i % 9 == 0 ? 1 : 0)
                 << "\" cabPrice=\"5\"/>";
    }
    juce::MemoryOutputStream categories;
    for (int c = 0; c < 5; ++c)
    {
        juce::MemoryOutputStream notBought, bought;
        for (int i = c == 0 ? 0 : largest + c - 1; i < (c == 0 ? largest : cabinets); i += c == 0 ? 1 : 4)
            (i % 9 == 0 ? bought : notBought) << " c" << i << "=\"" << (i + 1) << "\"";
        categories << "<category catID=\"" << c << "\" catName=\"Category " << c << "\"><cabsNotBought" << notBought.toString()
                   << "/><cabsBought" << bought.toString() << "/></category>";
    }

    for (const auto& family : families)
    {
        SCOPED_TRACE(family.units);
        TestHttpServer server;
        AssembledProgram::serveStore(server);
        server.serve(api, { { "opt", "lic" } }, Reply::text("<s><products>" + products.toString() + "</products></s>"));
        server.serve(api, { { "opt", "glct" } }, Reply::text("<c>" + categories.toString() + "</c>"));
        AssembledProgram program({ family.units, server.rootUrl() });
        installDescriptions(program.getFolders(), names);
        ASSERT_TRUE(showsTheEditor(program, family));
        ASSERT_TRUE(signedIn(program));
        EXPECT_EQ(program.controller().getInternetInfosThread().getStoreCategories().size(), 5);

        auto* page = openStore(program, family);
        ASSERT_NE(page, nullptr) << program.pageClass();
        EXPECT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == juce::String(largest) + " available items"; }, 60000))
            << page->searchLabel->getText();
        EXPECT_EQ(page->categoryListBox->getModel()->getNumRows(), 5);
    }
}

// The first entry into a store whose descriptions are not on the computer yet fetches each
// cabinet's information file once, over the few connections the fetching threads keep rather
// than a new one a file, and then lists every cabinet.
TEST(StoreFailures, AFirstEntryFetchesEveryInformationFileOverKeptConnections)
{
    constexpr int cabinets = 60;
    juce::String products, ids;
    for (int i = 0; i < cabinets; ++i)
    {
        products << "<p name=\"Cab " << i << "\" id=\"" << (i + 1) << "\" onSale=\"1\" cabBought=\"0\" cabPrice=\"5\" "
                 << "infDate=\"2024-05-01\"/>";
        ids << " c" << i << "=\"" << (i + 1) << "\"";
    }
    const auto& family = families[0];
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    server.serve(api, { { "opt", "lic" } }, Reply::text("<s><products>" + products + "</products></s>"));
    server.serve(api, { { "opt", "glct" } },
                 Reply::text("<c><category catID=\"1\" catName=\"All\"><cabsNotBought" + ids + "/></category></c>"));
    const auto information = test::zlibOf("<Cab Version=\"2\" Size=\"6\" InfDate=\"2024-05-01\"><CabDsc>Closed back</CabDsc></Cab>");
    for (int i = 0; i < cabinets; ++i)
        server.serve("/quorle_data/cabinets_info/Cab " + juce::String(i) + ".infocab", Reply::bytes(information));

    AssembledProgram program({ family.units, server.rootUrl() });
    ASSERT_TRUE(showsTheEditor(program, family));
    ASSERT_TRUE(signedIn(program));
    auto* page = openStore(program, family);
    ASSERT_NE(page, nullptr) << program.pageClass();
    EXPECT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == juce::String(cabinets) + " available items"; }, 60000))
        << page->searchLabel->getText();

    int files = 0;
    for (int i = 0; i < cabinets; ++i)
        files += requestsFor(server, "/quorle_data/cabinets_info/Cab%20" + juce::String(i) + ".infocab") == 1 ? 1 : 0;
    EXPECT_EQ(files, cabinets);
    // Every other request of the program takes at most a connection of its own (a store
    // information run's own requests share one); the files take a few for each run that fetched
    // some (eight threads a run), far fewer than one a file.
    const int others = (int) server.getRequests().size() - cabinets;
    EXPECT_LT(server.acceptedConnections() - others, cabinets / 2);
}
// A server that announces a million bytes and sends one every quarter second: the sign-in gives
// up at its own limit (fewer than 100 bytes a second for 10 s), the window says the server could
// not be reached, and the log says that this end stopped the reply, not that the server cut it.
TEST(StoreFailures, ASignInToATooSlowServerEndsAtItsLimitAndSaysSo)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    juce::MemoryBlock million(1000000, true);
    server.serve(api, { { "opt", "iul" } }, Reply::bytes(million).trickled(1, 250));
    AssembledProgram program({ "pelka", server.rootUrl() });
    ASSERT_TRUE(program.waitFor([&] { return program.pageClass() != "IdleComponent"; }));
    test::ScopedLogCapture log; // in place of the program's log file, which the program opened

    program.chooseMenuItem(MainComponent::userMenu, MainComponent::logInItem);
    auto* window = program.waitForDialog<MarkettaLoginWindow>();
    ASSERT_NE(window, nullptr);
    program.type(window->getLoginEditor(), "player@example.com");
    program.type(window->getPasswordEditor(), "secret");
    window->getLoginButton().triggerClick();
    ASSERT_TRUE(program.waitFor([&] { return window->getErrorLabel().getText() == MarkettaLoginWindow::noServerText; }, 60000));

    const auto stopped = "Web request " + server.urlFor(api.substring(1)) + ": fewer than 100 bytes a second for 10 s, stopped after ";
    bool told = false, cut = false;
    for (const auto& line : log.lines())
    {
        told = told || (line.startsWith(stopped) && line.endsWith(" of 1000000 bytes"));
        cut = cut || line.contains("reply cut");
    }
    EXPECT_TRUE(told) << log.lines().joinIntoString(" | ");
    EXPECT_FALSE(cut) << log.lines().joinIntoString(" | ");
    window->exitModalState(0);
}
} // namespace zavori
