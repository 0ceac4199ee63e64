#include "controller/CabinetConverter.h"
#include "controller/CabinetSender.h"
#include "controller/ConversionFixtures.h"
#include "controller/EmulatedUnitLink.h"
#include "controller/ImpulseFileReader.h"
#include "controller/PreviewCabinet.h"
#include "controller/UserImpulseImage.h"
#include "support/MessageLoop.h"
#include "support/ScopedLogCapture.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/UnitFamilies.h"
#include "usb/UnitProtocol.h"
#include "web/CabinetFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <mutex>

namespace zavori
{
namespace
{
using test::EmulatedUnitLink;

struct TestHost : CabinetSender::Host
{
    explicit TestHost(EmulatedUnitLink& l) : link(l) {}

    USBThread* getWriter() override { return link.writer(); }
    void clearOperationDone() override
    {
        ++operationDoneClears;
        link.reader()->getState().operationDone.store(false);
    }
    CabinetDescription getCurrentCabinet(int channel) override
    {
        // As the controller keeps them: single-channel units use the first record only.
        if (channel == -1)
            channel = link.state.currentChannel.load();
        const std::lock_guard<std::mutex> guard(lock);
        return current[link.state.isSingleChannelDevice() || channel != 1 ? 0 : 1];
    }
    void setCurrent(int channel, const CabinetDescription& record)
    {
        const std::lock_guard<std::mutex> guard(lock);
        current[channel] = record;
    }
    juce::Array<CabinetListEntry> getInstalledCabinets() override
    {
        const std::lock_guard<std::mutex> guard(lock);
        return cabinets;
    }
    bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name, CabinetListEntry& entry) override
    {
        return zavori::decodePreviewCabinet(std::move(bytes), name, entry);
    }

    EmulatedUnitLink& link;
    CabinetDescription current[2];
    std::atomic<int> operationDoneClears { 0 };
    std::mutex lock;
    juce::Array<CabinetListEntry> cabinets;
};

/** A header whose microphone table is readable: codes 10.., pictures 0..7, names "Mic j". */
juce::MemoryBlock namedHeader()
{
    auto header = test::cabinetHeader();
    auto* h = static_cast<std::uint8_t*>(header.getData());
    for (int j = 0; j < 8; ++j)
    {
        h[65 + j] = (std::uint8_t) (10 + j);
        h[75 + j] = (std::uint8_t) j;
        std::memset(h + 83 + 12 * j, 0, 12);
        const juce::String name = j == 7 ? "Twelve chars" : "Mic " + juce::String(j);
        std::memcpy(h + 83 + 12 * j, name.toRawUTF8(), (size_t) name.length());
    }
    return header;
}

struct Fixture
{
    explicit Fixture(UnitModel model) : link(model), host(link), sender(host, link.state, reader)
    {
        connected = link.connect();
        payload = test::cabinetPayload();
        header = namedHeader();
        fileBytes = test::cabinetFileBytes(payload, header);
        cabinetFile = folder.file("Cab.qvx");
        cabinetFile.replaceWithData(fileBytes.getData(), fileBytes.getSize());
        previewBytes = test::zlibOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"1\"><Qvx Data=\""
                                    + test::hexOf(fileBytes) + "\"/></Cab>");

        CabinetListEntry entry;
        entry.name = "Cab";
        entry.dataFile = cabinetFile;
        entry.header = test::entryHeader(header);
        host.cabinets.add(entry);

        image = header;
        image.append(payload.data(), payload.size());

        std::vector<double> x(4000, 0.0);
        for (int i = 100; i < 4000; ++i)
            x[(size_t) i] = 0.7 * std::exp(-(i - 100) / 300.0) * std::sin(i * 0.3);
        const auto wav = test::makeAudioFile({ test::AudioFileLayout::Container::wav, 24, false, 1, 48000, false, 0 }, { x });
        impulseFile = folder.file("My IR.wav");
        impulseFile.replaceWithData(wav.getData(), wav.getSize());

        unit().clearMemory();
    }

