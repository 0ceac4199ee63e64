#include "data/ParameterTables.h"
#include "managers/ManagerPageFixture.h"
#include "support/NamesOf.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"
#include "support/WindowPointer.h"
#include "usb/UnitProtocol.h"
#include "widgets/ListBoxTestSupport.h"

#include <unistd.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
using Commands = std::vector<std::vector<int>>;

/** A Pelka whose cabinet bank holds "Cab 0" .. "Cab <count - 1>", connected, with the page. */
struct PelkaWithCabinets : ManagerPageFixture
{
    explicit PelkaWithCabinets(int count, UnitModel model = UnitModel::pelka) : ManagerPageFixture(model)
    {
        emulated->clearMemory();
        for (int slot = 0; slot < count; ++slot)
            emulated->setCabinet(slot, "Cab " + juce::String(slot));
    }

    /** Connects, waits for every bank's list, builds the page and lets it settle. */
    bool start(bool clearLogs = true)
    {
        if (! connect())
            return false;
        const int lists = twoChannel ? 2 : 5;
        if (! waitUntil([&] {
                for (int list = 0; list < lists; ++list)
                    if (! state.cabinetLists.isListCommitted(list))
                        return false;
                return true;
            }))
            return false;
        build();
        runMessageLoopUntil([] { return false; }, 250);
        if (clearLogs)
            emulated->clearLogs();
        return true;
    }

    /** Runs the page's next ticks and makes the unit's round trip: whatever those ticks would
        send (a step after a batch's end, say) has reached the unit or is queued by then. */
    ::testing::AssertionResult nextTicksSentNoFile()
    {
        for (int tick = 0; tick < 3; ++tick)
            page->timerCallback(ImpulseManagerPage::tickTimer);
        if (! deliverPostedMessages() || ! unitTookEverythingQueued())
            return ::testing::AssertionFailure() << "the round trip did not come back";
        if (presence.getUSBThread(false)->isFileTransferPending())
            return ::testing::AssertionFailure() << "a file transfer is queued";
        return ::testing::AssertionSuccess();
    }
};
} // namespace

TEST(ImpulseManager, TheUnitListShowsTheBankUpToItsFirstFreeSlot)
{
    for (const auto model : test::editedModels())
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.displayName);
        PelkaWithCabinets p(10, model);
        p.emulated->setCabinet(12, "After the gap");
        ASSERT_TRUE(p.start());
        auto& items = p.page->mUnitList->items;
        ASSERT_EQ(items.size(), 11);
        EXPECT_EQ(items[3].name, "Cab 3");
        EXPECT_EQ(items[3].type, "Guitar");
        EXPECT_TRUE(items[10].isPlaceholder());
        EXPECT_EQ(items[10].name, "Drop your local cabinets here.");
        EXPECT_EQ(p.page->mEmptySlotLabel->getText(), "Empty slots : " + juce::String(family.cabinetSlots - 10));
        EXPECT_EQ(p.page->mUnitList->capacity, family.cabinetSlots);
        EXPECT_EQ(p.page->mDeviceLabel->getText().upToFirstOccurrenceOf(" - ", false, false),
                  juce::String("Corvane ") + family.displayName);

        // A user bank whose first entry is free.
        clickByTrigger(*p.page->mUserBankButtons[0]);
        EXPECT_EQ(p.page->mView, 1);
        ASSERT_EQ(items.size(), 1);
        EXPECT_EQ(items[0].name, "Drop your local user files here.");
        EXPECT_EQ(p.page->mEmptySlotLabel->getText(), "Empty slots : 128");
        EXPECT_TRUE(p.page->mFileBrowser->isVisible());
        EXPECT_FALSE(p.page->mComputerList->isVisible());
    }
}

// Without an account the cabinet view is closed, but the user banks are the guest's too: the
// lists open with a user bank and close again when the cabinet view comes back.
TEST(ImpulseManager, AGuestUsesTheUserBanksButNotTheCabinetView)
{
    for (auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).name);
        PelkaWithCabinets p(3, model);
        p.manager.guestMode = true;
        ASSERT_TRUE(p.start());
        auto& page = *p.page;
        EXPECT_FALSE(page.mUnitList->isEnabled());
        EXPECT_EQ(page.mStatusLabel->getText(), "Not available in guest mode !");

        clickByTrigger(*page.mUserBankButtons[0]);
        EXPECT_TRUE(page.mUnitList->isEnabled());
        EXPECT_FALSE(page.mStatusLabel->isVisible());

        clickByTrigger(*page.mCabinetBankButton);
        EXPECT_FALSE(page.mUnitList->isEnabled());
        EXPECT_FALSE(page.mComputerList->isEnabled());
        EXPECT_TRUE(page.mStatusLabel->isVisible());
    }
}

TEST(ImpulseManager, NamesOnTheUnitAreLegalisedAndTheComputerListSortsByName)
{
    const std::pair<juce::String, juce::String> names[] = {
        { "Clean (4x12) #2", "Clean  4x12   2" },
        { juce::String::fromUTF8("Caf\xc3\xa9-Amp"), "Caf -Amp" },
        { juce::String::repeatedString("x", 70), juce::String::repeatedString("x", 58) },
        { "", "" },
    };
    for (const auto& [in, out] : names)
        EXPECT_EQ(ImpulseManagerPage::legaliseName(in), out) << in;

    juce::Array<FileEntry> entries;
    for (const char* name : { "b", "Amp", "amp" })
    {
        FileEntry e;
        e.name = name;
        entries.add(e);
    }
    std::sort(entries.begin(), entries.end(), ImpulseManagerPage::compareFileEntriesByName);
    EXPECT_TRUE(entries[0].name.equalsIgnoreCase("amp") && entries[1].name.equalsIgnoreCase("amp"));
    EXPECT_EQ(entries[2].name, "b");
}

