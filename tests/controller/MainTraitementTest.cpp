#include <gtest/gtest.h>

#include "controller/ConversionFixtures.h"
#include "controller/MainTraitement.h"
#include "controller/StoreTestKey.h"
#include "platform/MachineIdentity.h"
#include "support/FakePlatform.h"
#include "support/JucePrinters.h"
#include "support/MessageLoop.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/UnitFamilies.h"
#include "web/ConnectThread.h"
#include "web/StoredPassword.h"
#include "web/UserSettingsFile.h"

#include <thread>
#include <vector>

using zavori::DeviceType;
using zavori::MainTraitement;
using zavori::UserSettingsFile;
using Reply = zavori::test::TestHttpServer::Reply;

namespace
{
zavori::AccountForm ana()
{
    return { "Ana", "Lind", "ana&x=1 b@example.com", "p\xc3\xa4sswort", "7", "3", "1990", "SE" };
}

/** The user-settings file's document, deciphered as the program reads it. */
std::unique_ptr<juce::XmlElement> readUserSettings(const juce::File& file, juce::String* text = nullptr)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    auto root = UserSettingsFile::decipherDocument(bytes.getData(), bytes.getSize(), zavori::MachineIdentity().getMachineKey(0));
    if (root != nullptr && text != nullptr)
        *text = root->toString();
    return root;
}

class MainTraitementTest : public ::testing::Test
{
protected:
    zavori::test::ScopedXdgHome home;
    zavori::test::FakeDesktopService desktop;
    zavori::test::ScopedDesktopService desktopScope { desktop };

    juce::File makerFolder() const { return home.dataHome().getChildFile("Quorle Audio Engineering"); }
    juce::File programFolder() const { return makerFolder().getChildFile("Corvane Zavori"); }
    juce::File userSettingsFile() const { return makerFolder().getChildFile("Licenses/Activation Infos.xfg"); }
    juce::File logFile() const
    {
        return home.stateHome().getChildFile("Quorle Audio Engineering/logs/CorvaneVadare.log");
    }
    juce::StringArray logLines() const { return juce::StringArray::fromLines(logFile().loadFileAsString()); }

    /** Writes a remembered account into the user-settings file, as a sign-in with "remember
        me" does. */
    static void rememberAccount(const zavori::AccountForm& form)
    {
        auto* settings = UserSettingsFile::getInstance();
        settings->setRememberUser(true);
        ASSERT_EQ(settings->saveUserRecord(form), UserSettingsFile::eFileWritten);
        UserSettingsFile::deleteInstance();
    }

    /** Requests of a path, in arrival order. */
    static std::vector<zavori::test::TestHttpServer::Request> requestsOf(const zavori::test::TestHttpServer& server,
                                                                         const juce::String& path)
    {
        std::vector<zavori::test::TestHttpServer::Request> found;
        for (auto& request : server.getRequests())
            if (request.path == path)
                found.push_back(request);
        return found;
    }

    /** Waits until the controller's cabinet listing and store information threads are idle. */
    static bool webThreadsIdle(MainTraitement& controller)
    {
        return zavori::test::runMessageLoopUntil([&controller] {
            return ! controller.getTsrListThread().isThreadRunning() && ! controller.getInternetInfosThread().isThreadRunning();
        }, 20000);
    }

    void SetUp() override
    {
        // No test reaches the built-in server: unless a test points the program at its own
        // server, requests are refused at once.
        zavori::test::writeStoreAddressOverride(programFolder(), zavori::test::TestHttpServer::refusedRootUrl());
    }

    void TearDown() override
    {
        MainTraitement::deleteInstance();
        // The global filter lives on between tests.
        auto& filter = zavori::globalFilterThread();
        filter.reset(false);
        filter.clearAllLists();
        filter.unitCabinetsReceived = false;
        for (auto& bank : filter.userBanksReceived)
            bank = false;
        zavori::isOnline = false;
        zavori::isLoggedIn = false;
    }
};
} // namespace