    EmulatedUnit& unit() { return *link.unit; }
    std::vector<std::uint8_t> bytes(const juce::MemoryBlock& b) const
    {
        const auto* p = static_cast<const std::uint8_t*>(b.getData());
        return std::vector<std::uint8_t>(p, p + b.getSize());
    }
    void setRow(int row, int value) { link.state.parameterValues[(size_t) row].store(value); }

    test::TemporaryFolder folder;
    EmulatedUnitLink link;
    TestHost host;
    ImpulseFileReader reader;
    CabinetSender sender;
    bool connected = false;
    std::vector<std::uint8_t> payload;
    juce::MemoryBlock fileBytes, previewBytes, header, image;
    juce::File cabinetFile, impulseFile;
};

/** The parameter rows the unit got before and after [25, 0], in the order it got them. */
struct AroundPreviewOff
{
    std::vector<int> before, after;
    bool seen = false;
};

AroundPreviewOff parametersAroundPreviewOff(const EmulatedUnit& unit)
{
    AroundPreviewOff rows;
    for (const auto& r : unit.getReceivedReports())
    {
        if (r.bytes[0] == 4 && r.bytes[1] == 25 && r.bytes[2] == 0)
            rows.seen = true;
        else if (r.bytes[0] == 1)
            (rows.seen ? rows.after : rows.before).push_back(r.bytes[1]);
    }
    return rows;
}

CabinetDescription describe(const juce::String& name, bool isCabinet, int location, const juce::File& path = {})
{
    CabinetDescription d;
    d.name = name;
    d.isCabinet = isCabinet;
    d.location = location;
    d.userPath = path;
    return d;
}
} // namespace

TEST(CabinetSender, StoredCabinetsAndUserImpulsesReachTheBanksAsConverted)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).name);
        Fixture f(model);
        ASSERT_TRUE(f.connected);
        const bool single = ! UnitFamily::get(model).twoChannel;

        juce::MemoryBlock expectedCabinet;
        if (single)
        {
            ASSERT_TRUE(CabinetConverter::buildSingleChannelCabinet(f.image, expectedCabinet));
        }
        else
        {
            expectedCabinet = f.image;
            ASSERT_TRUE(CabinetConverter::buildTwoChannelCabinet(expectedCabinet));
        }

        ASSERT_TRUE(f.sender.sendAccountCabinet(f.cabinetFile, 0, 5, "Cab"));
        ASSERT_TRUE(f.link.waitForFiles(1, 30000));
        auto files = f.unit().getReceivedFiles();
        EXPECT_EQ(files[0].type, 5);
        EXPECT_EQ(files[0].bank, 0);
        EXPECT_EQ(files[0].zone, 5);
        EXPECT_TRUE(files[0].data == f.bytes(expectedCabinet)) << "cabinet bytes differ";
        EXPECT_EQ(f.unit().getCabinetEntry(5)[0], 1);

        juce::MemoryBlock expectedImpulse;
        ASSERT_TRUE(single ? UserImpulseImage::buildSingleChannel(f.reader, f.impulseFile, "My IR", expectedImpulse)
                           : UserImpulseImage::buildTwoChannel(f.reader, f.impulseFile, "My IR", expectedImpulse));
        ASSERT_TRUE(f.sender.sendUserImpulse(f.impulseFile, 1, 3, "My IR", 0));
        ASSERT_TRUE(f.link.waitForFiles(2));
        files = f.unit().getReceivedFiles();
        EXPECT_EQ(files[1].type, 6);
        EXPECT_TRUE(files[1].data == f.bytes(expectedImpulse)) << "impulse bytes differ";
        const auto entry = f.unit().getUserImpulseEntry(0, 3);
        EXPECT_EQ(entry[0], 1);
        EXPECT_EQ(juce::String::fromUTF8((const char*) entry.data() + 3), "My IR");
        EXPECT_GT(f.host.operationDoneClears.load(), 0);
    }
}

