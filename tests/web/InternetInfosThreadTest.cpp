/*
 * Tests a worker thread that talks to a store web service and the parsing helpers it relies on.
 * Each run starts with a sign-in check, asks for three version texts once, and then works through
 * a queue of numbered actions: the catalogue, the categories, the discounts and the cabinet
 * information files. A local HTTP server gives canned replies, and StoreHost supplies the session,
 * the cabinet folder and the list and update states while recording progress at each request. The
 * tests check which requests are made and in what order, their queries, the lists that result, the
 * log lines and the connection counts. The StoreReplies readers and the list comparators are also
 * tested directly.
 */
#include "platform/SafePngDecoder.h"
#include "support/JucePrinters.h"
#include "support/NamesOf.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/CabinetDescriptionFile.h"
#include "web/CabinetFixtures.h"
#include "web/InfoFileBatch.h"
#include "web/InternetInfosThread.h"
#include "web/StoreReplies.h"
#include "web/WebRequest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;
using test::namesOf;
// Every store option is served at this one path, and the "opt" query parameter selects which one;
// requestedOptions relies on this to tell option requests apart from file fetches.
const juce::String api = "/modules/qlLicenses/api.php";

// Test host handed to each InternetInfosThread. The tests change its fields between runs to steer
// what the thread finds: the server root, the cabinet folder, the cabinet list state and the
// update-busy flag.
class StoreHost : public InternetInfosThread::Host
{
public:
    // With three actions queued, the first test records four progress values. One session is taken
    // before the actions start, and each action then takes one, showing the share of actions
    // already done (0, 1/3, 2/3).
    StoreSession getStoreSession() override
    {
        // Each action asks for the session just before its request: what the progress was then
        // tells how far the run had come.
        if (thread != nullptr)
        {
            // Several requests may ask for a session at once (information files are fetched a few
            // at a time), so additions to progressAtRequests are made under the lock.
            const std::lock_guard<std::mutex> lock(mutex);
            // This is only recorded when a test has set thread, so tests that leave it null record
            // nothing.
            progressAtRequests.add(thread->getProgress());
        }
        // The version string and the login and password set here are what the queries show as
        // ver=4.0.3, login=player%40example.com and pwdR=abcdef.
        return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" };
    }

    // The controller's sign-in check, as the store service sees it.
    int verifyStoreAccount() override
    {
        // This builds its own session rather than calling getStoreSession, which is why the
        // sign-in request adds no progress value. The reply is trimmed, so "false\n" still matches
        // "false".
        const auto reply = WebRequest::readWholeReply(StoreSession { StoreAddress(root), "4.0.3", "player@example.com",
                                                                     "abcdef" }.accountRequest("iul"),
                                                      nullptr).trim();
        // An empty reply gives 0. AFailedAccountCheckRunsNothingButReports expects noConnection
        // both for an empty body and for a status 500 reply.
        if (reply.isEmpty()) return 0;
        // "true" gives 3, which the thread reports as signedIn in the first test.
        if (reply == "true") return 3;
        // "false" gives 2, shown as wrongLogin in the failed-check cases.
        if (reply == "false") return 2;
        // Any other text, such as "maybe", gives 1, which those cases expect as connectionError.
        return 1;
    }

    // The thread reads cached descriptions (.qlcab) and pictures from this folder and writes
    // refreshed ones back to it.
    juce::File getStoreCabinetsFolder() override { return folder; }
    // While this is listing, action 3 asks for nothing beyond the sign-in and version requests, as
    // CabinetInfoFilesAreFetchedWhenNewerAndReplaceTheirRecords shows.
    TsrListThread::State getCabinetListState() override { return listState.load(); }
    // Set to true mid-test so that a pass over the information files ends before its first
    // product.
    bool isUpdateThreadDownloadingCabinets() override { return updateBusy.load(); }

    juce::String root;
    juce::File folder;
    // These two flags are atomic because the test body writes them while the thread may read them.
    std::atomic<TsrListThread::State> listState { TsrListThread::State::finished };
    std::atomic<bool> updateBusy { false };
    // Left null by most tests; only the first test points it at the thread so that progress can be
    // sampled.
    InternetInfosThread* thread = nullptr;
    std::mutex mutex;
    // Filled only through getStoreSession, under mutex, and read after the thread has exited.
    juce::Array<double> progressAtRequests;
};

// Listener that appends its name to a shared log when a run finishes. The first test uses two of
// them to show that listeners are called in the reverse order they were added ("B" before "A").
struct OrderListener : InternetInfosThread::Listener
{
    // The log and the mutex are held by reference and belong to the test, so both must outlive the
    // listener and every run it sees.
    OrderListener(const juce::String& n, juce::StringArray& log, std::mutex& m) : name(n), calls(log), mutex(m) {}
    void internetInfosFinished() override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.add(name);
    }
    juce::String name;
    juce::StringArray& calls;
    std::mutex& mutex;
};

juce::String description(const juce::String& attributes, const juce::String& children = {})
{
    // Every description built here is Version 2. A Version 1 file such as "Old" is left out of the
    // store lists and logged as Err 616.
    return "<Cab Version=\"2\" " + attributes + ">" + children + "</Cab>";
}

juce::String product(const juce::String& attributes)
{
    // Builds one self-closing product element for a catalogue reply; callers pass its attributes
    // already quoted.
    return "<product " + attributes + "/>";
}
} // namespace

// Fixture shared by most tests. Its temporary folder, server and log capture are created fresh for
// each test, and host points at them before any thread is built.
class InternetInfosThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Tests that start their own server change host.root to it, so only that server's requests
        // and connections are counted.
        host.root = server.rootUrl();
        // The cabinet folder is a subfolder of the temporary folder and must exist before
        // descriptions are written into it or listed from it.
        host.folder = folder.file("Cabinets");
        host.folder.createDirectory();
        // Every run's sign-in check succeeds by default. Tests that need a failure call
        // serveOption("iul", ...) again, which takes the place of this reply.
        serveOption("iul", Reply::text("true"));
        // The three version texts are served by default. The first run stores them, so later runs
        // in the same test ask for none of them unless one failed.
        serveOption("gbv", Reply::text("4.0.3"));
        serveOption("gcv", Reply::text("1.2"));
        serveOption("gmv", Reply::text("7"));
    }

    void serveOption(const juce::String& option, const Reply& reply)
    {
        server.serve(api, { { "opt", option } }, reply);
    }

    void storeDescription(const juce::String& name, const juce::String& xml)
    {
        // Descriptions are stored zlib-compressed under the cabinet's name with the .qlcab
        // extension, which is where the thread looks for them.
        test::writeZlibXml(host.folder.getChildFile(name + ".qlcab"), xml);
    }

    void runToEnd(InternetInfosThread& thread)
    {
        // Starts a run and fails the test if it does not end within 20 s, so a run that hangs
        // cannot stall the suite.
        thread.start();
        ASSERT_TRUE(thread.waitForThreadToExit(20000));
    }

    // "opt" of each request to the store service, in arrival order.
    juce::StringArray requestedOptions() const
    {
        // Requests other than option requests (the info-file fetches) add their whole path, so a
        // fetch made by mistake still shows up in comparisons.
        juce::StringArray options;
        for (auto& r : server.getRequests())
            options.add(r.path == api ? r.parameters["opt"] : r.path);
        return options;
    }

    test::TemporaryFolder folder;
    test::TestHttpServer server;
    test::ScopedLogCapture log;
    StoreHost host;
};

