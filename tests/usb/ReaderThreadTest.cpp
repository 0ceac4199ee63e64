#include <gtest/gtest.h>

#include "emulator/EmulatorBackend.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"
#include "usb/EmulatedLink.h"
#include "usb/StartupListWatch.h"
#include "usb/USBThread.h"
#include "usb/USBThreadR.h"
#include "usb/UnitProtocol.h"
#include "usb/WriterSink.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <utility>
#include <vector>

using namespace zavori;
using zavori::test::ScopedLogCapture;
using zavori::test::waitUntil;

namespace
{
/** The writer and the reader against one emulated unit, unpaced, as the controller wires them. */
struct ReaderLink
{
    explicit ReaderLink(UnitModel model)
    {
        transport.addBackend(backend);
        unit = backend->addUnit(model, "0A1B2C3D", EmulatorSettings::unpaced());
        state.deviceType = unit->getFamily().deviceKind;
        state.setUnitSerial(unit->getSerial());
        writer = std::make_unique<USBThread>(state, transport);
        sink.setWriter(writer.get());
        reader = std::make_unique<USBThreadR>(state, transport, sink, [this] {
            if (auto act = std::exchange(atNextClock, nullptr))
                act();
            return now.load();
        });
        writer->setReaderConnectedCheck([this] { return reader->isConnected(); });
    }

    ~ReaderLink()
    {
        reader->stopThread(2000);
        writer->stopThread(2000);
        sink.setWriter(nullptr);
    }

    void start()
    {
        reader->enabled = true;
        writer->enabled = true;
        reader->startThread();
        writer->startThread();
    }

    std::atomic<juce::int64> now { 1000000 };
    /** Done when the reader next reads the clock; set only while the reader's thread is not
        running. */
    std::function<void()> atNextClock;
    HidTransport transport;
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    UnitState state;
    WriterSink sink;
    std::unique_ptr<USBThread> writer;
    std::unique_ptr<USBThreadR> reader;
};

struct FamilyCase
{
    UnitModel model;
    int row;       // a preset value the unit reports
    int lastPreset;
};
} // namespace

TEST(ReaderThread, ConnectedUnitReportsItsIdentityValuesNamesAndLists)
{
    const FamilyCase cases[] = {
        { UnitModel::pelka, 14, 127 },
        { UnitModel::drx, 3, 127 },
        { UnitModel::halvo, 4 + 67, 99 },
        { UnitModel::zt515, 11, 99 },
    };
    for (const auto& c : cases)
    {
        ReaderLink link(c.model);
        const auto& family = link.unit->getFamily();
        SCOPED_TRACE(family.name);
        link.unit->setParameter(c.row, 64, false);
        link.start();

        ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load() && link.state.cabinetLists.isListCommitted(1); }, 5000));
        EXPECT_TRUE(link.reader->isConnected());
        EXPECT_EQ(link.reader->getOpenedSerial(), "0A1B2C3D");
        EXPECT_EQ(link.reader->getParameterCount(), family.valuesPerChannel);
        EXPECT_EQ(link.state.deviceType.load(), family.deviceKind);
        EXPECT_EQ(link.state.unitMode.load(), UnitMode::normal);
        const auto [major, minor] = link.unit->getFirmwareVersion();
        EXPECT_EQ(link.state.firmwareMajor.load(), major);
        EXPECT_EQ(link.state.firmwareMinor.load(), minor);

        EXPECT_TRUE(waitUntil([&] { return link.state.getParameterEntryAt(c.row).value == 64; }));
        EXPECT_EQ(link.state.getUnitPresetName(0), link.unit->getPreset(0).name);
        EXPECT_EQ(link.state.getUnitPresetName(c.lastPreset), link.unit->getPreset(c.lastPreset).name);
        EXPECT_TRUE(link.state.namesComplete.load());

        const auto& lists = link.state.cabinetLists;
        EXPECT_EQ(lists.getUnitCabinetCount(), link.unit->cabinetsInUse());
        EXPECT_EQ(lists.getUnitCabinetName(0), "1x10 Combo");
        EXPECT_EQ(lists.getUserImpulseCount(0), link.unit->userImpulsesInUse());
        EXPECT_EQ(lists.getUserImpulseName(0, 1), "EMULATED IR 2");
        // Every report the unit wanted answered was answered.
        EXPECT_TRUE(waitUntil([&] { return link.unit->getReplyCount() > 0 && ! link.state.replyRequested.load(); }));
    }
}