TEST(CabinetSender, FindsInstalledCabinetsThroughTheListOnly)
{
    Fixture f(UnitModel::pelka);

    // The list's path may differ in letter case from the file the caller names.
    f.host.cabinets.getReference(0).dataFile = f.folder.file("CAB.QVX");
    EXPECT_TRUE(f.sender.sendAccountCabinet(f.cabinetFile, 0, 2, "Cab"));
    ASSERT_TRUE(f.link.waitForFiles(1));

    // A file on disk that the list does not hold, and names that would leave the folder.
    const auto stray = f.folder.file("Stray.qvx");
    stray.replaceWithData(f.fileBytes.getData(), f.fileBytes.getSize());
    EXPECT_FALSE(f.sender.sendAccountCabinet(stray, 0, 3, "Stray"));
    EXPECT_FALSE(f.sender.sendComputerCabinet("Stray", -1));
    EXPECT_FALSE(f.sender.sendComputerCabinet("../Cab", -1));
    EXPECT_FALSE(f.sender.sendComputerCabinet("", -1));
    EXPECT_FALSE(f.sender.sendUserImpulse(f.folder.file("missing.wav"), 1, 0, "x", -1));
    EXPECT_TRUE(f.link.sentNoMoreFilesThan(1));

    // The checks a transfer makes before it erases a slot agree, and send nothing.
    EXPECT_TRUE(f.sender.canSendAccountCabinet(f.cabinetFile));
    EXPECT_FALSE(f.sender.canSendAccountCabinet(stray));
    EXPECT_TRUE(f.sender.canSendUserImpulse(f.impulseFile));
    EXPECT_FALSE(f.sender.canSendUserImpulse(f.folder.file("missing.wav")));
    EXPECT_TRUE(f.link.sentNoMoreFilesThan(1));
}

TEST(CabinetSender, TriesComputerCabinetsWithTheChannelsMicrophoneAndSide)
{
    {
        Fixture f(UnitModel::pelka);
        f.setRow(13, 3);
        f.setRow(16, 1);
        ASSERT_TRUE(f.sender.sendComputerCabinet("cab", -1));
        ASSERT_TRUE(f.link.waitForFiles(1));
        juce::MemoryBlock expected;
        ASSERT_TRUE(CabinetConverter::buildSingleChannelSelection(f.image, expected, 3, 1));
        const auto file = f.unit().getReceivedFiles()[0];
        EXPECT_EQ(file.bank, 6);
        EXPECT_EQ(file.zone, 0);
        EXPECT_TRUE(file.data == f.bytes(expected));
    }
    {
        Fixture f(UnitModel::halvo);
        f.link.state.currentChannel = 1;
        f.setRow(10 + 67, 5);
        f.setRow(13 + 67, 0);
        f.setRow(10, 2); // channel A's microphone must not be used
        ASSERT_TRUE(f.sender.sendComputerCabinet("Cab", -1));
        ASSERT_TRUE(f.link.waitForFiles(1));
        juce::MemoryBlock expected;
        ASSERT_TRUE(CabinetConverter::buildTwoChannelSelection(f.image, expected, 5, 0));
        const auto file = f.unit().getReceivedFiles()[0];
        EXPECT_EQ(file.bank, 6);
        EXPECT_EQ(file.zone, 105);
        EXPECT_EQ(file.channel, 1);
        EXPECT_TRUE(file.data == f.bytes(expected));
        const auto sets = f.link.parameterReports();
        EXPECT_NE(std::find(sets.begin(), sets.end(), std::pair { 74, 4 }), sets.end()) << "Simu Mode of channel B";
    }
}

