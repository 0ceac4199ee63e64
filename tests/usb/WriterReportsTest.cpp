/*
 * Checks byte for byte the USB reports that a writer sends to an emulated unit, and how its queue
 * orders, merges and replaces requests. Each test opens an EmulatedLink, makes requests through
 * link.writer, runs one or more passes and compares link.received() with reports built by
 * reportOf. Two helpers then overwrite bytes from an offset. Other tests check that the state
 * table (link.state) matches what was sent, and that a value set during a pass is not lost.
 */
#include "support/UnitFamilies.h"
#include "usb/EmulatedLink.h"

namespace zavori::test
{
namespace
{
// One table case: the trace name, the model to emulate, the requests to make on the connected
// link, and the reports expected in arrival order.
struct ReportCase
{
    const char* name;
    UnitModel model;
    std::function<void(EmulatedLink&)> request;
    std::vector<UsbReport> expected;
};

// Returns count consecutive numbers starting at from, so counting(3, 5) gives {5, 6, 7}. A count
// of 0 gives an empty vector.
std::vector<int> counting(int count, int from)
{
    std::vector<int> v(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        v[static_cast<size_t>(i)] = from + i;
    return v;
}

// Copies values into a copy of r from byte at onward. The cast keeps only the low 8 bits of each
// value, so 166 stays 166 and 300 would become 44. The caller must keep at plus the count within
// the report.
UsbReport withTail(UsbReport r, size_t at, const std::vector<int>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        r[at + i] = static_cast<std::uint8_t>(values[i]);
    return r;
}

// Writes the characters of text from byte at up to its terminating zero, which is not written.
// Later bytes keep what reportOf put there.
UsbReport withText(UsbReport r, size_t at, const char* text)
{
    for (size_t i = 0; text[i] != 0; ++i)
        r[at + i] = static_cast<std::uint8_t>(text[i]);
    return r;
}

// values35 is static, so the block lambda can use it without capturing anything, and its data()
// stays valid whenever the case runs.
std::vector<ReportCase> reportCases()
{
    static const auto values35 = counting(35, 1);
    // The leading bytes in these cases come from the request: 1 for setParameter, 2 for a block, 3
    // for a name, 4 for a message, 0x6E for file data. In the first case, 300 goes out as 300 -
    // 256 = 44.
    return {
        { "parameter above 255 goes out as its low 8 bits", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->setParameter(5, 300); }, { reportOf({ 1, 5, 44 }) } },
        { "single-channel block", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->sendParameterBlock(128, values35.data()); },
          { withTail(reportOf({ 2, 128, 0 }), 3, values35) } },
        { "name in upper case, 32 characters", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->sendName(128, "clean tone", 32); },
          { withText(reportOf({ 3, 128 }), 2, "CLEAN TONE") } },
        { "name cut to its count", UnitModel::halvo,
          [](EmulatedLink& l) { l.writer->sendName(100, "abcdefghijklmnop", 13); },
          { withText(reportOf({ 3, 100 }), 2, "ABCDEFGHIJKLM") } },
        { "command message", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->sendMessage({ 8, 7 }); }, { reportOf({ 4, 8, 7 }) } },
        { "erase preset and cabinet, ascending codes", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->eraseCabinet(3, 2); l.writer->erasePreset(12); },
          { reportOf({ 4, 105, 12 }), reportOf({ 4, 108, 3, 2 }) } },
        // A message may ask the unit for its values ([10] does): it must find those asked for
        // before it there, and only those.
        { "values set before a message go out before it, those set after it after it", UnitModel::halvo,
          [](EmulatedLink& l) {
              // Rows 3 and 70 go before message 10. After it, the expected reports are row 3 and
              // then row 4, not the order in which they were set.
              l.writer->setParameter(3, 10);
              l.writer->setParameter(70, 20);
              l.writer->sendMessage({ 10 });
              l.writer->setParameter(4, 30);
              l.writer->setParameter(3, 11);
          },
          { reportOf({ 1, 3, 10 }), reportOf({ 1, 70, 20 }), reportOf({ 4, 10 }), reportOf({ 1, 3, 11 }),
            reportOf({ 1, 4, 30 }) } },
        // A save stores what the unit holds: a value set after it must not reach the unit first,
        // whatever else is queued behind it.
        { "a value set after a message goes after it, also with a later message waiting", UnitModel::pelka,
          [](EmulatedLink& l) {
              // Value 11 must come after message 115 and before message 9, although both messages
              // were queued before the pass.
              l.writer->setParameter(3, 10);
              l.writer->sendMessage({ 115, 5 });
              l.writer->setParameter(3, 11);
              l.writer->sendMessage({ 9 });
          },
          { reportOf({ 1, 3, 10 }), reportOf({ 4, 115, 5 }), reportOf({ 1, 3, 11 }), reportOf({ 4, 9 }) } },
        { "a message replacing an unsent one goes after the values set before it", UnitModel::halvo,
          [](EmulatedLink& l) {
              // The second code 8 message replaces the first but takes its place after value 11.
              // Row 3 still sends both 10 and 11, because a message separates the two values.
              l.writer->setParameter(3, 10);
              l.writer->sendMessage({ 8, 1 });
              l.writer->setParameter(3, 11);
              l.writer->sendMessage({ 8, 2 });
              l.writer->setParameter(4, 12);
          },
          { reportOf({ 1, 3, 10 }), reportOf({ 1, 3, 11 }), reportOf({ 4, 8, 2 }), reportOf({ 1, 4, 12 }) } },
        { "a message asked for first goes out first", UnitModel::halvo,
          [](EmulatedLink& l) {
              // Nothing was queued before this message, so it leads the value set after it.
              l.writer->sendMessage({ 120, 1 });
              l.writer->setParameter(3, 10);
          },
          { reportOf({ 4, 120, 1 }), reportOf({ 1, 3, 10 }) } },
        { "a message group goes out in the order of its codes", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->sendMessageGroup({ { 10 }, { 11 }, { 9 } }); },
          { reportOf({ 4, 9 }), reportOf({ 4, 10 }), reportOf({ 4, 11 }) } },
        { "serial of eight characters, reversed", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->writeSerialNumber("12345678"); },
          { reportOf({ 4, 114, '8', '7', '6', '5', '4', '3', '2', '1' }) } },
        { "serial of six characters", UnitModel::pelka,
          [](EmulatedLink& l) { l.writer->writeSerialNumber("ABCDEF"); },
          { reportOf({ 4, 114, 0, 0, 'F', 'E', 'D', 'C', 'B', 'A' }) } },
        { "preset write keeps the c of the last cabinet request", UnitModel::pelka,
          [](EmulatedLink& l) {
              // The pass sends the cabinet report first. The preset write then carries 5 as its
              // third argument byte, taken from that cabinet request, since it is given only two
              // numbers.
              l.writer->confirmCabinetErase(1, 2, 5);
              l.pass();
              l.writer->confirmPresetWrite(7, 8);
          },
          { reportOf({ 4, 109, 1, 2, 5 }), reportOf({ 4, 103, 7, 8, 5 }) } },
        { "reply report", UnitModel::halvo, [](EmulatedLink& l) { l.state.replyRequested = true; },
          { reportOf({ 0x7E, 0x7E, 0xFF }) } },
        { "two-channel cabinet header carries the channel", UnitModel::halvo,
          [](EmulatedLink& l) { l.writer->sendFileData(6, std::vector<std::uint8_t>(95, 9), 1, 2, "x", 1); },
          { withTail(reportOf({ 0x6E, 1, 6, 0, 0, 0, 95, 1, 2 }), 9, std::vector<int>(55, 9)),
            withTail(reportOf({ 0x6E, 1, 6 }), 3, std::vector<int>(40, 9)) } },
        { "Halvo firmware header carries the version of its name", UnitModel::halvo,
          [](EmulatedLink& l) { l.writer->sendFileData(1, std::vector<std::uint8_t>(130, 1), 0, 3, "Corvane_Halvo_v4_07.tfa", -1); },
          { withText(reportOf({ 0x6E, 1, 0, 0, 0, 130, 4, 7, 3 }), 9, "Corvane_Ha") } },
        { "ZT-515 firmware header", UnitModel::zt515,
          [](EmulatedLink& l) { l.writer->sendFileData(2, std::vector<std::uint8_t>(130, 1), 0, 3, "Corvane_ZT515_v3_99.tfb", -1); },
          { withText(reportOf({ 0x6E, 2, 0, 0, 0, 130, 3 }), 7, "Corvane_ZT") } },
        { "single-channel firmware header holds its 19 bytes", UnitModel::drx,
          [](EmulatedLink& l) { l.writer->sendFileData(4, std::vector<std::uint8_t>(19, 0xAB), 0, 0, "f", -1); },
          { withTail(reportOf({ 0x6E, 0, 4, 0, 0, 0, 19, 0, 0 }), 9, std::vector<int>(19, 0xAB)) } },
    };
}
} // namespace