TEST_F(InternetInfosThreadTest, RunChecksTheAccountFetchesVersionsOnceThenTheQueue)
{
    // Minimal well-formed replies are enough here; this test looks only at the order of requests
    // and at the thread's state, not at list contents.
    serveOption("lic", Reply::text("<s><products/></s>"));
    serveOption("glct", Reply::text("<c/>"));
    serveOption("gpi", Reply::text("<d/>"));

    std::mutex mutex;
    juce::StringArray calls;
    OrderListener a("A", calls, mutex), b("B", calls, mutex);

    // Setting host.thread lets getStoreSession sample this thread's progress.
    InternetInfosThread thread(host);
    host.thread = &thread;
    thread.addListener(&a);
    thread.addListener(&b);
    thread.addAction(InternetInfosThread::loadStoreCabinetsAction);
    thread.addAction(InternetInfosThread::loadCategoriesAction);
    thread.addAction(InternetInfosThread::loadDiscountsAction);
    runToEnd(thread);

    // Seven requests: the sign-in check, the three version texts in a fixed order, then one
    // request per queued action in queue order.
    EXPECT_EQ(requestedOptions(), (juce::StringArray { "iul", "gbv", "gcv", "gmv", "lic", "glct", "gpi" }));
    // With three actions, the progress values are 0 before the first, then 1/3 and 2/3 as each
    // action completes. The leading 0.0 is the session taken before the actions began.
    EXPECT_EQ(host.progressAtRequests, (juce::Array<double> { 0.0, 0.0, 1.0 / 3.0, 2.0 / 3.0 }));
    // The listeners are called in the reverse order of addListener.
    EXPECT_EQ(calls, (juce::StringArray { "B", "A" }));
    EXPECT_EQ(thread.getRunState(), InternetInfosThread::RunState::ended);
    EXPECT_TRUE(thread.isLastRunComplete());
    EXPECT_EQ(thread.getProgress(), 1.0);
    EXPECT_EQ(thread.getAccountStatus(), InternetInfosThread::signedIn);
    EXPECT_EQ(thread.getVersionGbv(), "4.0.3");
    EXPECT_EQ(thread.getVersionGcv(), "1.2");
    EXPECT_EQ(thread.getVersionGmv(), "7");

    // What each request carries: the account only where it is asked for.
    const auto requests = server.getRequests();
    // The version query carries neither ver nor the account. The catalogue and category requests
    // carry the account, while the discount request carries only the version.
    EXPECT_EQ(requests[1].query, "device=vadare&opt=gbv");
    // The "@" in the login is percent-encoded as %40 in the query.
    EXPECT_EQ(requests[4].query, "device=vadare&ver=4.0.3&opt=lic&login=player%40example.com&pwdR=abcdef");
    EXPECT_EQ(requests[5].query, "device=vadare&ver=4.0.3&opt=glct&login=player%40example.com&pwdR=abcdef");
    EXPECT_EQ(requests[6].query, "device=vadare&ver=4.0.3&opt=gpi");

    // The versions are kept: the next run only checks the account and works the queue.
    server.clearRequests();
    // The queue is not emptied by a run that completes, so the same three actions run again. Only
    // the sign-in check is added in front of them.
    runToEnd(thread);
    EXPECT_EQ(requestedOptions(), (juce::StringArray { "iul", "lic", "glct", "gpi" }));
}