TEST(CabinetSender, GivesUpAfterAboutHalfASecondWhileTheWriterStaysBusy)
{
    Fixture f(UnitModel::pelka);
    f.link.unit->setSilent(true); // the unit never says it took the file
    ASSERT_TRUE(f.sender.sendUserImpulse(f.impulseFile, 1, 0, "Busy", -1));
    ASSERT_TRUE(test::waitUntil([&] { return f.link.writer()->isFileTransferPending(); }));

    const auto start = juce::Time::getMillisecondCounterHiRes();
    EXPECT_FALSE(f.sender.sendComputerCabinet("Cab", -1));
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_GE(elapsed, 450.0);
    // The short wait, not the long one; a busy machine may keep this thread away a while.
    EXPECT_LT(elapsed, (double) CabinetSender::longWriterWaitMs);

    int cabinetHeaders = 0;
    for (const auto& r : f.unit().getReceivedReports())
        cabinetHeaders += r.bytes[0] == 0x6E && r.bytes[2] == 5 ? 1 : 0;
    EXPECT_EQ(cabinetHeaders, 0) << "only the impulse went out";
}

TEST(CabinetSender, PreviewsGoToTheUnitOnlyWhileStillWanted)
{
    test::ScopedLogCapture log;
    Fixture f(UnitModel::pelka);
    f.setRow(13, 2);
    f.setRow(16, 0);
    f.sender.getPreviewDownloadBuffer()->replaceAll(f.previewBytes.getData(), f.previewBytes.getSize());

    // The current cabinet is the online "Cab": it is loaded, tried and its microphones read.
    f.host.setCurrent(0, describe("Cab", true, 2));
    f.sender.loadPreviewCabinet("Cab", -1);
    ASSERT_TRUE(f.link.waitForFiles(1));
    juce::MemoryBlock expected;
    ASSERT_TRUE(CabinetConverter::buildSingleChannelSelection(f.image, expected, 2, 0));
    EXPECT_EQ(f.unit().getReceivedFiles()[0].bank, 7);
    EXPECT_TRUE(f.unit().getReceivedFiles()[0].data == f.bytes(expected));
    EXPECT_EQ(log.count("preview = Cab"), 1);
    EXPECT_EQ(f.sender.getPreview(-1).cabinet.name, "Cab");
    EXPECT_TRUE(f.sender.getPreview(-1).cabinet.online);
    EXPECT_TRUE(f.sender.getPreview(-1).cabinet.data.isEmpty()) << "the pages are given no data";
    const auto mics = f.sender.getPreview(-1).microphones;
    EXPECT_EQ(mics[3].code, 13);
    EXPECT_EQ(mics[3].name, "Mic 3");
    EXPECT_EQ(mics[7].name, "Twelve chars");
    EXPECT_EQ(mics[7].pictureIndex, 3);

    // The buffer is read once; the cabinet it held is kept to be loaded again, no other.
    EXPECT_TRUE(f.sender.getPreviewDownloadBuffer()->isEmpty());
    EXPECT_FALSE(f.sender.loadPreviewCabinet("Other", -1));
    EXPECT_TRUE(f.sender.loadPreviewCabinet("Cab", -1));
    ASSERT_TRUE(f.link.waitForFiles(2));
    EXPECT_EQ(log.count("preview = Cab"), 2);

    // No longer the current online cabinet: converted and logged, not sent.
    f.host.setCurrent(0, describe("Other", true, 2));
    EXPECT_TRUE(f.sender.sendPreviewCabinet(-1));
    EXPECT_EQ(log.count("preview = Cab"), 3);

    // In store mode the store's selected cabinet decides.
    f.sender.setMarkettaMode(true);
    f.sender.setStoreSelectedCabinetName("Other");
    EXPECT_TRUE(f.sender.sendPreviewCabinet(-1));
    f.sender.setStoreSelectedCabinetName("Cab");
    EXPECT_TRUE(f.sender.sendPreviewCabinet(-1));
    ASSERT_TRUE(f.link.waitForFiles(3));
    EXPECT_TRUE(f.link.sentNoMoreFilesThan(3));

    // A preview with nothing downloaded is not tried at all.
    CabinetSender empty(f.host, f.link.state, f.reader);
    EXPECT_FALSE(empty.sendPreviewCabinet(-1));
}

