/*
 * Runs DownloadUpdateThread against a local TestHttpServer that serves a generated update list and
 * file bodies, with TestHost standing in for the controller and recording what the thread asks of
 * it. The helpers build the XML entries for program, firmware and cabinet items. Each entry
 * carries a size and the two-sum checksum that sums() computes from the same seeded bytes the
 * server later sends, so a download verifies only when its bytes match. Each test requests checks
 * or downloads, runs the thread to its exit through runToEnd, then reads the items, the files on
 * disk, the server's request log and the captured log. SetUp points the store address at the
 * server and creates the binaries folder before any thread is built.
 */
#include "controller/ProgramFolders.h"
#include "data/DeviceType.h"
#include "platform/AtomicFileWrite.h"
#include "platform/PlatformFolders.h"
#include "support/JucePrinters.h"
#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/DownloadUpdateThread.h"
#include "web/StoreAddress.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;

// Recomputed on every call from the maker folder, so the test code and TestHost resolve the same
// paths inside the fixture's home.
ProgramFolders folders()
{
    return ProgramFolders::locate(getPlatformFolders().getMakerFolder());
}

// What the controller gives the update thread, with the real folders (under the test's own
// XDG home) and the real store address (from the override file the fixture writes).
class TestHost : public DownloadUpdateThread::Host
{
public:
    // Read afresh on each call, so the thread sees the override file SetUp wrote before any run
    // starts.
    StoreAddress getStoreAddress() override { return StoreAddress::load(folders().programFolder); }
    ProgramVersion getProgramVersion() override { return ProgramVersion {}; }
    // Atomic because a test sets it on its own thread while the update thread may read it during a
    // run.
    DeviceType getDeviceType() override { return deviceType.load(); }
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override { return firmware; }
    juce::File getBinariesFolder() override { return folders().binariesFolder; }
    // Fixed for every test; under it the cabinet test expects the "impulse" entry never to be
    // offered, only the "qlcab" ones.
    int getCabinetGeneration() override { return 2; }
    juce::File getStoreCabinetsFolder() override { return folders().cabinetsFolder; }
    juce::File getQvxCabinetsFolder() override { return folders().qvxCabinetsFolder; }
    // Returns a copy of the list the test filled; the cabinet tests expect a check to offer only
    // listed cabinets that are named here.
    juce::Array<juce::File> getMissingCabinetFiles() override { return missing; }

    // Records every container handed over, including the ones made to fail, so unpacked lists
    // every attempt in order; the result is false only when the file name is in failingUnpacks.
    bool unpackCabinetContainer(const juce::File& container) override
    {
        unpacked.add(container.getFileName());
        return ! failingUnpacks.contains(container.getFileName());
    }

    // Counted from the update thread and read by the test after the run, hence the atomic.
    void startCabinetRefreshListing() override { ++listings; }
    // The program download test expects exactly one entry here, and only after a download that
    // verified.
    void revealFile(const juce::File& file) override { revealed.add(file); }

    std::atomic<DeviceType> deviceType { DeviceType::none };
    // Installed firmware as two bytes, major then minor, set per case before the thread is
    // created.
    DownloadUpdateThread::FirmwareVersion firmware;
    // The cabinet files the host reports as absent; a cabinet check offers only list entries whose
    // name matches one of these.
    juce::Array<juce::File> missing;
    // File names whose unpack returns false; an empty array lets every unpack succeed.
    juce::StringArray failingUnpacks;
    juce::StringArray unpacked;
    std::atomic<int> listings { 0 };
    juce::Array<juce::File> revealed;
};

// Seeding from the string's 64-bit hash makes the bytes repeatable, so the list entry and the
// served body built from one seed agree. The 70000-byte default is larger than the 50000-byte cut
// used in the firmware test, so that transfer really is short.
juce::MemoryBlock fileData(const juce::String& seed, int size = 70000)
{
    juce::MemoryBlock data((size_t) size);
    juce::Random random(seed.hashCode64());
    random.fillBitsRandomly(data.getData(), data.getSize());
    return data;
}

// The "a;b" text the update list writes for a file.
juce::String sums(const juce::MemoryBlock& data)
{
    // Two running sums mod 256: s1 adds each byte and s2 adds each new s1. For the bytes {1, 2},
    // s1 goes 1 then 3 and s2 goes 1 then 4, giving "3;4". Hex digits are not padded, so 15 prints
    // as "f".
    int s1 = 0, s2 = 0;
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        s1 = (s1 + (unsigned char) data[i]) % 256;
        s2 = (s2 + s1) % 256;
    }
    return juce::String::toHexString(s1) + ";" + juce::String::toHexString(s2);
}

juce::String element(const juce::String& tag, const juce::String& text)
{
    // Plain concatenation with no escaping; every text the tests pass through it is free of XML
    // markup characters.
    return "<" + tag + ">" + text + "</" + tag + ">";
}