// A run's own requests (the account check, the version texts, the lists) go one after the other
// to one server: they share a connection, and one cut on the way does not cost the requests
// after it, which connect anew.
TEST_F(InternetInfosThreadTest, ARunsRequestsShareOneConnection)
{
    // Ten bytes of this reply is cut short inside the root element, so it cannot be read as a
    // list.
    const auto categories = juce::String("<cats><category catID=\"1\" catName=\"All\"/></cats>");
    // connections is the number of TCP connections the server should accept during the run: 1 when
    // every reply is whole, and 2 when a cut forces the requests after it onto a new connection.
    struct Case { const char* name; Reply categoryReply; int connections; };
    const Case cases[] = {
        { "every reply whole",      Reply::text(categories),                    1 },
        { "the category reply cut", Reply::text(categories).truncatedAfter(10), 2 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh server for each case keeps acceptedConnections counting only this case's run.
        test::TestHttpServer store;
        for (auto [option, text] : { std::pair<const char*, const char*> { "iul", "true" }, { "gbv", "4.0.3" }, { "gcv", "1.2" },
                                     { "gmv", "7" }, { "lic", "<s><products/></s>" },
                                     { "gpi", "<discounts><discount discountID=\"7\" discountQuantity=\"1\" discountPercent=\"50\"/></discounts>" } })
            store.serve(api, { { "opt", option } }, Reply::text(text));
        store.serve(api, { { "opt", "glct" } }, c.categoryReply);
        host.root = store.rootUrl();

        InternetInfosThread thread(host);
        thread.addAction(InternetInfosThread::loadStoreCabinetsAction);
        thread.addAction(InternetInfosThread::loadCategoriesAction);
        thread.addAction(InternetInfosThread::loadDiscountsAction);
        runToEnd(thread);

        // All seven requests arrive even when the category reply is cut, so the cut does not stop
        // the run.
        EXPECT_EQ(store.getRequests().size(), 7u);
        EXPECT_EQ(thread.getAccountStatus(), InternetInfosThread::signedIn);
        EXPECT_EQ(thread.getVersionGmv(), "7");
        // The discount list is read from the request that follows the cut, over the new
        // connection.
        EXPECT_EQ(thread.getStoreDiscounts().size(), 1);
        EXPECT_EQ(store.acceptedConnections(), c.connections);
    }
}

TEST_F(InternetInfosThreadTest, AFailedAccountCheckRunsNothingButReports)
{
    // Each case pairs a sign-in reply with the account status and the log line it must produce.
    struct Case { const char* name; Reply reply; int status; const char* logLine; };
    const Case cases[] = {
        { "wrong password", Reply::text("false\n"), InternetInfosThread::wrongLogin,      "warning 603" },
        { "no answer",      Reply::text(""),        InternetInfosThread::noConnection,    "warning 602" },
        { "server error",   Reply::text("x").withStatus(500), InternetInfosThread::noConnection, "warning 602" },
        { "odd answer",     Reply::text("maybe"),   InternetInfosThread::connectionError, "Err 604" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The fixture's server and log are shared across cases, so each case starts from empty
        // before reading them.
        server.clearRequests();
        log.clear();
        serveOption("iul", c.reply);
        std::mutex mutex;
        juce::StringArray calls;
        OrderListener listener("L", calls, mutex);

        // A new thread per case, so no state from the previous case can leak in.
        InternetInfosThread thread(host);
        thread.addListener(&listener);
        // Queued actions must not run after a failed sign-in; the test also checks that they stay
        // queued.
        thread.addAction(2);
        thread.addAction(1);
        runToEnd(thread);

        // The sign-in failure stops the run before the version texts, so "iul" is the only
        // request.
        EXPECT_EQ(requestedOptions(), juce::StringArray { "iul" });
        EXPECT_TRUE(log.contains(c.logLine));
        EXPECT_EQ(thread.getAccountStatus(), c.status);
        EXPECT_FALSE(thread.isLastRunComplete());
        EXPECT_EQ(thread.getActions(), (juce::Array<int> { 2, 1 })) << "the queue waits for the next start";
        // Listeners are still told that the run ended, even though it did nothing.
        EXPECT_EQ(calls, juce::StringArray { "L" });
    }
}

TEST_F(InternetInfosThreadTest, AFailedVersionQueryIsAskedAgainNextRun)
{
    // A 404 for one version leaves that version empty without failing the run.
    serveOption("gcv", Reply::text("").withStatus(404));
    InternetInfosThread thread(host);
    runToEnd(thread);
    EXPECT_TRUE(thread.getVersionGcv().isEmpty());

    serveOption("gcv", Reply::text("1.3"));
    server.clearRequests();
    runToEnd(thread);
    // The next run asks again only for the version still missing; gbv and gmv were kept from the
    // first run.
    EXPECT_EQ(requestedOptions(), (juce::StringArray { "iul", "gcv" }));
    EXPECT_EQ(thread.getVersionGcv(), "1.3");
}

TEST_F(InternetInfosThreadTest, StoreListsComeInTheirOrder)
{
    // Every name here gets a valid Version 2 description, so whether it is listed depends only on
    // the catalogue entry. "Hidden" is written too, to show that a file on disk does not list a
    // cabinet by itself.
    for (auto* name : { "bravo", "Alpha", "_first", "9 Volt", "\xc3\x89mile", "Alp", "Hidden" })
        storeDescription(juce::String::fromUTF8(name), description("Studio=\"Quorle\" Instrument=\"1\"",
                                                                     "<CabDsc>Warm</CabDsc>"));
    // These cases fail in different ways: "Old" has the wrong version, "Broken" is not zlib data,
    // and "AlphaC" is a picture file that is read into Alpha's record.
    storeDescription("Old", "<Cab Version=\"1\"/>");
    test::writeBytes(host.folder.getChildFile("Broken.qlcab"), juce::MemoryBlock("not zlib", 8));
    test::writeBytes(host.folder.getChildFile("AlphaC"), test::pngBytes(3, 2, juce::Colours::red));

    // With a 20 % tax rate, Alpha's price of 10 becomes 12. Each of the odd products tests one
    // rule: the empty name, the "Hidden" product that is neither on sale nor bought, "9 Volt",
    // which is only bought, "Missing", which has no file, the path and line-break names, and so
    // on.
    serveOption("lic", Reply::text(
        "<store><taxRate value=\"20\"/><products>"
        + product("name=\"bravo\" id=\"2\" onSale=\"yes\" cabPrice=\"10\" cabRate=\"3.5\" cabSize=\"2x12\"")
        + product("name=\"Alpha\" id=\"1\" onSale=\"1\" cabBought=\"1\" cabPrice=\"10\" cabRate=\"2.5\" rated=\"t\"")
        + product("name=\"\" id=\"9\" onSale=\"1\"")
        + product("name=\"_first\" id=\"3\" onSale=\"1\" cabRate=\"2.49\"")
        + product("name=\"Hidden\" id=\"4\" onSale=\"false\" cabBought=\"0\"")
        + product("name=\"9 Volt\" id=\"5\" cabBought=\"1\"")
        + product("name=\"Missing\" id=\"6\" onSale=\"1\"")
        + product("name=\"Old\" id=\"7\" onSale=\"1\"")
        + product("name=\"Broken\" id=\"8\" onSale=\"1\"")
        + product("name=\"../Alpha\" id=\"10\" onSale=\"1\"")
        + product("name=\"Evil&#10;Err 999 forged\" id=\"13\" onSale=\"1\"")
        + juce::String::fromUTF8("<product name=\"\xc3\x89mile\" id=\"11\" onSale=\"1\"/>")
        + product("name=\"Alp\" id=\"12\" onSale=\"1\"")
        + "</products></store>"));
    // The category reply includes a stray <other/> element, a category with no cabinets ("Empty")
    // and cabinet lists given in both orders, so that the reading and sorting rules can be traced.
    serveOption("glct", Reply::text(
        "<cats>"
        "<category catID=\"1\" catName=\"First three\"><cabsNotBought a=\"1\" b=\"2\"/><cabsBought c=\"3\"/></category>"
        "<other/>"
        "<category catID=\"2\" catName=\"Five\"><cabsNotBought a=\"10\" b=\"11\" c=\"12\"/><cabsBought x=\"13\" y=\"14\"/></category>"
        "<category catID=\"3\" catName=\"Empty\"/>"
        "<category catID=\"4\" catName=\"Second three\"><cabsBought a=\"5\" b=\"9\"/><cabsNotBought c=\"7\"/></category>"
        "<category catID=\"5\" catName=\"Two\" catDescription=\"Bought\"><cabsBought a=\"5\" b=\"9\"/></category>"
        "</cats>"));
    // The discounts come in an order that is not by id. There is one non-discount element, and
    // discount 5 has no percent, which still leaves it in the list.
    serveOption("gpi", Reply::text(
        "<discounts><discount discountID=\"7\" discountQuantity=\"1\" discountPercent=\"50\"/>"
        "<discount discountID=\"2\" discountName=\"Two\" discountPriority=\"3\" discountQuantity=\"9\" discountPercent=\"5\"/>"
        "<nothing/><discount discountID=\"5\" discountQuantity=\"3\"/></discounts>"));

    InternetInfosThread thread(host);
    // Action 2 fetches the catalogue ("lic"), as the first run in UnusableRepliesLeaveEmptyLists
    // shows. Action 0 fetches the discounts ("gpi"), as QueueHandling shows.
    thread.addAction(2);
    thread.addAction(1);
    thread.addAction(0);
    runToEnd(thread);

    // The cabinet records in the catalogue's order, the catalogue by name (ASCII case folded).
    const auto entries = thread.getStoreCabinetEntries();
    // The entries keep the catalogue's order. The names dropped are the empty name, Hidden,
    // Missing, Old, Broken and the two names that are not file names.
    EXPECT_EQ(namesOf(entries), (juce::StringArray { "bravo", "Alpha", "_first", "9 Volt",
                                                    juce::String::fromUTF8("\xc3\x89mile"), "Alp" }));
    const auto cabinets = thread.getStoreCabinets();
    // The sort folds only ASCII case: "9" comes before "_" (0x39 < 0x5F), "_" comes before the
    // letters once they are folded to lower case, "Alp" comes before "Alpha", and the name with a
    // non-ASCII first character comes last.
    EXPECT_EQ(namesOf(cabinets), (juce::StringArray { "9 Volt", "_first", "Alp", "Alpha", "bravo",
                                                      juce::String::fromUTF8("\xc3\x89mile") }));

    // The forged name holds an XML line-break entity. The log must show it escaped as \n, so the
    // text after it cannot pass for a log line of its own.
    for (auto* line : { "Err 610", "Err 612 cabName = Missing", "Err 616 cabName = Old", "Err 615 cabName = Broken",
                        "Err 918 [../Alpha] is not a file name", "Err 918 [Evil\\nErr 999 forged] is not a file name" })
        EXPECT_TRUE(log.contains(line)) << line;
    for (const auto& line : log.lines())
        EXPECT_FALSE(line.containsAnyOf("\r\n")) << "a name from the server starts a log line of its own: " << line;
    // A product that is neither on sale nor bought is skipped without a log line.
    EXPECT_FALSE(log.lines().joinIntoString("\n").contains("Hidden")) << "neither on sale nor bought: skipped silently";

    // Index 3 in the sorted list is Alpha ("9 Volt", "_first", "Alp", "Alpha").
    const auto& alpha = cabinets.getReference(3);
    EXPECT_EQ(alpha.id, 1);
    EXPECT_EQ(alpha.price, 12.0f) << "10 with 20 % tax";
    // A rate of 2.5 rounds to 2 and bravo's 3.5 rounds to 4, the round-half-to-even rule that
    // PricesAndRatings pins down.
    EXPECT_EQ(alpha.rating, 2);
    EXPECT_TRUE(alpha.rated);
    EXPECT_TRUE(alpha.bought);
    EXPECT_EQ(alpha.description, "Warm");
    EXPECT_EQ(alpha.madeBy, "Quorle");
    EXPECT_EQ(alpha.instrument, 1);
    // The picture comes from the "AlphaC" file written above, which is 3 pixels wide.
    EXPECT_EQ(alpha.picture.getWidth(), 3);
    EXPECT_EQ(cabinets.getReference(4).rating, 4);
    EXPECT_EQ(cabinets.getReference(4).cabSize, "2x12");
    // Index 1 is "_first": a rate of 2.49 rounds down to 2.
    EXPECT_EQ(cabinets.getReference(1).rating, 2);
    EXPECT_EQ(thread.getTaxRate(), 20.0f);

    const auto& bravo = entries.getReference(0);
    EXPECT_TRUE(bravo.online);
    EXPECT_EQ(bravo.productId, 2);
    EXPECT_EQ(bravo.cabSize, "2x12");
    // The entry for bravo carries no local data file.
    EXPECT_EQ(bravo.dataFile, juce::File());

    // Categories: largest first, the store's order among equals; ids not bought first.
    const auto categories = thread.getStoreCategories();
    // "Empty" has no cabinets and is dropped, and <other/> is not a category, which leaves four of
    // the five.
    ASSERT_EQ(categories.size(), 4);
    juce::StringArray categoryNames;
    for (auto& c : categories)
        categoryNames.add(c.catName);
    // The categories are sorted by cabinet count, largest first: Five (5), then the two with
    // three, in the store's order, then Two (2).
    EXPECT_EQ(categoryNames, (juce::StringArray { "Five", "First three", "Second three", "Two" }));
    // In "First three", a and b are not bought and c is bought, so the ids are 1, 2, 3 with one
    // bought.
    EXPECT_EQ(categories[1].cabinetIds, (juce::Array<int> { 1, 2, 3 }));
    EXPECT_EQ(categories[1].boughtCount, 1);
    // "Second three" lists its bought ids first in the XML, yet the unbought 7 still comes before
    // the bought 5 and 9.
    EXPECT_EQ(categories[2].cabinetIds, (juce::Array<int> { 7, 5, 9 }));
    EXPECT_EQ(categories[3].cabinetIds, (juce::Array<int> { 5, 9 }));
    EXPECT_EQ(categories[3].boughtCount, 2);
    EXPECT_EQ(categories[3].cabinetCount, 2);
    EXPECT_EQ(categories[3].catDescription, "Bought");

    // Discounts by id, whatever their other values.
    const auto discounts = thread.getStoreDiscounts();
    ASSERT_EQ(discounts.size(), 3);
    EXPECT_EQ(discounts[0].discountID, 2);
    EXPECT_EQ(discounts[0].discountName, "Two");
    EXPECT_EQ(discounts[0].discountPriority, 3);
    EXPECT_EQ(discounts[0].discountQuantity, 9);
    EXPECT_EQ(discounts[1].discountID, 5);
    EXPECT_EQ(discounts[2].discountID, 7);
    EXPECT_EQ(discounts[2].discountPercent, 50);
}

// A category lists each of its cabinets as an attribute: 2,000 of them in one is a store's
// ordinary size, and the reply is refused only for its size.
TEST_F(InternetInfosThreadTest, ALargeCategoryIsReadWholeAndARepliesSizeIsBounded)
{
    // Builds 2,000 attributes, c0="1" through c1999="2000", all on one cabinsNotBought element.
    juce::String ids;
    for (int i = 0; i < 2000; ++i)
        ids << " c" << i << "=\"" << (i + 1) << "\"";
    const juce::String large = "<c><category catID=\"1\" catName=\"Large\"><cabsNotBought" + ids
                               + "/><cabsBought b=\"7\"/></category><category catID=\"2\" catName=\"Small\">"
                                 "<cabsNotBought a=\"3\"/></category></c>";
    juce::Array<StoreCategory> categories;
    ASSERT_EQ(StoreReplies::readCategories(large, categories, {}), StoreReplies::ListReply::read);
    ASSERT_EQ(categories.size(), 2);
    // That is 2,000 unbought ids plus the one bought id 7, giving 2001. The unbought ids come
    // first, so index 1999 holds 2000 and index 2000 holds 7.
    EXPECT_EQ(categories[0].cabinetCount, 2001);
    EXPECT_EQ(categories[0].boughtCount, 1);
    EXPECT_EQ(categories[0].cabinetIds[1999], 2000);
    EXPECT_EQ(categories[0].cabinetIds[2000], 7);

    // Padding of maxCategoriesReplyBytes spaces, added to a reply that is already non-empty, puts
    // the whole over the limit while leaving the XML valid.
    const auto padding = juce::String::repeatedString(" ", (int) StoreReplies::maxCategoriesReplyBytes);
    categories.clear();
    // The size alone makes the reply unreadable, and the output list is left untouched, so it
    // stays empty.
    EXPECT_EQ(StoreReplies::readCategories(large + padding, categories, {}), StoreReplies::ListReply::notReadable);
    EXPECT_TRUE(categories.isEmpty());
}

// The category lists are read as the parser meets them, never into the framework's elements:
// those put every attribute name into the framework's global string pool, which takes a new name
// by shifting along every name it holds (a category of 200,000 cabinets took half a minute, and
// a quit waited for it). The pool is left as it was, and a stop asked while a long list is read
// ends the reading there.
TEST_F(InternetInfosThreadTest, ALongCategoryListIsReadPastTheFrameworksStringPoolAndStopsAtOnce)
{
    // Attribute names nobody has pooled before.
    const auto prefix = "zq" + juce::String::toHexString(juce::Random().nextInt64()) + "_";
    // 20,000 attributes are enough to make pooling every name slow, so a reader that pooled them
    // would be clearly seen.
    constexpr int count = 20000;
    juce::MemoryOutputStream text;
    text << "<c><category catID=\"1\"><cabsNotBought";
    for (int i = 0; i < count; ++i)
        text << " " << prefix << i << "=\"" << (i + 1) << "\"";
    text << "/></category></c>";
    const auto reply = text.toString();

    juce::Array<StoreCategory> categories;
    // Passing an empty callback means no stop is ever asked for, and the whole list is read.
    ASSERT_EQ(StoreReplies::readCategories(reply, categories, {}), StoreReplies::ListReply::read);
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].cabinetCount, count);
    EXPECT_EQ(categories[0].cabinetIds[count - 1], count);

    // The pool takes a text it does not hold as it is; one it holds gives its own back.
    for (int i : { 0, count / 2, count - 1 })
    {
        const auto name = prefix + juce::String(i);
        // getPooledString hands back the pool's own copy of a string the pool already holds. An
        // address equal to name's shows that the name was not in the pool before this call.
        const auto pooled = juce::StringPool::getGlobalPool().getPooledString(name);
        EXPECT_EQ(pooled.getCharPointer().getAddress(), name.getCharPointer().getAddress())
            << name << " went into the framework's string pool";
    }

    // Three elements lead to the list: the fourth question can only come from inside it.
    int asked = 0;
    categories.clear();
    // The callback answers "stop" from its fourth call on. Per the comment above, three calls come
    // before the list, so the fourth comes from inside it.
    ASSERT_EQ(StoreReplies::readCategories(reply, categories, [&asked] { return ++asked > 3; }), StoreReplies::ListReply::read);
    // A stop inside the list still returns read, but no category is added. The stream text is only
    // what failing prints.
    EXPECT_TRUE(categories.isEmpty()) << "the list was read to its end";
    // Exactly four calls shows the reader gave up at the first check inside the list and did not
    // ask again.
    EXPECT_EQ(asked, 4);
}