TEST(ReaderThread, UnplugRaisesLinkLostAndEndsTheReader)
{
    ReaderLink link(UnitModel::pelka);
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load(); }, 5000));

    link.unit->unplug();
    EXPECT_TRUE(waitUntil([&] { return link.state.linkLost.load(); }));
    EXPECT_TRUE(link.reader->waitForThreadToExit(10000));
    EXPECT_FALSE(link.reader->isConnected());
    EXPECT_FALSE(link.reader->enabled.load());
}

TEST(ReaderThread, WhateverPollsTheTablesIsToldOfEachReportOnceItIsInAndOfTheLinkGivenUp)
{
    ReaderLink link(UnitModel::pelka);
    std::atomic<bool> valueInWhenTold { false }, lossSetWhenTold { false };
    link.state.setChangeListener([&] {
        if (link.state.getParameterEntryAt(14).value == 33)
            valueInWhenTold = true;
        if (link.state.linkLost.load())
            lossSetWhenTold = true;
    });
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load(); }, 5000));
    ASSERT_NE(link.state.getParameterEntryAt(14).value, 33);

    link.unit->setParameter(14, 33);
    EXPECT_TRUE(waitUntil([&] { return valueInWhenTold.load(); }));
    link.unit->unplug();
    EXPECT_TRUE(waitUntil([&] { return lossSetWhenTold.load(); }));
    link.state.setChangeListener({});
}

TEST(ReaderThread, MetersThatDidNotMoveTellNothing)
{
    ReaderLink link(UnitModel::pelka);
    std::atomic<int> tells { 0 };
    link.state.setChangeListener([&] { ++tells; });
    link.start();
    ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load(); }, 5000));
    const auto statusReportsSent = [&] {
        const auto sent = link.unit->getSentReports();
        return std::count_if(sent.begin(), sent.end(), [](const LoggedReport& r) { return r.bytes[0] == 5; });
    };
    // The value's report told too: the reader tells once the report is in, after the value.
    const auto roundTrip = [&](int value) {
        const int before = tells.load();
        link.unit->setParameter(14, value);
        return waitUntil([&] { return link.state.getParameterEntryAt(14).value == value && tells.load() > before; });
    };

    // The first status values are news; from then on the same values again are not.
    link.sink.queueMessage({ UnitCommand::askStatusValues });
    ASSERT_TRUE(waitUntil([&] { return statusReportsSent() == 1; }));
    ASSERT_TRUE(roundTrip(32));
    tells = 0;
    for (int n = 2; n <= 4; ++n)
    {
        link.sink.queueMessage({ UnitCommand::askStatusValues });
        ASSERT_TRUE(waitUntil([&] { return statusReportsSent() == n; }));
    }
    // The value's report leaves after the status values: once it is in, they are too.
    ASSERT_TRUE(roundTrip(33));
    EXPECT_EQ(tells.load(), 1);
    EXPECT_TRUE(waitUntil([&] { return link.unit->getReplyCount() >= 4 && ! link.state.replyRequested.load(); }))
        << "each status report still gets its reply";
    link.state.setChangeListener({});
}

TEST(ReaderThread, TwoChannelUnitSilentInBothDirectionsForFiveSecondsIsLost)
{
    for (auto model : test::modelsWithPages())
    {
        ReaderLink link(model);
        SCOPED_TRACE(link.unit->getFamily().name);
        const bool twoChannel = link.unit->getFamily().twoChannel;
        auto connection = link.reader->openSelectedUnit();
        ASSERT_NE(connection, nullptr);
        link.unit->setSilent(true);

        // A file burst of the writer counts as traffic.
        link.now += 5001;
        link.state.lastTrafficTime = link.now - 4999;
        EXPECT_TRUE(link.reader->pollOnce(*connection));
        EXPECT_FALSE(link.state.linkLost.load());

        link.now += 5000;
        EXPECT_EQ(link.reader->pollOnce(*connection), ! twoChannel);
        EXPECT_EQ(link.state.linkLost.load(), twoChannel);
        EXPECT_EQ(link.reader->exitRequested.load(), twoChannel);
    }
}