juce::String fileElements(const juce::String& suffix, const juce::String& urlTag, const juce::String& path,
                          const juce::MemoryBlock& data)
{
    // The suffix goes only on the size and checksum tags, so one-file firmware gets
    // filesize/filechecksum and the two-file form gets filesize_a/filechecksum_a and _b, each
    // beside its own URL tag.
    return element(urlTag, path) + element("filesize" + suffix, juce::String((int) data.getSize()))
           + element("filechecksum" + suffix, sums(data));
}

juce::String programEntry(const juce::String& id, const juce::String& version, const juce::String& path,
                          const juce::MemoryBlock& data)
{
    // "4.0.4" splits into 4, 0 and 4 for vermaj, verint and vermin; a version with fewer parts
    // gives empty elements, because StringArray returns an empty string past its end. The tag
    // stays VavoroR3 whatever id is passed, so the lower-case case changes only the id text.
    const auto v = juce::StringArray::fromTokens(version, ".", "");
    return "<products><VavoroR3>" + element("id", id) + element("vermaj", v[0]) + element("verint", v[1])
           + element("vermin", v[2]) + element("macfileurl", path) + element("name", "Corvane Zavori")
           + element("description", "Faster") + element("macfilesize", juce::String((int) data.getSize()))
           + element("macfilechecksum", sums(data)) + "</VavoroR3></products>";
}

juce::String oneFileFirmware(const juce::String& tag, const juce::String& id, int major, int minor,
                             const juce::String& path, const juce::MemoryBlock& data)
{
    // The tag names the model's entry and the id is separate text; the Halvo case relies on these
    // differing.
    return "<" + tag + ">" + element("id", id) + element("vermaj", juce::String(major))
           + element("vermin", juce::String(minor)) + element("name", id + " firmware")
           + fileElements("", "fileurl", path, data) + "</" + tag + ">";
}

juce::String twoFileFirmware(const juce::String& tag, const juce::String& id, int major, int minor,
                             const juce::String& pathA, const juce::MemoryBlock& dataA,
                             const juce::String& pathB, const juce::MemoryBlock& dataB)
{
    // Parts A and B each get a URL, size and checksum followed by their own description, which the
    // firmware test reads back as the two items' descriptions.
    return "<" + tag + ">" + element("id", id) + element("vermaj", juce::String(major))
           + element("vermin", juce::String(minor)) + element("name", id + " firmware")
           + fileElements("_a", "fileurl_tfa", pathA, dataA) + element("description", "part A")
           + fileElements("_b", "fileurl_tfb", pathB, dataB) + element("description_b", "part B")
           + "</" + tag + ">";
}

juce::String cabinetEntry(const juce::String& tag, const juce::String& name, const juce::String& path,
                          const juce::MemoryBlock& data)
{
    // The tag sets the entry kind. The name is matched against the host's missing files and, with
    // ".qlcab", becomes the saved and unpacked file name, as "Amp A.qlcab" from "cabs/A.qlcab"
    // shows.
    return "<" + tag + ">" + element("name", name) + element("description", name + " cabinet")
           + fileElements("", "fileurl", path, data) + "</" + tag + ">";
}
} // namespace

class UpdateThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Members, including home, are built before SetUp runs, so the override file and the
        // binaries folder land in this test's own folder tree.
        test::writeStoreAddressOverride(folders().programFolder, server.rootUrl());
        folders().binariesFolder.createDirectory();
    }

    void serveList(const juce::String& entries)
    {
        // Serving again replaces the earlier list, as the cabinet check test relies on; the
        // entries are wrapped in the quorle root element and answered only to the device and ver
        // query shown.
        server.serve("/modules/qlLicenses/update.php", { { "device", "vadare" }, { "ver", "4.0.3" } },
                     Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle>" + entries + "</quorle>"));
    }

    void serveFile(const juce::String& path, const Reply& reply)
    {
        // Every file URL in an entry is relative to quorle_data/qvx on the server, as the program
        // test's expected URL shows.
        server.serve("/quorle_data/qvx/" + path, reply);
    }

    static void runToEnd(DownloadUpdateThread& thread)
    {
        // One call is one run; several tests call it again on the same thread object once the
        // previous run has exited.
        thread.startThread();
        ASSERT_TRUE(thread.waitForThreadToExit(30000));
    }

    juce::StringArray requestedPaths() const
    {
        // Paths in the order the server logged them, used to check the order of a run's jobs.
        juce::StringArray paths;
        for (auto& r : server.getRequests())
            paths.add(r.path);
        return paths;
    }

    // Declared first, so it is built before and destroyed after the server and host.
    test::ScopedXdgHome home;
    test::TestHttpServer server;
    TestHost host;
};