// Exact log lines for a categories or discounts reply that cannot be read; they are shared by the
// tests below.
const char* const categoriesUnreadable = "Store categories reply not readable: the categories kept as they were";
const char* const discountsUnreadable = "Store discounts reply not readable: the discounts kept as they were";

TEST_F(InternetInfosThreadTest, UnusableRepliesLeaveEmptyLists)
{
    // Alpha's description has no attributes beyond the version, which is enough for the
    // catalogue's one product to be listed.
    storeDescription("Alpha", description(""));
    // A tax rate of 5 is set here so that each case can show whether its catalogue reply replaced
    // it.
    const auto good = "<s><taxRate value=\"5\"/><products>" + product("name=\"Alpha\" onSale=\"1\"") + "</products></s>";

    struct Case { const char* name; juce::String catalogue; juce::String categories; juce::String discounts;
                  juce::StringArray logLines; float taxRate; };
    // "refused": Err 640, with no line for the categories or discounts and the tax rate kept. "not
    // XML": Err 641 plus both unreadable lines. "no products": Err 642, and the one category,
    // which has no cabinets, leaves an empty list. "none usable": products with no usable entry,
    // and a tax rate of 0 because none was given.
    const Case cases[] = {
        { "refused",      "false",               "false",      "false", { "Err 640" },                          5.0f },
        { "not XML",      "oops",                "<c>",        "",      { "Err 641", categoriesUnreadable, discountsUnreadable }, 5.0f },
        { "no products",  "<s><taxRate value=\"8\"/></s>", "<c><category catID=\"1\"/></c>", "<d/>",
                                                                        { "Err 642", "Empty store cat list" },  8.0f },
        { "none usable",  "<s><products><p name=\"Alpha\"/></products></s>", "<c/>", "<d/>",
                                                                        { "Empty store cab list", "Empty store cat list" }, 0.0f },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        InternetInfosThread thread(host);

        // Lists filled by an earlier run are emptied by a reply that brings nothing.
        serveOption("lic", Reply::text(good));
        // The first run queues only the catalogue action, so Alpha is listed before the failing
        // replies are served.
        thread.addAction(2);
        runToEnd(thread);
        ASSERT_EQ(thread.getStoreCabinets().size(), 1);

        log.clear();
        serveOption("lic", Reply::text(c.catalogue));
        serveOption("glct", Reply::text(c.categories));
        serveOption("gpi", Reply::text(c.discounts));
        // The queue still holds action 2 from the first run, so this run fetches the catalogue
        // again with the case's reply, along with the categories and discounts.
        thread.addAction(1);
        thread.addAction(0);
        runToEnd(thread);

        EXPECT_TRUE(thread.getStoreCabinets().isEmpty());
        EXPECT_TRUE(thread.getStoreCabinetEntries().isEmpty());
        EXPECT_TRUE(thread.getStoreCategories().isEmpty());
        EXPECT_TRUE(thread.getStoreDiscounts().isEmpty());
        // Only the "no products" case brings a new tax rate (8). "none usable" gives 0, and the
        // two failed catalogue cases keep 5.
        EXPECT_EQ(thread.getTaxRate(), c.taxRate);
        // The log lines are compared exactly, in order, so no other line may appear.
        EXPECT_EQ(log.lines(), c.logLines);
    }
}