// The page's own filter takes the program's entries with the list of speaker configurations
// they were built over: a search for a size finds the computer's cabinets of that size.
TEST(ImpulseManager, TheSearchFindsComputerCabinetsByTheirSize)
{
    PelkaWithCabinets p(0);
    const std::vector<juce::uint8> noUnitCabinets(32 * FilterThread::unitCabinetEntrySize, 0);
    ASSERT_TRUE(p.filter.setUnitCabinets(noUnitCabinets.data(), 32));
    juce::Array<CabinetListEntry> computer;
    for (const auto& [name, size] : { std::pair<const char*, int> { "Foo Bar", 6 }, { "Blue Note", 5 } })
    {
        CabinetListEntry record;
        record.name = name;
        record.size = size; // 6 is "4x12", 5 "2x12"
        record.instrument = cabinetTypeGuitar;
        computer.add(record);
    }
    ASSERT_TRUE(p.filter.setCabinetFileList(computer));
    p.filter.startFiltering(FilterThread::rebuildPass);
    ASSERT_TRUE(waitUntil([&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning(); }));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->mComputerList->items.size() == 2; }));

    p.page->mSearchField->setText("4x12", true);
    ASSERT_TRUE(runMessageLoopUntil([&] {
        return p.managerFilter.passState.load() == FilterThread::passEnded && p.page->mComputerList->items.size() == 1;
    })) << p.page->mComputerList->items.size();
    EXPECT_EQ(p.page->mComputerList->items[0].name, "Foo Bar");
    EXPECT_EQ(p.page->mComputerList->items[0].speakerConfig, "4x12");
}

// A refill of the computer list (a search, the end of a batch) keeps the cabinets selected, not
// the rows: other cabinets stand there now.
TEST(ImpulseManager, TheComputerListsSelectionFollowsItsCabinetsThroughARefill)
{
    PelkaWithCabinets p(0);
    for (const char* name : { "Amber", "Blue Note", "Cedar" })
        p.addComputerCabinet(name);
    ASSERT_TRUE(p.start());
    p.showComputerCabinets();
    auto& list = *p.page->mComputerList;
    const auto selected = [&] { return namesOf(list.getSelectedItems()).joinIntoString("|"); };
    const auto searchFor = [&](const juce::String& text, int rows) {
        p.page->mSearchField->setText(text, true);
        return runMessageLoopUntil([&] {
            return p.managerFilter.passState.load() == FilterThread::passEnded && list.items.size() == rows;
        });
    };

    list.selectRow(2);
    ASSERT_EQ(selected(), "Cedar");
    ASSERT_TRUE(searchFor("ced", 1));
    EXPECT_EQ(selected(), "Cedar");
    ASSERT_TRUE(searchFor({}, 3));
    EXPECT_EQ(selected(), "Cedar");
    EXPECT_EQ(p.page->mSelectionLabel->getText(), "Selected files: 1");

    // A selected cabinet the list no longer shows is no longer selected.
    ASSERT_TRUE(searchFor("amber", 1));
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(p.page->mSelectionLabel->getText(), "Selected files: 0");
}

// Two cabinets from the computer dropped at row 3: inserted there, or replacing rows 3 and 4.
TEST(ImpulseManager, DroppedComputerCabinetsGoToTheUnitInTheirOrder)
{
    struct Case
    {
        bool insert;
        Commands commands;
        juce::StringArray bank;
    };
    const Case cases[] = {
        { true, { { 14 }, { 8, 0 } }, { "Cab 0", "Cab 1", "Cab 2", "New A", "New B", "Cab 3", "Cab 4", "Cab 5" } },
        { false, { { 108, 3, 0 }, { 108, 3, 0 }, { 14 }, { 8, 0 } }, { "Cab 0", "Cab 1", "Cab 2", "New A", "New B", "Cab 5" } },
    };
    for (const auto& c : cases)
    {
        PelkaWithCabinets p(6);
        p.addComputerCabinet("New B");
        p.addComputerCabinet("New A");
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        EXPECT_EQ(p.page->mComputerList->items[0].name, "New A");
        p.page->mComputerList->selectRangeOfRows(0, 1);
        if (! c.insert)
            p.dialogs->answers.push_back(true);
        p.dropOnUnitList(3, c.insert);

        ASSERT_TRUE(p.batchEnds()) << c.insert;
        EXPECT_EQ(p.commands({ 108, 109, 14, 8 }), c.commands) << c.insert;
        const auto files = p.emulated->getReceivedFiles();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[0].zone, 3);
        EXPECT_EQ(files[1].zone, 4);
        EXPECT_EQ(p.unitCabinetNames(), c.bank);
        if (! c.insert)
        {
            ASSERT_EQ(p.dialogs->titles("ask"), juce::StringArray { "Replace impulse" });
            EXPECT_TRUE(p.dialogs->shown[0].message.startsWith("This operation will replace 2 Quorle cabinet(s)"));
        }
        // The page is given back: the lists and buttons work again, the rows show the new bank.
        EXPECT_TRUE(p.page->mUnitList->isEnabled());
        EXPECT_TRUE(p.page->mCloseButton->isEnabled());
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->mUnitList->items[3].name == "New A"; }));
        EXPECT_FALSE(p.page->mProgressBar->isVisible());
    }
}