TEST(CabinetSender, LeavingStoreModeBringsAnOnlineCabinetBackFromTheServerOnce)
{
    test::TestHttpServer server;
    Fixture f(UnitModel::pelka);
    const juce::String name = "Big Cab? 4x12";
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/" + name + ".qlcab", test::TestHttpServer::Reply::bytes(f.previewBytes));
    f.sender.setStoreAddress(StoreAddress(server.rootUrl()));
    f.host.setCurrent(0, describe(name, true, 2));

    f.sender.setMarkettaMode(true);
    f.sender.setMarkettaMode(false);
    ASSERT_TRUE(f.link.waitForFiles(1));
    EXPECT_EQ(f.unit().getReceivedFiles()[0].bank, 7);
    EXPECT_EQ(f.sender.getPreview(-1).cabinet.name, name);
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Big%20Cab%3F%204x12.qlcab");

    // Kept once, as the cabinet it brought, not as its download: loaded again without a second
    // download.
    EXPECT_TRUE(f.sender.getPreviewDownloadBuffer()->isEmpty());
    f.sender.setMarkettaMode(true);
    f.sender.setMarkettaMode(false);
    ASSERT_TRUE(f.link.waitForFiles(2));
    EXPECT_EQ(server.getRequests().size(), 1u);

    // In store mode, a finished download of a cabinet other than the selected one is ignored.
    f.sender.setMarkettaMode(true);
    f.sender.setStoreSelectedCabinetName("Something else");
    auto& download = f.sender.getPreviewDownloadThread();
    download.setMemoryDownload(StoreAddress(server.rootUrl()).getPreviewCabinetUrl(name), name,
                               f.sender.getPreviewDownloadBuffer(), 0);
    download.start();
    ASSERT_TRUE(test::waitUntil([&] { return server.getRequests().size() == 2 && ! download.isThreadRunning(); }));
    EXPECT_TRUE(f.link.sentNoMoreFilesThan(2));
}

TEST(CabinetSender, StoreModeOnASingleChannelUnitQuietsItAndPutsEverythingBack)
{
    Fixture f(UnitModel::pelka);
    for (int row = 0; row < 35; ++row)
        f.setRow(row, row % 2);
    f.setRow(34, 1); // arcade
    f.setRow(7, 5);  // the highest Simu Mode the editor knows; store mode's 7 reads as 5 too
    f.link.state.mbArcadeMode = true;
    f.host.setCurrent(0, describe("My IR", false, 1, f.impulseFile));

    f.sender.setMarkettaMode(true);
    // The writer sends the pending rows of a pass in row order, not in the order they were set.
    ASSERT_TRUE(test::waitUntil([&] { return f.link.parameterReports().size() >= 5; }));
    auto sets = f.link.parameterReports();
    std::sort(sets.begin(), sets.end());
    EXPECT_EQ(sets, (std::vector<std::pair<int, int>> { { 6, 1 }, { 7, 7 }, { 17, 0 }, { 25, 0 }, { 34, 0 } }));
    auto commands = [&] {
        std::vector<std::vector<int>> c;
        for (const auto& r : f.unit().getReceivedReports())
            if (r.bytes[0] == 4)
                c.push_back({ r.bytes[1], r.bytes[2] });
        return c;
    };
    ASSERT_TRUE(test::waitUntil([&] { return commands().size() >= 2; }));
    EXPECT_EQ(commands(), (std::vector<std::vector<int>> { { 28, 0 }, { 25, 1 } }));
    EXPECT_TRUE(f.sender.isMarkettaMode());
    EXPECT_TRUE(f.sender.getPreviewMode());

    f.unit().clearLogs();
    f.sender.setMarkettaMode(false);
    for (int row = 0; row < 35; ++row)
        EXPECT_EQ(f.link.state.parameterValues[(size_t) row].value.load(), row == 34 ? 1 : row == 7 ? 5 : row % 2) << row;
    ASSERT_TRUE(test::waitUntil([&] { return f.link.unit->getParameter(7) == 5; })) << "the unit left Simu Mode 7";
    // The unit is out of its store state before it gets the values back; the arcade flag goes
    // first, as before the pause.
    ASSERT_TRUE(test::waitUntil([&] { return parametersAroundPreviewOff(f.unit()).seen; }));
    EXPECT_EQ(parametersAroundPreviewOff(f.unit()).before, std::vector<int> { 34 });

    // The user impulse on the unit is sent again from its file, to the bank that plays it.
    ASSERT_TRUE(f.link.waitForFiles(1));
    const auto file = f.unit().getReceivedFiles()[0];
    EXPECT_EQ(file.type, 6);
    EXPECT_EQ(file.bank, 5);
    EXPECT_EQ(file.zone, 0);
    EXPECT_EQ(juce::String::fromUTF8((const char*) file.data.data() + 2), "My IR");
}

