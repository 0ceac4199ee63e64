/*
 * Gives dialog tests a host that answers each DialogHost question from public fields the test sets
 * and records what the dialogs asked of it in counters and string lists. It owns real update,
 * cabinet-list and store-information threads, which call back into it as their host for the store
 * address, the folders and the store session. The store-information thread's account check blocks
 * on an event that the test can hold and release, so a test can keep a dialog waiting on the
 * store. The updates namespace builds the XML list the update service returns, with seeded random
 * file contents and their byte sums, and serves the list and the files from a TestHttpServer.
 */
#pragma once

#include "controller/ProgramFolders.h"
#include "dialogs/DialogHost.h"
#include "data/DeviceType.h"
#include "platform/PlatformFolders.h"
#include "support/TestHttpServer.h"
#include "web/DownloadUpdateThread.h"
#include "web/InternetInfosThread.h"
#include "web/StoreAddress.h"
#include "web/TsrListThread.h"

#include <atomic>
#include <functional>

namespace zavori::test
{
/** The dialogs' host for tests: plain values the test sets, a record of what the dialogs did,
    and the real update, cabinet-list and store-information threads, whose hosts take the store
    address from the override file in the test's own XDG home and the folders from it. */
class FakeDialogHost : public DialogHost,
                       public DownloadUpdateThread::Host,
                       public TsrListThread::Host,
                       public InternetInfosThread::Host
{
public:
    // The three threads are declared last, so every field they can read through the host calls is
    // constructed before them.
    FakeDialogHost() : updateThread(*this), cabinetListThread(*this), storeInformationThread(*this)
    {
        // accountCheckHeld is a manual-reset event, so signalling it here leaves it open: the
        // account check returns at once until a test calls holdAccountCheck.
        accountCheckHeld.signal();
    }
    ~FakeDialogHost() override
    {
        // Released before the threads are stopped, so a store-information thread waiting in
        // verifyStoreAccount wakes instead of holding up the stop for its whole wait.
        releaseAccountCheck();
        updateThread.stopThread(10000);
        cabinetListThread.stopThread(10000);
        storeInformationThread.stopThread(10000);
    }

    // DialogHost ---------------------------------------------------------------------------------
    juce::String getAccountLogin() override { return accountLogin; }
    // Records each attempt as "login|password"; only acceptedPassword signs in and gives 3, any
    // other password gives 2 and clears loggedIn.
    int verifyStoreAccount(const juce::String& login, const juce::String& password) override
    {
        verified.add(login + "|" + password);
        loggedIn = password == acceptedPassword;
        return loggedIn ? 3 : 2;
    }
    bool isAccountLoggedIn() override { return loggedIn; }
    void acceptStorePassword(const juce::String& password) override { acceptedPasswords.add(password); }
    // Goes through the check above, so each sign-in is also recorded in verified; only a result of
    // 3 stores the login that getStoreSession then hands to the threads.
    int signInAccount(const juce::String& login, const juce::String& password) override
    {
        const int result = verifyStoreAccount(login, password);
        if (result == 3)
            accountLogin = login;
        return result;
    }

    DownloadUpdateThread& getDownloadUpdateThread() override { return updateThread; }
    InternetInfosThread& getInternetInfosThread() override { return storeInformationThread; }
    TsrListThread& getTsrListThread() override { return cabinetListThread; }

    DeviceType getDeviceType() override { return deviceType.load(); }
    juce::String getUnitSerial() override { return unitSerial; }
    bool isUnitReported() override { return unitReported; }
    UnitMode getUnitMode() override { return unitMode; }
    juce::int64 getFirstReportTime() override { return firstReportTime; }
    void restartUnitInLoader() override { ++restarts; }
    void setFirmwareUpdateInProgress(bool inProgress) override { firmwareUpdateInProgress = inProgress; }

    bool getUpdateAlert() override { return updateAlert; }
    // Each change counts as a settings save, so a test can check that a dialog stored the user's
    // choice.
    void setUpdateAlert(bool alert) override
    {
        updateAlert = alert;
        ++settingsSaves;
    }
    int getNewestFirmwareFileMajor() override { return newestFileMajor; }
    int getNewestFirmwareFileMinor() override { return newestFileMinor; }

    // Counted either way; with no backupResult set, a backup succeeds.
    bool backupPresets() override
    {
        ++backups;
        return backupResult ? backupResult() : true;
    }
    bool checkPresetsBackup(int count, int first) override
    {
        // Records the requested range as "count@first", for example "10@0".
        checks.add(juce::String(count) + "@" + juce::String(first));
        return checkResult;
    }
    int getMigrationState() override { return migrationState; }
    void setMigrationState(int state) override { migrationState = state; }

    // DownloadUpdateThread::Host -----------------------------------------------------------------
    static ProgramFolders folders() { return ProgramFolders::locate(getPlatformFolders().getMakerFolder()); }
    // Read from disk on each call, so an override file the test writes before a thread asks is
    // picked up.
    StoreAddress getStoreAddress() override { return StoreAddress::load(folders().programFolder); }
    ProgramVersion getProgramVersion() override { return ProgramVersion {}; }
    DownloadUpdateThread::FirmwareVersion getFirmwareVersion() override { return firmware; }
    juce::File getBinariesFolder() override { return folders().binariesFolder; }
    int getCabinetGeneration() override { return 2; }
    juce::File getStoreCabinetsFolder() override { return folders().cabinetsFolder; }
    juce::File getQvxCabinetsFolder() override { return folders().qvxCabinetsFolder; }
    // Delegates to the real cabinet-list thread, so the missing files are whatever its last
    // listing found.
    juce::Array<juce::File> getMissingCabinetFiles() override { return cabinetListThread.getMissingFiles(); }
    bool unpackCabinetContainer(const juce::File&) override { return true; }
    void startCabinetRefreshListing() override { cabinetListThread.startListing({}, true); }
    void revealFile(const juce::File& file) override { revealedFiles.add(file); }

    // TsrListThread::Host and InternetInfosThread::Host ------------------------------------------
    StoreSession getStoreSession() override { return { getStoreAddress(), "4.0.3", accountLogin, "abcdef" }; }
    juce::File getCabinetFolder() override { return folders().cabinetsFolder; }
    void cabinetListingStarted() override {}
    /** The store-information thread's account check: waits while the test holds it. */
    int verifyStoreAccount() override
    {
        // Waits while holdAccountCheck has reset the event, for at most 10 seconds, then returns
        // storeAccountStatus however the wait ended; the status is atomic so the test can change
        // it from its own thread.
        accountCheckHeld.wait(10000);
        return storeAccountStatus.load();
    }
    TsrListThread::State getCabinetListState() override { return cabinetListThread.getState(); }
    bool isUpdateThreadDownloadingCabinets() override { return false; }

    void holdAccountCheck() { accountCheckHeld.reset(); }
    void releaseAccountCheck() { accountCheckHeld.signal(); }

    // Values the dialogs read
    juce::String accountLogin, acceptedPassword;
    // Atomic so the value can be read and changed from different threads without a data race.
    std::atomic<DeviceType> deviceType { DeviceType::pelka };
    juce::String unitSerial { "0A1B2C3D" };
    bool unitReported = true;
    UnitMode unitMode = UnitMode::normal;
    juce::int64 firstReportTime = 0;
    bool updateAlert = true;
    int newestFileMajor = 0, newestFileMinor = 0;
    // Left empty by default, which backupPresets treats as success.
    std::function<bool()> backupResult;
    bool checkResult = true;
    int migrationState = 0;
    DownloadUpdateThread::FirmwareVersion firmware { 1, 0 };
    std::atomic<int> storeAccountStatus { 3 };
    juce::WaitableEvent accountCheckHeld { true };

    // What the dialogs did
    bool loggedIn = false;
    juce::StringArray verified, acceptedPasswords, checks;
    int restarts = 0, settingsSaves = 0, backups = 0;
    bool firmwareUpdateInProgress = false;
    juce::Array<juce::File> revealedFiles;

    DownloadUpdateThread updateThread;
    TsrListThread cabinetListThread;
    InternetInfosThread storeInformationThread;
};

/** Pieces of the update service's list. */
namespace updates
{
// Fills the block from juce::Random seeded with the seed's 64-bit hash, so the same seed always
// gives the same bytes.
inline juce::MemoryBlock fileData(const juce::String& seed, int size = 40000)
{
    juce::MemoryBlock data((size_t) size);
    juce::Random random(seed.hashCode64());
    random.fillBitsRandomly(data.getData(), data.getSize());
    return data;
}

/** The "a;b" text the list gives for a file: the two running byte sums. */
inline juce::String sums(const juce::MemoryBlock& data)
{
    // Two running sums modulo 256: for the bytes 1 and 2, s1 goes 1 then 3 and s2 goes 1 then 4,
    // giving "1;4".
    int s1 = 0, s2 = 0;
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        s1 = (s1 + (unsigned char) data[i]) % 256;
        s2 = (s2 + s1) % 256;
    }
    // toHexString adds no padding, so a sum of 10 reads "a" and not "0a".
    return juce::String::toHexString(s1) + ";" + juce::String::toHexString(s2);
}

inline juce::String element(const juce::String& tag, const juce::String& text)
{
    return "<" + tag + ">" + text + "</" + tag + ">";
}

inline juce::String programEntry(const juce::String& version, const juce::String& path, const juce::MemoryBlock& data,
                                 const juce::String& description = "Faster start")
{
    // Splits a version such as "4.1.2" into the vermaj, verint and vermin elements, in that order.
    const auto v = juce::StringArray::fromTokens(version, ".", "");
    return "<products><VavoroR3>" + element("id", "VavoroR3") + element("vermaj", v[0]) + element("verint", v[1])
           + element("vermin", v[2]) + element("macfileurl", path) + element("name", "Corvane Zavori")
           + element("description", description) + element("macfilesize", juce::String((int) data.getSize()))
           + element("macfilechecksum", sums(data)) + "</VavoroR3></products>";
}

inline juce::String pelkaFirmware(int major, int minor, const juce::String& path, const juce::MemoryBlock& data)
{
    return "<firmware><PelkaV3>" + element("id", "Pelka") + element("vermaj", juce::String(major))
           + element("vermin", juce::String(minor)) + element("name", "Pelka firmware")
           + element("description", "Arcade mode") + element("fileurl", path)
           + element("filesize", juce::String((int) data.getSize())) + element("filechecksum", sums(data))
           + "</PelkaV3></firmware>";
}

inline juce::String twoFileFirmware(const juce::String& tag, const juce::String& id, int major, int minor,
                                    const juce::String& pathA, const juce::MemoryBlock& dataA,
                                    const juce::String& pathB, const juce::MemoryBlock& dataB)
{
    // Each of the two files has its own url, size and checksum, under the _tfa or _a and _tfb or
    // _b names; the tag names the product element.
    return "<firmware><" + tag + ">" + element("id", id) + element("vermaj", juce::String(major))
           + element("vermin", juce::String(minor)) + element("name", id + " firmware")
           + element("fileurl_tfa", pathA) + element("filesize_a", juce::String((int) dataA.getSize()))
           + element("filechecksum_a", sums(dataA)) + element("description", "Quieter noise floor")
           + element("fileurl_tfb", pathB) + element("filesize_b", juce::String((int) dataB.getSize()))
           + element("filechecksum_b", sums(dataB)) + element("description_b", "part B") + "</" + tag
           + "></firmware>";
}

inline void serveList(TestHttpServer& server, const juce::String& entries)
{
    // Wraps the entries in a quorle root after an XML declaration and serves the whole list at one
    // fixed path.
    server.serve("/modules/qlLicenses/update.php",
                 TestHttpServer::Reply::text("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle>" + entries
                                             + "</quorle>"));
}

inline void serveFile(TestHttpServer& server, const juce::String& path, const juce::MemoryBlock& data)
{
    // Serves the bytes at the given path under /quorle_data/qvx/.
    server.serve("/quorle_data/qvx/" + path, TestHttpServer::Reply::bytes(data));
}
} // namespace updates
} // namespace zavori::test
