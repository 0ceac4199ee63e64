/*
 * Tests CabinetTransfer, which moves the page's current account cabinet or user impulse from the
 * computer into a unit. Each test starts a transfer with transferCurrentCabinet and answers its
 * dialogs through ScriptedDialogs. It then drives the transfer with watch and advance, directly or
 * through runTransfer, until isStarted turns false, and checks what was sent along with the
 * parameters, overlay and window text it left. FakeHost logs every send as a string and lets a
 * test raise the operation-done flag by hand. LinkHost goes through an emulated unit's real writer
 * and reader, so tests can check the commands, reports and files the unit took. Both build on
 * RecordingHostBase, which keeps the page's side.
 */
#include "editors/CabinetTransfer.h"

#include "editors/FlowTestSupport.h"
#include "support/TestSupport.h"
#include "support/UnitFamilies.h"
#include "usb/UnitCabinetLists.h"

#include <map>

namespace zavori::test
{
namespace
{
/** The part of a transfer host that keeps the page's side: the current cabinet, the parameters
    set, the overlay and what was asked of the unit. */
struct RecordingHostBase : CabinetTransfer::Host
{
    juce::String getDeviceName() override { return deviceName; }
    // The index argument is ignored: every index gets the same stored description.
    CabinetDescription getCurrentCabinet(int) override { return current; }
    void setCurrentCabinet(const CabinetDescription& c, int) override { current = c; }
    // Keyed by parameter number, so a later value replaces an earlier one; an empty map means the
    // transfer set nothing.
    void setParameter(int number, int value, int) override { parameters[number] = value; }
    juce::File getCabinetsFolder() override { return cabinetsFolder; }
    // Only the file's existence decides, so deleting the cabinet file is how a test makes the
    // transfer refuse it.
    bool canSendAccountCabinet(const juce::File& file, const juce::String&) override { return file.existsAsFile(); }
    bool canSendUserImpulse(const juce::File& file) override { return file.existsAsFile(); }
    void resetTransferProgress() override { ++progressResets; }
    void rebuildCabinetLists() override { ++listRebuilds; }
    void showWaitOverlay() override { overlay = true; }
    void hideWaitOverlay() override { overlay = false; }
    // Kept as the raw value so tests can compare it with a table's unitCabinetSource.value(); it
    // stays -1 until the transfer reports a source.
    void cabinetSourceChanged(CabinetSource source) override { cabinetSource = source.value(); }
    void clickLoadAgain() override { ++loadClicks; }

    CabinetDescription current;
    juce::File cabinetsFolder;
    std::map<int, int> parameters;
    int progressResets = 0, listRebuilds = 0, loadClicks = 0, cabinetSource = -1;
    bool overlay = false;
    // Window messages embed it, for example "your Corvane Pelka"; EmulatedTransfer replaces it
    // with the family's display name.
    juce::String deviceName = "Pelka";
};

/** A host whose unit is a list of names and a log of what would have been sent. */
struct FakeHost : RecordingHostBase
{
    int getUnitCabinetCount() override { return unitCabinets.size(); }
    juce::StringArray getUnitCabinetNames() override { return unitCabinets; }
    // Indexed by the bank number cast to size_t, so it holds only for banks 0 to 3, the four
    // entries of banks.
    juce::StringArray getUserImpulseNames(int b) override { return banks[(size_t) b]; }
    bool sendAccountCabinet(const juce::File& f, int b, int s, const juce::String& n) override
    {
        sends.add("cabinet " + f.getFileName() + " " + juce::String(b) + "/" + juce::String(s) + " " + n);
        // The send is logged even when it is made to fail.
        return sendsSucceed;
    }
    bool sendUserImpulse(const juce::File& f, int b, int s, const juce::String& n, int) override
    {
        sends.add("impulse " + f.getFileName() + " " + juce::String(b) + "/" + juce::String(s) + " " + n);
        return sendsSucceed;
    }
    void sendMessage(std::initializer_list<std::uint8_t> bytes) override
    {
        juce::StringArray parts;
        for (auto b : bytes)
            parts.add(juce::String(b));
        // Bytes are joined in decimal, so a reinitialisation reads "[14]" and an erase of slot 5
        // in bank 2 reads "[108, 5, 2]".
        sends.add("[" + parts.joinIntoString(", ") + "]");
    }
    bool isOperationDone() override { return operationDone; }
    // Tests raise operationDone again by hand to stand for the unit finishing a step.
    void clearOperationDone() override { operationDone = false; }
    // Never pending, so runTransfer would call advance on every poll.
    bool isFileTransferActive() override { return false; }
    bool isDeviceLost() override { return false; }
    // Tests increment this to stand for the link having been replaced.
    int getLinkReplacements() override { return linkReplacements; }
    double getReaderProgress() override { return 0.0; }
    double getWriterProgress() override { return 0.0; }