// A reply that does not come whole, or is not the store's list, tells nothing of the store: it is
// logged, and the categories and discounts shown stay until one does. The store's "false" ends
// them, without a log line.
TEST_F(InternetInfosThreadTest, ACategoriesOrDiscountsReplyNotReadKeepsTheListsItFound)
{
    // One category and one discount to start with. Every failing reply afterwards must leave these
    // counts at 1.
    const juce::String categories = "<c><category catID=\"4\"><cabsBought a=\"1\"/></category></c>";
    const juce::String discounts = "<d><discount discountID=\"2\" discountPercent=\"10\"/></d>";
    const auto webPage = Reply::text("<html><body>Service unavailable</body></html>", "text/html");
    // A 3 MB attribute is over maxListAttributeBytes, so a reply with one can be well-formed XML
    // and still unreadable.
    const auto oneLongAttribute = Reply::text("<c a=\"" + juce::String::repeatedString("x", 3 * 1024 * 1024) + "\"/>");
    InternetInfosThread thread(host);
    // Each call serves the two replies given and queues both actions again. The queue already
    // holds them from earlier calls, so every run works them again.
    auto runWith = [&](const Reply& categoriesReply, const Reply& discountsReply) {
        serveOption("glct", categoriesReply);
        serveOption("gpi", discountsReply);
        thread.addAction(InternetInfosThread::loadCategoriesAction);
        thread.addAction(InternetInfosThread::loadDiscountsAction);
        runToEnd(thread);
    };
    runWith(Reply::text(categories), Reply::text(discounts));
    ASSERT_EQ(thread.getStoreCategories().size(), 1);
    ASSERT_EQ(thread.getStoreDiscounts().size(), 1);

    struct Case { const char* name; Reply categories, discounts; };
    const Case cases[] = {
        { "not XML",  Reply::text("<c><category"),               Reply::text("<d><discount") },
        { "cut",      Reply::text(categories).truncatedAfter(20), Reply::text(discounts).truncatedAfter(20) },
        { "empty",    Reply::text(""),                            Reply::text("") },
        { "refused",  Reply::text("").withStatus(500),            Reply::text("").withStatus(500) },
        { "web page", webPage,                                    webPage },
        { "3 MB attribute", oneLongAttribute,                     oneLongAttribute },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        log.clear();
        runWith(k.categories, k.discounts);
        EXPECT_EQ(thread.getStoreCategories().size(), 1);
        EXPECT_EQ(thread.getStoreDiscounts().size(), 1);
        EXPECT_TRUE(log.contains(categoriesUnreadable));
        EXPECT_TRUE(log.contains(discountsUnreadable));
    }

    log.clear();
    // The literal "false" empties both lists, and no log line is written for it.
    runWith(Reply::text("false"), Reply::text("false"));
    EXPECT_TRUE(thread.getStoreCategories().isEmpty());
    EXPECT_TRUE(thread.getStoreDiscounts().isEmpty());
    EXPECT_EQ(log.lines(), juce::StringArray());
}

// What each reply says of the store's list: the store's document under a root of any name, the
// store's "false", or nothing (a web page in place of the list, at any case or prefix; an
// attribute no list of the store's holds).
TEST(StoreReplies, ListRepliesTellTheStoresListFromItsAbsenceAndFromAnythingElse)
{
    using List = StoreReplies::ListReply;
    // An attribute of exactly maxListAttributeBytes must still be read; a second case, one byte
    // longer, must not.
    const auto longest = juce::String::repeatedString("x", (int) StoreReplies::maxListAttributeBytes);
    const juce::String both = "<category catID=\"1\"><cabsBought a=\"1\"/></category><discount discountID=\"3\"/>";
    struct Case { juce::String reply; List expected; int categories, discounts; };
    // The root's name is free, except for "html" in any case or under a namespace prefix. An html
    // element inside a list root is fine. Only "false" gives none, and the empty string is
    // unreadable, not none.
    const Case cases[] = {
        { "<c>" + both + "</c>",                                       List::read,        1, 1 },
        { "<list/>",                                                   List::read,        0, 0 },
        { "<c><html/></c>",                                            List::read,        0, 0 },
        { "<c name=\"" + longest + "\">" + both + "</c>",              List::read,        1, 1 },
        { "false",                                                     List::none,        0, 0 },
        { "",                                                          List::notReadable, 0, 0 },
        { "Service unavailable",                                       List::notReadable, 0, 0 },
        { "<html><body>Service unavailable</body></html>",             List::notReadable, 0, 0 },
        { "<HTML>" + both + "</HTML>",                                 List::notReadable, 0, 0 },
        { "<h:html xmlns:h=\"http://www.w3.org/1999/xhtml\"/>",        List::notReadable, 0, 0 },
        { "<c>" + both + "<x name=\"" + longest + "x\"/></c>",         List::notReadable, 0, 0 },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.reply.substring(0, 80));
        juce::Array<StoreCategory> categories;
        juce::Array<StoreDiscount> discounts;
        // Both readers get the same text, and each picks out only its own elements: the category
        // for one and the discount for the other.
        EXPECT_EQ(StoreReplies::readCategories(k.reply, categories, {}), k.expected);
        EXPECT_EQ(StoreReplies::readDiscounts(k.reply, discounts, {}), k.expected);
        EXPECT_EQ(categories.size(), k.categories);
        EXPECT_EQ(discounts.size(), k.discounts);
    }
}

TEST_F(InternetInfosThreadTest, PricesAndRatings)
{
    struct PriceCase { double price; float tax; float expected; };
    // The price with tax is price × (1 + tax / 100): 10 with 20 % gives 12, 0 % leaves 10, and a
    // price of 0 stays 0.
    for (auto& c : { PriceCase { 10.0, 20.0f, 12.0f }, { 10.0, 0.0f, 10.0f }, { 0.0, 20.0f, 0.0f } })
        EXPECT_EQ(StoreReplies::priceWithTax(c.price, c.tax), c.expected) << c.price << " " << c.tax;
    // A NaN tax rate is not replaced by a default; the result is NaN.
    EXPECT_TRUE(std::isnan(StoreReplies::priceWithTax(10.0, std::numeric_limits<float>::quiet_NaN())));

    struct RatingCase { double rate; int rating; };
    // Halves round to the even integer (3.5→4, 2.5→2, 4.5→4, -1.5→-2). A value beyond the int
    // range, or NaN, gives 0.
    for (auto& c : { RatingCase { 3.5, 4 }, { 2.5, 2 }, { 4.5, 4 }, { 2.49, 2 }, { 2.51, 3 }, { -1.5, -2 },
                     RatingCase { 1e300, 0 }, { std::numeric_limits<double>::quiet_NaN(), 0 } })
        EXPECT_EQ(StoreReplies::roundRating(c.rate), c.rating) << c.rate;
}

// Numbers beyond the range of their type (the framework's reader overflows on such exponents)
// read as no number: 0.
TEST_F(InternetInfosThreadTest, NumbersBeyondTheirRangeReadAsNone)
{
    // The tax rate and the rate overflow double, the price of 1e400 does as well, and the id
    // overflows int. The reply still reads as ok.
    const auto reply = CatalogueReply::read("<s><taxRate value=\"1e99999999999\"/><products><p name=\"A\" id=\"99999999999\""
                                            " cabRate=\"-1e99999999999\" cabPrice=\"1e400\"/></products></s>");
    ASSERT_EQ(reply.status, CatalogueReply::Status::ok);
    EXPECT_EQ(reply.taxRate, 0.0f);
    ASSERT_EQ(reply.products.size(), 1u);
    const auto& product = reply.products.front();
    EXPECT_EQ(product.cabRate, 0.0);
    EXPECT_EQ(product.cabPrice, 0.0);
    // With both inputs read as 0, the price with tax is 0, not infinity or NaN.
    EXPECT_EQ(StoreReplies::priceWithTax(product.cabPrice, reply.taxRate), 0.0f);
}