TEST_F(MainTraitementTest, ConstructionMakesFoldersLogAndSettingsAndDeletionForgetsTheController)
{
    programFolder().getChildFile("VadareLocalConfig.txt").deleteFile();
    ASSERT_EQ(MainTraitement::getInstance(), nullptr);
    auto* controller = MainTraitement::createInstance();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(MainTraitement::getInstance(), controller);
    EXPECT_EQ(MainTraitement::createInstance(), controller); // one controller per process

    for (auto* name : { "", "Corvane Zavori", "Licenses", "Common Files", "Binaries", "Impulses", "Presets" })
        EXPECT_TRUE(makerFolder().getChildFile(name).isDirectory()) << name;
    // Only named, not made.
    EXPECT_FALSE(makerFolder().getChildFile("Qvx Cabinets").exists());
    EXPECT_FALSE(makerFolder().getChildFile("Cabinets").exists());

    EXPECT_TRUE(programFolder().getChildFile("Zavori.cfg").existsAsFile());
    EXPECT_EQ(controller->getLogFile(), logFile());
    const auto& version = controller->getProgramVersion();
    EXPECT_TRUE(logLines().contains("Corvane Zavori v " + version.text));
    EXPECT_TRUE(logLines().joinIntoString("\n").contains("Operating System name : "));

    // The built-in store address when there is no override.
    EXPECT_EQ(controller->getStoreAddress().getRoot(), zavori::StoreAddress::builtInRoot);
    EXPECT_EQ(controller->getCabinetFolder(), makerFolder().getChildFile("Qvx Cabinets"));

    controller->getSettings().advancedMode = true;
    MainTraitement::deleteInstance();
    EXPECT_EQ(MainTraitement::getInstance(), nullptr);
    EXPECT_TRUE(zavori::isQuitting.load());
    // The settings were written back on the way out.
    EXPECT_TRUE(programFolder().getChildFile("Zavori.cfg").loadFileAsString().contains("<Advanced"));
}

// A kill or a power cut during a save, a download or a backup leaves files that the next start
// clears, known by the exact names the program's writes use; the user's own files that only
// look like them stay.
TEST_F(MainTraitementTest, StartClearsWhatInterruptedWritesLeft)
{
    struct Leftover
    {
        const char* path;
        bool removed;
    };
    const Leftover leftovers[] = {
        { "Corvane Zavori/.Zavori.cfg.tmp", true },
        { "Licenses/.Activation Infos.xfg.tmp", true },
        { "Licenses/.Activation Infos.xfg.tmp2", false },
        { "Licenses/.Other Program.xfg.tmp", false },         // the maker's other programs share the folder
        { "Presets/.Clean.top.tmp", true },
        { "Presets/.song_temp1.top", false },                 // the user's folder: the user's files
        { "Presets/.Lead_temp3f2a.top", false },
        { "Presets/.notes.txt.tmp", false },
        { "Presets/Clean.top", false },
        { "Presets/Backup/0A1B2C3D/.holiday.partial/photo.jpg", false },
        { "Presets/Backup/0A1B2C3D/.2024-2-30.partial/0 Clean.top", false }, // no such day
        { "Presets/Backup/Holidays/.2024-1-6.partial/0 Clean.top", false },  // no unit's folder
        { "Binaries/.zavori-4.0.4.deb.tmp", true },
        { "Cabinets/.Box 2x12F.tmp", true },
        { "Cabinets/.Box 2x12F_temp1a", false },
        { "Qvx Cabinets/.Box 2x12.qvx.tmp", true },
    };
    for (const auto& l : leftovers)
        ASSERT_TRUE(makerFolder().getChildFile(l.path).create().wasOk()) << l.path;
    // A backup stopped after the day's old folder went aside: the new one is complete.
    const auto unit = makerFolder().getChildFile("Presets/Backup/0A1B2C3D");
    for (auto* folder : { ".2024-1-6.previous", ".2024-1-6.partial" })
        ASSERT_TRUE(unit.getChildFile(folder).createDirectory().wasOk());
    ASSERT_TRUE(unit.getChildFile(".2024-1-6.previous/0 Clean.top").replaceWithText("old"));
    ASSERT_TRUE(unit.getChildFile(".2024-1-6.partial/0 Clean.top").replaceWithText("new"));

    MainTraitement::createInstance();

    for (const auto& l : leftovers)
        EXPECT_EQ(makerFolder().getChildFile(l.path).exists(), ! l.removed) << l.path;
    EXPECT_EQ(unit.getChildFile("2024-1-6/0 Clean.top").loadFileAsString(), "new");
    EXPECT_FALSE(unit.getChildFile(".2024-1-6.previous").exists());
    EXPECT_FALSE(unit.getChildFile(".2024-1-6.partial").exists());
    EXPECT_TRUE(logLines().contains("Removed 1 files of interrupted writes in " + makerFolder().getChildFile("Licenses").getFullPathName()));
}