    juce::StringArray unitCabinets;
    int linkReplacements = 0;
    std::array<juce::StringArray, 4> banks;
    juce::StringArray sends;
    bool sendsSucceed = true;
    bool operationDone = true; // the reader's flag starts raised
};

// The name keeps the file's extension, which the transfer must strip itself: "Take.wav" is
// expected to go out as "Take".
CabinetDescription computerImpulse(const juce::File& file)
{
    CabinetDescription d;
    d.name = file.getFileName();
    d.isCabinet = false;
    d.type = cabinetTypeUserImpulse;
    d.location = locationComputer;
    d.userPath = file;
    return d;
}

// For example ("take", 3) gives take000, take001 and take002. A count of 128 fills a bank, and a
// file named take000.wav collides with the first entry.
juce::StringArray numberedNames(const juce::String& prefix, int count)
{
    juce::StringArray names;
    for (int i = 0; i < count; ++i)
        names.add(prefix + juce::String(i).paddedLeft('0', 3));
    return names;
}

/** A host over an emulated Pelka reached through the real writer and reader. The account's
    cabinet files stand for themselves: a file that exists is sent as a sealed image. */
struct LinkHost : RecordingHostBase
{
    // The link is held by reference, so it must outlive the host; EmulatedTransfer declares link
    // before host.
    explicit LinkHost(EmulatedUnitLink& l) : link(l) {}

    // Reads the unit state's cabinet lists, which the reader fills from what the unit reported.
    int getUnitCabinetCount() override { return link.state.cabinetLists.getUnitCabinetCount(); }
    juce::StringArray getUnitCabinetNames() override
    {
        juce::StringArray names;
        for (int i = 0; i < getUnitCabinetCount(); ++i)
        {
            juce::String name;
            // Name bytes start at offset 3 of each entry and run for at most nameLength bytes,
            // stopping at the first zero; each byte becomes one character.
            for (int k = 3; k < 3 + UnitCabinetLists::nameLength; ++k)
            {
                const int c = link.state.cabinetLists.getUnitCabinetByte(i, k);
                if (c == 0)
                    break;
                name += juce::String::charToString((juce::juce_wchar) c);
            }
            names.add(name);
        }
        return names;
    }
    juce::StringArray getUserImpulseNames(int) override { return {}; }
    bool sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name) override
    {
        // failSends lets the file check pass but the send fail, so the failure comes after the
        // slot has been erased.
        if (failSends || ! file.existsAsFile())
            return false;
        // The writer gets a sealed image made from the name rather than the file's contents; the
        // test checks that its type reaches the unit as 5.
        return link.writer()->sendFileData(5, sealedCabinetImage(name), bank, slot, name, -1);
    }
    bool sendUserImpulse(const juce::File&, int, int, const juce::String&, int) override { return false; }
    void sendMessage(std::initializer_list<std::uint8_t> bytes) override { link.writer()->sendMessage(bytes); }
    // Reads the reader's atomic flag anew on every call, so the transfer sees the unit's
    // completions as they arrive.
    bool isOperationDone() override { return link.reader()->getState().operationDone.load(); }
    void clearOperationDone() override { link.reader()->getState().operationDone.store(false); }
    // While this is true, runTransfer holds back advance.
    bool isFileTransferActive() override { return link.writer()->isFileTransferPending(); }
    // A missing reader counts as lost just as a disconnected one does.
    bool isDeviceLost() override { return link.reader() == nullptr || ! link.reader()->isConnected(); }
    int getLinkReplacements() override { return link.state.linkReplacements.load(); }
    double getReaderProgress() override { return link.reader()->getProgress(); }
    double getWriterProgress() override { return link.writer()->getProgress(); }