// The store belongs to the channel under edit as it opens: its source, effects and pan are set
// there, and the other channel is muted, so that the player hears the store's tries alone.
TEST(CabinetSender, StoreModeOnTwoChannelUnitsTouchesTheCurrentChannelMutesTheOtherAndRestoresRawValues)
{
    for (const int channel : { 1, 0 })
    {
        SCOPED_TRACE(channel == 1 ? "channel B" : "channel A");
        const int tried = 67 * channel, muted = 67 * (1 - channel);
        Fixture f(UnitModel::halvo);
        f.link.state.currentChannel = channel;
        for (int row = 0; row < 134; ++row)
            f.setRow(row, 10);
        f.setRow(37 + tried, 30); // the store channel's pan
        f.setRow(37 + muted, 64); // the other's, centred
        f.setRow(38, 0);
        f.setRow(105, 0);
        // The channel plays a cabinet of the unit's: the values bring it back, no file goes.
        f.host.setCurrent(channel, describe("Cab", true, locationUnit));

        f.sender.setMarkettaMode(true);
        EXPECT_EQ(f.sender.getStoreChannel(), channel);
        ASSERT_TRUE(test::waitUntil([&] { return f.link.parameterReports().size() >= 4; }));
        auto sets = f.link.parameterReports();
        std::sort(sets.begin(), sets.end());
        auto expected = std::vector<std::pair<int, int>> { { 7 + tried, 7 }, { 17 + tried, 0 }, { 37 + tried, 64 }, { 38 + muted, 1 } };
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sets, expected);

        // A channel chosen on the unit meanwhile changes nothing of the store's.
        f.link.state.currentChannel = 1 - channel;
        EXPECT_EQ(f.sender.getStoreChannel(), channel);

        f.unit().clearLogs();
        f.sender.setMarkettaMode(false);
        ASSERT_TRUE(test::waitUntil([&] { return f.link.parameterReports().size() >= 4; }));
        auto restored = f.link.parameterReports();
        std::sort(restored.begin(), restored.end());
        expected = { { 7 + tried, 10 }, { 17 + tried, 10 }, { 37 + tried, 30 }, { 38 + muted, 0 } };
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(restored, expected);
        ASSERT_TRUE(test::waitUntil([&] { return parametersAroundPreviewOff(f.unit()).seen; }));
        EXPECT_TRUE(parametersAroundPreviewOff(f.unit()).before.empty()) << "values went back before the store state ended";
        EXPECT_EQ(f.link.state.parameterValues[(size_t) (37 + muted)].value.load(), 64) << "a centred pan stays centred";
        EXPECT_TRUE(f.link.sentNoMoreFilesThan(0)) << "a cabinet of the unit comes back with the values alone";
    }
}