TEST(ImpulseManager, DropsThatDoNotFitOrRepeatANameAreRefusedBeforeAnythingIsSent)
{
    struct Case
    {
        const char* what;
        int cabinetsOnUnit, dropRow;
        bool insert;
        juce::StringArray dropped;
        juce::String message;
    };
    const juce::String noRoom = "Not enough slots available!\n\nPlease remove some cabinets from your Corvane device and "
                                "try again.\nThe removed cabinets will remain available on your hard drive and online.";
    const Case cases[] = {
        { "three into two free slots", 30, 10, true, { "A", "B", "C" }, noRoom },
        { "replacing past the last slot", 32, 30, false, { "A", "B", "C" }, noRoom },
        { "a cabinet already on the unit", 5, 2, true, { "A", "Cab 1" },
          "This operation is not permitted. This Quorle cabinet is already on your Corvane device." },
        { "two cabinets of one unit name", 5, 2, true, { "Twin#", "Twin(" },
          "This operation is not permitted. This Quorle cabinet is already on your Corvane device." },
    };
    for (const auto& c : cases)
    {
        PelkaWithCabinets p(c.cabinetsOnUnit);
        for (const auto& name : c.dropped)
            p.addComputerCabinet(name);
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        p.page->mComputerList->selectRangeOfRows(0, c.dropped.size() - 1);
        p.dialogs->answers.push_back(true);
        p.dropOnUnitList(c.dropRow, c.insert);
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->mUnitList->dropped; })) << c.what;

        ASSERT_EQ(p.dialogs->titles("tell"), juce::StringArray { "Warning" }) << c.what;
        EXPECT_EQ(p.dialogs->shown.back().message, c.message) << c.what;
        EXPECT_TRUE(p.page->mTransferQueue.isEmpty()) << c.what;
        ASSERT_TRUE(p.nextTicksSentNoFile()) << c.what;
        EXPECT_TRUE(p.emulated->getReceivedFiles().empty()) << c.what;
        EXPECT_TRUE(p.commands({ 108, 14 }).empty()) << c.what;
    }
}

TEST(ImpulseManager, AUserFileWhoseNameIsOnTheUnitIsRenamedOrLeftOut)
{
    for (const bool renamed : { true, false })
    {
        PelkaWithCabinets p(0);
        p.emulated->setUserImpulse(0, 0, "Take");
        ASSERT_TRUE(p.start());
        clickByTrigger(*p.page->mUserBankButtons[0]);
        ASSERT_EQ(p.page->mUnitList->items[0].name, "Take");

        for (const char* name : { "Take.wav", "Other.wav" })
        {
            const auto file = p.session.userImpulseFolder.getChildFile(name);
            writeImpulseWav(file);
            FileEntry entry;
            entry.name = name;
            entry.kind = FileEntry::userImpulseKind;
            entry.file = file;
            p.page->mBrowserSelection.add(entry);
        }
        if (renamed)
            p.dialogs->renameAnswer = "Take 2";
        p.dropOnUnitList(1, true);
        ASSERT_TRUE(p.batchEnds()) << renamed;

        ASSERT_EQ(p.dialogs->titles("rename"), juce::StringArray { "Take" });
        EXPECT_EQ(p.dialogs->shown[0].message, "Take");
        juce::StringArray bank;
        for (int slot = 0; slot < 3; ++slot)
        {
            const auto entry = p.emulated->getUserImpulseEntry(0, slot);
            juce::String name;
            for (size_t i = 3; i < 61 && entry[i] != 0; ++i)
                name += juce::String::charToString((juce::juce_wchar) entry[i]);
            bank.add(name.trimEnd());
        }
        const auto expected = renamed ? juce::StringArray { "Take", "Take 2", "Other" } : juce::StringArray { "Take", "Other", "" };
        EXPECT_EQ(bank, expected) << renamed;
        for (const auto& file : p.emulated->getReceivedFiles())
            EXPECT_EQ(file.bank, 1);
    }
}

// An impulse file that is cut short would go out as a silent impulse: the user is told it could
// not be sent, and the batch goes on with the next file.
TEST(ImpulseManager, AnImpulseFileCutShortIsNotSent)
{
    PelkaWithCabinets p(0);
    ASSERT_TRUE(p.start());
    clickByTrigger(*p.page->mUserBankButtons[0]);
    for (const char* name : { "Cut.wav", "Other.wav" })
    {
        const auto file = p.session.userImpulseFolder.getChildFile(name);
        writeImpulseWav(file);
        FileEntry entry;
        entry.name = name;
        entry.kind = FileEntry::userImpulseKind;
        entry.file = file;
        p.page->mBrowserSelection.add(entry);
    }
    const auto cut = p.session.userImpulseFolder.getChildFile("Cut.wav");
    ASSERT_EQ(::truncate(cut.getFullPathName().toRawUTF8(), (off_t) cut.getSize() / 2), 0);

    p.dropOnUnitList(0, true);
    ASSERT_TRUE(p.batchEnds());
    EXPECT_EQ(p.dialogs->titles("tell").size(), 1);
    ASSERT_FALSE(p.dialogs->shown.empty());
    EXPECT_EQ(p.dialogs->shown[0].message, "The file \"Cut.wav\" could not be sent to your Corvane device.");
    ASSERT_EQ(p.emulated->getReceivedFiles().size(), 1u);
}