TEST_F(UpdateThreadTest, ProgramCheckOffersOnlyANewerVersionUnderAUsableName)
{
    const auto installer = fileData("installer");
    struct Case { const char* version; const char* id; const char* path; bool offered; };
    // Only a strictly newer version, under the exact id, with a path whose last part is a real
    // file name is offered; the same version is not.
    const Case cases[] = {
        { "4.0.3", "VavoroR3", "setup/zavori-4.0.3.deb", false },
        { "4.0.4", "VavoroR3", "setup/zavori-4.0.4.deb", true },
        { "4.0.4", "vavoror3", "setup/zavori-4.0.4.deb", false }, // the id text is compared exactly
        { "4.0.4", "VavoroR3", "setup/..",               false }, // no file name of its own
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.version) + " " + c.id + " " + c.path);
        // One capture per case, so the Err 918 check sees only this case's output.
        test::ScopedLogCapture log;
        server.clearRequests();
        serveList(programEntry(c.id, c.version, c.path, installer));

        DownloadUpdateThread thread(host);
        thread.requestProgramUpdateCheck();
        runToEnd(thread);

        const auto requests = server.getRequests();
        // A check alone fetches only the list, never the installer.
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].path, "/modules/qlLicenses/update.php");
        EXPECT_EQ(requests[0].query, "device=vadare&ver=4.0.3");

        const auto item = thread.getProgramItem();
        EXPECT_EQ(item.state, c.offered ? UpdateItem::available : UpdateItem::nothingFound);
        if (c.offered)
        {
            EXPECT_EQ(item.version, "4.0.4");
            EXPECT_EQ(item.name, "Corvane Zavori");
            EXPECT_EQ(item.description, "Faster");
            EXPECT_EQ(item.url.toString(true), server.urlFor("quorle_data/qvx/setup/zavori-4.0.4.deb"));
            // The local file is the URL's last path element placed in the binaries folder.
            EXPECT_EQ(item.localFile, folders().binariesFolder.getChildFile("zavori-4.0.4.deb").getFullPathName());
        }
        if (juce::String(c.path).endsWith(".."))
        {
            EXPECT_TRUE(log.contains("Err 918 [..] is not a file name"));
        }
    }
}

TEST_F(UpdateThreadTest, ProgramAlreadyDownloadedIsReadyOnlyWhenItVerifies)
{
    const auto installer = fileData("installer");
    serveList(programEntry("VavoroR3", "4.0.4", "setup/zavori-4.0.4.deb", installer));
    const auto local = folders().binariesFolder.getChildFile("zavori-4.0.4.deb");

    // A complete copy already on disk makes the item ready without any download.
    local.replaceWithData(installer.getData(), installer.getSize());
    DownloadUpdateThread thread(host);
    thread.requestProgramUpdateCheck();
    runToEnd(thread);
    EXPECT_EQ(thread.getProgramItem().state, UpdateItem::ready);

    // One byte short, the same file no longer verifies, so the item falls back to available.
    local.replaceWithData(installer.getData(), installer.getSize() - 1);
    thread.requestProgramUpdateCheck();
    runToEnd(thread);
    EXPECT_EQ(thread.getProgramItem().state, UpdateItem::available);
}

TEST_F(UpdateThreadTest, FirmwareCheckFollowsTheModelAndItsVersionRule)
{
    const auto a = fileData("a"), b = fileData("b");
    serveList("<firmware>"
              + oneFileFirmware("DRXV3", "DRX", 3, 1, "fw/drx.bin", a)
              + oneFileFirmware("PelkaV3", "Pelka", 1, 5, "fw/pelka.bin", a)
              + twoFileFirmware("ZT515V3", "ZT515", 2, 0, "fw/zt-a.bin", a, "fw/zt-b.bin", b)
              + twoFileFirmware("KY626V3", "KY626", 9, 9, "fw/ky-a.bin", a, "fw/ky-b.bin", b)
              + twoFileFirmware("HALVO", "Halvo", 9, 9, "fw/halvo-a.bin", a, "fw/halvo-b.bin", b)
              + "</firmware>");

    // versions lists the expected version of each item, with an empty list meaning both items
    // report nothingFound; firstFile names item 0's local file.
    struct Case { int deviceType; int major, minor; juce::StringArray versions; const char* firstFile; };
    // The second and third rows differ only in the installed minor: equal to the listed version
    // offers nothing, one lower offers it.
    const Case cases[] = {
        { 4, 2, 9,     { "3.01" },        "drx.bin" },
        { 3, 1, 5,     {},                nullptr },
        { 3, 1, 4,     { "1.5" },         "pelka.bin" },
        { 1, 255, 255, { "2.0", "2.0" },  "zt-a.bin" }, // a unit that forgot its firmware
        { 2, 255, 0,   {},                nullptr },    // ... except on the KY-626
        { 6, 1, 0,     {},                nullptr },    // "Halvo" is not the id "HALVO"
        { 5, 0, 0,     {},                nullptr },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE("device type " + juce::String(c.deviceType));
        // The case number goes through deviceTypeFromNumber; only the entry for that model decides
        // what is offered.
        host.deviceType = deviceTypeFromNumber(c.deviceType);
        host.firmware = { (std::uint8_t) c.major, (std::uint8_t) c.minor };

        DownloadUpdateThread thread(host);
        thread.requestFirmwareUpdateCheck();
        runToEnd(thread);

        // Both items are always read: two-file firmware fills both, one-file firmware only item 0.
        for (int i = 0; i < 2; ++i)
        {
            const auto item = thread.getFirmwareItem(i);
            if (i < c.versions.size())
            {
                EXPECT_EQ(item.kind, UpdateItem::firmware);
                EXPECT_EQ(item.state, UpdateItem::available);
                EXPECT_EQ(item.version, c.versions[i]);
                // A one-file entry has no description element, so its item's description is empty.
                EXPECT_EQ(item.description, c.versions.size() == 2 ? (i == 0 ? "part A" : "part B") : "");
            }
            else
            {
                EXPECT_EQ(item.state, UpdateItem::nothingFound) << "item " << i;
            }
        }
        if (c.firstFile != nullptr)
        {
            EXPECT_EQ(juce::File(thread.getFirmwareItem(0).localFile).getFileName(), c.firstFile);
        }
    }
}