TEST_F(MainTraitementTest, FoldersThatCannotBeMadeAreLoggedOnceTheLogIsOpenAndConstructionGoesOn)
{
    // Data home is a file: no folder can be made below it.
    home.dataHome().deleteRecursively();
    ASSERT_TRUE(home.dataHome().replaceWithText("not a folder"));

    auto* controller = MainTraitement::createInstance();
    ASSERT_NE(controller, nullptr);
    const auto lines = logLines();
    EXPECT_TRUE(lines.contains("Erreur d'ecriture du dossier Licenses!"));
    EXPECT_TRUE(lines.contains("Erreur d'ecriture du dossier Common Files!"));
    // Made before the log exists: these reach only the debug output.
    EXPECT_FALSE(lines.contains("Erreur d'ecriture du dossier Quorle!"));
    EXPECT_FALSE(lines.contains("Erreur d'ecriture du dossier Corvane Zavori!"));

    controller->start();
    MainTraitement::deleteInstance();
    EXPECT_EQ(MainTraitement::getInstance(), nullptr);
}

TEST_F(MainTraitementTest, StartRunsBothPresenceTimers)
{
    auto* controller = MainTraitement::createInstance();
    auto& presence = controller->getUnitPresence();
    EXPECT_FALSE(presence.isTimerRunning(zavori::UnitPresence::connectionTimer));
    EXPECT_FALSE(presence.isTimerRunning(zavori::UnitPresence::arrivalTimer));

    controller->start();
    EXPECT_TRUE(presence.isTimerRunning(0));
    EXPECT_EQ(presence.getTimerInterval(0), 500);
    // Timer 1's first look for units comes at the message loop's first turn, then every second.
    EXPECT_TRUE(presence.isTimerRunning(1));
    EXPECT_LT(presence.getTimerInterval(1), 500);
    // No remembered account: no background work.
    EXPECT_EQ(controller->getTsrListThread().getStatus(), zavori::TsrListThread::nothingListedYet);
    EXPECT_FALSE(controller->getInternetInfosThread().isThreadRunning());
}

TEST_F(MainTraitementTest, AccountCheckTurnsTheServiceAnswerIntoResultAndFlags)
{
    zavori::test::TestHttpServer server;
    zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
    auto* controller = MainTraitement::createInstance();
    EXPECT_TRUE(logLines().contains("Store server address from VadareLocalConfig.txt : " + server.rootUrl()));

    struct Case { const char* answer; int result; bool online, loggedIn; const char* login = "ana@example.com"; };
    const Case cases[] = {
        { "true\r\n", 3, true, true },
        { "false", 2, true, false },
        { "", 0, false, false },
        { "True", 1, false, false },
        { "<html>Service down</html>", 1, false, false },
        // No login, no account: a service that answers "true" all the same signs nobody in.
        { "true", 2, true, false, "" },
    };

    for (const auto& c : cases)
    {
        server.serve("/modules/qlLicenses/api.php", { { "opt", "iul" } }, Reply::text(c.answer, "text/plain"));
        // Start from the opposite flags, so a flag the check does not set shows.
        zavori::isOnline = ! c.online;
        zavori::isLoggedIn = ! c.loggedIn;

        EXPECT_EQ(controller->verifyStoreAccount(c.login, "pw"), c.result) << c.answer;
        EXPECT_EQ(zavori::isOnline.load(), c.online) << c.answer;
        EXPECT_EQ(zavori::isLoggedIn.load(), c.loggedIn) << c.answer;
        const auto logged = logLines().contains("verifyStoreAccount Connection Error : " + juce::String(c.answer));
        EXPECT_EQ(logged, c.result == 1) << c.answer;
    }
}