TEST_F(InternetInfosThreadTest, QueueHandling)
{
    // An unknown code is logged and skipped; the rest is carried out.
    serveOption("gpi", Reply::text("<d/>"));
    InternetInfosThread thread(host);
    // 7 is a code with no action; the 0 after it must still run.
    thread.addAction(7);
    thread.addAction(0);
    runToEnd(thread);
    EXPECT_TRUE(log.contains("Error! Unknown mArrayListOfActions index"));
    EXPECT_TRUE(requestedOptions().contains("gpi"));
    EXPECT_TRUE(thread.isLastRunComplete());

    // Two starts before the run ends make one run.
    server.clearRequests();
    // The 300 ms delay holds the first run in its sign-in check while the second start() is
    // called.
    serveOption("iul", Reply::text("true").delayedBy(300));
    // With the queue cleared and the versions already known, a run's only request is the sign-in
    // check, so a second run would show up as a second "iul".
    thread.clearActions();
    thread.start();
    thread.start();
    ASSERT_TRUE(thread.waitForThreadToExit(20000));
    EXPECT_EQ(requestedOptions(), juce::StringArray { "iul" });
}

TEST_F(InternetInfosThreadTest, ResetDuringARunStopsItSilently)
{
    // The 10 s delay keeps the run blocked on the catalogue request when reset() is called.
    serveOption("lic", Reply::text("<s/>").delayedBy(10000));
    std::mutex mutex;
    juce::StringArray calls;
    OrderListener listener("L", calls, mutex);

    InternetInfosThread thread(host);
    thread.addListener(&listener);
    thread.addAction(2);
    thread.addAction(1);
    thread.start();
    // Five requests mean the run is waiting on "lic", the first action's request.
    ASSERT_TRUE(server.waitForRequestCount(5, 5000)); // iul, three versions, lic

    const auto started = juce::Time::getMillisecondCounter();
    thread.reset();
    // reset() must return well before the 10 s delay ends, so it cannot simply wait for the reply.
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 5000u);

    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(thread.getActions().isEmpty());
    EXPECT_FALSE(requestedOptions().contains("glct"));
    EXPECT_EQ(thread.getRunState(), InternetInfosThread::RunState::idle);
    // reset() clears the sign-in result and the versions as well as the queue, so the thread is
    // back to its state before its first run.
    EXPECT_EQ(thread.getAccountStatus(), InternetInfosThread::noConnection);
    EXPECT_FALSE(thread.isLastRunComplete());
    EXPECT_TRUE(thread.getVersionGbv().isEmpty());
}

TEST_F(InternetInfosThreadTest, CabinetInfoFilesAreFetchedWhenNewerAndReplaceTheirRecords)
{
    // Builds a zlib-compressed Version 2 description for the server, dated infDate and made by
    // "New". With withPicture set, it also carries an Image_c element holding a 5×5 PNG as hex.
    const auto infoFile = [](const juce::String& infDate, bool withPicture) {
        return test::zlibOf(description("InfDate=\"" + infDate + "\" Studio=\"New\"",
                                        withPicture ? "<Image_c Data=\"" + test::hexOf(test::pngBytes(5, 5, juce::Colours::red)) + "\"/>"
                                                    : juce::String()));
    };
    // The local dates, set against each product's date: "Same" is equal, "Older" is a day behind,
    // and "Undated" and "Zero" have none. "Broken" is not valid zlib.
    storeDescription("Same", description("InfDate=\"2015-06-01\""));
    storeDescription("Older", description("InfDate=\"2015-05-31\""));
    storeDescription("Undated", description(""));
    storeDescription("Zero", description(""));
    test::writeBytes(host.folder.getChildFile("Broken.qlcab"), juce::MemoryBlock("damaged", 7));

    // The product dates decide the fetches. "Big Box 2" has no local file, "Undated" has no date,
    // and "Zero" has an all-zero date.
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>"
                                   + product("name=\"Big Box 2\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Same\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Older\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Undated\" onSale=\"1\"")
                                   + product("name=\"Zero\" onSale=\"1\" infDate=\"0000-00-00\"")
                                   + product("name=\"Broken\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + "</products></s>"));
    // The file name keeps its blanks here; the request target must send them as %20.
    server.serve("/quorle_data/cabinets_info/Big Box 2.infocab", Reply::bytes(infoFile("2015-06-01", true)));
    server.serve("/quorle_data/cabinets_info/Older.infocab", Reply::bytes(infoFile("2015-06-01", false)));
    server.serve("/quorle_data/cabinets_info/Broken.infocab", Reply::bytes(infoFile("2015-06-01", false)));

    InternetInfosThread thread(host);

    // Nothing is asked while the cabinet list thread has not finished a listing.
    host.listState = TsrListThread::State::listing;
    thread.addAction(3);
    runToEnd(thread);
    EXPECT_EQ(requestedOptions(), (juce::StringArray { "iul", "gbv", "gcv", "gmv" }));

    // The catalogue first: the cabinets without a usable description are left out.
    host.listState = TsrListThread::State::finished;
    thread.clearActions();
    thread.addAction(2);
    runToEnd(thread);
    // "Big Box 2" has no local description and "Broken" cannot be read, so both are left out of
    // this catalogue.
    ASSERT_EQ(namesOf(thread.getStoreCabinets()), (juce::StringArray { "Older", "Same", "Undated", "Zero" }));

    // A finished thread asked for the information files runs that alone, staying "ended".
    server.clearRequests();
    // Called on a thread whose run has ended: it starts a run at once without the state leaving
    // ended.
    thread.requestCabinetInfoFiles();
    EXPECT_EQ(thread.getRunState(), InternetInfosThread::RunState::ended);
    ASSERT_TRUE(thread.waitForThreadToExit(20000));
    // After the pass the queue holds only action 3; the earlier action 2 is gone.
    EXPECT_EQ(thread.getActions(), juce::Array<int> { 3 });

    juce::StringArray fetched;
    for (auto& r : server.getRequests())
        if (r.path.startsWith("/quorle_data/"))
            fetched.add(r.rawTarget);
    // Sorted because fetches made in parallel can arrive in any order.
    fetched.sort(false); // fetched a few at once
    // "Big Box 2" is fetched because it is missing, "Older" because it is out of date, and
    // "Broken" because it cannot be read. "Same", "Undated" and "Zero" are not fetched.
    EXPECT_EQ(fetched, (juce::StringArray { "/quorle_data/cabinets_info/Big%20Box%202.infocab",
                                            "/quorle_data/cabinets_info/Broken.infocab",
                                            "/quorle_data/cabinets_info/Older.infocab" }));
    // Broken's file is still fetched and replaced, as the loop below checks, even though the log
    // names it under Err 624.
    EXPECT_TRUE(log.contains("Err 624 (1 cabinet): Broken")) << log.lines().joinIntoString(" | ");

    // Each refreshed cabinet is once in both lists, at their ends, in the order refreshed.
    EXPECT_EQ(namesOf(thread.getStoreCabinets()),
              (juce::StringArray { "Same", "Undated", "Zero", "Big Box 2", "Older", "Broken" }));
    EXPECT_EQ(namesOf(thread.getStoreCabinetEntries()),
              (juce::StringArray { "Same", "Undated", "Zero", "Big Box 2", "Older", "Broken" }));
    EXPECT_EQ(thread.getStoreCabinets().getLast().madeBy, "New");

    for (auto* name : { "Big Box 2", "Older", "Broken" })
    {
        // No downloaded .infocab file is left behind; each one ends up as the cabinet's .qlcab.
        EXPECT_FALSE(host.folder.getChildFile(juce::String(name) + ".infocab").exists()) << name;
        std::unique_ptr<juce::XmlElement> root;
        ASSERT_EQ(CabinetDescriptionFile::read(host.folder.getChildFile(juce::String(name) + ".qlcab"), root),
                  CabinetDescriptionFile::ReadStatus::ok) << name;
        EXPECT_EQ(root->getStringAttribute("InfDate"), "2015-06-01");
    }
    // The picture in the Image_c element is written to the "Big Box 2C" file, and it is 5 pixels
    // wide.
    EXPECT_EQ(decodePngFileSafely(host.folder.getChildFile("Big Box 2C")).getWidth(), 5);

    // Up to date now: another pass fetches nothing. While the update thread downloads
    // cabinets, the pass ends before its first product.
    server.clearRequests();
    thread.requestCabinetInfoFiles();
    ASSERT_TRUE(thread.waitForThreadToExit(20000));
    // The update thread is marked busy, and Same's local date is made older than the catalogue's,
    // so a pass that went on would fetch it.
    host.updateBusy = true;
    storeDescription("Same", description("InfDate=\"2000-01-01\""));
    thread.requestCabinetInfoFiles();
    ASSERT_TRUE(thread.waitForThreadToExit(20000));
    // Two passes, each a sign-in check and a catalogue request with no file fetches. The first
    // finds everything up to date, and the second stops because of updateBusy.
    EXPECT_EQ(requestedOptions(), (juce::StringArray { "iul", "lic", "iul", "lic" }));

    // An idle thread that holds the action already keeps its queue as it is.
    InternetInfosThread idle(host);
    idle.addAction(3);
    // The action is already queued, so no second copy is added, and the thread is not started.
    idle.requestCabinetInfoFiles();
    EXPECT_EQ(idle.getActions(), juce::Array<int> { 3 });
    EXPECT_FALSE(idle.isThreadRunning());
    EXPECT_EQ(idle.getRunState(), InternetInfosThread::RunState::idle);
}

// The cache is written without syncs: a picture a power cut emptied is fetched again with its
// description, whose date alone would keep it as it is.
TEST_F(InternetInfosThreadTest, AnEmptiedPictureIsFetchedAgainWithItsDescription)
{
    for (auto* name : { "Emptied", "Whole" })
    {
        storeDescription(name, description("InfDate=\"2015-06-01\""));
        // Both cabinets get a whole 3×2 picture in their "F" file, and their descriptions carry
        // the same date as the catalogue.
        test::writeBytes(host.folder.getChildFile(juce::String(name) + "F"), test::pngBytes(3, 2, juce::Colours::red));
    }
    // A zero-byte "EmptiedT" file is what marks this cabinet for a fetch, even though its date
    // matches.
    test::writeBytes(host.folder.getChildFile("EmptiedT"), juce::MemoryBlock());
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>"
                                   + product("name=\"Emptied\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Whole\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + "</products></s>"));
    server.serve("/quorle_data/cabinets_info/Emptied.infocab",
                 Reply::bytes(test::zlibOf(description("InfDate=\"2015-06-01\"", "<Image_t Data=\""
                                                       + test::hexOf(test::pngBytes(4, 4, juce::Colours::red)) + "\"/>"))));

    InternetInfosThread thread(host);
    host.listState = TsrListThread::State::finished;
    thread.addAction(2);
    runToEnd(thread);
    server.clearRequests();
    thread.requestCabinetInfoFiles();
    ASSERT_TRUE(thread.waitForThreadToExit(20000));

    juce::StringArray fetched;
    for (auto& r : server.getRequests())
        if (r.path.startsWith("/quorle_data/"))
            fetched.add(r.rawTarget);
    EXPECT_EQ(fetched, juce::StringArray("/quorle_data/cabinets_info/Emptied.infocab"));
    // The fetched description's Image_t picture is 4 pixels wide and is written over the empty
    // "EmptiedT" file.
    EXPECT_EQ(decodePngFileSafely(host.folder.getChildFile("EmptiedT")).getWidth(), 4);
}

// Replacing many records at once ends as replacing them one after the other would: each
// replacement drops the first record of its name, so a name the catalogue lists twice keeps two.
TEST_F(InternetInfosThreadTest, ReplacingManyCabinetsDropsTheFirstRecordOfEachName)
{
    for (auto* name : { "A", "B", "C", "Twice" })
        storeDescription(name, description("Studio=\"Old\""));
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>" + product("name=\"Twice\" onSale=\"1\"")
                                   + product("name=\"C\" onSale=\"1\"") + product("name=\"A\" onSale=\"1\"")
                                   + product("name=\"Twice\" onSale=\"1\"") + product("name=\"B\" onSale=\"1\"")
                                   + "</products></s>"));
    // The catalogue lists Twice twice, so two Twice records exist before any replacement.
    InternetInfosThread thread(host);
    thread.addAction(2);
    runToEnd(thread);
    ASSERT_EQ(namesOf(thread.getStoreCabinets()), (juce::StringArray { "A", "B", "C", "Twice", "Twice" }));

    // Only A, C and Twice are rewritten with Studio "New", so B is the one record the replacements
    // below must not touch.
    for (auto* name : { "A", "C", "Twice" })
        storeDescription(name, description("Studio=\"New\""));
    const auto onSale = [](const juce::String& name) {
        StoreProduct p;
        p.name = name;
        p.onSale = true;
        return p;
    };
    const auto a = onSale("A"), c = onSale("C"), twice = onSale("Twice");

    // The catalogue sorts the cabinets by name; the entries stay in the reply's order.
    struct Case { StoreProducts replaced; juce::StringArray cabinets, entries; };
    // Step 1 replaces C then A: the first C and the first A are dropped, and the new ones go at
    // the end of each list. Step 2 replaces Twice twice: each call drops the older Twice that is
    // first in the list and appends a new one, so two Twice records remain.
    for (const auto& step : { Case { { c, a }, { "B", "Twice", "Twice", "C", "A" }, { "Twice", "Twice", "B", "C", "A" } },
                              Case { { twice, twice }, { "B", "C", "A", "Twice", "Twice" }, { "B", "C", "A", "Twice", "Twice" } } })
    {
        SCOPED_TRACE(step.cabinets.joinIntoString(" "));
        thread.replaceStoreCabinets(step.replaced);
        EXPECT_EQ(namesOf(thread.getStoreCabinets()), step.cabinets);
        EXPECT_EQ(namesOf(thread.getStoreCabinetEntries()), step.entries);
    }
    // Every replaced record now reads the "New" description. B, never replaced, still shows "Old".
    for (auto& cabinet : thread.getStoreCabinets())
        EXPECT_EQ(cabinet.madeBy, cabinet.name == "B" ? "Old" : "New") << cabinet.name;
}