TEST_F(UpdateThreadTest, ProgramDownloadIsVerifiedThenShownNeverRun)
{
    const auto installer = fileData("installer");
    serveList(programEntry("VavoroR3", "4.0.4", "setup/zavori-4.0.4.deb", installer));
    const auto local = folders().binariesFolder.getChildFile("zavori-4.0.4.deb");

    // A damaged transfer first: the sums differ. The file of an earlier download stays as it was.
    ASSERT_TRUE(local.replaceWithText("an earlier download"));
    auto damaged = installer;
    // One changed byte keeps the size but alters the sums, so only the checksum can catch it.
    damaged[100] = (char) (damaged[100] + 1);
    serveFile("setup/zavori-4.0.4.deb", Reply::bytes(damaged));

    DownloadUpdateThread thread(host);
    juce::StringArray alerts;
    // The handler is expected to run on the message thread, never the update thread, which is why
    // the wait below pumps the message loop.
    thread.setAlertHandler([&](const juce::String& title, const juce::String& text) {
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        alerts.add(title + ": " + text);
    });

    thread.requestProgramUpdateCheck();
    // Requested together, so the run checks first and then downloads what it found.
    thread.requestProgramDownload();
    runToEnd(thread);

    EXPECT_EQ(thread.getProgramItem().state, UpdateItem::failed);
    EXPECT_FALSE(thread.isProgramDownloadOk());
    // Progress ends at 1 even for a failed download.
    EXPECT_EQ(thread.getProgress(), 1.0f);
    EXPECT_TRUE(host.revealed.isEmpty());
    EXPECT_EQ(local.loadFileAsString(), "an earlier download");
    // The transfer is written to the temporary beside the target, and the temporary is gone after
    // the failure.
    EXPECT_FALSE(temporaryFileFor(local).exists());

    serveFile("setup/zavori-4.0.4.deb", Reply::bytes(installer));
    // No new check: the second download uses the item the first run found.
    thread.requestProgramDownload();
    runToEnd(thread);

    EXPECT_EQ(thread.getProgramItem().state, UpdateItem::ready);
    EXPECT_TRUE(thread.isProgramDownloadOk());
    juce::MemoryBlock saved;
    ASSERT_TRUE(local.loadFileAsData(saved));
    EXPECT_TRUE(saved == installer);
    ASSERT_EQ(host.revealed.size(), 1);
    EXPECT_EQ(host.revealed[0], local);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return alerts.size() == 1; }, 5000));
    // The first alert delivered is the saved one, so the failed attempt raised none.
    EXPECT_TRUE(alerts[0].startsWith(DownloadUpdateThread::programSavedTitle));
    EXPECT_TRUE(alerts[0].contains(folders().binariesFolder.getFullPathName()));

    // A ready item is not fetched again.
    server.clearRequests();
    thread.requestProgramDownload();
    runToEnd(thread);
    EXPECT_TRUE(server.getRequests().empty());
    // A run with nothing to fetch leaves progress at 0.
    EXPECT_EQ(thread.getProgress(), 0.0f);
    EXPECT_TRUE(thread.isProgramDownloadOk());
}