TEST(ReaderThread, OpeningATwoChannelUnitAnnouncesTheHost)
{
    ReaderLink link(UnitModel::zt515);
    link.writer->enabled = true;
    auto connection = link.reader->openSelectedUnit();
    ASSERT_NE(connection, nullptr);
    EXPECT_TRUE(link.reader->isConnected());
    EXPECT_EQ(link.state.unitMode.load(), UnitMode::firmwareLoader);
    EXPECT_EQ(link.state.lastTrafficTime.load(), link.now.load());

    // The reader's request waits in the writer's mailbox for its first pass.
    auto writerConnection = link.writer->openSelectedUnit();
    ASSERT_NE(writerConnection, nullptr);
    link.writer->runPass(*writerConnection);
    bool announced = false;
    for (const auto& r : link.unit->getReceivedReports())
        announced = announced || (r.bytes[0] == 4 && r.bytes[1] == 100 && r.bytes[2] == 100);
    EXPECT_TRUE(announced);
}

// A unit given up while it was away and plugged back is selected again: its identity is taken
// anew. The reader and the writer made before, which were still trying to open it, leave it to
// the pair the controller makes for the selection. Opened by both pairs, it was opened twice: its
// start-up was answered twice, and the page built over the first opening fell back to waiting
// when the second came.
TEST(ReaderThread, OnlyTheThreadsMadeForASelectionOpenItsUnit)
{
    for (auto model : test::modelsWithPages())
    {
        ReaderLink link(model);
        SCOPED_TRACE(link.unit->getFamily().name);
        const auto serial = link.unit->getSerial();
        link.state.resetDeviceState();
        link.state.takeUnit(serial, link.unit->getFamily().deviceKind, serial);

        EXPECT_EQ(link.reader->openSelectedUnit(), nullptr);
        EXPECT_FALSE(link.reader->isConnected());
        EXPECT_TRUE(link.reader->exitRequested.load());
        EXPECT_EQ(link.writer->openSelectedUnit(), nullptr);
        EXPECT_FALSE(link.writer->isConnected());
        EXPECT_TRUE(link.writer->exitRequested.load());

        USBThread writer(link.state, link.transport);
        link.sink.setWriter(&writer);
        USBThreadR reader(link.state, link.transport, link.sink);
        const auto readerConnection = reader.openSelectedUnit();
        const auto writerConnection = writer.openSelectedUnit();
        EXPECT_NE(readerConnection, nullptr);
        EXPECT_NE(writerConnection, nullptr);
        if (writerConnection != nullptr)
        {
            EXPECT_TRUE(writer.runPass(*writerConnection));
        }
        int identityAsked = 0;
        for (const auto& r : link.unit->getReceivedReports())
            identityAsked += r.bytes[0] == 4 && r.bytes[1] == UnitCommand::askIdentity ? 1 : 0;
        EXPECT_EQ(identityAsked, 1);
        link.sink.setWriter(link.writer.get());
    }
}

TEST(ReaderThread, FileTransferIsPacedByTheStatusesTheReaderDecodes)
{
    // The writer sends each file report when the reader has decoded the unit's [4, 112] for the
    // last one, and the transfer ends with the [4, 13] the reader decodes; nothing else listens.
    for (auto model : test::editedModels())
    {
        ReaderLink link(model);
        SCOPED_TRACE(link.unit->getFamily().name);
        link.start();
        ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load() && link.writer->isConnected(); }, 5000));

        link.reader->getState().operationDone = false;
        const auto image = test::cabinetImage(216 + 60 * 40 + 17, "PACED CAB");
        ASSERT_TRUE(link.writer->sendFileData(5, image, 0, 6, "PACED CAB", -1));

        ASSERT_TRUE(waitUntil([&] { return link.reader->getState().operationDone.load(); }, 5000));
        const auto files = link.unit->getReceivedFiles();
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].data, image);
        EXPECT_FALSE(link.state.transfer.fileTransferRequested.load());
    }
}