// A store whose information files cannot be had writes one line for them all, not one each.
TEST_F(InternetInfosThreadTest, UnreachableInformationFilesAreLoggedOnceForTheBatch)
{
    juce::String products;
    // Twelve products dated on the server, with no local descriptions and no files served, so
    // every fetch fails.
    for (int i = 0; i < 12; ++i)
        products += product("name=\"Cab " + juce::String(i) + "\" onSale=\"1\" infDate=\"2015-06-01\"");
    serveOption("lic", Reply::text("<s><products>" + products + "</products></s>"));

    InternetInfosThread thread(host);
    thread.addAction(3);
    runToEnd(thread);

    const auto lines = log.lines();
    int errors = 0;
    for (const auto& line : lines)
        errors += line.contains("Err 625") ? 1 : 0;
    // Exactly one Err 625 line covers all twelve failures.
    EXPECT_EQ(errors, 1) << lines.joinIntoString(" | ");
    // The line names the first ten cabinets and counts the rest ("and 2 more").
    EXPECT_TRUE(log.contains("Err 625 (12 cabinets): Cab 0, Cab 1, Cab 2, Cab 3, Cab 4, Cab 5, Cab 6, Cab 7, Cab 8, "
                             "Cab 9, and 2 more"))
        << lines.joinIntoString(" | ");
}

// The information files of a large store come over the batch's few kept connections, not over
// a new connection each, whose set-up and tear-down on both ends cost more than a small file.
TEST_F(InternetInfosThreadTest, InformationFilesShareTheBatchsConnections)
{
    // 40 files is far more than downloadsAtOnce, so a new connection for each file would show up
    // as too many accepted connections.
    const int cabinets = 40;
    juce::String products;
    for (int i = 0; i < cabinets; ++i)
    {
        const auto name = "Cab " + juce::String(i);
        products += product("name=\"" + name + "\" onSale=\"1\" infDate=\"2015-06-01\"");
        server.serve("/quorle_data/cabinets_info/" + name + ".infocab",
                     Reply::bytes(test::zlibOf(description("InfDate=\"2015-06-01\" Studio=\"Store\""))));
    }
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>" + products + "</products></s>"));

    InternetInfosThread thread(host);
    thread.addAction(3);
    runToEnd(thread);

    EXPECT_EQ(thread.getStoreCabinets().size(), cabinets);
    // No line containing "Err" may appear; every fetch must succeed.
    EXPECT_FALSE(log.contains("Err")) << log.lines().joinIntoString(" | ");
    int files = 0;
    for (auto& r : server.getRequests())
        files += r.path.startsWith("/quorle_data/") ? 1 : 0;
    EXPECT_EQ(files, cabinets);
    // The account check, the version texts and the catalogue take a connection each.
    const int others = (int) server.getRequests().size() - files;
    // Other requests may take one connection each. The file fetches together may add at most
    // downloadsAtOnce more.
    EXPECT_LE(server.acceptedConnections(), others + InfoFileBatch::downloadsAtOnce);
}

