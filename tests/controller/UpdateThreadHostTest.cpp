/*
 * Checks that UpdateThreadHost hands out the store root, the binaries folder and the cabinet
 * folder and generation it was built with, reads device type and firmware from the shared
 * UnitState at each call, passes file reveals to the desktop service, and starts a cabinet listing
 * only while the global isQuitting flag is clear. The fake desktop service is installed for the
 * test's scope, so a reveal is counted instead of reaching the platform.
 */
#include <gtest/gtest.h>

#include "controller/ControllerGlobals.h"
#include "controller/UpdateThreadHost.h"
#include "controller/WebStoreStandIns.h"
#include "support/FakePlatform.h"
#include "support/MessageLoop.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(UpdateThreadHost, AnswersFromTheUnitTheFoldersAndTheCabinetListing)
{
    test::TemporaryFolder temp;
    const auto folders = ProgramFolders::locate(temp.file("Quorle Audio Engineering"));
    UnitState unit;
    TsrListThread listing;
    test::FakeDesktopService desktop;
    test::ScopedDesktopService desktopScope(desktop);
    UpdateThreadHost host(StoreAddress("http://127.0.0.1:9/"), ProgramVersion(), folders, temp.file("bin"), unit, listing);

    EXPECT_EQ(host.getStoreAddress().getRoot(), "http://127.0.0.1:9/");
    EXPECT_EQ(host.getBinariesFolder(), temp.file("bin"));
    EXPECT_EQ(host.getCabinetGeneration(), 1);
    EXPECT_EQ(host.getCabinetFolder(), folders.qvxCabinetsFolder);

    // No unit yet: unknown type and firmware; then the reader's identity.
    EXPECT_EQ(host.getDeviceType(), 0);
    // Read before any firmware is stored; the getters read the live UnitState, so the values set
    // below show at the next call without rebuilding the host.
    EXPECT_EQ(host.getFirmwareVersion().major, 255);
    unit.deviceType = 6;
    unit.firmwareMajor = 3;
    unit.firmwareMinor = 98;
    EXPECT_EQ(host.getDeviceType(), 6);
    EXPECT_EQ(host.getFirmwareVersion().major, 3);
    EXPECT_EQ(host.getFirmwareVersion().minor, 98);

    host.revealFile(temp.file("bin/installer.deb"));
    // One reveal in, one file recorded by the fake service.
    EXPECT_EQ(desktop.revealedFiles.size(), 1);

    // A refresh listing after a download, but none once the program is quitting.
    isQuitting = true;
    // With isQuitting set the call starts nothing, so the listing's state stays 0; the flag is
    // global and must be cleared again before the second call.
    host.startCabinetRefreshListing();
    EXPECT_EQ(listing.state.load(), 0);
    isQuitting = false;
    host.startCabinetRefreshListing();
    // The listing completes through the message loop, so the loop is turned until the state
    // reaches 2, with a 5000 ms bound so the test fails instead of hanging.
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return listing.state.load() == 2; }, 5000));
}