TEST_F(UpdateThreadTest, TwoFileFirmwareDownloadAlertsOnceForTheBadFile)
{
    const auto a = fileData("a"), b = fileData("b");
    serveList("<firmware>" + twoFileFirmware("ZT515V3", "ZT515", 2, 0, "fw/zt-a.bin", a, "fw/zt-b.bin", b) + "</firmware>");
    // Part A is cut at 50000 of its 70000 bytes; part B comes without a length and still verifies.
    serveFile("fw/zt-a.bin", Reply::bytes(a).truncatedAfter(50000));
    serveFile("fw/zt-b.bin", Reply::bytes(b).withoutLength());
    host.deviceType = DeviceType::zt515;
    host.firmware = { 1, 0 };
    // A cut transfer leaves the file of an earlier download as it was.
    const auto firstFile = folders().binariesFolder.getChildFile("zt-a.bin");
    ASSERT_TRUE(firstFile.replaceWithText("an earlier download"));

    DownloadUpdateThread thread(host);
    std::vector<juce::String> alerts;
    thread.setAlertHandler([&](const juce::String& title, const juce::String& text) {
        EXPECT_TRUE(juce::MessageManager::getInstance()->isThisTheMessageThread());
        alerts.push_back(title + ": " + text);
    });

    thread.requestFirmwareUpdateCheck();
    thread.requestFirmwareDownload();
    runToEnd(thread);

    EXPECT_EQ(thread.getFirmwareFileCount(), 2);
    EXPECT_EQ(thread.getFirmwareItem(0).state, UpdateItem::failed);
    EXPECT_EQ(firstFile.loadFileAsString(), "an earlier download");
    EXPECT_FALSE(temporaryFileFor(firstFile).exists());
    EXPECT_EQ(thread.getFirmwareItem(1).state, UpdateItem::ready);
    // The overall flag holds with one of the two parts ready.
    EXPECT_TRUE(thread.isFirmwareDownloadOk());
    EXPECT_EQ(thread.getProgress(), 1.0f);

    ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! alerts.empty(); }, 5000));
    ASSERT_TRUE(test::deliverPostedMessages()); // a second alert, posted by the ended run, would be in by now
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Download error: An error occured, restart download later.");
}

TEST_F(UpdateThreadTest, CabinetDownloadInstallsWhatVerifiesAndUnpacks)
{
    const auto folder = folders().cabinetsFolder;
    const auto a = fileData("A"), b = fileData("B"), c = fileData("C"), d = fileData("D");

    // Installed already, a first-generation entry, one nobody misses and an unusable name
    // around the three missing cabinets.
    folder.createDirectory();
    // Old has its container and its .qvx installed, so it is not offered although the host lists
    // it as missing.
    folder.getChildFile("Old.qlcab").replaceWithText("x");
    folder.getChildFile("Old.qvx").replaceWithText("x");
    serveList(cabinetEntry("qlcab", "Old", "cabs/Old.qlcab", a)
              + cabinetEntry("qlcab", "Amp A", "cabs/A.qlcab", a)
              + cabinetEntry("impulse", "Amp B", "cabs/B.qlcab", b)
              + cabinetEntry("qlcab", "Amp B", "cabs/B.qlcab", b)
              + cabinetEntry("qlcab", "Not missing", "cabs/N.qlcab", d)
              + cabinetEntry("qlcab", "../Amp D", "cabs/D.qlcab", d)
              + cabinetEntry("qlcab", "Amp C", "cabs/C.qlcab", c));
    // The lower-case "amp a" still matches the listed "Amp A"; "Not missing" is absent here and so
    // is never offered.
    for (auto* name : { "Old", "amp a", "Amp B", "Amp C", "../Amp D" })
        host.missing.add(folder.getChildFile(juce::String(name) + ".qlcab"));

    auto damagedB = b;
    // Flipping one bit keeps B's size but breaks its sums.
    damagedB[10] = (char) (damagedB[10] ^ 0x40);
    serveFile("cabs/A.qlcab", Reply::bytes(a));
    serveFile("cabs/B.qlcab", Reply::bytes(damagedB));
    // C is sent without a length and still verifies, reaching unpack.
    serveFile("cabs/C.qlcab", Reply::bytes(c).withoutLength());

    struct Case { const char* failingUnpack; juce::StringArray left; int listings; };
    const Case cases[] = {
        { "",            { "Amp B" },          1 },
        { "Amp C.qlcab", { "Amp B", "Amp C" }, 1 }, // an unpack that fails does not count
    };

    for (auto& k : cases)
    {
        SCOPED_TRACE(k.failingUnpack);
        test::ScopedLogCapture log;
        host.failingUnpacks = juce::StringArray(k.failingUnpack);
        host.unpacked.clear();
        host.listings = 0;
        // Removes the containers a previous case may have installed, so every case starts from the
        // same missing set.
        for (auto* name : { "Amp A", "Amp B", "Amp C" })
            folder.getChildFile(juce::String(name) + ".qlcab").deleteFile();

        DownloadUpdateThread thread(host);
        thread.requestCabinetListCheck();
        runToEnd(thread);

        juce::StringArray offered;
        for (auto& item : thread.getCabinetItems())
            offered.add(item.name);
        EXPECT_EQ(offered, juce::StringArray("Amp A", "Amp B", "Amp C"));
        EXPECT_TRUE(log.contains("Err 918 [../Amp D] is not a file name"));

        thread.requestCabinetDownload();
        runToEnd(thread);

        juce::StringArray left;
        for (auto& item : thread.getCabinetItems())
            left.add(item.name);
        EXPECT_EQ(left, k.left);
        // A and C reach unpack in both cases, while B never does because it fails verification.
        EXPECT_EQ(host.unpacked, juce::StringArray("Amp A.qlcab", "Amp C.qlcab"));
        // One refresh listing per download run, whether or not an unpack failed.
        EXPECT_EQ(host.listings.load(), k.listings);
        EXPECT_EQ(thread.getProgress(), 1.0f);
        // Items are left, so there is still something to download.
        EXPECT_FALSE(thread.isNothingToDownload());
        EXPECT_TRUE(log.contains("Err 917 [Amp B.qlcab] error = 0"));
        // A cabinet that failed leaves no container behind.
        for (auto& name : left)
            EXPECT_FALSE(folder.getChildFile(name + ".qlcab").exists()) << name;
    }
}