// A row the unit had not told as the store opened holds the writer's stand-in, nothing of the
// unit's: leaving the store leaves it to the unit.
TEST(CabinetSender, LeavingStoreModeLeavesARowTheUnitHadNotToldAlone)
{
    for (const auto model : { UnitModel::pelka, UnitModel::halvo })
    {
        Fixture f(model);
        SCOPED_TRACE(f.unit().getFamily().productText);
        const int microphone = f.unit().getFamily().twoChannel ? ZTParameter::microphone : PelkaParameter::microphone;
        // What the unit told as it was opened is in; then its microphone is as if never told.
        ASSERT_TRUE(test::waitUntil([&] { return f.link.state.isRowGiven(microphone); }));
        f.unit().setParameter(microphone, 4, false);
        f.link.state.storeParameterValue(microphone, UnitState::noValueYet);
        ASSERT_FALSE(f.link.state.isRowGiven(microphone));

        f.sender.setMarkettaMode(true);
        f.sender.setMarkettaMode(false);
        ASSERT_TRUE(test::waitUntil([&] { return parametersAroundPreviewOff(f.unit()).seen; }));
        ASSERT_TRUE(f.link.unitTookEverythingQueued());
        for (const auto& [row, value] : f.link.parameterReports())
            EXPECT_NE(row, microphone) << "sent " << value;
        EXPECT_EQ(f.unit().getParameter(microphone), 4);
    }
}
namespace
{
/** A timer at the pace of the sender's look at what a unit is owed, started after it: each of its
    ticks comes after one of the sender's (timers of one period tick in the order they started). */
struct SenderPace : private juce::Timer
{
    SenderPace() { startTimer(CabinetSender::owedCheckMs); }
    ~SenderPace() override { stopTimer(); }
    void timerCallback() override { ++ticks; }
    int ticks = 0;
};

/** The sender's store open on the fixture's single-channel unit, which plays a cabinet of its
    own; true once the unit is in the store's preview mode. */
bool enterTheStore(Fixture& f, const CabinetDescription& current = describe("Cab", true, locationUnit))
{
    f.host.setCurrent(0, current);
    f.sender.setMarkettaMode(true);
    return test::waitUntil([&] { return f.unit().isInPreviewMode(); });
}
} // namespace

// A unit lost in its store leaves it once it is back on a link of its own: while the state still
// counts the link it was lost on (which may still read as open for a moment), nothing goes to it,
// however often the sender looks; once the link has been replaced, it leaves the store.
TEST(CabinetSender, AUnitLostInItsStoreLeavesItOnlyOnALinkOfItsOwn)
{
    Fixture f(UnitModel::pelka);
    ASSERT_TRUE(f.connected);
    ASSERT_TRUE(f.link.state.isPlayingModeKnown());
    ASSERT_TRUE(enterTheStore(f));

    f.sender.leaveStoreAsUnitIsLost();
    EXPECT_FALSE(f.sender.isMarkettaMode());
    EXPECT_TRUE(f.sender.isStoreLeaveOwed());
    SenderPace pace;
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return pace.ticks >= 3; }));
    ASSERT_TRUE(f.link.unitTookEverythingQueued());
    EXPECT_TRUE(f.unit().isInPreviewMode()) << "the store was left on the link the unit was lost on";
    EXPECT_TRUE(f.sender.isStoreLeaveOwed());

    f.link.state.linkReplacements.fetch_add(1);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! f.sender.isStoreLeaveOwed(); }));
    EXPECT_TRUE(test::waitUntil([&] { return ! f.unit().isInPreviewMode(); }));
    EXPECT_TRUE(f.sender.takeModeGivenBack().has_value());
}