TEST_F(MainTraitementTest, AccountRequestCarriesTheEscapedLoginAndAPasswordOnlyTheServiceReads)
{
    const zavori::test::StoreTestKey serviceKey;
    zavori::test::TestHttpServer server;
    server.serve("/modules/qlLicenses/api.php", Reply::text("true"));
    zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
    auto* controller = MainTraitement::createInstance();

    const auto form = ana();
    ASSERT_EQ(controller->verifyStoreAccount(form.login, form.password), 3);
    ASSERT_EQ(controller->verifyStoreAccount(form.login, form.password), 3);

    const auto requests = server.getRequests();
    ASSERT_EQ(requests.size(), 2u);
    const auto& request = requests[0];
    EXPECT_EQ(request.path, "/modules/qlLicenses/api.php");
    // "&" and "=" in the login stay inside its value.
    EXPECT_TRUE(request.query.startsWith("device=vadare&ver=")) << request.query;
    EXPECT_TRUE(request.query.contains("&opt=iul&login=ana%26x%3D1%20b%40example.com&pwdR=")) << request.query;
    EXPECT_EQ(request.parameters.size(), 5);
    EXPECT_EQ(request.parameters["login"], form.login);
    EXPECT_EQ(request.parameters["opt"], "iul");
    EXPECT_EQ(request.parameters["device"], "vadare");
    EXPECT_EQ(request.parameters["ver"], controller->getProgramVersion().text);

    EXPECT_FALSE(request.rawTarget.contains("sswort"));
    EXPECT_EQ(serviceKey.decrypt(request.parameters["pwdR"]), form.password);
    EXPECT_NE(request.parameters["pwdR"], requests[1].parameters["pwdR"]);
}

TEST_F(MainTraitementTest, ClosedPortGivesNoAnswerAndTheControllerStillComesAndGoes)
{
    rememberAccount(ana());
    zavori::test::writeStoreAddressOverride(programFolder(), zavori::test::TestHttpServer::refusedRootUrl());
    auto* controller = MainTraitement::createInstance();
    controller->start();

    zavori::isOnline = true;
    zavori::isLoggedIn = true;
    EXPECT_EQ(controller->verifyStoreAccount("ana@example.com", "pw"), 0);
    EXPECT_FALSE(zavori::isOnline.load());
    EXPECT_FALSE(zavori::isLoggedIn.load());
    EXPECT_FALSE(logLines().joinIntoString("\n").contains("verifyStoreAccount"));

    MainTraitement::deleteInstance();
    EXPECT_EQ(MainTraitement::getInstance(), nullptr);
}

TEST_F(MainTraitementTest, StartLoadsTheRememberedAccountAndStartsItsBackgroundWork)
{
    const zavori::test::StoreTestKey serviceKey;
    zavori::test::TestHttpServer server;
    server.serve("/modules/qlLicenses/api.php", { { "opt", "iul" } }, Reply::text("true"));
    zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
    rememberAccount(ana());
    auto* controller = MainTraitement::createInstance();
    controller->start();

    const auto form = ana();
    EXPECT_EQ(controller->accountForm.login, form.login);
    EXPECT_EQ(controller->accountForm.password, form.password);
    EXPECT_EQ(controller->accountForm.birthDay, "07");
    EXPECT_EQ(controller->accountForm.country, form.country);
    EXPECT_EQ(zavori::accountLogin.get(), form.login);
    EXPECT_EQ(zavori::accountPassword.get(), form.password);
    EXPECT_EQ(serviceKey.decrypt(zavori::accountPasswordRsa.get()), form.password);

    // The cabinet listing and the store information ran with the account.
    ASSERT_TRUE(webThreadsIdle(*controller));
    EXPECT_EQ(controller->getTsrListThread().getState(), zavori::TsrListThread::State::finished);
    EXPECT_EQ(controller->getInternetInfosThread().getAccountStatus(), 3);
    const auto checks = requestsOf(server, "/modules/qlLicenses/api.php");
    ASSERT_FALSE(checks.empty());
    EXPECT_EQ(checks.front().parameters["login"], form.login);
    EXPECT_TRUE(zavori::isLoggedIn.load());
    // The listing tells where the computer's cabinets are looked up from now on.
    EXPECT_TRUE(zavori::test::runMessageLoopUntil([controller] {
        return controller->getSettings().factoryImpulseFolder == controller->getFolders().qvxCabinetsFolder;
    }, 5000));
}