// The cabinets of a download come one after the other from one server, over one connection:
// a connection a file would cost both ends its set-up and tear-down for every cabinet.
TEST_F(UpdateThreadTest, ACabinetDownloadTakesOneConnection)
{
    const auto folder = folders().cabinetsFolder;
    folder.createDirectory();
    juce::String entries;
    for (int i = 0; i < 4; ++i)
    {
        const auto name = "Amp " + juce::String(i);
        const auto data = fileData(name);
        entries += cabinetEntry("qlcab", name, "cabs/" + juce::String(i) + ".qlcab", data);
        serveFile("cabs/" + juce::String(i) + ".qlcab", Reply::bytes(data));
        host.missing.add(folder.getChildFile(name + ".qlcab"));
    }
    serveList(entries);

    DownloadUpdateThread thread(host);
    thread.requestCabinetListCheck();
    runToEnd(thread);
    ASSERT_EQ(thread.getCabinetItems().size(), 4);

    const int before = server.acceptedConnections();
    thread.requestCabinetDownload();
    runToEnd(thread);
    EXPECT_EQ(host.unpacked, juce::StringArray("Amp 0.qlcab", "Amp 1.qlcab", "Amp 2.qlcab", "Amp 3.qlcab"));
    EXPECT_TRUE(thread.getCabinetItems().isEmpty());
    // Counted only across the download run, so the list fetch's connection is excluded.
    EXPECT_EQ(server.acceptedConnections() - before, 1);
}

// A cabinet whose .qvx went missing is downloaded again over its container; the container that was
// there is its only description until the new one unpacks.
TEST_F(UpdateThreadTest, AContainerDownloadedAgainKeepsTheInstalledOneUntilItUnpacks)
{
    const auto folder = folders().cabinetsFolder;
    const auto fresh = fileData("fresh");
    const auto container = folder.getChildFile("Amp A.qlcab");
    serveList(cabinetEntry("qlcab", "Amp A", "cabs/A.qlcab", fresh));
    serveFile("cabs/A.qlcab", Reply::bytes(fresh));
    host.missing.add(container);

    struct Case { bool unpacks; bool freshIsThere; };
    // First the unpack fails and the installed container must survive; then it succeeds and the
    // fresh bytes must replace it.
    for (auto k : { Case { false, false }, Case { true, true } })
    {
        SCOPED_TRACE(k.unpacks);
        folder.createDirectory();
        container.replaceWithText("installed description");
        host.failingUnpacks = k.unpacks ? juce::StringArray() : juce::StringArray("Amp A.qlcab");

        DownloadUpdateThread thread(host);
        thread.requestCabinetListCheck();
        runToEnd(thread);
        ASSERT_EQ(thread.getCabinetItems().size(), 1);
        thread.requestCabinetDownload();
        runToEnd(thread);

        juce::MemoryBlock now;
        ASSERT_TRUE(container.loadFileAsData(now));
        if (k.freshIsThere)
            EXPECT_EQ(now, fresh);
        else
            EXPECT_EQ(now.toString(), "installed description");
        // Exactly one visible entry, the container itself.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories
                                               | juce::File::ignoreHiddenFiles, "*"), 1);
        // Dot-prefixed names are where kept copies and temporaries would show.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, ".*"), 0) << "a kept copy was left";
    }
}

// An update list that cannot be read is told in the log; what the checks found before stays.
TEST_F(UpdateThreadTest, AnUnreadableUpdateListIsLoggedAndChangesNothing)
{
    const auto installer = fileData("installer");
    serveList(programEntry("VavoroR3", "4.1.0", "setup/zavori-4.1.0.deb", installer));
    DownloadUpdateThread thread(host);
    thread.requestProgramUpdateCheck();
    runToEnd(thread);
    ASSERT_EQ(thread.getProgramItem().version, "4.1.0");

    // Truncated XML, plain text and a root whose case differs each count as unreadable.
    for (auto* text : { "<quorle><products>", "not a list", "<Quorle/>" })
    {
        SCOPED_TRACE(text);
        test::ScopedLogCapture log;
        server.serve("/modules/qlLicenses/update.php", { { "device", "vadare" }, { "ver", "4.0.3" } }, Reply::text(text));
        thread.requestProgramUpdateCheck();
        runToEnd(thread);
        EXPECT_TRUE(log.contains("Update list not readable: ignored"));
        // The item from the last readable list survives every failed check.
        EXPECT_EQ(thread.getProgramItem().version, "4.1.0");
    }
}

