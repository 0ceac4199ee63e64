/*
 * Exercises the emulated USB unit directly through its HID connection, without the editor. It
 * checks what each unit family answers to host requests and how the unit behaves under pacing,
 * injected faults and tracing. Bench pairs one emulated unit, added to a fresh backend under a
 * fixed serial, with a host connection opened on that backend; ask writes a request and drains the
 * replies, while collect only drains. Reports are built with reportOf, which zero-fills the
 * remainder, so expected replies compare as whole reports. Tests also reach into the unit object
 * to seed presets, cabinets and faults before asking, and read its logs of sent and received
 * reports afterwards.
 */
#include "data/DeviceTables.h"
#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "emulator/EmulatorBackend.h"
#include "emulator/ImageChecksums.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace zavori::test
{
namespace
{
// Writes the given values from byte 0 onward into a zeroed report, each narrowed to 8 bits;
// reportOf({ 4, 1 }) is 4, 1 followed by zeros.
UsbReport reportOf(std::initializer_list<int> bytes)
{
    UsbReport r {};
    size_t i = 0;
    for (int b : bytes)
        r[i++] = static_cast<std::uint8_t>(b);
    return r;
}

/** One emulated unit and a host connection to it. */
struct Bench
{
    // Unpaced by default, so answers are ready at once. The connection is opened with the same
    // serial the unit was added under.
    explicit Bench(UnitModel model, const EmulatorSettings& settings = EmulatorSettings::unpaced())
        : unit(backend->addUnit(model, "0A1B2C3D", settings))
    {
        HidOpenError error;
        connection = backend->open(corvaneVendorId, corvaneProductId, "0A1B2C3D", error);
    }

    /** Sends a request and takes everything the unit answers (waiting while a paced unit
        still has reports on their way). */
    std::vector<UsbReport> ask(const UsbReport& request, int waitMs = 0)
    {
        EXPECT_TRUE(connection->writeReport(request));
        return collect(waitMs);
    }

    std::vector<UsbReport> collect(int waitMs = 0)
    {
        std::vector<UsbReport> got;
        // The do-while always drains once, so with waitMs 0 it takes only what is already queued.
        // With a wait it keeps draining every 300 µs until the deadline, which a paced unit needs
        // because its reports arrive spread over time.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        do
        {
            UsbReport r;
            while (connection->readReport(r).status == HidReadResult::Status::report)
                got.push_back(r);
            if (waitMs > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(300));
        } while (std::chrono::steady_clock::now() < end);
        return got;
    }

    // Declared before unit, so it is built before the constructor's initializer calls addUnit on
    // it; moving it below unit would call addUnit through a null pointer.
    std::shared_ptr<EmulatorBackend> backend = std::make_shared<EmulatorBackend>();
    std::shared_ptr<EmulatedUnit> unit;
    std::unique_ptr<HidConnection> connection;
};

// Reads at most count bytes starting at at and stops at the first zero, so padded names come back
// without their padding.
juce::String textAt(const UsbReport& r, size_t at, size_t count)
{
    juce::String s;
    for (size_t i = 0; i < count && r[at + i] != 0; ++i)
        s += static_cast<char>(r[at + i]);
    return s;
}
} // namespace

TEST(EmulatedUnit, AnswersTheIdentityRequestForEveryFamily)
{
    // Each case gives the family's identity kind, its firmware major.minor, and the value expected
    // at byte 15. The answer is class 11 with 2, 1, 0 before the version and kind; for halvo that
    // is 11, 2, 1, 0, 4, 2, 6.
    struct Case { UnitModel model; int kind; int major; int minor; int byte15; };
    for (auto c : { Case { UnitModel::zt515, 1, 3, 99, 1 }, Case { UnitModel::pelka, 3, 3, 14, 0 },
                    Case { UnitModel::drx, 4, 3, 14, 0 }, Case { UnitModel::halvo, 6, 4, 2, 1 } })
    {
        Bench bench(c.model);
        auto expected = reportOf({ 11, 2, 1, 0, c.major, c.minor, c.kind });
        expected[15] = static_cast<std::uint8_t>(c.byte15);
        EXPECT_EQ(bench.ask(reportOf({ 4, 1 })), std::vector<UsbReport> { expected }) << c.kind;
    }

    // Restarting in the firmware loader shows as mode 1.
    Bench bench(UnitModel::pelka);
    EXPECT_EQ(bench.ask(reportOf({ 4, 3 })).at(0)[1], 1);

    // A blank unit takes the serial it is written, last character first on the wire.
    bench.unit->setSerial("FFFFFFFF");
    EXPECT_EQ(bench.ask(reportOf({ 4, 114, '8', '7', '6', '5', '4', '3', '2', '1' })),
              std::vector<UsbReport> { reportOf({ 4, 13 }) });
    EXPECT_EQ(bench.unit->getSerial(), "12345678");
}

TEST(EmulatedUnit, SendsPresetNamesInTheLayoutOfItsFirmware)
{
    // count is how many name reports come back, nameAt the byte where the name starts, and length
    // the longest name that fits. flag says whether byte 2 of the seeded slot's report is expected
    // to be 1.
    struct Case { UnitModel model; int major, minor; size_t count; size_t nameAt; size_t length; bool flag; };
    const Case cases[] = {
        { UnitModel::pelka, 2, 28, 100, 2, 12, false },
        { UnitModel::pelka, 3, 10, 128, 2, 32, false },
        { UnitModel::pelka, 3, 11, 128, 3, 32, true },
        { UnitModel::zt515, 3, 99, 100, 2, 13, false },
        { UnitModel::halvo, 4, 0, 100, 3, 13, true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.major) + "." + juce::String(c.minor));
        Bench bench(c.model);
        bench.unit->setFirmwareVersion(c.major, c.minor);
        auto preset = bench.unit->getPreset(5);
        // A forty-character name overflows every layout, so the length read back measures each
        // firmware's limit.
        preset.name = juce::String::repeatedString("N", 40);
        preset.values.back() = 0;
        preset.values[bench.unit->getFamily().twoChannel ? 66 : 34] = 1;
        bench.unit->setPreset(5, preset);

        const auto names = bench.ask(reportOf({ 4, 9 }));
        ASSERT_EQ(names.size(), c.count);
        // Report 5 belongs to slot 5: class 3 at byte 0 and the slot at byte 1.
        EXPECT_EQ(names[5][0], 3);
        EXPECT_EQ(names[5][1], 5);
        EXPECT_EQ(textAt(names[5], c.nameAt, 64 - c.nameAt).length(), static_cast<int>(c.length));
        if (c.flag)
        {
            EXPECT_EQ(names[5][2], 1);
        }
        // Slot 0 keeps its default name, and its digit count follows the layout: PRESET 01 where
        // names take 13 characters, PRESET 001 otherwise.
        EXPECT_EQ(textAt(names[0], c.nameAt, c.length), c.length == 13 ? "PRESET 01" : "PRESET 001");
    }
}