TEST(ImpulseManager, RowsMovedInsideTheUnitListSendMovesTheUnitFollows)
{
    struct Case
    {
        const char* what;
        std::vector<int> rows;
        int dropRow;
        Commands commands;
        juce::StringArray bank;
    };
    const Case cases[] = {
        { "rows 2 and 3 down to row 6", { 2, 3 }, 6, { { 109, 2, 5, 0 }, { 109, 2, 5, 0 } },
          { "Cab 0", "Cab 1", "Cab 4", "Cab 5", "Cab 2", "Cab 3", "Cab 6", "Cab 7" } },
        { "rows 2 and 3 up to row 0", { 2, 3 }, 0, { { 109, 2, 0, 0 }, { 109, 3, 1, 0 } },
          { "Cab 2", "Cab 3", "Cab 0", "Cab 1", "Cab 4", "Cab 5", "Cab 6", "Cab 7" } },
        { "rows on both sides of the drop row", { 1, 6 }, 4, {},
          { "Cab 0", "Cab 1", "Cab 2", "Cab 3", "Cab 4", "Cab 5", "Cab 6", "Cab 7" } },
    };
    for (const auto& c : cases)
    {
        PelkaWithCabinets p(8);
        ASSERT_TRUE(p.start());
        for (int row : c.rows)
            p.page->mUnitList->selectRow(row, false, false);
        p.dropOnUnitList(c.dropRow, true, true);
        if (c.commands.empty())
        {
            ASSERT_TRUE(runMessageLoopUntil([&] { return ! p.page->mUnitList->dropped; })) << c.what;
            EXPECT_TRUE(p.page->mTransferQueue.isEmpty()) << c.what;
        }
        else
        {
            ASSERT_TRUE(p.batchEnds()) << c.what;
        }
        EXPECT_EQ(p.commands({ 109 }), c.commands) << c.what;
        EXPECT_EQ(p.unitCabinetNames(), c.bank) << c.what;
    }
}

TEST(ImpulseManager, TheDeleteKeyErasesTheSelectedEntriesOnceConfirmed)
{
    for (const bool yes : { false, true })
    {
        PelkaWithCabinets p(10);
        ASSERT_TRUE(p.start());
        for (int row : { 4, 5, 9 })
            p.page->mUnitList->selectRow(row, false, false);
        p.dialogs->answers.push_back(yes);
        EXPECT_TRUE(p.page->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), p.page->mUnitList.get()));
        ASSERT_EQ(p.dialogs->titles("ask"), juce::StringArray { "Erase Cabinets" });
        EXPECT_TRUE(p.dialogs->shown[0].message.startsWith("This operation will erase 3 Quorle cabinet(s)"));
        if (! yes)
        {
            EXPECT_TRUE(p.page->mTransferQueue.isEmpty());
            continue;
        }
        ASSERT_TRUE(p.batchEnds());
        EXPECT_EQ(p.commands({ 108, 14, 8 }), (Commands { { 108, 4, 0 }, { 108, 4, 0 }, { 108, 7, 0 }, { 14 }, { 8, 0 } }));
        EXPECT_EQ(p.unitCabinetNames(), (juce::StringArray { "Cab 0", "Cab 1", "Cab 2", "Cab 3", "Cab 6", "Cab 7", "Cab 8" }));
        // The single-channel page marks the rows it acted on before it asks for the list.
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->mUnitList->items.size() == 8; }));
    }
}

// The preset the unit plays plays a cabinet of its bank. A batch that erases that entry, or one
// before it (the entries after an erased one move up), changes what the preset plays: once the
// batch is over the unit is told once to play its preset again, so that it plays what the entry
// holds now. A batch that leaves the entry alone tells it nothing.
TEST(ImpulseManager, APresetWhoseCabinetTheBatchChangedIsPlayedAgainOnceItIsOver)
{
    for (const auto& [playedEntry, told] : { std::pair { 5, true }, std::pair { 2, false } })
    {
        SCOPED_TRACE("the preset plays entry " + std::to_string(playedEntry));
        PelkaWithCabinets p(10);
        auto played = p.emulated->getPreset(0);
        played.values[(size_t) PelkaParameter::simuMode] = cabinetSourceValue(PelkaCabinetSource::unitCabinet);
        played.values[(size_t) PelkaParameter::cabinet] = playedEntry;
        p.emulated->setPreset(0, played);
        p.emulated->playPreset(0);
        ASSERT_TRUE(p.start());
        ASSERT_EQ(p.state.getParameterEntryAt(PelkaParameter::cabinet).value, playedEntry);
        for (int row : { 4, 5, 9 })
            p.page->mUnitList->selectRow(row, false, false);
        p.dialogs->answers.push_back(true);
        p.page->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), p.page->mUnitList.get());
        ASSERT_TRUE(p.batchEnds());
        ASSERT_TRUE(p.nextTicksSentNoFile());
        int choices = 0;
        for (const auto& r : p.emulated->getReceivedReports())
            choices += r.bytes[0] == HostReportKind::parameter && r.bytes[1] == PelkaParameter::setupPreset && r.bytes[2] == 0 ? 1 : 0;
        EXPECT_EQ(choices, told ? 1 : 0);
        EXPECT_FALSE(p.state.owedOnReturn.presetReplayOwed(p.emulated->getSerial()).has_value());
    }
}