TEST(ReaderThread, AStartUpAnswerThatLostAReportIsAskedForAgain)
{
    // What the unit answers to the start-up requests, less the report that is lost; the clock
    // stands still until the test moves it past the wait for the rest.
    struct Case
    {
        const char* what;
        UnitModel model;
        ReportFault lost;
        std::vector<int> askedAgain; // [4, code] requests sent a second time
    };
    const auto lose = [](int code, int subCode) {
        return ReportFault { ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, code, subCode };
    };
    const Case cases[] = {
        { "the end of the lists", UnitModel::pelka, lose(4, 16), { 8 } },
        { "the end of the lists", UnitModel::halvo, lose(4, 16), { 8 } },
        { "the last preset name", UnitModel::halvo, lose(3, 99), { 9 } },
        // Without preset 0's name the preset it plays is not known either.
        { "the first preset name", UnitModel::pelka, lose(3, 0), { 9, 10, 11 } },
    };
    for (const auto& c : cases)
    {
        ReaderLink link(c.model);
        const bool twoChannel = link.unit->getFamily().twoChannel;
        SCOPED_TRACE(juce::String(link.unit->getFamily().name) + ", " + c.what);
        const auto asked = [&](int code) {
            int n = 0;
            for (const auto& r : link.unit->getReceivedReports())
                n += r.bytes[0] == 4 && r.bytes[1] == code && (code != 8 || r.bytes[2] == 7) ? 1 : 0;
            return n;
        };
        const auto complete = [&] {
            const auto& lists = link.state.cabinetLists;
            for (int list = 0; list <= lists.userImpulseBankCount(); ++list)
                if (! lists.isListCommitted(list))
                    return false;
            return link.state.presetNamesComplete.load() && (twoChannel || link.state.presetModeKnown.load());
        };
        // Everything the unit answered has been decoded once a report it sends after its
        // answer to the last start-up request has.
        const auto roundTrip = [&](int value) {
            const int lastRequest = twoChannel ? 24 : 11;
            const int row = twoChannel ? 4 + 67 : 14;
            ASSERT_TRUE(waitUntil([&] { return asked(lastRequest) > 0; }));
            link.unit->setParameter(row, value);
            ASSERT_TRUE(waitUntil([&] { return link.state.getParameterEntryAt(row).value == value; }));
        };

        ScopedLogCapture log;
        link.unit->addFault(c.lost);
        link.start();
        roundTrip(64);
        ASSERT_FALSE(complete());

        link.now += StartupListWatch::stallLimitMs;
        EXPECT_TRUE(waitUntil(complete));
        // The requests asked again go out together; the answer to one may complete the start-up
        // before the unit has the others.
        for (int code : c.askedAgain)
            EXPECT_TRUE(waitUntil([&] { return asked(code) >= 2; })) << "[4, " << code << "]";
        for (int code : { 8, 9, 10, 11 })
        {
            const bool again = std::find(c.askedAgain.begin(), c.askedAgain.end(), code) != c.askedAgain.end();
            EXPECT_EQ(asked(code), again ? 2 : 1) << "[4, " << code << "] " << log.lines().joinIntoString(" | ");
        }
        int lines = 0;
        for (const auto& line : log.lines())
            lines += line.contains("a report was lost; asking again") ? 1 : 0;
        EXPECT_EQ(lines, 1);
    }
}