TEST(EmulatedUnit, SendsItsListsAsAnnouncementEntryBlocksAndCompletion)
{
    // After clearMemory, the list holds only what is set here: cabinets 0 to 3, cabinet 7 and two
    // user impulses, as the announcement 7, 5, 2 confirms.
    Bench pelka(UnitModel::pelka);
    pelka.unit->clearMemory();
    for (int slot = 0; slot < 4; ++slot)
        pelka.unit->setCabinet(slot, "CAB " + juce::String(slot));
    pelka.unit->setUserImpulse(0, 0, "IR 0");
    pelka.unit->setUserImpulse(0, 1, "IR 1");
    pelka.unit->setCabinet(7, "LAST", 2, 1);
    auto entry = pelka.unit->getCabinetEntry(7);
    // Bytes 64 to 216 of slot 7's entry are set to their own offsets, so the last block shows
    // where each entry byte lands.
    for (size_t i = 64; i < 217; ++i)
        entry[i] = static_cast<std::uint8_t>(i);
    pelka.unit->setCabinetEntry(7, entry);

    const auto all = pelka.ask(reportOf({ 4, 8, 7 }));
    // [7, 5 cabinets, 2 impulses], 5 x 4 cabinet blocks, 2 x 2 impulse blocks, [4, 16, 7].
    ASSERT_EQ(all.size(), 1u + 20 + 4 + 1);
    EXPECT_EQ(all.front(), reportOf({ 7, 5, 2 }));
    EXPECT_EQ(all.back(), reportOf({ 4, 16, 7 }));
    // Index 0 is the announcement and indices 1 to 20 are the five cabinets' four blocks each, so
    // index 20 is slot 7's block 3. Byte 1 is 0, byte 2 the slot, byte 3 the block, and data
    // begins at byte 4. Block 3 starts at entry offset 180, so bytes 4 to 40 carry offsets 180 to
    // 216, and byte 41, past offset 216, is zero.
    const auto& lastBlock = all[20]; // cabinet slot 7, block 3
    EXPECT_EQ(lastBlock[1], 0);
    EXPECT_EQ(lastBlock[2], 7);
    EXPECT_EQ(lastBlock[3], 3);
    EXPECT_EQ(lastBlock[4], 180);
    EXPECT_EQ(lastBlock[40], 216);
    EXPECT_EQ(lastBlock[41], 0);

    // A single bank: the announcement still counts everything, then that bank only.
    const auto bank = pelka.ask(reportOf({ 4, 8, 1 }));
    ASSERT_EQ(bank.size(), 1u + 4 + 1);
    EXPECT_EQ(bank[1][1], 1);
    EXPECT_EQ(bank.back(), reportOf({ 4, 16, 1 }));

    Bench halvo(UnitModel::halvo);
    halvo.unit->clearMemory();
    // An emptied two-channel unit answers with the announcement alone and no completion.
    EXPECT_EQ(halvo.ask(reportOf({ 4, 8, 7 })), std::vector<UsbReport> { reportOf({ 7, 0, 0 }) });
}