TEST_F(MainTraitementTest, LogOutLeavesNoPasswordInTheUserSettingsFile)
{
    struct Case { const char* name; bool completeForm; };
    for (const auto& c : { Case { "complete form", true }, Case { "form without birth year", false } })
    {
        SCOPED_TRACE(c.name);
        userSettingsFile().deleteFile();
        rememberAccount(ana());
        auto* controller = MainTraitement::createInstance();
        controller->start();
        ASSERT_EQ(zavori::accountLogin.get(), ana().login);
        if (! c.completeForm)
            controller->accountForm.birthYear = {};

        controller->setGuestMode(true);
        zavori::globalFilterThread().setCabinetFileList({});
        ASSERT_TRUE(zavori::globalFilterThread().computerCabinetsReceived.load());
        ASSERT_TRUE(webThreadsIdle(*controller));
        zavori::isOnline = true;
        zavori::isLoggedIn = true;

        controller->logOut();

        // Signed out at once; the service still answered.
        EXPECT_FALSE(zavori::isLoggedIn.load());
        EXPECT_TRUE(zavori::isOnline.load());

        EXPECT_EQ(controller->accountForm.login, "");
        EXPECT_EQ(controller->accountForm.password, "");
        EXPECT_EQ(controller->accountForm.firstName, "");
        EXPECT_TRUE(zavori::accountLogin.isEmpty());
        EXPECT_TRUE(zavori::accountPassword.isEmpty());
        EXPECT_TRUE(zavori::accountPasswordRsa.isEmpty());
        EXPECT_FALSE(controller->isGuestMode());
        EXPECT_FALSE(zavori::globalFilterThread().computerCabinetsReceived.load());
        EXPECT_EQ(controller->getTsrListThread().getStatus(), zavori::TsrListThread::nothingListedYet);

        // Also after the controller has written the (empty) account back on its way out.
        MainTraitement::deleteInstance();
        juce::String document;
        const auto root = readUserSettings(userSettingsFile(), &document);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->getChildByName("DefaultUser"), nullptr);
        EXPECT_FALSE(document.contains(zavori::scramblePassword(ana().password)));
        EXPECT_FALSE(document.containsIgnoreCase("password"));
        // The form stays for the next sign-in.
        EXPECT_TRUE(document.contains("ana&amp;x=1 b@example.com"));

        // Nothing is remembered at the next start.
        controller = MainTraitement::createInstance();
        controller->start();
        EXPECT_TRUE(zavori::accountLogin.isEmpty());
        MainTraitement::deleteInstance();
    }
}

// A check of the signed-in account is on its way (the server holds its answer) when the account
// changes: the user logs out, or signs in as another. Its answer, once it comes, speaks for an
// account that is gone and sets no flag: signed out stays signed out, and the new account stays
// signed in whatever the old one's answer says ("false": its password changed meanwhile).
TEST_F(MainTraitementTest, AnAccountChecksAnswerSetsNoFlagOnceTheAccountHasChanged)
{
    const juce::String api = "/modules/qlLicenses/api.php";
    const auto droppedLines = [this] {
        int count = 0;
        for (const auto& line : logLines())
            count += line.contains("An account check begun before the account changed ended: its answer is dropped") ? 1 : 0;
        return count;
    };
    int dropped = 0;
    struct Case
    {
        const char* change;
        const char* heldAnswer;
        bool loggedIn;
    };
    for (const auto& c : { Case { "log-out", "true", false }, Case { "another account", "false", true } })
    {
        SCOPED_TRACE(c.change);
        zavori::test::TestHttpServer server;
        server.serve(api, { { "opt", "iul" } }, Reply::text("true"));
        zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
        auto* controller = MainTraitement::createInstance();
        ASSERT_EQ(controller->signIn(ana().login, ana().password), zavori::storeSignedIn);
        ASSERT_TRUE(webThreadsIdle(*controller));

        server.serve(api, { { "opt", "iul" }, { "login", ana().login } }, Reply::text(c.heldAnswer).heldUntilReleased());
        const auto asked = server.getRequests().size();
        // Expectations, not assertions, until the join: a test that stopped here would leave the
        // thread unjoined.
        std::thread check([controller] { controller->verifySignedInAccount(); });
        EXPECT_TRUE(server.waitForRequestCount(asked + 1, 10000));

        if (c.loggedIn)
        {
            EXPECT_EQ(controller->signIn("bo@example.com", "pw"), zavori::storeSignedIn);
            EXPECT_TRUE(webThreadsIdle(*controller));
        }
        else
        {
            controller->logOut();
        }
        EXPECT_EQ(zavori::isLoggedIn.load(), c.loggedIn);
        server.releaseReplies();
        check.join();

        EXPECT_EQ(zavori::isLoggedIn.load(), c.loggedIn);
        EXPECT_TRUE(zavori::isOnline.load());
        ++dropped;
        EXPECT_EQ(droppedLines(), dropped);
        MainTraitement::deleteInstance();
    }
}