// A unit that goes away during a transfer, or stops answering, ends the batch with a message and
// gives the page back; a file that cannot be sent ends its own step with a message.
TEST(ImpulseManager, ABatchThatCannotFinishEndsWithAMessageAndThePageIsUsableAgain)
{
    struct Case
    {
        const char* what;
        std::function<void(PelkaWithCabinets&)> fault;
        juce::String message;
        bool goesOn;
    };
    juce::int64 fakeNow = 1000000;
    const Case cases[] = {
        { "the unit vanishes", [](PelkaWithCabinets& p) { p.emulated->vanishAtTransferBlock(20); },
          "The connection with your Corvane device was lost.\nThe transfer has been stopped.", false },
        { "the unit stops answering", [&](PelkaWithCabinets& p) {
              p.emulated->setSilent(true);
              p.manager.clock = [&] { return fakeNow; };
          }, "Your Corvane device did not answer.\nThe transfer has been stopped.", false },
        { "the file is gone", [](PelkaWithCabinets& p) { p.session.cabinetsFolder.getChildFile("New A.qvx").deleteFile(); },
          "The file \"New A.qvx\" could not be sent to your Corvane device.", true },
    };
    for (const auto& c : cases)
    {
        PelkaWithCabinets p(3);
        p.addComputerCabinet("New A");
        p.addComputerCabinet("New B");
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        p.page->mComputerList->selectRangeOfRows(0, 1);
        c.fault(p);
        p.dropOnUnitList(3, true);
        ASSERT_TRUE(runMessageLoopUntil([&] {
            fakeNow += 1000;
            return ! p.dialogs->titles("tell").isEmpty();
        }, 20000)) << c.what;
        EXPECT_EQ(p.dialogs->shown[0].message, c.message) << c.what;
        if (c.goesOn)
        {
            ASSERT_TRUE(p.batchEnds()) << c.what;
            EXPECT_EQ(p.emulated->getReceivedFiles().size(), 1u) << c.what;
        }
        else
        {
            EXPECT_TRUE(p.page->mTransferQueue.isEmpty()) << c.what;
        }
        EXPECT_TRUE(p.page->mUnitList->isEnabled()) << c.what;
        EXPECT_TRUE(p.page->mCabinetBankButton->isEnabled()) << c.what;
        EXPECT_TRUE(p.page->mCloseButton->isEnabled()) << c.what;
    }
}

// A busy computer ticks the page late: the unit went away and its link was replaced before the
// page looked again, so the page never saw the loss flag up. The batch ends all the same.
TEST(ImpulseManager, ALossThatIsOverBeforeThePageLooksStillEndsTheBatch)
{
    PelkaWithCabinets p(3);
    p.addComputerCabinet("New A");
    ASSERT_TRUE(p.start());
    p.showComputerCabinets();
    p.page->mComputerList->selectRangeOfRows(0, 0);
    // The unit holds its answer to the file's header back, so the transfer is still under way
    // however late this test looks; it goes away while the page does not look.
    p.emulated->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::delay, 1, UnitMessage::status,
                           UnitStatus::fileAcknowledged, 0, 600000 });
    p.dropOnUnitList(3, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.presence.getUSBThread(false)->isFileTransferPending(); }, 20000));
    p.page->stopTimer(ImpulseManagerPage::tickTimer);
    p.emulated->unplug();
    ASSERT_TRUE(waitUntil([&] { return p.state.linkLost.load(); }, 20000));
    p.presence.timerCallback(UnitPresence::connectionTimer);
    ASSERT_FALSE(p.state.linkLost.load());

    p.page->timerCallback(ImpulseManagerPage::tickTimer);
    ASSERT_EQ(p.dialogs->titles("tell").size(), 1);
    EXPECT_EQ(p.dialogs->shown[0].message, "The connection with your Corvane device was lost.\nThe transfer has been stopped.");
    EXPECT_TRUE(p.page->mTransferQueue.isEmpty());
}

TEST(ImpulseManager, TheRemainingTimeIsEstimatedFromTheKindsOfRequestsAndStaysFinite)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        const bool pelka = ! test::isTwoChannel(model);
        PelkaWithCabinets p(2, model);
        juce::int64 fakeNow = 5000000;
        p.manager.clock = [&] { return fakeNow; };
        ASSERT_TRUE(p.start());
        p.emulated->setSilent(true); // the first step waits: the batch stays as queued
        p.page->stopTimer(ImpulseManagerPage::tickTimer);
        p.page->stopTimer(ImpulseManagerPage::remainingTimeTimer);
        p.page->mView = 1;
        for (auto kind : { 2, 2, 2, 0, 0 })
        {
            TransferRequest r;
            r.kind = kind;
            p.page->mTransferQueue.add(r);
        }
        // Nothing measured: the defaults of the page's kind in a user bank.
        EXPECT_EQ(p.page->estimateBatchMs(), pelka ? 3 * 400 + 2 * 100 : 3 * 7200 + 2 * 3500);
        p.page->mTransferQueue.getReference(0).durationMs = 9000;
        EXPECT_EQ(p.page->estimateBatchMs(), 3 * 9000 + 2 * (pelka ? 100 : 3500));

        // The label stays empty for the first five seconds, then shows a finite count, also while
        // no progress has been made yet.
        p.page->mBatchStartTime = fakeNow;
        p.page->mTotalProgress = 0.0;
        fakeNow += 4000;
        p.page->timerCallback(ImpulseManagerPage::remainingTimeTimer);
        EXPECT_TRUE(p.page->mRemainingTimeLabel->getText().isEmpty());
        fakeNow += 2000;
        p.page->timerCallback(ImpulseManagerPage::remainingTimeTimer);
        // (start + the batch's estimate - now) / 1000
        EXPECT_EQ(p.page->mRemainingTimeLabel->getText(), pelka ? "Remaining time : 0min 21s" : "Remaining time : 0min 28s");
        for (int second = 0; second < 30; ++second)
        {
            fakeNow += 1000;
            p.page->timerCallback(ImpulseManagerPage::remainingTimeTimer);
            const auto text = p.page->mRemainingTimeLabel->getText();
            EXPECT_TRUE(text.startsWith("Remaining time : 0min ") && text.endsWith("s")) << text;
            EXPECT_GE(p.page->mRemainingSeconds, 0);
        }
        p.page->mTransferQueue.clear();
    }
}