// A Halvo lost in the store it opened on channel B is owed that store's leave: back on a link of
// its own, on the preset it played, it leaves the store on channel B whatever channel is under
// edit by then. Channel A's mute comes back, channel B's rows come back, and channel A's rows the
// store never touched are left alone.
TEST(CabinetSender, AUnitLostInItsStoreLeavesItOnTheChannelItWasOpenedOn)
{
    Fixture f(UnitModel::halvo);
    ASSERT_TRUE(f.connected);
    ASSERT_TRUE(f.link.state.isPlayingModeKnown());
    f.link.state.currentChannel = 1;
    f.host.setCurrent(0, describe("Cab", true, locationUnit));
    f.host.setCurrent(1, describe("Cab", true, locationUnit));
    const int b = twoChannelStride;
    const std::vector<int> rows { ZTParameter::mute, ZTParameter::simuMode, ZTParameter::fxOnOff, ZTParameter::pan,
                                  ZTParameter::mute + b, ZTParameter::simuMode + b, ZTParameter::fxOnOff + b, ZTParameter::pan + b };
    const auto unitRows = [&] {
        std::vector<int> values;
        for (const int row : rows)
            values.push_back(f.unit().getParameter(row));
        return values;
    };
    const auto before = unitRows();
    ASSERT_EQ(f.unit().getParameter(ZTParameter::mute), 0);

    f.sender.setMarkettaMode(true);
    ASSERT_TRUE(test::waitUntil([&] { return f.unit().getParameter(ZTParameter::mute) == 1; })) << "channel A was not muted";
    ASSERT_TRUE(f.link.unitTookEverythingQueued());
    f.sender.leaveStoreAsUnitIsLost();
    ASSERT_TRUE(f.sender.isStoreLeaveOwed());

    f.link.state.currentChannel = 0;
    f.unit().clearLogs();
    f.link.state.linkReplacements.fetch_add(1);
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! f.sender.isStoreLeaveOwed(); }));
    ASSERT_TRUE(test::waitUntil([&] { return parametersAroundPreviewOff(f.unit()).seen; }));
    ASSERT_TRUE(f.link.unitTookEverythingQueued());
    EXPECT_EQ(unitRows(), before);
    for (const auto& [row, value] : f.link.parameterReports())
        EXPECT_TRUE(row == ZTParameter::mute || row >= b) << "channel A's row " << row << " got " << value;
}

// The program's end gives the store back within the share of the way out it is given, not within
// the unit's own limit: with that share spent, nothing goes and the log says what the unit did not
// get back; within it the unit leaves the store.
TEST(CabinetSender, TheProgramsEndLeavesTheStoreWithinTheShareItIsGiven)
{
    Fixture f(UnitModel::pelka);
    ASSERT_TRUE(f.connected);
    ASSERT_TRUE(enterTheStore(f));
    {
        test::ScopedLogCapture log;
        f.sender.leaveStoreAsProgramEnds(0);
        EXPECT_TRUE(log.contains("The unit 0A1B2C3D did not get its values and its cabinet Cab back from its store before the "
                                 "program ended"))
            << log.lines().joinIntoString(" | ");
        EXPECT_FALSE(f.sender.isMarkettaMode());
        ASSERT_TRUE(f.link.unitTookEverythingQueued());
        EXPECT_TRUE(f.unit().isInPreviewMode());
    }

    ASSERT_TRUE(enterTheStore(f));
    test::ScopedLogCapture log;
    f.sender.leaveStoreAsProgramEnds(CabinetSender::unitGoesWaitMs);
    EXPECT_TRUE(log.contains("The unit 0A1B2C3D left its store as the program ended")) << log.lines().joinIntoString(" | ");
    EXPECT_FALSE(f.unit().isInPreviewMode());
}

// The store's own cabinet could not go back as the store closed (its file is gone) and cannot go
// yet (the unit has not told its microphone, which it is built for): the program's end says the
// unit did not get it back, not that it left its store.
TEST(CabinetSender, TheProgramsEndSaysWhenTheStoresCabinetIsStillOwed)
{
    Fixture f(UnitModel::pelka);
    ASSERT_TRUE(f.connected);
    f.link.state.storeParameterValue(PelkaParameter::microphone, UnitState::noValueYet);
    f.link.state.parameterValues[PelkaParameter::microphone].reset();
    ASSERT_TRUE(enterTheStore(f, describe("Gone", true, locationComputer)));

    test::ScopedLogCapture log;
    f.sender.leaveStoreAsProgramEnds(CabinetSender::unitGoesWaitMs);
    EXPECT_TRUE(log.contains("The unit 0A1B2C3D did not get its cabinet Gone back from its store before the program ended"))
        << log.lines().joinIntoString(" | ");
    EXPECT_FALSE(log.contains("The unit 0A1B2C3D left its store as the program ended"));
    EXPECT_FALSE(f.unit().isInPreviewMode());
}
} // namespace zavori