// Each case gets a fresh link, so no report from another case can appear. A single pass must send
// the whole case.
TEST(WriterReports, EveryReportClassByteForByte)
{
    for (auto& c : reportCases())
    {
        SCOPED_TRACE(c.name);
        EmulatedLink link(c.model);
        link.connectQuietly();
        c.request(link);
        link.pass();
        EXPECT_EQ(link.received(), c.expected);
    }
}

// With connect(), the first pass sends message 1, and two-channel families also send {100, 100}.
TEST(WriterReports, FirstPassAfterConnectingAsksForTheIdentity)
{
    for (auto model : test::modelsWithPages())
    {
        EmulatedLink link(model);
        link.connect();
        link.pass();
        const bool twoChannel = link.unit->getFamily().twoChannel;
        SCOPED_TRACE(link.unit->getFamily().productText);
        if (twoChannel)
            EXPECT_EQ(link.received(), (std::vector<UsbReport> { reportOf({ 4, 1 }), reportOf({ 4, 100, 100 }) }));
        else
            EXPECT_EQ(link.received(), std::vector<UsbReport> { reportOf({ 4, 1 }) });
        // Every row reads as unknown-but-flagged until the unit reports it.
        EXPECT_EQ(link.state.getParameterEntryAt(10).value, 0);
        // The value reads 0 while the changed flag is set, so a page polling this row still sees a
        // change.
        EXPECT_TRUE(link.state.getParameterEntryAt(10).changed);
        EXPECT_TRUE(link.writer->isConnected());
    }
}

