/*
 * Drives TsrListThread against a local test HTTP server and a temporary cabinet folder. ListHost
 * gives the thread its store session and folder and counts how many listings start. Each test
 * writes zlib-compressed descriptions (.qlcab) and data files (.qvx), serves a catalogue whose
 * products carry a bought flag, runs a listing, then reads back cabinets, missing files, status
 * and log. A full listing asks the store once and lists only bought cabinets it can read. A
 * refresh asks nothing and adds to the list, and with the server refused the folder alone decides.
 */
#include "support/JucePrinters.h"
#include "support/NamesOf.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/CabinetFixtures.h"
#include "web/TsrListThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;
using test::fileNamesOf;
using test::namesOf;

// The tests set root and folder before a listing starts; the session built from them supplies the
// version, login and token seen in the store request's query.
class ListHost : public TsrListThread::Host
{
public:
    StoreSession getStoreSession() override
    {
        // The login reaches the request percent-escaped ("%40"), while the token goes through
        // unchanged, as the full listing's query shows.
        return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" };
    }
    juce::File getCabinetFolder() override { return folder; }
    void cabinetListingStarted() override { ++listingsStarted; }

    juce::String root;
    juce::File folder;
    std::atomic<int> listingsStarted { 0 };
};

// Records the order in which listeners hear of a listing.
struct OrderListener : TsrListThread::Listener
{
    // All listeners write to one log under one shared mutex, so the log's order is the order the
    // calls arrived in.
    OrderListener(const juce::String& n, juce::StringArray& log, std::mutex& m) : name(n), calls(log), mutex(m) {}
    void tsrListFinished() override
    {
        const std::lock_guard<std::mutex> lock(mutex);
        calls.add(name);
    }
    juce::String name;
    juce::StringArray& calls;
    std::mutex& mutex;
};

// onSale is always 1 here; only cabBought tells a bought product (1) from one that is not (0).
juce::String product(const juce::String& name, bool bought)
{
    return "<p name=\"" + name + "\" id=\"1\" onSale=\"1\" cabBought=\"" + (bought ? "1" : "0") + "\"/>";
}

juce::String catalogue(const juce::String& products)
{
    return "<store><taxRate value=\"20\"/><products>" + products + "</products></store>";
}

} // namespace

class TsrListThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A test may still replace root afterwards, for instance with a refused address, before
        // any listing reads the session.
        host.root = server.rootUrl();
        host.folder = folder.file("Cabinets");
        host.folder.createDirectory();
    }

    void serveCatalogue(const Reply& reply)
    {
        // Only a request to api.php whose query holds opt=lic gets this reply; the full listing's
        // query below carries it.
        server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, reply);
    }

    // An installed cabinet as the update thread leaves it: a container still holding its data
    // file and front picture.
    void installContainer(const juce::String& name, int speakerConfig, const juce::String& attributes = {})
    {
        // The Hauteur of 300 and the 4 by 4 front picture are what the listing tests read back as
        // hauteur and frontImage width.
        const auto data = test::cabinetDataFile(speakerConfig, 1, 1);
        test::writeZlibXml(host.folder.getChildFile(name + ".qlcab"),
                           "<Cab Hauteur=\"300\" " + attributes + "><Qvx Data=\"" + test::hexOf(data) + "\"/>"
                           "<Image Data=\"" + test::hexOf(test::pngBytes(4, 4, juce::Colours::red)) + "\"/></Cab>");
    }

    void runListing(TsrListThread& thread, bool refresh)
    {
        thread.startListing(host.folder, refresh);
        // Twenty seconds bounds a hung listing; an ASSERT failure here ends the test before it
        // reads results from a thread still running.
        ASSERT_TRUE(thread.waitForThreadToExit(20000));
    }

    test::TemporaryFolder folder;
    test::TestHttpServer server;
    test::ScopedLogCapture log;
    ListHost host;
};