    EmulatedUnitLink& link;
    bool failSends = false;
};

/** Runs the transfer as the page's timer does (the step waits while a file goes to the unit)
    until it has ended; false when it is still under way after timeoutMs. */
bool runTransfer(CabinetTransfer& transfer, CabinetTransfer::Host& host, int timeoutMs = 10000)
{
    // watch runs before advance on each poll, so a lost or replaced link is seen before the next
    // step. The wait ends once isStarted is false; waitUntil gives false on timeout.
    return waitUntil([&] {
        transfer.watch();
        if (! host.isFileTransferActive())
            transfer.advance();
        return ! transfer.isStarted();
    }, timeoutMs);
}

/** A unit family as the transfer sees it: the emulated model, its cabinet memory, its table
    (the twin's by the family's channel column). */
struct TransferFamily
{
    // Every field comes from UnitFamily::get(m). Two-channel families take ztFlowTable and the
    // others pelkaFlowTable, kept as a function so each fixture gets its own copy.
    explicit TransferFamily(UnitModel m)
        : model(m),
          name(UnitFamily::get(m).displayName),
          cabinetSlots(UnitFamily::get(m).cabinetSlots),
          table(UnitFamily::get(m).twoChannel ? ztFlowTable : pelkaFlowTable)
    {
    }

    UnitModel model;
    const char* name;
    int cabinetSlots;
    const CabinetFlowTable& (*table)();
};

struct EmulatedTransfer : ::testing::Test
{
    // cabinets starts at the family's slot count, so SetUp fills the unit's memory;
    // EmptyUnitTransfer sets it to 0 in its constructor, before SetUp runs.
    explicit EmulatedTransfer(UnitModel model = UnitModel::pelka) : family(model), cabinets(family.cabinetSlots) {}

    void SetUp() override
    {
        // The memory is cleared and filled before connecting, so the lists read when the link
        // opens already hold "Cab 0", "Cab 1" and so on.
        link.unit->clearMemory();
        for (int i = 0; i < cabinets; ++i)
            link.unit->setCabinet(i, "Cab " + juce::String(i));
        ASSERT_TRUE(link.connect());
        host.cabinetsFolder = folder.folder();
        host.deviceName = family.name;
        // A file named after the current cabinet exists, so LinkHost's existence check passes.
        folder.file("Foo Bar.qvx").replaceWithText("cabinet");
        host.current = cabinetAt("Foo Bar", 1);
    }

    // Declaration order matters: family feeds link, link feeds host, and table is copied from
    // family.table() before transfer is built over host, dialogs and table.
    const TransferFamily family;
    int cabinets;
    EmulatedUnitLink link { family.model };
    TemporaryFolder folder;
    LinkHost host { link };
    ScriptedDialogs dialogs;
    // A member copy, so a test can change its stepTimeoutMs before starting a transfer.
    CabinetFlowTable table = family.table();
    CabinetTransfer transfer { host, dialogs, table, -1 };
};

/** The same with the unit's memory full, for each family. */
struct FullMemoryTransfer : EmulatedTransfer, ::testing::WithParamInterface<UnitModel>
{
    // GetParam gives one unit model per instantiation.
    FullMemoryTransfer() : EmulatedTransfer(GetParam()) {}
};
} // namespace

// One instance per model from modelsWithPages, each named by familyTestName.
INSTANTIATE_TEST_SUITE_P(Families, FullMemoryTransfer, ::testing::ValuesIn(modelsWithPages()), familyTestName);