TEST(EmulatedUnit, DumpsAPresetAfterItsCabinetNames)
{
    Bench pelka(UnitModel::pelka);
    auto p = pelka.unit->getPreset(3);
    p.values[8] = 2;
    p.cabinetNames[0] = "MY CAB";
    pelka.unit->setPreset(3, p);
    // Request 4, 107 dumps one slot. First comes the cabinet name report, with 15 at byte 1 and
    // the name from byte 2. Then comes class 2 with the slot at byte 1 and the values from byte 2,
    // so value 8 sits at byte 10.
    const auto single = pelka.ask(reportOf({ 4, 107, 3 }));
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0][1], 15);
    EXPECT_EQ(textAt(single[0], 2, 58), "MY CAB");
    EXPECT_EQ(single[1][0], 2);
    EXPECT_EQ(single[1][1], 3);
    EXPECT_EQ(single[1][2 + 8], 2);

    Bench halvo(UnitModel::halvo);
    auto q = halvo.unit->getPreset(4);
    q.values[67 + 61] = 9;
    halvo.unit->setPreset(4, q);
    // A two-channel preset takes six reports. The last one carries the value set at 67 + 61,
    // showing 9 at byte 5.
    const auto dual = halvo.ask(reportOf({ 4, 107, 4 }));
    ASSERT_EQ(dual.size(), 6u);
    EXPECT_EQ(dual[1][3], 1); // channel B's cabinet name
    EXPECT_EQ(dual[5], [] { auto r = reportOf({ 2, 4, 1, 2, 0, 9 }); return r; }());
}

TEST(EmulatedUnit, StoresPresetsItIsSent)
{
    Bench pelka(UnitModel::pelka);
    // Class 3 with slot 128 names the edit buffer; the unit takes it without answering.
    auto name = reportOf({ 3, 128 });
    for (size_t i = 0; i < 5; ++i)
        name[2 + i] = static_cast<std::uint8_t>("SOLO!"[i]);
    EXPECT_TRUE(pelka.ask(name).empty());
    // Class 2 for slot 128, block 0, with values starting at byte 3, so byte 5 sets value 2 to 25.
    auto block = reportOf({ 2, 128, 0 });
    block[3 + 2] = 25;
    // The edit buffer plays at once: the unit tells its values and that it plays preset 128.
    const auto answer = pelka.ask(block);
    // The answer is one acknowledgement 4, 13, then one row per value for all 35 as 1, index,
    // value, and finally parameter 38 reporting 128.
    ASSERT_EQ(answer.size(), 1u + 35u + 1u);
    EXPECT_EQ(answer.front(), reportOf({ 4, 13 }));
    EXPECT_EQ(answer[1 + 2], reportOf({ 1, 2, 25 }));
    EXPECT_EQ(answer.back(), reportOf({ 1, 38, 128 }));
    // 4, 115, 9 stores the edit buffer, name and values, in slot 9.
    EXPECT_EQ(pelka.ask(reportOf({ 4, 115, 9 })), std::vector<UsbReport> { reportOf({ 4, 13 }) });
    EXPECT_EQ(pelka.unit->getPreset(9).name, "SOLO!");
    EXPECT_EQ(pelka.unit->getPreset(9).values[2], 25);

    // Selecting the preset on the unit reports its values.
    const auto rows = pelka.ask(reportOf({ 1, 38, 9 }));
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows[2], reportOf({ 1, 2, 25 }));
}