TEST_F(MainTraitementTest, DeletionStopsRunningWorkerThreadsWithoutWaitingForTheServer)
{
    // Every reply is held back: each thread is waiting on the server when the controller goes.
    zavori::test::TestHttpServer server;
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Slow.qlcab", Reply::text("cabinet").delayedBy(60000));
    server.serve("/modules/qlLicenses/update.php", Reply::text("<update/>").delayedBy(60000));
    server.serve("/modules/qlLicenses/api.php", Reply::text("true").delayedBy(60000));
    zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
    rememberAccount(ana());

    auto* controller = MainTraitement::createInstance();
    controller->start();
    auto& preview = controller->getPreviewDownloadThread();
    preview.setMemoryDownload(controller->getStoreAddress().getPreviewCabinetUrl("Slow"), "Slow", controller->getPreviewDownloadBuffer(), 1);
    preview.start();
    controller->getDownloadUpdateThread().requestProgramUpdateCheck();
    controller->getDownloadUpdateThread().startThread();
    // The preview, the update check, the cabinet listing and the store's account check.
    ASSERT_TRUE(server.waitForRequestCount(4, 10000));
    ASSERT_TRUE(preview.isThreadRunning());
    ASSERT_TRUE(controller->getTsrListThread().isThreadRunning());
    ASSERT_TRUE(controller->getInternetInfosThread().isThreadRunning());

    MainTraitement::deleteInstance();
    EXPECT_EQ(MainTraitement::getInstance(), nullptr);
    EXPECT_FALSE(logLines().joinIntoString("\n").contains("did not stop"));
}

TEST_F(MainTraitementTest, CallsPostedToTheMessageThreadAreDroppedOnceTheControllerIsGone)
{
    MainTraitement::createInstance();
    int calls = 0;
    MainTraitement::callOnMessageThread([&calls](MainTraitement&) { ++calls; });
    EXPECT_TRUE(zavori::test::runMessageLoopUntil([&calls] { return calls == 1; }, 5000));

    // Posted from a worker thread, then the controller goes before the message loop runs it.
    std::thread worker([&calls] { MainTraitement::callOnMessageThread([&calls](MainTraitement&) { calls += 10; }); });
    worker.join();
    MainTraitement::deleteInstance();
    MainTraitement::createInstance(); // a new controller is not the one the call was meant for
    ASSERT_TRUE(zavori::test::deliverPostedMessages());
    EXPECT_EQ(calls, 1);
}

TEST_F(MainTraitementTest, CabinetListCallbackWaitsForAnEndedListing)
{
    auto* controller = MainTraitement::createInstance();
    controller->tsrListFinished(); // nothing listed yet
    EXPECT_TRUE(logLines().contains("Tsr Status Arg1  = 0 Arg2  = 23"));
    EXPECT_FALSE(zavori::globalFilterThread().computerCabinetsReceived.load());
    EXPECT_TRUE(controller->getInternetInfosThread().getActions().isEmpty());
}