TEST_P(FullMemoryTransfer, ReplacesTheChosenSlotThenReinitialisesAndRelistsTheUnit)
{
    // Combo id 3 selects the third item, "Cab 2", at slot 2; the erase [108, 2, 0], the file's
    // zone 2 and parameter 8 set to 2 all follow from it.
    dialogs.answers.push_back({ 1, 3, false }); // OK on the third cabinet
    transfer.transferCurrentCabinet();

    ASSERT_EQ(dialogs.requests.size(), 1u);
    const auto& replace = dialogs.requests[0];
    EXPECT_EQ(replace.title, "Your Corvane cabinet memory is full!");
    EXPECT_EQ(replace.comboName, "Corvane cab combobox");
    EXPECT_EQ(replace.comboItems.size(), cabinets);
    EXPECT_EQ(replace.comboItems[2], "Cab 2");
    EXPECT_TRUE(replace.message.startsWith("Which cabinet do you want to replace in your Corvane " + juce::String(family.name) + "?"));
    ASSERT_TRUE(transfer.isStarted());
    EXPECT_TRUE(host.overlay);
    EXPECT_EQ(dialogs.windowTitle, "Cabinet transfer");
    EXPECT_EQ(dialogs.windowMessage, "Transferring Foo Bar cabinet into your Corvane " + juce::String(family.name) + " ...");

    ASSERT_TRUE(runTransfer(transfer, host));

    std::vector<std::vector<int>> steps;
    // Only erase (108), reinitialise (14) and 8 commands are kept. A 14 is cut to its code and an
    // 8 to its code and first byte, so the comparison ignores any further bytes they carry.
    for (const auto& c : commandsTaken(*link.unit))
        if (c[0] == 108 || c[0] == 14 || c[0] == 8)
            steps.push_back(c[0] == 14 ? std::vector<int> { 14 } : (c[0] == 8 ? std::vector<int> { 8, c[1] } : c));
    const std::vector<std::vector<int>> expected { { 108, 2, 0 }, { 14 }, { 8, 0 } };
    // The unit also asked for its lists when it was opened: only what follows the erase counts.
    auto erase = std::find(steps.begin(), steps.end(), expected[0]);
    ASSERT_NE(erase, steps.end());
    EXPECT_EQ(std::vector<std::vector<int>>(erase, steps.end()), expected);

    const auto files = link.unit->getReceivedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, 5);
    EXPECT_EQ(files[0].bank, 0);
    EXPECT_EQ(files[0].zone, 2);
    // The file went after the erase and before the reinitialisation.
    const auto reports = link.unit->getReceivedReports();
    // A missing report gives reports.size(), the end position, so the ordering checks still
    // compare positions.
    auto indexOf = [&](auto predicate) {
        return std::find_if(reports.begin(), reports.end(), predicate) - reports.begin();
    };
    // Erase and reinitialise go out as reports whose first byte is 4 and whose second is the
    // command code.
    const auto eraseAt = indexOf([](const LoggedReport& r) { return r.bytes[0] == 4 && r.bytes[1] == 108; });
    const auto fileAt = indexOf([](const LoggedReport& r) { return r.bytes[0] == 0x6E; });
    const auto reinitAt = indexOf([](const LoggedReport& r) { return r.bytes[0] == 4 && r.bytes[1] == 14; });
    EXPECT_LT(eraseAt, fileAt);
    EXPECT_LT(fileAt, reinitAt);

    EXPECT_EQ(dialogs.windowTitle, "Transfer succeeded!");
    EXPECT_EQ(dialogs.windowMessage, "The Foo Bar cabinet has been successfully transferred into your Corvane "
                                         + juce::String(family.name) + ".");
    EXPECT_FALSE(host.overlay);
    // On success, parameter 8 holds the chosen slot and parameter 7 holds the table's unit cabinet
    // source.
    EXPECT_EQ(host.parameters[8], 2);
    EXPECT_EQ(host.parameters[7], table.unitCabinetSource.value());
    EXPECT_EQ(host.cabinetSource, table.unitCabinetSource.value());
    EXPECT_EQ(host.current.location, locationUnit);
    EXPECT_EQ(host.current.index, 2);
    EXPECT_EQ(host.listRebuilds, 1);
    // The unit's lists are reported again asynchronously after the reinitialisation, so the new
    // name is waited for.
    EXPECT_TRUE(waitUntil([&] { return host.getUnitCabinetNames()[2] == "Foo Bar"; }));
    // Only the chosen cabinet was replaced.
    EXPECT_EQ(host.getUnitCabinetNames()[3], "Cab 3");
    EXPECT_EQ(host.getUnitCabinetCount(), cabinets);
}

TEST_F(EmulatedTransfer, AFileThatCannotBeSentIsRefusedBeforeAnythingIsErased)
{
    // SetUp already made this file the current cabinet; deleting it makes canSendAccountCabinet
    // fail after the replace dialog has been answered.
    folder.file("Foo Bar.qvx").deleteFile();
    dialogs.answers.push_back({ 1, 3, false });
    transfer.transferCurrentCabinet();

    EXPECT_FALSE(transfer.isStarted());
    // Two requests are expected: the replace dialog, then the failure message.
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].title, "Transfer failed!");
    EXPECT_EQ(dialogs.requests[1].buttons, juce::StringArray { "OK" });
    // Posted messages are run and a marker is sent round the unit first, so the absence of 108 is
    // checked only once everything queued has been taken.
    ASSERT_TRUE(deliverPostedMessages());
    ASSERT_TRUE(link.unitTookEverythingQueued());
    for (const auto& c : commandsTaken(*link.unit))
        EXPECT_NE(c[0], 108);
    EXPECT_EQ(host.getUnitCabinetNames()[2], "Cab 2");
}