// Whoever reads the cabinets while a check fetches the list (the main window judging a check's
// outcome) finds what the last check found, never a list emptied for the new one; a list that
// cannot be fetched leaves none.
TEST_F(UpdateThreadTest, ACabinetCheckKeepsItsLastFindingUntilTheListIsRead)
{
    const auto folder = folders().cabinetsFolder;
    const auto cabinet = fileData("cab", 100);
    host.missing.add(folder.getChildFile("Amp A.qlcab"));
    host.missing.add(folder.getChildFile("Amp B.qlcab"));
    const auto names = [](const juce::Array<UpdateItem>& items) {
        juce::StringArray result;
        for (const auto& item : items)
            result.add(item.name);
        return result;
    };
    serveList(cabinetEntry("qlcab", "Amp A", "cabs/A.qlcab", cabinet));
    DownloadUpdateThread thread(host);
    thread.requestCabinetListCheck();
    runToEnd(thread);
    ASSERT_EQ(names(thread.getCabinetItems()), juce::StringArray("Amp A"));

    serveList(cabinetEntry("qlcab", "Amp A", "cabs/A.qlcab", cabinet) + cabinetEntry("qlcab", "Amp B", "cabs/B.qlcab", cabinet));
    // Held replies keep the new check inside its list fetch while the items are read.
    server.holdReplies();
    thread.requestCabinetListCheck();
    // startRun instead of runToEnd, so the items can be read while the run is still waiting.
    thread.startRun();
    // Two requests in all, the first check's and this one, so the thread is now waiting on the
    // list.
    ASSERT_TRUE(server.waitForRequestCount(2, 20000));
    EXPECT_EQ(names(thread.getCabinetItems()), juce::StringArray("Amp A"));
    server.releaseReplies();
    ASSERT_TRUE(thread.waitForThreadToExit(30000));
    EXPECT_EQ(names(thread.getCabinetItems()), juce::StringArray("Amp A", "Amp B"));

    server.serve("/modules/qlLicenses/update.php", { { "device", "vadare" }, { "ver", "4.0.3" } }, Reply::text("not a list"));
    thread.requestCabinetListCheck();
    runToEnd(thread);
    // Here a failed fetch clears the cabinets, whereas the program item in the previous test is
    // kept.
    EXPECT_EQ(thread.getNumCabinetItems(), 0);
}

// A server that sends more than the list announced, however slowly, is not sending that file:
// the download stops past the announced size and fails, leaving the cabinet's old files alone.
TEST_F(UpdateThreadTest, ADownloadThatGoesPastItsAnnouncedSizeFailsAndKeepsTheOldFiles)
{
    const auto folder = folders().cabinetsFolder;
    const auto container = folder.getChildFile("Amp A.qlcab");
    const auto announced = fileData("announced", 15000);
    // Both cases send 32768 bytes against 15000 announced, so both go past the limit; the first
    // sends them without a length in 2048-byte pieces.
    const auto sent = fileData("sent", 32 * 1024);
    host.missing.add(container);
    serveList(cabinetEntry("qlcab", "Amp A", "cabs/A.qlcab", announced));

    struct Case { const char* name; Reply reply; };
    const Case cases[] = {
        { "no length, slowly", Reply::bytes(sent).trickled(2048, 10) },
        { "its own length",    Reply::bytes(sent) },
    };
    for (auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        folder.createDirectory();
        container.replaceWithText("installed description");
        serveFile("cabs/A.qlcab", k.reply);
        test::ScopedLogCapture log;

        DownloadUpdateThread thread(host);
        thread.requestCabinetListCheck();
        runToEnd(thread);
        ASSERT_EQ(thread.getNumCabinetItems(), 1);
        thread.requestCabinetDownload();
        runToEnd(thread);

        // The same lines are expected whether or not a length is sent, so the limit is enforced on
        // the bytes received.
        EXPECT_TRUE(log.contains("Download of Amp A.qlcab went past its 15000 bytes: stopped"));
        EXPECT_TRUE(log.contains("Err 917 [Amp A.qlcab] error = 1"));
        EXPECT_EQ(thread.getNumCabinetItems(), 1);
        EXPECT_TRUE(host.unpacked.isEmpty());
        EXPECT_EQ(thread.getProgress(), 1.0f);
        EXPECT_EQ(container.loadFileAsString(), "installed description");
        // No dot-prefixed temporary survives the stopped transfer.
        EXPECT_EQ(folder.getNumberOfChildFiles(juce::File::findFiles, ".*"), 0) << "a temporary was left";
    }
}