// Two computer cabinets replacing rows 3 and 4: two erases, then the two files. The unit goes
// away between two of the page's ticks, the batch standing at a point of its own; the log line
// counts the requests that had reached the unit. The replaces are made ready by the erases before
// them, so the first counts only once its file went. A batch whose every request is done but
// whose end has not gone out yet stopped, and says so; once its end went out it has finished.
TEST(ImpulseManager, ABatchStoppedByALossCountsTheRequestsThatReachedTheUnit)
{
    struct Case
    {
        const char* what;
        /** Where the batch stands when the unit goes: the request under way. */
        int request;
        juce::String line;
        bool told;
    };
    const juce::String lost = "The connection with your Corvane device was lost. The transfer has been stopped.";
    const Case cases[] = {
        { "the first replace made ready", 2, "Memory manager: batch of 4 requests stopped at 2: " + lost, true },
        { "every request done, its end not sent", 4, "Memory manager: batch of 4 requests stopped at 4: " + lost, true },
        { "its end sent", 5, "Memory manager: batch of 4 requests finished: its end went out; the unit went before its list came back", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PelkaWithCabinets p(6);
        p.addComputerCabinet("New A");
        p.addComputerCabinet("New B");
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        p.page->stopTimer(ImpulseManagerPage::tickTimer);
        p.page->mComputerList->selectRangeOfRows(0, 1);
        p.dialogs->answers.push_back(true);
        p.dropOnUnitList(3, false);

        // The page's ticks, each once the unit has answered what the one before sent.
        const auto tick = [&] {
            p.page->timerCallback(ImpulseManagerPage::tickTimer);
            // A question asked from the tick starts the timer again.
            p.page->stopTimer(ImpulseManagerPage::tickTimer);
        };
        tick();
        ASSERT_EQ(p.page->mTransferQueue.size(), 4);
        while (p.page->mCurrentRequest < c.request)
        {
            tick();
            ASSERT_TRUE(waitUntil([&] { return p.page->mAdvanceNow || p.editorUnit.isOperationDone(); }, 20000))
                << "at " << p.page->mCurrentRequest;
        }
        ASSERT_EQ(p.page->mCurrentRequest, c.request);

        ScopedLogCapture log;
        p.emulated->unplug();
        ASSERT_TRUE(waitUntil([&] { return p.state.linkLost.load(); }, 20000));
        tick();
        EXPECT_TRUE(log.contains(c.line)) << log.lines().joinIntoString(" | ");
        EXPECT_EQ(p.dialogs->titles("tell").size(), c.told ? 1 : 0);
        EXPECT_TRUE(p.page->mTransferQueue.isEmpty());
    }
}

// Two computer cabinets dragged onto rows 3 and 4 of the unit list: while the page asks whether to
// replace them, the two rows stay marked as the drag left them, whatever part of the list is
// painted again meanwhile (the place the drag's picture left); answered, they are not.
TEST(ImpulseManager, TheRowsADropReplacesStayMarkedWhileItIsAsked)
{
    for (const bool yes : { false, true })
    {
        SCOPED_TRACE(yes);
        PelkaWithCabinets p(6);
        p.addComputerCabinet("New A");
        p.addComputerCabinet("New B");
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        p.page->mComputerList->selectRangeOfRows(0, 1);
        auto& list = *p.page->mUnitList;
        const auto fits = juce::Colour(CorvaneListBox::fitsColour);
        const auto marked = [&](int row) { return shareOfRow(pageSnapshot(*p.page), *p.page, list, row, fits) > 0.5; };
        std::vector<bool> markedWhileAsked;
        p.dialogs->whileAsking = [&] {
            for (int row = 2; row <= 5; ++row)
                markedWhileAsked.push_back(marked(row));
        };
        p.dialogs->answers.push_back(yes);
        list.dropRange.addRange({ 3, 5 });
        p.dropOnUnitList(3, false);
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! markedWhileAsked.empty(); }));
        EXPECT_EQ(markedWhileAsked, (std::vector<bool> { false, true, true, false }));
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! list.dropped; }));
        for (int row = 2; row <= 5; ++row)
            EXPECT_FALSE(marked(row)) << "row " << row;
    }
}