// The shell selects another unit while the old one is still open: the old unit's threads go on
// until the presence timers replace them, and the old unit goes on talking meanwhile. Nothing it
// says reaches the state, which belongs to the other unit now (its identity, its cabinet list
// and the list's end, a reply it asks for), and nothing queued for the other unit goes out to it.
TEST(ReaderThread, NothingOfTheOldUnitReachesTheStateOnceAnotherIsSelected)
{
    const std::pair<UnitModel, UnitModel> cases[] = {
        { UnitModel::halvo, UnitModel::drx },
        { UnitModel::drx, UnitModel::halvo },
        { UnitModel::pelka, UnitModel::halvo },
    };
    for (const auto& [oldModel, newModel] : cases)
    {
        ReaderLink link(oldModel);
        auto other = link.backend->addUnit(newModel, "4A000001", EmulatorSettings::unpaced());
        SCOPED_TRACE(juce::String(link.unit->getFamily().name) + " to " + other->getFamily().name);
        link.start();
        ASSERT_TRUE(waitUntil([&] { return link.state.presetNamesComplete.load() && link.state.cabinetLists.isListCommitted(0); }, 5000));

        // What the old unit said at the start, to be said again once the other unit is selected.
        std::vector<LoggedReport> again;
        for (const auto& r : link.unit->getSentReports())
            if (r.bytes[0] == UnitMessage::identity || r.bytes[0] == UnitMessage::listBlock
                || r.bytes[0] == UnitMessage::noData || (r.bytes[0] == UnitMessage::status && r.bytes[1] == 16))
                again.push_back(r);
        ASSERT_FALSE(again.empty());

        ScopedLogCapture log;
        link.state.resetDeviceState();
        link.state.takeUnit(other->getSerial(), other->getFamily().deviceKind, "Other");
        link.unit->clearLogs();
        for (const auto& r : again)
            link.unit->sendReport(r.bytes, r.length);
        link.sink.queueMessage({ 2, 0x5A }); // meant for the other unit, which ignores it

        const auto tookSomething = [&] {
            bool markerSent = false;
            for (const auto& r : link.unit->getReceivedReports())
                markerSent = markerSent || (r.bytes[0] == 4 && r.bytes[1] == 2 && r.bytes[2] == 0x5A);
            return link.state.deviceType.load() != other->getFamily().deviceKind || link.state.firmwareMajor.load() != 255
                   || link.state.cabinetLists.isListCommitted(0) || link.state.cabinetLists.getUnitCabinetCount() != 0
                   || link.state.replyRequested.load() || markerSent;
        };
        ASSERT_TRUE(waitUntil([&] { return tookSomething() || (! link.reader->isThreadRunning() && ! link.writer->isThreadRunning()); }));
        EXPECT_FALSE(tookSomething()) << "type " << static_cast<int>(link.state.deviceType.load()) << ", firmware "
                                      << link.state.firmwareMajor.load() << ", cabinets "
                                      << link.state.cabinetLists.getUnitCabinetCount() << ", reports to the old unit "
                                      << link.unit->getReceivedReports().size() << " | " << log.lines().joinIntoString(" | ");
        EXPECT_EQ(link.state.getUnitSerial(), other->getSerial());
        EXPECT_FALSE(link.state.linkLost.load()); // the old link's end is no news
        EXPECT_TRUE(log.contains("USB unit 0A1B2C3D: another unit was selected; its reader leaves"));
        EXPECT_TRUE(log.contains("USB unit 0A1B2C3D: another unit was selected; its writer leaves"));
    }
}

// A two-channel unit falls silent just as another unit is selected: the reader looked at its link
// before the switch and gives it up after it. The end of a link the state has left is no news:
// nothing is raised against the unit selected, whose new link it would tear down, and nothing is
// told.
TEST(ReaderThread, GivingUpALinkAnotherUnitHasTakenRaisesNothing)
{
    ReaderLink link(UnitModel::halvo);
    auto other = link.backend->addUnit(UnitModel::zt515, "4A000001", EmulatorSettings::unpaced());
    auto connection = link.reader->openSelectedUnit();
    ASSERT_NE(connection, nullptr);
    link.unit->setSilent(true);
    std::atomic<int> tells { 0 };
    link.state.setChangeListener([&] { ++tells; });

    link.now += 10000;
    link.atNextClock = [&] {
        link.state.resetDeviceState();
        link.state.takeUnit(other->getSerial(), other->getFamily().deviceKind, "Other");
    };
    EXPECT_FALSE(link.reader->pollOnce(*connection));
    EXPECT_EQ(link.atNextClock, nullptr) << "the clock was not read";
    EXPECT_TRUE(link.reader->exitRequested.load());
    EXPECT_FALSE(link.state.linkLost.load());
    EXPECT_EQ(tells.load(), 0);
    link.state.setChangeListener({});
}