TEST_F(UpdateThreadTest, RunDoesItsJobsInOrderThenTellsTheListenersLastFirst)
{
    const auto installer = fileData("installer"), firmware = fileData("fw"), cabinet = fileData("cab");
    serveList(programEntry("VavoroR3", "4.1.0", "setup/zavori-4.1.0.deb", installer)
              + "<firmware>" + oneFileFirmware("DRXV3", "DRX", 3, 1, "fw/drx.bin", firmware) + "</firmware>"
              + cabinetEntry("qlcab", "Cab", "cabs/Cab.qlcab", cabinet));
    serveFile("setup/zavori-4.1.0.deb", Reply::bytes(installer));
    serveFile("fw/drx.bin", Reply::bytes(firmware));
    serveFile("cabs/Cab.qlcab", Reply::bytes(cabinet));
    host.deviceType = DeviceType::drx;
    host.firmware = { 2, 9 };
    host.missing.add(folders().cabinetsFolder.getChildFile("Cab.qlcab"));

    DownloadUpdateThread thread(host);
    // Notes each listener's name and whether a cabinet download was still marked requested when it
    // was told.
    struct Recorder : DownloadUpdateThread::Listener
    {
        Recorder(DownloadUpdateThread& t, juce::StringArray& o, const char* n) : thread(t), out(o), name(n) {}
        void downloadUpdateFinished() override
        {
            out.add(name + (thread.isCabinetDownloadRequested() ? " (cabinets)" : ""));
        }
        DownloadUpdateThread& thread;
        juce::StringArray& out;
        juce::String name;
    };
    juce::StringArray calls;
    Recorder first(thread, calls, "first"), second(thread, calls, "second");
    thread.addListener(&first);
    thread.addListener(&second);

    // Nothing requested: only the listeners hear of it.
    runToEnd(thread);
    // Listeners are told in the reverse order of adding.
    EXPECT_EQ(calls, juce::StringArray("second", "first"));
    EXPECT_TRUE(server.getRequests().empty());

    calls.clear();
    // Requested in the reverse of run order: the order of the work is the thread's, not the
    // caller's.
    thread.requestCabinetDownload();
    thread.requestFirmwareDownload();
    thread.requestProgramDownload();
    thread.requestCabinetListCheck();
    thread.requestFirmwareUpdateCheck();
    thread.requestProgramUpdateCheck();
    runToEnd(thread);

    const juce::String list("/modules/qlLicenses/update.php");
    // Three list fetches, one per check, then the program, firmware and cabinet files in that
    // order.
    EXPECT_EQ(requestedPaths(), juce::StringArray(list, list, list, "/quorle_data/qvx/setup/zavori-4.1.0.deb",
                                                  "/quorle_data/qvx/fw/drx.bin", "/quorle_data/qvx/cabs/Cab.qlcab"));
    // The cabinet request is still set while listeners are told and cleared once the run is over.
    EXPECT_EQ(calls, juce::StringArray("second (cabinets)", "first (cabinets)"));
    EXPECT_FALSE(thread.isCabinetDownloadRequested());
    EXPECT_EQ(thread.getProgramItem().state, UpdateItem::ready);
    EXPECT_EQ(thread.getFirmwareItem(0).state, UpdateItem::ready);
    EXPECT_EQ(thread.getNumCabinetItems(), 0);
}
} // namespace zavori

namespace zavori
{
// "Check for updates" may come just as an earlier run tells its listeners: the request gets a
// run of its own, and its results are told again. The request's mark is carried out once that
// run has told its end, not at the earlier run's.
TEST_F(UpdateThreadTest, ARequestMadeWhileARunEndsIsCarriedOut)
{
    serveList("");
    DownloadUpdateThread thread(host);
    struct LateRequest : DownloadUpdateThread::Listener
    {
        explicit LateRequest(DownloadUpdateThread& t) : thread(t) {}
        void downloadUpdateFinished() override
        {
            // Only the first notification asks again, so the chain ends after two runs.
            if (++calls == 1)
            {
                thread.requestProgramUpdateCheck();
                // Taken right after the new request, so it covers that request.
                mark = thread.markRequests();
                thread.startRun();
            }
            carriedOutWhenTold.push_back(thread.hasCarriedOut(mark));
        }
        DownloadUpdateThread& thread;
        std::atomic<int> calls { 0 };
        DownloadUpdateThread::RequestMark mark {};
        std::vector<bool> carriedOutWhenTold;
    } listener(thread);
    thread.addListener(&listener);

    thread.requestProgramUpdateCheck();
    thread.startRun();
    // Two calls and a stopped thread together mean both runs have ended.
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return listener.calls.load() == 2 && ! thread.isThreadRunning(); }, 20000));
    // One list fetch per run.
    EXPECT_EQ(server.getRequests().size(), 2u);
    // Neither notification sees the mark carried out: the first belongs to the earlier run, and
    // the second comes before the new run's end counts.
    EXPECT_EQ(listener.carriedOutWhenTold, std::vector<bool>({ false, false }));
    EXPECT_TRUE(thread.hasCarriedOut(listener.mark));

    // Once a run has ended, the next start begins a new one.
    thread.requestProgramUpdateCheck();
    thread.startRun();
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return listener.calls.load() == 3 && ! thread.isThreadRunning(); }, 20000));
    // A third run, hence a third list fetch.
    EXPECT_EQ(server.getRequests().size(), 3u);
    thread.removeListener(&listener);
}
} // namespace zavori