TEST_F(TsrListThreadTest, FullListingUnpacksTheAccountsCabinetsAndNamesTheMissingOnes)
{
    installContainer("Alpha", 5);                                   // version 1: the header decides
    test::writeZlibXml(host.folder.getChildFile("Bravo.qlcab"), "<Cab Version=\"2\"/>"); // no data file
    installContainer("Echo", 4, "Version=\"2\" Size=\"2\" Instrument=\"0\"");
    test::writeZlibXml(host.folder.getChildFile("Delta.qlcab"), "<Cab/>");
    test::writeBytes(host.folder.getChildFile("Delta.qvx"), test::cabinetDataFile(1, 0, 0, 100)); // header too short
    installContainer("Foxtrot", 3);                                 // on the computer but not bought

    // Echo appears twice and is listed once. "../Echo" is refused with Err 918, and Foxtrot is
    // left out because it is installed but not bought.
    serveCatalogue(Reply::text(catalogue(product("Alpha", true) + product("Bravo", true) + product("Foxtrot", false)
                                         + product("Delta", true) + product("Echo", true) + product("Echo", true)
                                         + product("../Echo", true))));

    std::mutex mutex;
    juce::StringArray calls;
    OrderListener first("first", calls, mutex), second("second", calls, mutex);
    TsrListThread thread(host);
    // "first" is added twice and a null listener once; the log below shows one call per distinct
    // listener, in the order they were added.
    thread.addListener(&first);
    thread.addListener(&second);
    thread.addListener(&first);
    thread.addListener(nullptr);
    EXPECT_EQ(thread.getStatus(), TsrListThread::nothingListedYet);

    runListing(thread, false);

    EXPECT_EQ(calls, (juce::StringArray { "first", "second" }));
    EXPECT_EQ(thread.getState(), TsrListThread::State::finished);
    EXPECT_EQ(thread.getStatus(), TsrListThread::listed);
    EXPECT_EQ(thread.getProgress(), 1.0f);
    EXPECT_EQ(host.listingsStarted.load(), 1);

    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 1u);
    // The parameters come in a fixed order: device and version from the address, then opt, then
    // the session's login and token.
    EXPECT_EQ(requests[0].query, "device=vadare&ver=4.0.3&opt=lic&login=player%40example.com&pwdR=abcdef");

    const auto cabinets = thread.getCabinets();
    // Only Alpha and Echo are both bought and readable. Bravo has no data file, Delta's header is
    // too short and Foxtrot is not bought.
    ASSERT_EQ(namesOf(cabinets), (juce::StringArray { "Alpha", "Echo" }));
    // Bravo's description carries no data, so its container is the one file reported missing.
    EXPECT_EQ(fileNamesOf(thread.getMissingFiles()), juce::StringArray { "Bravo.qlcab" });
    EXPECT_TRUE(log.contains("Err 918 [../Echo] is not a file name"));
    EXPECT_TRUE(log.contains("Cabinet data file " + host.folder.getChildFile("Delta.qvx").getFullPathName()
                             + " has no cabinet header: not listed"));

    const auto& alpha = cabinets.getReference(0);
    EXPECT_EQ(alpha.dataFile, host.folder.getChildFile("Alpha.qvx"));
    EXPECT_TRUE(alpha.dataFile.existsAsFile()) << "the container was unpacked";
    EXPECT_EQ((*alpha.header)[0], 8);
    EXPECT_EQ(alpha.size, 5);
    EXPECT_TRUE(alpha.open);
    EXPECT_EQ(alpha.instrument, 1);
    EXPECT_FALSE(alpha.online);
    EXPECT_EQ(alpha.hauteur, 300);
    EXPECT_EQ(alpha.frontImage.getWidth(), 4);

    const auto& echo = cabinets.getReference(1);
    EXPECT_EQ(echo.size, 2) << "a version 2 description overrides the header";
    EXPECT_EQ(echo.instrument, 0);

    // An index past the end gives a default record instead of failing: an empty name and
    // instrument -1.
    EXPECT_EQ(thread.getCabinet(7).name, juce::String()) << "outside the list: an empty record";
    EXPECT_EQ(thread.getCabinet(7).instrument, -1);
}