// The unit holds back its answer to the batch's end: the "Action" display reads BUSY, the bar is
// full and no time remains, however long the batch has run.
TEST(ImpulseManager, OnceEveryRequestIsDoneTheBarIsFullAndNoTimeRemains)
{
    PelkaWithCabinets p(6);
    juce::int64 fakeNow = 5000000;
    p.manager.clock = [&] { return fakeNow; };
    ASSERT_TRUE(p.start());
    p.page->stopTimer(ImpulseManagerPage::remainingTimeTimer);
    p.emulated->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, UnitMessage::status,
                           UnitStatus::operationFinished, 0, 0, 3 });
    p.page->mUnitList->selectRangeOfRows(1, 3);
    p.dialogs->answers.push_back(true);
    p.page->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), p.page->mUnitList.get());
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->mCurrentRequest == 4; })) << p.page->mCurrentRequest;
    fakeNow += 6000;
    p.page->timerCallback(ImpulseManagerPage::remainingTimeTimer);
    EXPECT_EQ(p.page->mActionLabel->getText(), "BUSY");
    EXPECT_EQ(p.page->mTotalProgress, 1.0);
    EXPECT_EQ(p.page->mRemainingTimeLabel->getText(), "");
}

TEST(ImpulseManager, TheDefaultCabinetsOfTheListAreInstalledOnceMissingOnesInTheirPlace)
{
    for (const auto mode : { ShellFlags::installMissingCabinets, ShellFlags::reinstallAllCabinets })
    {
        PelkaWithCabinets p(0);
        p.emulated->setCabinet(0, "Def B");
        p.emulated->setCabinet(1, "Mine");
        for (const char* name : { "Def A", "Def B", "Def C", "Not a default" })
            p.addComputerCabinet(name);
        p.manager.defaultCabinetNames = { "Def A", "Def B", "Def C" };
        p.manager.startupMode = mode;
        // The program's filter has finished with results.
        p.filter.setAllEntries(p.computerCabinets, p.computerCabinets.size());
        p.filter.setLocationFilter(locationComputer, true);
        p.filter.setTypeFilter(cabinetTypeGuitar, true);
        p.filter.startFiltering(FilterThread::filterPass);
        ASSERT_TRUE(waitUntil([&] { return p.filter.passState.load() == FilterThread::passEnded; }));
        ASSERT_TRUE(p.start(false));
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->mInstallationMode != ShellFlags::normalStart; })) << mode;
        ASSERT_TRUE(p.batchEnds()) << mode;

        const auto expected = mode == ShellFlags::installMissingCabinets ? juce::StringArray { "Def A", "Def B", "Def C", "Mine" }
                                        : juce::StringArray { "Def A", "Def B", "Def C" };
        EXPECT_EQ(p.unitCabinetNames(), expected) << mode;
        // A reinstallation erases the two entries, never the empty-slot row.
        EXPECT_EQ(p.commands({ 108 }).size(), mode == ShellFlags::reinstallAllCabinets ? 2u : 0u) << mode;
        EXPECT_EQ(p.manager.startupModeEnds, 1) << mode;
        ASSERT_TRUE(p.nextTicksSentNoFile()) << mode;
        EXPECT_EQ(p.emulated->getReceivedFiles().size(), mode == ShellFlags::installMissingCabinets ? 2u : 3u) << "installed once";
    }
}

// The page as a player sees it, written to build/pages for review: the cabinet view of both
// twins with computer cabinets and a drag hovering, and a user bank with the folder tree.
TEST(ImpulseManager, SnapshotsOfBothTwins)
{
    for (const auto model : test::editedModels())
    {
        const juce::String name = UnitFamily::get(model).name;
        SCOPED_TRACE(name);
        PelkaWithCabinets p(0, model);
        const char* cabinets[] = { "British 4x12 Greenback", "Open Back 2x12 Blue", "US 4x10 Tweed", "Bass 8x10 Fridge",
                                   "Oversized 4x12 V30", "Jazz 1x15" };
        for (int slot = 0; slot < 6; ++slot)
            p.emulated->setCabinet(slot, cabinets[slot], slot * 3 % 22, slot == 3 ? 1 : 0);
        p.emulated->setUserImpulse(0, 0, "My Room Mic");
        p.emulated->setUserImpulse(0, 1, "Dark Ribbon");
        for (const char* name : { "Boutique 2x12 Alnico", "Celestial 1x12", "Vintage 4x12 Pre-Rola", "Studio 2x10" })
            p.addComputerCabinet(name);
        p.computerCabinets.getReference(1).type = cabinetTypeBass;
        p.computerCabinets.getReference(2).location = locationUnit;
        for (auto& d : p.computerCabinets)
            d.sizeName = "2x12";
        ASSERT_TRUE(p.start());
        p.showComputerCabinets();
        p.page->mComputerList->selectRow(0);
        p.page->mActionLabel->setText("INSERT", juce::dontSendNotification);
        p.page->mUnitList->dropRow = 2;
        p.page->mUnitList->insertMode = true;
        p.page->mUnitList->repaint();
        const auto picture = pageSnapshot(*p.page);
        writePicture(picture, name + "_memory_manager.png");
        // The insert line over the unit's third row, the first computer cabinet chosen.
        const auto fits = juce::Colour(CorvaneListBox::fitsColour), chosen = juce::Colour(CorvaneListBox::selectedColour);
        EXPECT_GT(shareOfRow(picture, *p.page, *p.page->mUnitList, 2, fits, 1), 0.9);
        EXPECT_EQ(shareOfRow(picture, *p.page, *p.page->mUnitList, 3, fits, 1), 0.0);
        EXPECT_GT(shareOfRow(picture, *p.page, *p.page->mComputerList, 0, chosen), 0.5);
        EXPECT_EQ(shareOfRow(picture, *p.page, *p.page->mComputerList, 1, chosen), 0.0);
        p.page->mUnitList->dropRow = -1;
        p.page->mUnitList->insertMode = false;

        auto folder = p.session.userImpulseFolder;
        for (const char* name : { "Rooms/Hall.wav", "Rooms/Chapel.aif", "Takes/Clean take.wav", "Room Mic.tur" })
        {
            folder.getChildFile(name).getParentDirectory().createDirectory();
            writeImpulseWav(folder.getChildFile(name));
        }
        p.page->refreshUserFileTree();
        clickByTrigger(*p.page->mUserBankButtons[0]);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.page->getFileTree() != nullptr && p.page->getFileTree()->getNumRowsInTree() >= 3; }));
        runMessageLoopUntil([] { return false; }, 200);
        writePageSnapshot(*p.page, name + "_memory_manager_user.png");
    }
}