TEST(WriterReports, NewerRequestReplacesAnUnsentOne)
{
    EmulatedLink link(UnitModel::halvo);
    link.connectQuietly();

    // Both pairs are posted before the pass: the later message with code 8 and the later value of
    // row 20 replace the unsent ones.
    link.writer->sendMessage({ 8, 1 });
    link.writer->sendMessage({ 8, 2 });
    link.writer->setParameter(20, 3);
    link.writer->setParameter(20, 4);
    link.pass();
    EXPECT_EQ(link.received(), (std::vector<UsbReport> { reportOf({ 4, 8, 2 }), reportOf({ 1, 20, 4 }) }));

    // A value the table already holds queues nothing, unless it is sent on purpose.
    link.unit->clearLogs();
    // The table already holds 4 from the pass above, so setParameter queues nothing. sendParameter
    // sends anyway.
    link.writer->setParameter(20, 4);
    link.pass();
    EXPECT_TRUE(link.received().empty());
    link.writer->sendParameter(20, 4);
    link.pass();
    EXPECT_EQ(link.received(), std::vector<UsbReport> { reportOf({ 1, 20, 4 }) });
}

// Until the unit tells a row the table holds the writer's stand-in (0) there, which says
// nothing of what the unit holds: a value set there goes, also one equal to the stand-in. Once
// sent, the unit holds it, and the same value again queues nothing.
TEST(WriterReports, AValueForARowTheUnitHasNotToldGoesWhateverTheTableReads)
{
    for (const auto model : { UnitModel::pelka, UnitModel::halvo })
    {
        EmulatedLink link(model);
        SCOPED_TRACE(link.unit->getFamily().productText);
        link.connectQuietly();
        // After connecting, row 13 reads 0 but is not given, so a 0 set there must still be sent.
        ASSERT_FALSE(link.state.isRowGiven(13));
        ASSERT_EQ(link.state.getParameterEntryAt(13).value, 0);

        link.unit->clearLogs();
        link.writer->setParameter(13, 0);
        link.pass();
        EXPECT_EQ(link.received(), std::vector<UsbReport> { reportOf({ 1, 13, 0 }) });
        // Sending the value marks the row as given, so the repeat below is dropped as equal to the
        // table.
        EXPECT_TRUE(link.state.isRowGiven(13));

        link.unit->clearLogs();
        link.writer->setParameter(13, 0);
        link.pass();
        EXPECT_TRUE(link.received().empty());
    }
}

