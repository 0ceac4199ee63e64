#include "controller/CabinetConverter.h"
#include "controller/ConversionFixtures.h"
#include "controller/EmulatedUnitLink.h"
#include "controller/FactoryReset.h"
#include "controller/WriterPresetSender.h"
#include "data/CurrentPresetBuffer.h"
#include "data/DualPreset.h"
#include "support/TestSupport.h"
#include "support/ScopedLogCapture.h"
#include "platform/QLActionBroadcaster.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <memory>

namespace zavori
{
namespace
{
using test::EmulatedUnitLink;

/** The controller's side of the reset for the tests: the reader's completion messages and the
    reset's own steps travel through the process-wide broadcaster to handleMessage, as they do
    to the controller's action listener; the factory content is made here. */
struct ResetHost : FactoryReset::Host, private juce::ActionListener
{
    explicit ResetHost(EmulatedUnitLink& l) : link(l) { QLActionBroadcaster::getInstance()->addActionListener(this); }
    ~ResetHost() override { QLActionBroadcaster::getInstance()->removeActionListener(this); }

    USBThread* getWriter() override { return link.writer(); }
    void clearOperationDone() override { link.reader()->getState().operationDone.store(false); }
    void postMessage(const juce::String& message) override { QLActionBroadcaster::post(message); }
    bool loadFactoryCabinet(const juce::String& name, juce::MemoryBlock& image) override
    {
        if (missingCabinets.contains(name))
            return false;
        image = test::cabinetHeader();
        auto* h = static_cast<std::uint8_t*>(image.getData());
        std::memset(h + 2, 0, 58);
        std::memcpy(h + 2, name.toRawUTF8(), (size_t) name.getNumBytesAsUTF8());
        image.append(payload.data(), payload.size());
        return true;
    }
    std::vector<FactoryPreset> getFactoryPresets() override { return presets; }
    PresetSender& getPresetSender() override { return sender; }

    void actionListenerCallback(const juce::String& message) override
    {
        if (reset != nullptr)
            reset->handleMessage(message);
    }

    EmulatedUnitLink& link;
    FactoryReset* reset = nullptr;
    std::vector<std::uint8_t> payload = test::cabinetPayload();
    juce::StringArray missingCabinets;
    std::vector<FactoryPreset> presets;
    WriterPresetSender sender { [this] { return link.writer(); } };
};

struct Fixture
{
    explicit Fixture(UnitModel model) : link(model), host(link), reset(host, link.state)
    {
        host.reset = &reset;
        link.unit->clearMemory();
        for (int p = 0; p < link.unit->getFamily().presetCount; ++p)
            link.unit->setPreset(p, { "Old " + juce::String(p), std::vector<int>((size_t) link.unit->getFamily().presetValueCount(), 1), {} });
    }

    /** Opens the unit as it is now, runs the reset until it ends; false when it is still
        running after timeoutMs. */
    bool run(int timeoutMs = 60000)
    {
        if (! link.connect())
            return false;
        reset.startSynchronisation(true);
        return test::runMessageLoopUntil([&] { return ! reset.isActive(); }, timeoutMs);
    }

    std::vector<int> commandsReceived(int code) const
    {
        std::vector<int> at;
        const auto reports = link.unit->getReceivedReports();
        for (size_t i = 0; i < reports.size(); ++i)
            if (reports[i].bytes[0] == 4 && reports[i].bytes[1] == code)
                at.push_back((int) i);
        return at;
    }

    EmulatedUnitLink link;
    ResetHost host;
    FactoryReset reset;
};

/** count factory presets "FACTORY n" of the model, all made of one fixture file. */
std::vector<FactoryPreset> makePresets(int count, bool twoChannel)
{
    const auto content = test::testDataFile(twoChannel ? "presets/dual_halvo_current.top" : "presets/single_pelka.top")
                             .loadFileAsString();
    std::vector<FactoryPreset> presets;
    for (int i = 0; i < count; ++i)
        presets.push_back({ "FACTORY " + juce::String(i), content, i });
    return presets;
}
} // namespace

TEST(FactoryReset, BringsASingleChannelUnitBackToItsFactoryContent)
{
    Fixture f(UnitModel::pelka);
    const auto factory = FactoryReset::factoryCabinetNames(DeviceType::pelka);
    // A full list: 30 factory cabinets with two out of place, two foreign ones after them; two
    // factory cabinets missing. Once the foreign ones are gone the missing ones go to 30 and 31.
    for (int slot = 0; slot < 30; ++slot)
        f.link.unit->setCabinet(slot, factory[slot == 4 ? 7 : slot == 7 ? 4 : slot]);
    f.link.unit->setCabinet(30, "Someone's Cab");
    f.link.unit->setCabinet(31, "Another Cab");
    f.link.unit->setUserImpulse(0, 5, "IR A");
    f.link.unit->setUserImpulse(2, 0, "IR B");
    f.link.unit->setUserImpulse(2, 9, "IR C");
    f.host.presets = makePresets(100, false);

    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.reset.getPhase(), FactoryReset::finishedPhase) << f.reset.getError();

