// A bought cabinet from the account's list to the computer: the listing names it missing, the
// update thread downloads and unpacks it, and the refresh listing it starts lists it.

#include "support/JucePrinters.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/CabinetContainer.h"
#include "web/CabinetFixtures.h"
#include "web/DownloadUpdateThread.h"
#include "web/TsrListThread.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
using Reply = test::TestHttpServer::Reply;

// The controller's side of both threads, forwarding as the controller does.
class ControllerStandIn : public TsrListThread::Host, public DownloadUpdateThread::Host
{
public:
    ControllerStandIn(const juce::String& rootUrl, const juce::File& cabinetFolder)
        : root(rootUrl), folder(cabinetFolder), listThread(*this)
    {
    }

    // Both
    StoreSession getStoreSession() override { return { StoreAddress(root), "4.0.3", "player@example.com", "abcdef" }; }

    // The cabinet list thread's host
    juce::File getCabinetFolder() override { return folder; }
    void cabinetListingStarted() override {}

    // The update thread's host
    StoreAddress getStoreAddress() override { return StoreAddress(root); }
    ProgramVersion getProgramVersion() override { return ProgramVersion {}; }
    DeviceType getDeviceType() override { return DeviceType::none; }
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override { return {}; }
    juce::File getBinariesFolder() override { return folder.getSiblingFile("Binaries"); }
    int getCabinetGeneration() override { return 2; }
    juce::File getStoreCabinetsFolder() override { return folder; }
    juce::File getQvxCabinetsFolder() override { return folder.getSiblingFile("Qvx Cabinets"); }
    // The update thread takes the missing files from the listing, so it downloads only what the
    // first listing named missing.
    juce::Array<juce::File> getMissingCabinetFiles() override { return listThread.getMissingFiles(); }
    bool unpackCabinetContainer(const juce::File& container) override
    {
        // The free function is qualified because, inside this class, the unqualified name would
        // find this member first.
        auto file = container;
        return zavori::unpackCabinetContainer(file, false, nullptr, {});
    }
    // The true flag makes this a refresh listing, which the test later checks through
    // isRefreshOnly.
    void startCabinetRefreshListing() override { listThread.startListing({}, true); }
    void revealFile(const juce::File&) override {}

    // Declared before listThread, so root and folder are set before the list thread is built with
    // this host.
    juce::String root;
    juce::File folder;
    TsrListThread listThread;
};

// Two running byte sums, each kept modulo 256 and written in hex, served as the file's checksum.
// For the bytes 1 and 2: s1 goes 1 then 3, s2 goes 1 then 4, giving "3;4".
juce::String sums(const juce::MemoryBlock& data)
{
    int s1 = 0, s2 = 0;
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        s1 = (s1 + (unsigned char) data[i]) % 256;
        s2 = (s2 + s1) % 256;
    }
    return juce::String::toHexString(s1) + ";" + juce::String::toHexString(s2);
}
} // namespace

TEST(CabinetInstall, ADownloadedCabinetIsUnpackedAndListed)
{
    test::TemporaryFolder temporary;
    test::TestHttpServer server;
    test::ScopedLogCapture log;
    ControllerStandIn controller(server.rootUrl(), temporary.file("Cabinets"));
    // The folder must exist but hold no cabinet, so that the listing finds Amp A missing.
    controller.folder.createDirectory();

    // Speaker configuration 6 and instrument 1 in the data header, and a 2 by 2 card picture, are
    // what the final listing is checked against.
    const auto data = test::cabinetDataFile(6, 0, 1);
    const auto container = test::zlibOf("<Cab Version=\"2\" Size=\"6\" Instrument=\"1\"><Qvx Data=\"" + test::hexOf(data)
                                        + "\"/><Image_c Data=\"" + test::hexOf(test::pngBytes(2, 2, juce::Colours::red))
                                        + "\"/></Cab>");
    server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } },
                 Reply::text("<s><products><p name=\"Amp A\" onSale=\"1\" cabBought=\"1\"/></products></s>"));
    // The size and checksum are taken from the container the server sends at the matching address.
    server.serve("/modules/qlLicenses/update.php",
                 Reply::text("<quorle><qlcab><name>Amp A</name><fileurl>cabs/A.qlcab</fileurl><filesize>"
                             + juce::String((int) container.getSize()) + "</filesize><filechecksum>" + sums(container)
                             + "</filechecksum></qlcab></quorle>"));
    // The download address is the file URL under /quorle_data/qvx/.
    server.serve("/quorle_data/qvx/cabs/A.qlcab", Reply::bytes(container));

    auto& list = controller.listThread;
    list.startListing({}, false);
    // The first listing must finish before its missing files are read, both here and by the update
    // thread.
    ASSERT_TRUE(list.waitForThreadToExit(20000));
    ASSERT_EQ(list.getMissingFiles(), juce::Array<juce::File> { controller.folder.getChildFile("Amp A.qlcab") });

    DownloadUpdateThread update(controller);
    // Both requests are made before the thread starts, so one run checks the list and then
    // downloads.
    update.requestCabinetListCheck();
    update.requestCabinetDownload();
    update.startThread();
    ASSERT_TRUE(update.waitForThreadToExit(20000));
    // No cabinet items should remain; on failure the captured log is printed.
    EXPECT_EQ(update.getNumCabinetItems(), 0) << log.lines().joinIntoString("\n");

    // The refresh listing was started by the update thread.
    ASSERT_TRUE(list.waitForThreadToExit(20000));
    EXPECT_EQ(list.getState(), TsrListThread::State::finished);
    EXPECT_TRUE(list.isRefreshOnly());
    EXPECT_EQ(list.getNumMissingFiles(), 0);
    ASSERT_EQ(list.getNumCabinets(), 1);
    const auto cabinet = list.getCabinet(0);
    EXPECT_EQ(cabinet.name, "Amp A");
    EXPECT_EQ(cabinet.size, 6);
    EXPECT_EQ(cabinet.instrument, 1);
    EXPECT_EQ(cabinet.cardImage.getWidth(), 2);
    // The unpacked data file must match, byte for byte, the data packed into the container.
    EXPECT_EQ(test::readBytes(controller.folder.getChildFile("Amp A.qvx")), data);
}
} // namespace zavori