TEST_F(MainTraitementTest, ServerCabinetCheckStartsOnlyWhenTheAccountMissesCabinets)
{
    // The account's cabinets: none bought, or one bought that is not on the computer.
    struct Case { const char* name; const char* products; bool serverCheck; int listingStatus; };
    const Case cases[] = {
        { "no cabinets", "<s><products><p name=\"Amp A\" onSale=\"1\" cabBought=\"0\"/></products></s>", false, 50 },
        { "one missing", "<s><products><p name=\"Amp A\" onSale=\"1\" cabBought=\"1\"/></products></s>", true, 13 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        zavori::test::TestHttpServer server;
        server.serve("/modules/qlLicenses/api.php", { { "opt", "iul" } }, Reply::text("true"));
        server.serve("/modules/qlLicenses/api.php", { { "opt", "lic" } }, Reply::text(c.products));
        server.serve("/modules/qlLicenses/update.php", Reply::text("<quorle/>"));
        zavori::test::writeStoreAddressOverride(programFolder(), server.rootUrl());
        userSettingsFile().deleteFile();
        rememberAccount(ana());

        auto* controller = MainTraitement::createInstance();
        controller->start();
        ASSERT_TRUE(webThreadsIdle(*controller));
        EXPECT_TRUE(logLines().contains("Tsr Status Arg1  = 2 Arg2  = " + juce::String(c.listingStatus)));
        EXPECT_TRUE(zavori::globalFilterThread().computerCabinetsReceived.load());

        // Whichever of the two runs ends second starts the check of the server's cabinet list.
        if (c.serverCheck)
            EXPECT_TRUE(zavori::test::runMessageLoopUntil([&] { return ! requestsOf(server, "/modules/qlLicenses/update.php").empty(); }, 10000));
        else
            EXPECT_TRUE(requestsOf(server, "/modules/qlLicenses/update.php").empty());
        EXPECT_TRUE(controller->getDownloadUpdateThread().waitForThreadToExit(10000));
        MainTraitement::deleteInstance();
        zavori::globalFilterThread().reset(false);
    }
}

TEST_F(MainTraitementTest, FullFilterPassStartsOnlyOnceTheUnitAndComputerListsAreIn)
{
    auto* controller = MainTraitement::createInstance();
    auto& listing = controller->getTsrListThread();
    auto& filter = zavori::globalFilterThread();
    std::vector<juce::uint8> banks(4 * 128 * 96, 0);
    std::vector<juce::uint8> cabinets(217, 0);

    // The listing (offline: the cabinets in the folder, here none) ends before the user banks
    // are in: no pass.
    ASSERT_TRUE(filter.setUnitCabinets(cabinets.data(), 1));
    listing.startListing({}, false);
    ASSERT_TRUE(listing.waitForThreadToExit(20000));
    EXPECT_TRUE(filter.computerCabinetsReceived.load());
    EXPECT_EQ(filter.passState.load(), zavori::FilterThread::passIdle);

    ASSERT_TRUE(filter.setUnitUserImpulses(banks.data(), 0));
    listing.startListing({}, false);
    ASSERT_TRUE(listing.waitForThreadToExit(20000));
    EXPECT_NE(filter.passState.load(), zavori::FilterThread::passIdle);
    EXPECT_TRUE(zavori::test::runMessageLoopUntil([&filter] { return filter.passState.load() == zavori::FilterThread::passEnded; }, 10000));
}

// One unit's lists in, then another unit selected (a Pelka, then a Halvo): the filter forgets
// the lists of the unit that was, and its first pass over the new unit's starts with the last of
// them, though neither the lists' own requests (no pass has ended since the filter forgot) nor a
// two-channel unit's commits (they ask for none) start one.
TEST_F(MainTraitementTest, ANewlySelectedUnitsListsAreFilteredOnceTheyAreAllIn)
{
    auto* controller = MainTraitement::createInstance();
    auto& listing = controller->getTsrListThread();
    auto& filter = zavori::globalFilterThread();
    auto& unit = controller->getUnitState();
    listing.startListing({}, false);
    ASSERT_TRUE(listing.waitForThreadToExit(20000));
    ASSERT_TRUE(filter.computerCabinetsReceived.load());
    const auto unitNamesInFilter = [&filter] {
        const juce::ScopedLock sl(filter.getListLock());
        return filter.unitNames;
    };

    const struct
    {
        DeviceType type;
        const char* serial;
        juce::String cabinet;
        int lastList; // the last of the unit's lists: its cabinets are list 0, its banks the next
    } units[] = { { DeviceType::pelka, "4A000001", "Pelka Cab", 4 }, { DeviceType::halvo, "0A1B2C3D", "Halvo Cab", 1 } };
    for (const auto& u : units)
    {
        SCOPED_TRACE(u.serial);
        controller->resetDeviceState();
        EXPECT_TRUE(unitNamesInFilter().isEmpty()) << unitNamesInFilter().joinIntoString(", ");
        EXPECT_FALSE(filter.unitCabinetsReceived.load());
        EXPECT_EQ(filter.passState.load(), zavori::FilterThread::passIdle);

        unit.takeUnit(u.serial, u.type, u.serial);
        unit.cabinetLists.setStagedCabinetByte(0, 0, 1);
        for (int i = 0; i < u.cabinet.length(); ++i)
            unit.cabinetLists.setStagedCabinetByte(0, 3 + i, static_cast<std::uint8_t>(u.cabinet[i]));
        for (int list = 0; list < u.lastList; ++list)
            controller->commitUnitCabinetList(list, true);
        EXPECT_EQ(filter.passState.load(), zavori::FilterThread::passIdle);

        controller->commitUnitCabinetList(u.lastList, true);
        EXPECT_NE(filter.passState.load(), zavori::FilterThread::passIdle);
        ASSERT_TRUE(zavori::test::runMessageLoopUntil([&filter] { return filter.passState.load() == zavori::FilterThread::passEnded; }, 10000));
        EXPECT_EQ(unitNamesInFilter(), juce::StringArray(u.cabinet));
        juce::StringArray merged;
        for (const auto& entry : filter.getAllEntries())
            if (entry.location == zavori::locationUnit)
                merged.add(entry.name);
        EXPECT_EQ(merged, juce::StringArray(u.cabinet));
    }
}

TEST_F(MainTraitementTest, EmulatedUnitIsFoundOpenedAndLetGoWithTheController)
{
    for (const auto model : zavori::test::editedModels())
    {
        const auto& family = zavori::UnitFamily::get(model);
        SCOPED_TRACE(family.name);
        ::setenv("ZAVORI_EMULATED_UNITS", family.name, 1);
        auto* controller = MainTraitement::createInstance();
        ::unsetenv("ZAVORI_EMULATED_UNITS");
        // A deep input queue: a reader kept from the processor on a busy machine loses nothing
        // of the unit's lists (hidraw's queue holds 64 reports).
        for (auto& emulated : controller->getEmulatedUnits()->getUnits())
        {
            auto settings = emulated->getSettings();
            settings.inputQueueCapacity = 1 << 16;
            emulated->setSettings(settings);
        }
        controller->start();

        auto& unit = controller->getUnitState();
        auto& filter = zavori::globalFilterThread();
        // Selected by the presence timers, opened by the writer and the reader, and its cabinet
        // list handed on to the cabinet filter.
        ASSERT_TRUE(zavori::test::runMessageLoopUntil([&] {
            return unit.deviceType.load() == family.deviceKind && filter.unitCabinetsReceived.load();
        }, 20000));
        EXPECT_TRUE(controller->getUSBThread(false)->isConnected());
        EXPECT_TRUE(controller->getUSBThreadR(false)->isConnected());
        juce::StringArray names;
        {
            const juce::ScopedLock sl(filter.getListLock());
            for (const auto& cabinet : filter.unitCabinets)
                names.add(cabinet.name);
        }
        EXPECT_TRUE(names.contains("4x12 Metal")) << names.joinIntoString(", ");

        // The cabinet sends reach the unit through the controller's writer.
        std::vector<double> impulse(512, 0.0);
        impulse[3] = 1.0;
        const auto wav = zavori::test::makeAudioFile({}, { impulse });
        const auto file = home.dataHome().getChildFile("impulse.wav");
        ASSERT_TRUE(file.replaceWithData(wav.getData(), wav.getSize()));
        EXPECT_TRUE(controller->getCabinetSender().sendUserImpulse(file, 0, 0, "ONE", 0));

        MainTraitement::deleteInstance();
        EXPECT_EQ(MainTraitement::getInstance(), nullptr);
        filter.unitCabinetsReceived = false;
    }
}