    for (int slot = 0; slot < 32; ++slot)
    {
        const auto entry = f.link.unit->getCabinetEntry(slot);
        EXPECT_EQ(entry[0], 1) << slot;
        EXPECT_EQ(juce::String::fromUTF8((const char*) entry.data() + 3, 58).trimEnd(), factory[slot]) << slot;
    }
    const auto files = f.link.unit->getReceivedFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].zone, 30);
    EXPECT_EQ(files[1].zone, 31);
    juce::MemoryBlock source, expected;
    ASSERT_TRUE(f.host.loadFactoryCabinet(factory[30], source));
    ASSERT_TRUE(CabinetConverter::buildSingleChannelCabinet(source, expected));
    EXPECT_TRUE(files[0].data == std::vector<std::uint8_t>((const std::uint8_t*) expected.getData(),
                                                             (const std::uint8_t*) expected.getData() + expected.getSize()));
    EXPECT_EQ(f.link.unit->userImpulsesInUse(), 0);

    CurrentPresetBuffer factoryValues;
    ASSERT_TRUE(factoryValues.loadFromText("x", f.host.presets[0].content));
    const std::vector<int> expectedValues(factoryValues.values.begin(), factoryValues.values.end());
    for (int p = 0; p < 128; ++p)
    {
        const auto preset = f.link.unit->getPreset(p);
        if (p < 100)
        {
            EXPECT_EQ(preset.name, f.host.presets[(size_t) p].name) << p;
            EXPECT_EQ(preset.values, expectedValues) << p;
        }
        else
        {
            EXPECT_TRUE(preset.name.isEmpty()) << p;
        }
    }
    // The setup values were queued last; the writer sends them on its next pass.
    EXPECT_TRUE(test::waitUntil([&] {
        return f.link.unit->getParameter(35) == 95 && f.link.unit->getParameter(48) == 16 && f.link.unit->getParameter(49) == 3;
    }));

    // The foreign cabinets went (the last first) before anything was sent; bank 2 was emptied
    // before bank 0, with the unit tidied and bank 2's list asked for in between.
    const auto reports = f.link.unit->getReceivedReports();
    const auto firstErase = f.commandsReceived(108).front();
    EXPECT_EQ(reports[(size_t) firstErase].bytes[2], 31);
    int firstHeader = -1;
    for (size_t i = 0; i < reports.size() && firstHeader < 0; ++i)
        if (reports[i].bytes[0] == 0x6E)
            firstHeader = (int) i;
    EXPECT_LT(firstErase, firstHeader);
    std::vector<std::pair<int, int>> impulseErases;
    for (int at : f.commandsReceived(108))
        if (reports[(size_t) at].bytes[3] != 0)
            impulseErases.emplace_back(reports[(size_t) at].bytes[3], reports[(size_t) at].bytes[2]);
    EXPECT_EQ(impulseErases, (std::vector<std::pair<int, int>> { { 3, 9 }, { 3, 0 }, { 1, 5 } }));
    bool bankTwoListed = false;
    for (int at : f.commandsReceived(8))
        bankTwoListed = bankTwoListed || reports[(size_t) at].bytes[2] == 3;
    EXPECT_TRUE(bankTwoListed);
    // The unit takes a moved cabinet out and puts it in before the one at its new place: slot 4
    // gets its cabinet from 7, then 5 and 6 get theirs back from the slot after them.
    EXPECT_EQ(f.commandsReceived(109).size(), 3u) << "one move per cabinet out of place";
}