TEST_P(FullMemoryTransfer, ASendThatFailsAfterTheEraseEndsTheTransferWithAnError)
{
    host.failSends = true; // the file checks out, but the writer takes nothing
    // Combo id 1 picks slot 0, which is erased before the send fails.
    dialogs.answers.push_back({ 1, 1, false });
    transfer.transferCurrentCabinet();
    ASSERT_TRUE(transfer.isStarted());
    ASSERT_TRUE(runTransfer(transfer, host));

    EXPECT_EQ(dialogs.windowTitle, "Transfer failed!");
    EXPECT_TRUE(dialogs.windowMessage.startsWith("The cabinet Foo Bar could not be transferred into your Corvane "
                                                 + juce::String(family.name) + "."));
    EXPECT_FALSE(host.overlay);
    EXPECT_TRUE(host.parameters.empty());
    // The erased slot shows as empty once the unit has listed its cabinets again.
    EXPECT_TRUE(waitUntil([&] { return host.getUnitCabinetCount() == cabinets - 1; }));
}

struct EmptyUnitTransfer : EmulatedTransfer
{
    // Runs before SetUp, so the unit's memory is left empty and no replace dialog appears.
    EmptyUnitTransfer() { cabinets = 0; }
};

TEST_F(EmptyUnitTransfer, AUnitLostMidTransferEndsItWithAnErrorInsteadOfWaitingForEver)
{
    // Shortened so the silent-unit case times out well within runTransfer's 8000 ms.
    table.stepTimeoutMs = 1000;
    struct Fault
    {
        const char* what;
        std::function<void()> inject;
        const char* reason;
    };
    const std::vector<Fault> faults {
        { "unit gone from USB", [this] { link.unit->vanishAtTransferBlock(3); }, "The unit was disconnected." },
        { "unit silent", [this] { link.unit->setSilent(true); }, "The unit did not answer." },
    };
    for (const auto& fault : faults)
    {
        SCOPED_TRACE(fault.what);
        // Each case starts from a replugged, answering, freshly connected unit, so one fault does
        // not carry into the next.
        link.unit->replug();
        link.unit->setSilent(false);
        ASSERT_TRUE(link.connect());
        fault.inject();
        transfer.transferCurrentCabinet();
        ASSERT_TRUE(transfer.isStarted());
        EXPECT_TRUE(dialogs.requests.empty()); // room in the memory: no replace dialog

        ASSERT_TRUE(runTransfer(transfer, host, 8000));
        EXPECT_EQ(dialogs.windowTitle, "Transfer failed!");
        EXPECT_TRUE(dialogs.windowMessage.endsWith(fault.reason)) << dialogs.windowMessage;
        EXPECT_FALSE(host.overlay);
        // The failed transfer leaves the page's cabinet on the computer.
        EXPECT_EQ(host.current.location, locationComputer);
    }
}

namespace
{
/** A Pelka page's transfer of the account cabinet "Room", chosen on the computer, over a fake host. */
struct RoomFromComputer
{
    // FakeHost lists no unit cabinets, so there is room in memory and the send goes to bank 0,
    // slot 0 with no replace dialog.
    RoomFromComputer()
    {
        folder.file("Room.qvx").replaceWithText("x");
        host.cabinetsFolder = folder.folder();
        host.current = cabinetAt("Room", 1);
    }

    TemporaryFolder folder;
    FakeHost host;
    ScriptedDialogs dialogs;
    // The four members are public and in this order, which the structured bindings in the tests
    // rely on.
    CabinetTransfer transfer { host, dialogs, pelkaFlowTable(), -1 };
};
} // namespace