// Factory presets given as the program embeds them: the unit holds what the program's readers
// make of each text, in its slot, every other slot empty, and plays the first; the host hears
// those values when it asks for the current settings.
TEST(EmulatedUnit, LoadsFactoryPresetsAndPlaysTheFirst)
{
    const PresetUnitInfo pelkaUnit { DeviceType::pelka, 2, 29, 4, 0, 0 };
    SinglePreset arcade;
    arcade.initFromUnit(pelkaUnit, 1);
    arcade.setValue(0, 1);
    arcade.setValue(24, 85);
    arcade.setCabinetName("2x12 Blue");
    SinglePreset simulation;
    simulation.initFromUnit(pelkaUnit, 0);
    simulation.setValue(6, 1);
    // BROKEN does not read, so slot 1 keeps an empty name; slot 3, never given, likewise stays
    // empty with its full 35 values.
    const std::vector<FactoryPreset> single { { "ARCADE ONE", arcade.toText(), 0 },
                                              { "BROKEN", "not a preset", 1 },
                                              { "SIM TWO", simulation.toText(), 2 },
                                              { "PAST THE END", simulation.toText(), 128 } };
    Bench pelka(UnitModel::pelka);
    pelka.unit->loadFactoryPresets(single);
    const auto first = pelka.unit->getPreset(0);
    EXPECT_EQ(first.name, "ARCADE ONE");
    EXPECT_EQ(first.cabinetNames[0], "2x12 Blue");
    EXPECT_TRUE(first.arcade());
    EXPECT_EQ(first.values[24], 85);
    EXPECT_EQ(pelka.unit->getPreset(1).name, "");
    EXPECT_EQ(pelka.unit->getPreset(2).values[6], 1);
    EXPECT_FALSE(pelka.unit->getPreset(2).arcade());
    EXPECT_EQ(pelka.unit->getPreset(3).name, "");
    EXPECT_EQ(pelka.unit->getPreset(3).values.size(), 35u);
    // Parameter 38 at 0 shows the first preset is playing; 4, 10 then reports its 35 current
    // values as rows.
    EXPECT_EQ(pelka.unit->getParameter(38), 0);
    const auto rows = pelka.ask(reportOf({ 4, 10 }));
    ASSERT_EQ(rows.size(), 35u);
    EXPECT_EQ(rows[0], reportOf({ 1, 0, 1 }));
    EXPECT_EQ(rows[24], reportOf({ 1, 24, 85 }));
    EXPECT_EQ(rows[34], reportOf({ 1, 34, 1 }));
    EXPECT_EQ(pelka.unit->getParameter(46), 1); // the setup stays

    DualPresetSource source;
    source.values[0][0] = 1;
    source.values[0][17] = 1;
    source.values[1][36] = 80;
    source.cabinetNames = { "4x12 Brit", "2x12 Open" };
    DualPresetWriteSettings settings;
    settings.unit = { DeviceType::halvo, 4, 2, 4, 0, 0 };
    Bench halvo(UnitModel::halvo);
    halvo.unit->loadFactoryPresets({ { "WELCOME TO THE SHOW", createDualPresetText(source, settings), 0 } });
    const auto welcome = halvo.unit->getPreset(0);
    EXPECT_EQ(welcome.name, "WELCOME TO TH"); // as far as a two-channel name goes
    EXPECT_EQ(welcome.cabinetNames[1], "2x12 Open");
    // Two channels of 67 values each, so channel B's value 36 sits at 67 + 36.
    ASSERT_EQ(welcome.values.size(), 134u);
    EXPECT_EQ(welcome.values[67 + 36], 80);
    // The values from source.values[0], channel A's, are the ones playing.
    EXPECT_EQ(halvo.unit->getParameter(0), 1);
    EXPECT_EQ(halvo.unit->getParameter(17), 1);
    EXPECT_EQ(halvo.unit->getEditBufferName(), "WELCOME TO TH");

    // Nothing that reads leaves the unit as it was; playPreset sets another starting state.
    Bench drx(UnitModel::drx);
    drx.unit->loadFactoryPresets({ { "BROKEN", "not a preset", 0 } });
    EXPECT_EQ(drx.unit->getPreset(0).name, "PRESET 001");
    // playPreset switches to slot 2, and its values replace those of the first preset.
    pelka.unit->playPreset(2);
    EXPECT_EQ(pelka.unit->getParameter(38), 2);
    EXPECT_EQ(pelka.unit->getParameter(0), 0);
    EXPECT_EQ(pelka.unit->getParameter(6), 1);
}