TEST_F(TsrListThreadTest, WithoutTheServerTheInstalledCabinetsAreListed)
{
    // With the connection refused, the catalogue cannot be fetched and the listing falls back to
    // the folder's contents.
    host.root = test::TestHttpServer::refusedRootUrl();
    test::writeZlibXml(host.folder.getChildFile("Alpha.qlcab"), "<Cab/>");
    test::writeBytes(host.folder.getChildFile("Alpha.qvx"), test::cabinetDataFile(5, 0, 0));
    // Offline, a description with no data file beside it is neither listed nor reported missing.
    test::writeZlibXml(host.folder.getChildFile("Store only.qlcab"), "<Cab Version=\"2\"/>");
    // A data file without a description is what gets reported: the missing file is the .qlcab of
    // the same name.
    test::writeBytes(host.folder.getChildFile("Zulu.qvx"), test::cabinetDataFile(1, 0, 0));

    TsrListThread thread(host);
    runListing(thread, false);

    EXPECT_EQ(thread.getStatus(), TsrListThread::listed);
    EXPECT_EQ(namesOf(thread.getCabinets()), juce::StringArray { "Alpha" });
    EXPECT_EQ(fileNamesOf(thread.getMissingFiles()), juce::StringArray { "Zulu.qlcab" });
    EXPECT_TRUE(log.contains("Cabinet list: the account's cabinets could not be fetched; listing those in "
                             + host.folder.getFullPathName()));
}

// Every listing unpacks what the descriptions still carry: one whose payloads are empty (a cut
// or forged download) must not cost the user the installed cabinet.
TEST_F(TsrListThreadTest, AnEmptyPayloadInADescriptionLeavesTheInstalledCabinet)
{
    host.root = test::TestHttpServer::refusedRootUrl();
    const auto data = test::cabinetDataFile(5, 0, 0);
    const auto front = test::pngBytes(4, 4, juce::Colours::red);
    test::writeBytes(host.folder.getChildFile("Alpha.qvx"), data);
    // The front picture sits beside the data file under the cabinet name plus "F"; both files must
    // survive the empty payloads byte for byte.
    test::writeBytes(host.folder.getChildFile("AlphaF"), front);
    test::writeZlibXml(host.folder.getChildFile("Alpha.qlcab"), "<Cab><Qvx Data=\"\"/><Image Data=\"\"/></Cab>");

    // Two listings in a row. The second must find what the first left, and each logs the empty
    // payload once, which gives the count of 2 below.
    for (int listing = 0; listing < 2; ++listing)
    {
        SCOPED_TRACE("listing " + juce::String(listing));
        TsrListThread thread(host);
        runListing(thread, false);

        ASSERT_EQ(namesOf(thread.getCabinets()), juce::StringArray { "Alpha" });
        EXPECT_EQ(test::readBytes(host.folder.getChildFile("Alpha.qvx")), data);
        EXPECT_EQ(test::readBytes(host.folder.getChildFile("AlphaF")), front);
        EXPECT_EQ(thread.getCabinets().getReference(0).frontImage.getWidth(), 4);
    }
    EXPECT_EQ(log.count("Err 232 " + host.folder.getChildFile("Alpha.qlcab").getFullPathName()
                        + ": its Qvx payload is empty or not hexadecimal"), 2);
}

TEST_F(TsrListThreadTest, AnAccountWithoutCabinetsListsNothing)
{
    installContainer("Alpha", 5);
    serveCatalogue(Reply::text(catalogue(product("Alpha", false))));

    TsrListThread thread(host);
    runListing(thread, false);

    // A catalogue with no bought product gives status noCabinets rather than listed, and both
    // lists stay empty.
    EXPECT_EQ(thread.getStatus(), TsrListThread::noCabinets);
    EXPECT_EQ(thread.getNumCabinets(), 0);
    EXPECT_EQ(thread.getNumMissingFiles(), 0);

    // A description read for a cabinet the list does not hold yet adds it; a broken one adds
    // nothing.
    test::writeBytes(host.folder.getChildFile("Broken.qlcab"), juce::MemoryBlock("xx", 2));
    // The description read is the .qlcab beside the given .qvx. Broken's holds two bytes that are
    // not a compressed document, so nothing is added.
    thread.loadCabinetDescription(host.folder.getChildFile("Broken.qvx"));
    // Alpha's container is read and added with its Hauteur, as a cabinet that is not online.
    thread.loadCabinetDescription(host.folder.getChildFile("Alpha.qvx"));
    ASSERT_EQ(thread.getNumCabinets(), 1);
    EXPECT_EQ(thread.getCabinet(0).name, "Alpha");
    EXPECT_EQ(thread.getCabinet(0).hauteur, 300);
    EXPECT_FALSE(thread.getCabinet(0).online);
}