TEST(CabinetTransfer, AStaleOperationFlagDoesNotCountAsTheEndOfTheFirstStep)
{
    RoomFromComputer room;
    auto& [folder, host, dialogs, transfer] = room;

    transfer.transferCurrentCabinet();
    ASSERT_TRUE(transfer.isStarted());
    EXPECT_EQ(host.sends, juce::StringArray { "cabinet Room.qvx 0/0 Room" });
    transfer.advance();
    EXPECT_EQ(host.sends.size(), 1); // no [14] before the unit has taken the file

    // The unit is shown as having finished taking the file: the next advance sends the
    // reinitialisation and updates the window message.
    host.operationDone = true;
    transfer.advance();
    EXPECT_EQ(host.sends[1], "[14]");
    EXPECT_EQ(dialogs.windowMessage, "Reinitialising...");
}

// A busy message thread can look again only once the lost link has been replaced: the loss flag
// is down by then and the new link's reader reports its first operation done. The transfer still
// ends as failed, and the unit's cabinet is not taken for the one sent.
TEST(CabinetTransfer, ALinkReplacedBetweenTwoLooksEndsTheTransferAsFailed)
{
    RoomFromComputer room;
    auto& [folder, host, dialogs, transfer] = room;

    transfer.transferCurrentCabinet();
    ASSERT_TRUE(transfer.isStarted());
    // Both changes land before any watch: the link looks connected and its flag is raised, so the
    // loss shows only through the replacement count.
    ++host.linkReplacements;
    host.operationDone = true;
    transfer.watch();
    transfer.advance();
    EXPECT_FALSE(transfer.isStarted());
    EXPECT_EQ(dialogs.windowTitle, "Transfer failed!");
    EXPECT_TRUE(dialogs.windowMessage.endsWith("The unit was disconnected.")) << dialogs.windowMessage;
    EXPECT_TRUE(host.parameters.empty());
    EXPECT_EQ(host.current.location, locationComputer);
}

TEST(CabinetTransfer, OnlyComputerItemsNotYetInTheUnitAreTransferred)
{
    FakeHost host;
    ScriptedDialogs dialogs;
    CabinetTransfer transfer(host, dialogs, pelkaFlowTable(), -1);
    host.unitCabinets = { "Room" };

    // Two locations, a name already in the unit's list and a name reaching outside the cabinets
    // folder are all tried. Across the four attempts only one failure dialog appears and nothing
    // is sent.
    for (int location : { 0, 2 })
    {
        host.current = cabinetAt("Other", 1);
        host.current.location = location;
        transfer.transferCurrentCabinet();
    }
    host.current = cabinetAt("Room", 1); // already in the unit
    transfer.transferCurrentCabinet();
    host.current = cabinetAt("../Room", 1); // names no file of the cabinets folder
    transfer.transferCurrentCabinet();

    EXPECT_TRUE(host.sends.isEmpty());
    EXPECT_FALSE(transfer.isStarted());
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_EQ(dialogs.requests[0].title, "Transfer failed!");
}

