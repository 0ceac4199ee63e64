/*
 * Checks that a WebThreadHost, built over a temporary folder, a local HTTP server and a fake
 * desktop service, answers each query from what it was handed. Those sources are the folder set,
 * the shared UnitState, the global account settings and the attached TsrListThread. The server
 * answers its one API path with the text false, which the host's account check reports as
 * storeWrongLogin. The listing thread must be attached before any refresh call, and the global
 * isQuitting flag decides whether a refresh thread starts at all.
 */
#include <gtest/gtest.h>

#include "controller/ControllerGlobals.h"
#include "controller/StoreTestKey.h"
#include "controller/WebThreadHost.h"
#include "support/FakePlatform.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(WebThreadHost, AnswersFromTheUnitTheAccountTheFoldersAndTheCabinetListing)
{
    test::TemporaryFolder temp;
    test::TestHttpServer server;
    // Every request to this path with opt=iul gets the plain text false, and the account check
    // below expects exactly one such request.
    server.serve("/modules/qlLicenses/api.php", { { "opt", "iul" } }, test::TestHttpServer::Reply::text("false"));
    // Kept for the whole test so that the pwdR parameter the server receives can be decrypted back
    // to the plain password.
    const test::StoreTestKey serviceKey;
    const auto folders = ProgramFolders::locate(temp.file("Quorle Audio Engineering"));
    // The host reads this object by reference: the later edits to deviceType and the firmware
    // fields show up in its answers without telling the host.
    UnitState unit;
    test::FakeDesktopService desktop;
    test::ScopedDesktopService desktopScope(desktop);

    StoreAccountService service { StoreAddress(server.rootUrl()).getApiUrl("4.0.3"), std::make_shared<PasswordEncryption>() };
    WebThreadHost host(StoreAddress(server.rootUrl()), ProgramVersion(), folders, temp.file("bin"), unit, service);
    TsrListThread listing(host);
    // Attaching the listing thread is what lets startCabinetRefreshListing and getCabinetListState
    // reach it; the second argument is left null here.
    host.attach(&listing, nullptr);

    EXPECT_EQ(host.getBinariesFolder(), temp.file("bin"));
    EXPECT_EQ(host.getCabinetGeneration(), 1);
    EXPECT_EQ(host.getCabinetFolder(), folders.qvxCabinetsFolder);
    EXPECT_EQ(host.getStoreCabinetsFolder(), folders.cabinetsFolder);

    // No unit yet: unknown type and firmware; then the reader's identity.
    EXPECT_EQ(host.getDeviceType(), DeviceType::none);
    EXPECT_EQ(host.getFirmwareVersion().major, 255);
    unit.deviceType = DeviceType::halvo;
    unit.firmwareMajor = 3;
    unit.firmwareMinor = 98;
    EXPECT_EQ(host.getDeviceType(), DeviceType::halvo);
    EXPECT_EQ(host.getFirmwareVersion().major, 3);
    EXPECT_EQ(host.getFirmwareVersion().minor, 98);

    // The store requests and the account check go with the signed-in account.
    accountLogin.set("ana@example.com");
    accountPassword.set("secret");
    accountPasswordRsa.set("00ff");
    // The session takes encryptedPassword from accountPasswordRsa, not from accountPassword.
    const auto session = host.getStoreSession();
    EXPECT_EQ(session.login, "ana@example.com");
    EXPECT_EQ(session.encryptedPassword, "00ff");
    EXPECT_EQ(host.verifyStoreAccount(), storeWrongLogin);
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].parameters["login"], "ana@example.com");
    // Decrypting pwdR with the test key must give back the accountPassword value, so the request
    // is encrypted from the plain setting rather than copied from accountPasswordRsa.
    EXPECT_EQ(serviceKey.decrypt(server.getRequests()[0].parameters["pwdR"]), "secret");
    // The account settings are globals, so they are cleared here to keep them out of later tests.
    accountLogin.clear();
    accountPassword.clear();
    accountPasswordRsa.clear();

    host.revealFile(temp.file("bin/installer.deb"));
    EXPECT_EQ(desktop.revealedFiles.size(), 1);

    // A refresh listing after a download, but none once the program is quitting.
    isQuitting = true;
    // With isQuitting set no thread is started, so the listing stays idle.
    host.startCabinetRefreshListing();
    EXPECT_EQ(listing.getState(), TsrListThread::State::idle);
    isQuitting = false;
    host.startCabinetRefreshListing();
    // A timeout fails the test here instead of leaving the following checks racing a running
    // thread.
    ASSERT_TRUE(listing.waitForThreadToExit(20000));
    EXPECT_EQ(listing.getState(), TsrListThread::State::finished);
    EXPECT_TRUE(listing.isRefreshOnly());
    EXPECT_EQ(host.getCabinetListState(), TsrListThread::State::finished);
    EXPECT_FALSE(host.isUpdateThreadDownloadingCabinets());
}