TEST_F(TsrListThreadTest, RefreshTakesInstalledCabinetsIntoAccountWithoutClearing)
{
    installContainer("Alpha", 5);
    serveCatalogue(Reply::text(catalogue(product("Alpha", true) + product("Bravo", true))));

    TsrListThread thread(host);
    runListing(thread, false);
    ASSERT_EQ(namesOf(thread.getCabinets()), juce::StringArray { "Alpha" });
    ASSERT_EQ(fileNamesOf(thread.getMissingFiles()), juce::StringArray { "Bravo.qlcab" });

    // Bravo arrives; Alpha's data file goes.
    installContainer("Bravo", 7);
    // Deleting Alpha's data file between listings is what makes its container show up as missing
    // after the refresh.
    host.folder.getChildFile("Alpha.qvx").deleteFile();
    runListing(thread, true);

    // The one request is the first listing's; the refresh went to the folder only.
    EXPECT_EQ(server.getRequests().size(), 1u) << "a refresh asks the store nothing";
    // Alpha stays although its data file is gone, because a refresh only adds. Bravo's size of 7
    // comes from its new data file.
    EXPECT_EQ(namesOf(thread.getCabinets()), (juce::StringArray { "Alpha", "Bravo" }));
    EXPECT_EQ(thread.getCabinets().getReference(1).size, 7);
    EXPECT_EQ(fileNamesOf(thread.getMissingFiles()), juce::StringArray { "Alpha.qlcab" });

    // A full listing starts from nothing.
    runListing(thread, false);
    // The full listing clears first, and with Alpha's data file gone Alpha is not listed again.
    EXPECT_EQ(namesOf(thread.getCabinets()), juce::StringArray { "Bravo" });
}

TEST_F(TsrListThreadTest, StartWhileListingIsIgnoredAndAStoppedListingStillReports)
{
    // The ten-second delay keeps the first listing waiting on the store while the test acts on the
    // thread.
    serveCatalogue(Reply::text(catalogue(product("Alpha", true))).delayedBy(10000));
    std::mutex mutex;
    juce::StringArray calls;
    OrderListener listener("listener", calls, mutex);

    TsrListThread thread(host);
    thread.addListener(&listener);
    thread.startListing({}, false);
    ASSERT_TRUE(server.waitForRequestCount(1, 5000));
    // A start while a listing runs changes nothing: the state stays listing and the refresh flag
    // keeps the first call's false.
    thread.startListing({}, true);
    EXPECT_EQ(thread.getState(), TsrListThread::State::listing);
    EXPECT_FALSE(thread.isRefreshOnly());

    thread.signalThreadShouldExit();
    // Exiting well inside the reply's delay shows the pending request is dropped. The listener
    // still hears of the listing once, and the status is stopped.
    ASSERT_TRUE(thread.waitForThreadToExit(5000)) << "the request is cancelled with the thread";
    EXPECT_EQ(calls, juce::StringArray { "listener" });
    EXPECT_EQ(thread.getStatus(), TsrListThread::stopped);
    EXPECT_EQ(server.getRequests().size(), 1u);

    // reset on a running listing stops it and leaves the thread as new.
    thread.startListing({}, false);
    ASSERT_TRUE(server.waitForRequestCount(2, 5000));
    // addMissingCabinet does not check for duplicates, so the same container counts twice.
    thread.addMissingCabinet(host.folder.getChildFile("X.qlcab"));
    thread.addMissingCabinet(host.folder.getChildFile("X.qlcab"));
    EXPECT_EQ(thread.getNumMissingFiles(), 2) << "the same file twice is listed twice";

    const auto started = juce::Time::getMillisecondCounter();
    // reset must stop the thread without waiting out the ten-second reply, then clear state,
    // status and missing files.
    thread.reset();
    EXPECT_LT(juce::Time::getMillisecondCounter() - started, 5000u);
    EXPECT_FALSE(thread.isThreadRunning());
    EXPECT_EQ(thread.getStatus(), TsrListThread::nothingListedYet);
    EXPECT_EQ(thread.getState(), TsrListThread::State::idle);
    EXPECT_EQ(thread.getNumMissingFiles(), 0);
}
} // namespace zavori