TEST(EmulatedUnit, ReportsAValueChangedOnTheUnit)
{
    Bench bench(UnitModel::halvo);
    // A change made on the unit itself is sent unasked as class 1, index, value. collect with no
    // wait suffices because the bench is unpaced.
    bench.unit->setParameter(74, 3);
    EXPECT_EQ(bench.collect(), std::vector<UsbReport> { reportOf({ 1, 74, 3 }) });
    EXPECT_EQ(bench.unit->getParameter(74), 3);
}

TEST(EmulatedUnit, StartsWithTheFactoryCabinetsAndKeepsItsCabinetMemoryPacked)
{
    Bench pelka(UnitModel::pelka);
    // Entry names start at byte 3 and run 58 padded bytes, hence the trimEnd.
    const auto nameAt = [&](int slot) {
        const auto entry = pelka.unit->getCabinetEntry(slot);
        return juce::String(reinterpret_cast<const char*>(entry.data() + 3), 58).trimEnd();
    };
    for (int slot = 0; slot < 32; ++slot)
        EXPECT_EQ(nameAt(slot), pelkaCabinetNames[(size_t) slot]) << slot;
    EXPECT_EQ(pelka.unit->getCabinetEntry(20)[61], 6); // "4x12 Metal": 4x12
    EXPECT_EQ(pelka.unit->getCabinetEntry(23)[63], 1); // "4x15 Bass"

    // An erased cabinet leaves no hole: the ones after it move up.
    EXPECT_EQ(pelka.ask(reportOf({ 4, 108, 3, 0 })), std::vector<UsbReport> { reportOf({ 4, 13 }) });
    EXPECT_EQ(nameAt(3), pelkaCabinetNames[4]);
    EXPECT_EQ(nameAt(30), pelkaCabinetNames[31]);
    EXPECT_EQ(pelka.unit->getCabinetEntry(31)[0], 0);
    EXPECT_EQ(pelka.unit->cabinetsInUse(), 31);
}

TEST(EmulatedUnit, RefusesFilesItCannotTake)
{
    Bench bench(UnitModel::pelka);
    // A user impulse to a bank the unit does not have: refused at the header.
    EXPECT_EQ(bench.ask(reportOf({ 0x6E, 0, 6, 0, 0, 0, 95, 9, 0 })), std::vector<UsbReport> { reportOf({ 4, 113 }) });

    // A cabinet whose checksums are wrong: refused at its end, and the slot keeps its cabinet.
    const auto before = bench.unit->getCabinetEntry(20);
    // The header names slot 20. Three data reports follow and 0x70 ends the file, where the bad
    // checksums bring the refusal 4, 113; the copy taken before shows slot 20 unchanged.
    auto header = reportOf({ 0x6E, 0, 5, 0, 0, 0, 216, 0, 20, 8 });
    bench.ask(header);
    for (int i = 0; i < 3; ++i)
        bench.ask(reportOf({ 0x6E, 0, 5 }));
    EXPECT_EQ(bench.ask(reportOf({ 0x70 })), std::vector<UsbReport> { reportOf({ 4, 113 }) });
    EXPECT_TRUE(bench.unit->getLastRefusal().contains("checksums"));
    EXPECT_EQ(bench.unit->getCabinetEntry(20), before);
}

TEST(EmulatedUnit, PacedPipeMovesOneReportPerFrameEachWay)
{
    // Default settings pace the pipe. statusIntervalMs is zeroed because the timing checks below
    // count only the test's own reports.
    auto settings = EmulatorSettings();
    settings.statusIntervalMs = 0;
    Bench bench(UnitModel::pelka, settings);

    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(bench.connection->writeReport(reportOf({ 1, 2, i })));
    // Ten writes at one per frame need at least nine frame gaps, so at least 9 ms.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(9));

    // Clearing the logs leaves only the name reports in the sent log checked below.
    bench.unit->clearLogs();
    auto names = bench.ask(reportOf({ 4, 9 }));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // A paced unit spreads the 128 names over more than 128 ms, so draining continues for up to
    // five seconds.
    while (names.size() < 128 && std::chrono::steady_clock::now() < end)
    {
        const auto more = bench.collect(1);
        names.insert(names.end(), more.begin(), more.end());
    }
    ASSERT_EQ(names.size(), 128u);
    const auto sent = bench.unit->getSentReports();
    // Each consecutive pair of sent reports must be at least 1000 µs apart, one per frame.
    for (size_t i = 1; i < sent.size(); ++i)
        ASSERT_GE(sent[i].timeMicros - sent[i - 1].timeMicros, 1000) << i;
}