TEST(ImpulseManager, LocalFilesDroppedOnTheTrashAreRefusedUnitEntriesAreErased)
{
    PelkaWithCabinets p(4);
    p.addComputerCabinet("Local");
    ASSERT_TRUE(p.start());
    p.showComputerCabinets();
    p.page->mComputerList->selectRow(0);
    p.page->trashDropped(false);
    ASSERT_EQ(p.dialogs->titles("tell"), juce::StringArray { "Erase Cabinets" });
    EXPECT_EQ(p.dialogs->shown[0].message, "This operation is not possible on local Quorle cabinets.");

    p.page->mUnitList->selectRow(1);
    p.dialogs->answers.push_back(true);
    p.page->trashDropped(true);
    ASSERT_TRUE(p.batchEnds());
    EXPECT_EQ(p.commands({ 108 }), (Commands { { 108, 1, 0 } }));
    EXPECT_EQ(p.unitCabinetNames(), (juce::StringArray { "Cab 0", "Cab 2", "Cab 3" }));
}

// At every window size the computer list's rows show their info button, left of the scroll bar
// when there is one, and their three columns whole left of it; the pointer on a button shows its
// cabinet's bubble. The unit list's rows reach its scroll bar as the page opens.
TEST(ImpulseManager, TheListsRowsFitTheListsAtEverySize)
{
    const struct
    {
        const char* size;
        float scale;
    } sizes[] = { { "S", 0.5f }, { "M", 0.75f }, { "XL", 1.0f } };
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(size.size);
        PelkaWithCabinets p(20);
        p.environment.guiScale = size.scale;
        for (const char* name : { "1x10 Tweed", "Boutique 2x12 Alnico", "Vintage 4x12 Pre-Rola" })
            p.addComputerCabinet(name);
        for (auto& d : p.computerCabinets)
            d.sizeName = "1x10";
        ASSERT_TRUE(p.start());
        auto& page = *p.page;
        ASSERT_EQ(page.scale, size.scale);

        // The unit's 20 cabinets and the free slot's row: more than the list shows at once.
        auto& units = *page.mUnitList;
        auto& unitViewport = *units.getViewport();
        ASSERT_TRUE(unitViewport.getVerticalScrollBar().isVisible());
        const auto picture = pageSnapshot(page);
        const auto scrollBar = page.getLocalArea(&unitViewport.getVerticalScrollBar(),
                                                 unitViewport.getVerticalScrollBar().getLocalBounds());
        for (int row = 1; row < 4; ++row)
        {
            const int lineY = page.getLocalArea(&units, units.getRowPosition(row, true)).getY();
            EXPECT_EQ(picture.getPixelAt(scrollBar.getX() - 1, lineY), juce::Colour(CorvaneListBox::darkGreyColour))
                << "the line above unit row " << row << " stops short of the scroll bar at " << scrollBar.getX();
        }

        // Three computer cabinets, then twenty: without a scroll bar and with one.
        auto& computer = *page.mComputerList;
        p.showComputerCabinets();
        ASSERT_FALSE(computer.getViewport()->getVerticalScrollBar().isVisible());
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(rowShowsItsInfoButtonAndTexts(computer, row)) << "three rows";
        for (int i = 0; i < 17; ++i)
            p.addComputerCabinet("Cabinet " + juce::String(i));
        for (auto& d : p.computerCabinets)
            d.sizeName = "1x10";
        p.showComputerCabinets();
        ASSERT_TRUE(computer.getViewport()->getVerticalScrollBar().isVisible());
        for (int row = 0; row < 3; ++row)
            EXPECT_TRUE(rowShowsItsInfoButtonAndTexts(computer, row)) << "twenty rows";

        // The pointer on the first row's button, through the window's own events.
        page.addToDesktop(0);
        page.setVisible(true);
        WindowPointer pointer(page);
        auto& button = *computer.getComponentForRowNumber(0)->getChildComponent(0);
        const auto onButton = pointer.centreOf(button);
        pointer.move(onButton);
        EXPECT_TRUE(runMessageLoopUntil([&] {
            pointer.keepAt(onButton);
            return computer.infoBubble != nullptr && computer.infoBubble->isVisible();
        }, 5000)) << "no bubble for the pointer at " << onButton.toString();
        pointer.move(pointer.at(page, { 2, 2 }));
        EXPECT_EQ(computer.infoBubble, nullptr);
        page.removeFromDesktop();
    }
}