TEST(FactoryReset, BringsAHalvoBackWithFewFactoryPresets)
{
    Fixture f(UnitModel::halvo);
    const auto factory = FactoryReset::factoryCabinetNames(DeviceType::halvo);
    for (int slot = 0; slot < 50; ++slot)
        f.link.unit->setCabinet(slot, factory[slot]);
    f.link.unit->setUserImpulse(0, 3, "Mine");
    f.host.presets = makePresets(3, true);

    ASSERT_TRUE(f.run());
    EXPECT_EQ(f.reset.getPhase(), FactoryReset::finishedPhase) << f.reset.getError();
    EXPECT_TRUE(f.link.unit->getReceivedFiles().empty()) << "cabinets in factory order need no request";
    EXPECT_TRUE(f.commandsReceived(109).empty());
    EXPECT_EQ(f.link.unit->userImpulsesInUse(), 0);
    for (int p = 0; p < 100; ++p)
        EXPECT_EQ(f.link.unit->getPreset(p).name.isEmpty(), p >= 3) << p;
    DualPreset factoryValues;
    ASSERT_TRUE(factoryValues.loadFromText("x", f.host.presets[0].content, DeviceType::halvo));
    const auto stored = f.link.unit->getPreset(2).values;
    ASSERT_EQ(stored.size(), 134u);
    for (int c = 0; c < 2; ++c)
        for (int j = 0; j < 67; ++j)
            EXPECT_EQ(stored[(size_t) (67 * c + j)], factoryValues.values[(size_t) c][(size_t) j]) << c << " " << j;
    EXPECT_TRUE(test::waitUntil([&] { return f.link.unit->getParameter(140) == 100; }));
}

TEST(FactoryReset, EndsWithAnErrorInsteadOfWaitingForEver)
{
    test::ScopedLogCapture log;
    {
        // The unit stops answering in the middle of the cabinets.
        Fixture f(UnitModel::pelka);
        const auto factory = FactoryReset::factoryCabinetNames(DeviceType::pelka);
        for (int slot = 0; slot < 31; ++slot)
            f.link.unit->setCabinet(slot, factory[slot]);
        f.host.presets = makePresets(100, false);
        f.reset.setStallTimeout(1000);
        ASSERT_TRUE(f.link.connect());
        f.link.unit->setSilent(true);
        f.reset.startSynchronisation(true);
        ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! f.reset.isActive(); }, 10000));
        EXPECT_EQ(f.reset.getPhase(), FactoryReset::failedPhase);
        EXPECT_EQ(f.reset.getError(), "the unit stopped answering");
        EXPECT_EQ(log.count("Factory reset error: the unit stopped answering"), 1);
    }
    {
        // A factory cabinet that cannot be had.
        Fixture f(UnitModel::pelka);
        const auto factory = FactoryReset::factoryCabinetNames(DeviceType::pelka);
        for (int slot = 0; slot < 31; ++slot)
            f.link.unit->setCabinet(slot, factory[slot]);
        f.host.missingCabinets.add(factory[31]);
        ASSERT_TRUE(f.run(5000));
        EXPECT_EQ(f.reset.getPhase(), FactoryReset::failedPhase);
        EXPECT_EQ(f.reset.getError(), "the factory cabinet \"" + factory[31] + "\" is not among your account's cabinets on this computer");

        // Completion reports after the end change nothing.
        f.link.unit->clearLogs();
        f.reset.handleMessage("CommandFinOperation");
        f.reset.handleMessage("CheckPreset");
        ASSERT_TRUE(test::deliverPostedMessages());
        ASSERT_TRUE(f.link.unitTookEverythingQueued());
        EXPECT_EQ(f.link.unit->getReceivedReports().size(), 1u) << "the round trip's marker alone";
    }
    {
        // A factory preset that does not load.
        Fixture f(UnitModel::halvo);
        const auto factory = FactoryReset::factoryCabinetNames(DeviceType::halvo);
        for (int slot = 0; slot < 50; ++slot)
            f.link.unit->setCabinet(slot, factory[slot]);
        f.host.presets = makePresets(3, true);
        f.host.presets[1].content = "not a preset";
        ASSERT_TRUE(f.run(5000));
        EXPECT_EQ(f.reset.getPhase(), FactoryReset::failedPhase);
        EXPECT_EQ(f.reset.getError(), "the factory preset FACTORY 1 does not load");
    }
    {
        // A ZT-515 has no factory reset.
        Fixture f(UnitModel::zt515);
        ASSERT_TRUE(f.run(1000));
        EXPECT_EQ(f.reset.getPhase(), FactoryReset::failedPhase);
    }
}
} // namespace zavori