TEST(WriterReports, BothCabinetNamesOfATwoChannelPresetReachTheUnit)
{
    EmulatedLink link(UnitModel::halvo);
    link.connectQuietly();

    // Builds a 61-byte message: code 15, preset 7, the cabinet instance, then the name from byte
    // 3, padded with zeros.
    auto nameMessage = [](int instance, const char* name) {
        std::vector<std::uint8_t> m(61, 0);
        m[0] = 15;
        m[1] = 7;
        m[2] = static_cast<std::uint8_t>(instance);
        for (size_t i = 0; name[i] != 0; ++i)
            m[3 + i] = static_cast<std::uint8_t>(name[i]);
        return m;
    };
    // Both posted before the writer's pass: neither replaces the other.
    link.writer->sendMessage(61, nameMessage(0, "LEFT CAB").data());
    link.writer->sendMessage(61, nameMessage(1, "RIGHT CAB").data());
    link.pass();

    const auto got = link.received();
    ASSERT_EQ(got.size(), 2u);
    // Report byte 0 is the report type 4, so message byte 2 (the instance) arrives at report byte
    // 3.
    EXPECT_EQ(got[0][3], 0);
    EXPECT_EQ(got[1][3], 1);
    EXPECT_EQ(link.unit->getPreset(7).cabinetNames[0], "LEFT CAB");
    EXPECT_EQ(link.unit->getPreset(7).cabinetNames[1], "RIGHT CAB");
}

TEST(WriterReports, TwoChannelBlockGoesOutAsFourReportsOnePerPass)
{
    EmulatedLink link(UnitModel::halvo);
    link.connectQuietly();
    // Each channel's 67 values are split into 60 and 7. Each report carries the type, preset 9,
    // the channel, part 1 or 2, and then its values from byte 4.
    const auto a = counting(67, 0);
    const auto b = counting(67, 100);
    link.writer->sendParameterBlocks(9, a.data(), b.data());

    const std::vector<UsbReport> expected {
        withTail(reportOf({ 2, 9, 0, 1 }), 4, std::vector<int>(a.begin(), a.begin() + 60)),
        withTail(reportOf({ 2, 9, 0, 2 }), 4, std::vector<int>(a.begin() + 60, a.end())),
        withTail(reportOf({ 2, 9, 1, 1 }), 4, std::vector<int>(b.begin(), b.begin() + 60)),
        withTail(reportOf({ 2, 9, 1, 2 }), 4, std::vector<int>(b.begin() + 60, b.end())),
    };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        link.pass();
        ASSERT_EQ(link.received().size(), i + 1);
        EXPECT_EQ(link.received()[i], expected[i]) << "report " << i;
    }
    // After four reports the block is done, so a fifth pass sends nothing.
    link.pass();
    EXPECT_EQ(link.received().size(), 4u);
    // Channel B's last row is 66 + 67 = 133 in the preset, and it holds b[66] = 100 + 66 = 166.
    EXPECT_EQ(link.unit->getPreset(9).values[66 + 67], 166);
}

TEST(WriterReports, TheTableKeepsTheByteTheUnitWasSent)
{
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    link.writer->setParameter(38, 128); // the edit buffer
    link.pass();
    EXPECT_EQ(link.received(), std::vector<UsbReport> { reportOf({ 1, 38, 128 }) });
    // For this family, row 38 clamps 128 to 128, so the table holds the byte that was sent.
    EXPECT_EQ(link.state.getParameterEntryAt(38).value, link.state.clampParameterValue(38, 128)); // not 0
}

TEST(WriterReports, AValueSetWhileTheLastOneGoesOutIsNotOverwritten)
{
    // The user moves on to 4 while 3 is on its way out, then back to 3 before the next pass.
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    ActingConnection connection(*link.connection);
    link.writer->setParameter(20, 3);
    connection.action = [&] { link.writer->setParameter(20, 4); };
    // The action sets 4 during the pass, and the table keeps that 4 rather than the 3 that was
    // sent.
    link.writer->runPass(connection);
    EXPECT_EQ(link.state.getParameterEntryAt(20).value, 4);

    // The table reads 4, so 3 differs and is queued again, replacing the queued 4. That 4 never
    // reaches the unit.
    link.writer->setParameter(20, 3);
    link.writer->runPass(connection);
    EXPECT_EQ(link.received(), (std::vector<UsbReport> { reportOf({ 1, 20, 3 }), reportOf({ 1, 20, 3 }) }));
    EXPECT_EQ(link.state.getParameterEntryAt(20).value, 3);
}

TEST(WriterReports, NamesCompleteFallsWhenNamesAreAskedForEvenWhileStopped)
{
    EmulatedLink link(UnitModel::pelka);
    link.connectQuietly();
    link.state.namesComplete = true;
    link.writer->stopRequested = true;
    // The flag falls inside sendMessage itself, before any pass. With the writer stopped, the pass
    // then sends nothing.
    link.writer->sendMessage({ 9 });
    EXPECT_FALSE(link.state.namesComplete.load());
    link.pass();
    EXPECT_TRUE(link.received().empty());
}
} // namespace zavori::test