// A refreshed cabinet's records stand where the run's last word puts them: at the end of both
// lists when the information files come last, where the catalogue puts them when it follows.
TEST_F(InternetInfosThreadTest, RefreshedCabinetsStandWhereTheRunsLastActionPutsThem)
{
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>"
                                   + product("name=\"Gamma\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Beta\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Alpha\" onSale=\"1\" infDate=\"2015-06-01\"") + "</products></s>"));
    // Only Beta has an information file served, and only Beta is set up below with a local date
    // older than the catalogue's.
    server.serve("/quorle_data/cabinets_info/Beta.infocab",
                 Reply::bytes(test::zlibOf(description("InfDate=\"2015-06-01\" Studio=\"New\""))));

    struct Case { juce::Array<int> actions; juce::StringArray cabinets, entries; };
    // Actions {3, 2}: Beta is refreshed first, then the catalogue rebuilds both lists in its own
    // order. Actions {2, 3}: the catalogue comes first, then Beta moves to the end of both lists.
    for (const auto& c : { Case { { 3, 2 }, { "Alpha", "Beta", "Gamma" }, { "Gamma", "Beta", "Alpha" } },
                           Case { { 2, 3 }, { "Alpha", "Gamma", "Beta" }, { "Gamma", "Alpha", "Beta" } } })
    {
        SCOPED_TRACE(c.cabinets.joinIntoString(" "));
        // The descriptions are rewritten for each case because the first case's refresh gave Beta
        // the new date.
        storeDescription("Alpha", description("InfDate=\"2015-06-01\" Studio=\"Old\""));
        storeDescription("Beta", description("InfDate=\"2015-05-31\" Studio=\"Old\""));
        storeDescription("Gamma", description("InfDate=\"2015-06-01\" Studio=\"Old\""));

        InternetInfosThread thread(host);
        for (int action : c.actions)
            thread.addAction(action);
        runToEnd(thread);

        EXPECT_EQ(namesOf(thread.getStoreCabinets()), c.cabinets);
        EXPECT_EQ(namesOf(thread.getStoreCabinetEntries()), c.entries);
        for (auto& cabinet : thread.getStoreCabinets())
            EXPECT_EQ(cabinet.madeBy, cabinet.name == "Beta" ? "New" : "Old") << cabinet.name;
    }
}

// Fetched a few at once, a cabinet the catalogue names twice is still fetched once: two
// downloads of it would write the same file at the same time.
TEST_F(InternetInfosThreadTest, ACabinetListedTwiceIsFetchedOnce)
{
    storeDescription("Twice", description("InfDate=\"2015-05-31\""));
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>"
                                   + product("name=\"Twice\" onSale=\"1\" infDate=\"2015-06-01\"")
                                   + product("name=\"Twice\" onSale=\"1\" infDate=\"2015-06-01\"") + "</products></s>"));
    // The pause holds the download open for a while, so a second fetch of the same name would
    // overlap the first.
    server.serve("/quorle_data/cabinets_info/Twice.infocab",
                 Reply::bytes(test::zlibOf(description("InfDate=\"2015-06-01\" Studio=\"New\"")))
                     .pausedAfter(10, 200));

    InternetInfosThread thread(host);
    host.listState = TsrListThread::State::finished;
    thread.addAction(3);
    runToEnd(thread);

    int fetches = 0;
    for (auto& r : server.getRequests())
        fetches += r.path == "/quorle_data/cabinets_info/Twice.infocab" ? 1 : 0;
    // Twice is listed twice but fetched once.
    EXPECT_EQ(fetches, 1);
    EXPECT_FALSE(log.contains("Err")) << log.lines().joinIntoString(" | ");
    std::unique_ptr<juce::XmlElement> root;
    ASSERT_EQ(CabinetDescriptionFile::read(host.folder.getChildFile("Twice.qlcab"), root),
              CabinetDescriptionFile::ReadStatus::ok);
    EXPECT_EQ(root->getStringAttribute("InfDate"), "2015-06-01");
}

TEST_F(InternetInfosThreadTest, ACutCabinetInfoFileLeavesTheDescriptionAsItWas)
{
    storeDescription("Older", description("InfDate=\"2015-05-31\""));
    const auto before = test::readBytes(host.folder.getChildFile("Older.qlcab"));
    serveOption("lic", Reply::text("<s><taxRate value=\"0\"/><products>"
                                   + product("name=\"Older\" onSale=\"1\" infDate=\"2015-06-01\"") + "</products></s>"));
    const auto info = test::zlibOf(description("InfDate=\"2015-06-01\"", "<Image_c Data=\""
                                                   + test::hexOf(test::pngBytes(64, 64, juce::Colours::red)) + "\"/>"));
    // Only half the compressed file is sent, which leaves the description unusable.
    server.serve("/quorle_data/cabinets_info/Older.infocab", Reply::bytes(info).truncatedAfter((int) info.getSize() / 2));

    InternetInfosThread thread(host);
    host.listState = TsrListThread::State::finished;
    thread.addAction(3);
    runToEnd(thread);

    // A file cut short is logged as Err 625 with the words "cut short" and the cabinet's name.
    EXPECT_TRUE(log.contains("Err 625 cut short (1 cabinet): Older")) << log.lines().joinIntoString(" | ");
    // The old .qlcab is unchanged, byte for byte.
    EXPECT_TRUE(test::readBytes(host.folder.getChildFile("Older.qlcab")) == before);
    juce::StringArray names;
    for (const auto& f : host.folder.findChildFiles(juce::File::findFilesAndDirectories, false))
        names.add(f.getFileName());
    // Only the original description is left in the folder: no partial download and no picture file
    // from the cut description.
    EXPECT_EQ(names, juce::StringArray { "Older.qlcab" });
}

TEST(StoreListOrder, ComparatorsGiveTheStoresOrder)
{
    struct NameCase { const char* first; const char* second; int sign; };
    const NameCase names[] = {
        { "_amp", "amp", -1 },               // "_" lies before the letters once they are folded
        { "_amp", "Amp", -1 },
        { "9 Volt", "Alpha", -1 },           // digits and the blank before letters
        { "Zed", "\xc3\x89mile", -1 },       // a non-ASCII first character after every ASCII one
        { "\xc3\xa9mile", "\xc3\x89mile", 1 },// only ASCII letters fold
        { "Box", "Box 2", -1 },              // a name before its longer forms
        { "", "A", -1 },
        { "MESA", "mesa", 0 },
        { "[x]", "a", -1 },
    };
    for (auto& c : names)
    {
        // compareNames is checked only by the sign of its result, so any negative or positive
        // value will do.
        const int result = StoreCabinetNameComparator::compareNames(juce::String::fromUTF8(c.first),
                                                                    juce::String::fromUTF8(c.second));
        // (result > 0) - (result < 0) maps the result to -1, 0 or 1 for comparison with the
        // expected sign.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.first << " / " << c.second;
    }

    juce::Array<StoreCategory> categories;
    // Two pairs of categories have equal counts (3 and 5), so the order the sort keeps among
    // equals can be seen.
    for (auto [id, count] : { std::pair { 1, 3 }, { 2, 5 }, { 3, 3 }, { 4, 1 }, { 5, 5 } })
    {
        StoreCategory c;
        c.catID = id;
        c.cabinetCount = count;
        categories.add(c);
    }
    StoreCategoryCountComparator bySize;
    // Passing true keeps the original order among equal counts, which gives 2, 5 (count 5), then
    // 1, 3 (count 3), then 4.
    categories.sort(bySize, true);
    juce::Array<int> ids;
    for (auto& c : categories)
        ids.add(c.catID);
    EXPECT_EQ(ids, (juce::Array<int> { 2, 5, 1, 3, 4 }));

    juce::Array<StoreDiscount> discounts;
    for (auto [id, quantity] : { std::pair { 7, 1 }, { 2, 9 }, { 5, 3 } })
    {
        StoreDiscount d;
        d.discountID = id;
        d.discountQuantity = quantity;
        discounts.add(d);
    }
    StoreDiscountIdComparator byId;
    // No stable order is asked for; the ids are all different, so the result is still 2, 5, 7.
    discounts.sort(byId, false);
    EXPECT_EQ(discounts[0].discountID, 2);
    EXPECT_EQ(discounts[1].discountID, 5);
    EXPECT_EQ(discounts[2].discountID, 7);
}
} // namespace zavori