TEST(EmulatedUnit, FaultHooksDropShortenDelayAndSilence)
{
    Bench bench(UnitModel::pelka);
    // The fields used here read as direction, action, how many times the fault applies, and the
    // report class it matches. Dropping the class 11 identity answer once leaves the second
    // request answered.
    bench.unit->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, 11 });
    EXPECT_TRUE(bench.ask(reportOf({ 4, 1 })).empty());
    EXPECT_EQ(bench.ask(reportOf({ 4, 1 })).size(), 1u);

    // With skip, the fault lets that many matching reports through: here the third name goes.
    bench.unit->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, 3, -1, 0, 0, 2 });
    const auto names = bench.ask(reportOf({ 4, 9 }));
    ASSERT_EQ(names.size(), 127u);
    EXPECT_EQ(names[1][1], 1);
    EXPECT_EQ(names[2][1], 3);
    // The fault has been used up, so all 128 names come back.
    EXPECT_EQ(bench.ask(reportOf({ 4, 9 })).size(), 128u);

    // Class -1 matches any report. It is cut to three bytes, so the read reports length 3 and the
    // bytes past that are zero.
    bench.unit->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::shorten, 1, -1, -1, 3 });
    bench.unit->sendReport(reportOf({ 5, 1, 2, 3, 4, 5 }));
    UsbReport r;
    const auto result = bench.connection->readReport(r);
    EXPECT_EQ(result.length, 3);
    EXPECT_EQ(r, reportOf({ 5, 1, 2 }));

    const auto takenBefore = bench.unit->getReceivedReports().size();
    // Dropped on the way in, the request never reaches the unit's received log.
    bench.unit->addFault({ ReportFault::Direction::hostToUnit, ReportFault::Action::drop, 1, 4 });
    EXPECT_TRUE(bench.ask(reportOf({ 4, 1 })).empty());
    EXPECT_EQ(bench.unit->getReceivedReports().size(), takenBefore);

    // Delayed by 40 ms, the answer is not there at once but arrives within a 200 ms collect.
    bench.unit->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::delay, 1, 11, -1, 0, 40 });
    EXPECT_TRUE(bench.ask(reportOf({ 4, 1 })).empty());
    EXPECT_EQ(bench.collect(200).size(), 1u);

    // A silent unit takes requests but answers none; after unplug, both write and read fail.
    bench.unit->setSilent(true);
    EXPECT_TRUE(bench.ask(reportOf({ 4, 1 })).empty());
    bench.unit->unplug();
    EXPECT_FALSE(bench.connection->writeReport(reportOf({ 4, 1 })));
    EXPECT_EQ(bench.connection->readReport(r).status, HidReadResult::Status::error);
}

TEST(EmulatedUnit, TracesEveryReportToTheNamedFile)
{
    TemporaryFolder folder;
    // The variable names the trace file. The bench lives only inside the braces, so unit and
    // connection are gone before the file is read, and the variable is cleared afterwards so later
    // benches do not trace.
    const auto trace = folder.file("trace.txt");
    ::setenv("ZAVORI_EMULATOR_TRACE", trace.getFullPathName().toRawUTF8(), 1);
    {
        Bench bench(UnitModel::halvo);
        bench.ask(reportOf({ 4, 1 }));
    }
    ::unsetenv("ZAVORI_EMULATOR_TRACE");

    juce::StringArray lines;
    trace.readLines(lines);
    lines.removeEmptyStrings();
    ASSERT_EQ(lines.size(), 2);
    // Each line carries the serial, the direction and the report bytes in hex. The answer line
    // matches the halvo identity: 11, 2, 1, 0, then version 4.2 and kind 6.
    EXPECT_TRUE(lines[0].contains(" 0A1B2C3D H>U 04 01 00 "));
    EXPECT_TRUE(lines[1].contains(" 0A1B2C3D U>H 0B 02 01 00 04 02 06 "));
}
} // namespace zavori::test