TEST(CabinetTransfer, UserImpulsesGoToTheChosenBankUnderANameTheUnitCanKeep)
{
    TemporaryFolder folder;
    const auto longName = juce::String::repeatedString("x", 60);
    struct Case
    {
        const char* what;
        juce::String fileName;
        int bankChoice;       // combo id of the bank dialog
        int entries;          // already in that bank
        juce::String renamed; // answer of the rename dialog ("" cancels)
        juce::String expectedSend;
        bool renameAsked;
    };
    // The send's bank number is the combo id, one more than the index used for banks. The slot is
    // the count of entries already in the bank, so 127 entries send to slot 127.
    const std::vector<Case> cases {
        { "free name", "Take.wav", 1, 0, "", "impulse Take.wav 1/0 Take", false },
        { "last free slot", "Take.wav", 3, 127, "", "impulse Take.wav 3/127 Take", false },
        { "name in use", "take000.wav", 2, 1, "Take 2", "impulse take000.wav 2/1 Take 2", true },
        { "rename cancelled", "take000.wav", 2, 1, "", "", true },
        { "name too long", longName + ".wav", 1, 0, "Short", "impulse " + longName + ".wav 1/0 Short", true },
        { "extension only cut once", "a.b.aif", 4, 0, "", "impulse a.b.aif 4/0 a.b", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        FakeHost host;
        ScriptedDialogs dialogs;
        CabinetTransfer transfer(host, dialogs, pelkaFlowTable(), -1);
        const auto file = folder.file(c.fileName);
        file.replaceWithText("impulse");
        host.current = computerImpulse(file);
        // Combo id 1 is "Bank 0", so the bank's existing names go to index bankChoice - 1.
        host.banks[(size_t) c.bankChoice - 1] = numberedNames("take", c.entries);
        dialogs.answers.push_back({ 1, c.bankChoice, false });
        dialogs.renameAnswer = c.renamed;

        transfer.transferCurrentCabinet();

        ASSERT_GE(dialogs.requests.size(), 1u);
        EXPECT_EQ(dialogs.requests[0].title, "Select your user bank");
        EXPECT_EQ(dialogs.requests[0].comboItems, (juce::StringArray { "Bank 0", "Bank 1", "Bank 2", "Bank 3" }));
        EXPECT_EQ(dialogs.renames.size(), c.renameAsked ? 1u : 0u);
        if (c.renameAsked)
        {
            // A 60-character name exceeds this 58-character limit, which is why the "name too
            // long" case asks for a rename.
            EXPECT_EQ(dialogs.renames[0].maxLength, 58);
        }
        EXPECT_EQ(host.sends.joinIntoString("|"), c.expectedSend);
        EXPECT_EQ(transfer.isStarted(), c.expectedSend.isNotEmpty());
        if (transfer.isStarted())
        {
            EXPECT_EQ(dialogs.windowTitle, "User Impulse transfer");
        }
    }
}

TEST(CabinetTransfer, AFullBankOffersAnotherBankOrTheImpulseToReplace)
{
    TemporaryFolder folder;
    const auto file = folder.file("Take.wav");
    file.replaceWithText("impulse");
    FakeHost host;
    host.current = computerImpulse(file);
    // 128 names fill bank index 1, the one chosen through combo id 2.
    host.banks[1] = numberedNames("take", 128);
    ScriptedDialogs dialogs;
    CabinetTransfer transfer(host, dialogs, pelkaFlowTable(), -1);

    dialogs.answers = { { 1, 2, false }, { 2, 1, false } }; // "Bank 1", then "Change bank"
    transfer.transferCurrentCabinet();
    ASSERT_EQ(dialogs.requests.size(), 2u);
    EXPECT_EQ(dialogs.requests[1].title, "This user bank is full!");
    EXPECT_EQ(dialogs.requests[1].buttons, (juce::StringArray { "Cancel", "Change bank", "OK" }));
    EXPECT_EQ(dialogs.requests[1].comboItems.size(), 128);
    // Choosing "Change bank" clicks load again instead of sending anything.
    EXPECT_EQ(host.loadClicks, 1);
    EXPECT_TRUE(host.sends.isEmpty());

    dialogs.answers = { { 1, 2, false }, { 1, 6, false } }; // "Bank 1", then replace the sixth
    transfer.transferCurrentCabinet();
    ASSERT_TRUE(transfer.isStarted());
    // Replacing the sixth entry erases slot 5 of the bank with combo id 2, and the transfer then
    // waits as afterErase.
    EXPECT_EQ(host.sends, juce::StringArray { "[108, 5, 2]" });
    EXPECT_EQ(transfer.getKind(), CabinetTransfer::afterErase);

    // The erase finished: the file follows, then [14] and [8, 2].
    for (int step = 0; step < 4; ++step)
    {
        host.operationDone = true;
        transfer.advance();
    }
    EXPECT_EQ(host.sends, (juce::StringArray { "[108, 5, 2]", "impulse Take.wav 2/5 Take", "[14]", "[8, 2]" }));
    EXPECT_FALSE(transfer.isStarted());
    EXPECT_EQ(dialogs.windowMessage, "The Take user impulse has been successfully transferred into your Corvane Pelka.");
    // Parameter 10 receives the replaced slot, 5.
    EXPECT_EQ(host.parameters[10], 5); // "Wave1"
    EXPECT_EQ(host.parameters[7], cabinetSourceValue(PelkaCabinetSource::unitImpulseBank1));
    EXPECT_EQ(host.current.userBank, 1);
    EXPECT_EQ(host.current.name, "Take");
    // The impulse now lives in the unit, so its computer path is cleared and the bank is kept as
    // userBank 1.
    EXPECT_EQ(host.current.userPath, juce::File());
}
} // namespace zavori::test
