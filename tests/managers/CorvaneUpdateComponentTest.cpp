/*
 * Tests the firmware update page against an emulated unit. Each test writes firmware files into
 * the fixture's temporary folder and opens the unit before building the page on the fixture's
 * link, because the page has already chosen its file right after construction. The tests then
 * drive the page through the message loop, or by calling its click and timer handlers directly.
 * They compare its labels, state and progress, and the files and reports the emulated unit
 * received, byte for byte against the deterministic images made by the helpers.
 */
#include "managers/CorvaneUpdateComponent.h"
#include "managers/UnitPageFixture.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

namespace zavori::test
{
namespace
{
/** A single-channel firmware file: its masked header, then `size` bytes in all. */
std::vector<std::uint8_t> tfuImage(DeviceType deviceType, FirmwareVersion version, int size)
{
    // Fills every byte with i*7+3, which wraps modulo 256, then lays the header over the front, so
    // only the first bytes depend on the type and version.
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const auto header = SingleChannelFirmwareHeader::make(deviceType, version);
    // jmin keeps the copy inside the vector: a size below the header's length, such as 10 in the
    // truncated case, gets just the first size bytes of the header.
    std::copy(header.begin(), header.begin() + juce::jmin<int>((int) header.size(), size), bytes.begin());
    return bytes;
}

// Header-free contents, seed+i*13 modulo 256: seed 1 gives 1, 14, 27 and seed 2 gives 2, 15, 28,
// so two files made with different seeds never compare equal.
std::vector<std::uint8_t> image(int size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13);
    return bytes;
}

void write(const juce::File& file, const std::vector<std::uint8_t>& bytes)
{
    // A fatal assertion in a void helper returns only from this helper, so the failure is recorded
    // with the path and the calling test goes on.
    ASSERT_TRUE(file.replaceWithData(bytes.data(), bytes.size())) << file.getFullPathName();
}

// Counts the reports whose first byte equals reportClass, across everything the unit has received
// so far.
int reportsOfClass(const EmulatedUnit& unit, int reportClass)
{
    int count = 0;
    for (const auto& r : unit.getReceivedReports())
        count += r.bytes[0] == reportClass ? 1 : 0;
    return count;
}
} // namespace

// The newest file of the folder goes whole, and the page follows the unit's progress to the end.
// The page starts by itself: the shell asked for the update.
TEST(FirmwarePage, SendsTheNewestSingleChannelFileWhole)
{
    UnitPageFixture f(UnitModel::pelka);
    write(f.folder.file("pelka_2_05.tfu"), tfuImage(DeviceType::pelka, { 2, 5 }, 3000));
    write(f.folder.file("pelka_2_07.tfu"), tfuImage(DeviceType::pelka, { 2, 7 }, 3000));
    // The 37 extra bytes make this file's length differ from the others, so the later byte
    // comparison shows which file went. Its upper-case name also checks that matching ignores
    // case, and version 2.10 must rank above 2.07 by number, not by text.
    const auto newest = tfuImage(DeviceType::pelka, { 2, 10 }, 3000 + 37);
    write(f.folder.file("PELKA_2_10.TFU"), newest);
    write(f.folder.file("drx_9_00.tfu"), tfuImage(DeviceType::drx, { 9, 0 }, 3000)); // another model's
    ASSERT_TRUE(f.openUnit());
    // The unit's completion status waits, so that the page shows the whole of the transfer.
    f.emulated->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, 4, 13 });

    // Set before the page is built, so construction itself takes the request and starts the
    // transfer with no click.
    f.flags.firmwareUpdateInProgress = true;
    CorvaneUpdateComponent page(f.link);
    ASSERT_TRUE(page.getFirmwareFile().has_value());
    EXPECT_EQ(page.getFirmwareFile()->file.getFileName(), "PELKA_2_10.TFU");
    EXPECT_EQ(page.getUpdateLabel().getText(),
              "Corvane Serial : 0A1B2C3D\nCurrently installed firmware : 3.14\nFirmware to be installed : 2.10");
    EXPECT_TRUE(page.areWarningsVisible());
    EXPECT_FALSE(f.flags.firmwareUpdateInProgress.load()) << "the request is taken";

    // Progress can reach exactly 1.0 while the state is still firstPart, because the fault above
    // holds back the unit's reply.
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getProgress() == 1.0; }, 10000)) << page.getProgress();
    EXPECT_EQ(page.getState(), CorvaneUpdateComponent::State::firstPart);
    EXPECT_TRUE(page.getProgressBar().isVisible());
    EXPECT_FALSE(page.getUpdateButton().isVisible());
    // The predicate is never true, so this just runs the loop for the full timeout and its result
    // is ignored.
    runMessageLoopUntil([] { return false; }, 100); // the bar's own timer catches up, for the picture
    writePageSnapshot(page, "firmware_update_transfer.png");

    // The test sends the held-back report itself, which lets the page finish.
    f.emulated->sendReport({ 4, 13 });
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getState() == CorvaneUpdateComponent::State::done; }));
    EXPECT_EQ(page.getUpdateLabel().getText(), "Firmware updated. Please restart your Corvane");
    EXPECT_FALSE(page.getProgressBar().isVisible());
    writePageSnapshot(page, "firmware_update_done.png");

    // Exactly one file must arrive, of type 4, equal to the newest image, after which the unit
    // reports version 2.10.
    const auto files = f.emulated->getReceivedFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].type, 4);
    EXPECT_TRUE(files[0].data == newest);
    EXPECT_EQ(f.emulated->getFirmwareVersion(), std::make_pair(2, 10));
}

// ".tfa", the command [100], then ".tfb"; the bar runs to one half, waits, then to the end.
TEST(FirmwarePage, SendsATwoChannelPairInOrder)
{
    UnitPageFixture f(UnitModel::halvo);
    const auto tfa = image(1000, 1), tfb = image(700, 2);
    write(f.folder.file("Corvane_Halvo_v4_09.tfa"), tfa);
    // The upper-case .TFB still pairs with the lower-case .tfa of the same name.
    write(f.folder.file("Corvane_Halvo_v4_09.TFB"), tfb);
    // The distractors: 4.03 is older, 5.00 is newer but has no .tfb, 2.99 is too old, and ZT515
    // belongs to another model. That leaves 4.09.
    write(f.folder.file("Corvane_Halvo_v4_03.tfa"), image(10, 3));
    write(f.folder.file("Corvane_Halvo_v4_03.tfb"), image(10, 3));
    write(f.folder.file("Corvane_Halvo_v5_00.tfa"), image(10, 4)); // no companion
    write(f.folder.file("Corvane_Halvo_v2_99.tfa"), image(10, 5)); // too old
    write(f.folder.file("Corvane_Halvo_v2_99.tfb"), image(10, 5));
    write(f.folder.file("Corvane_ZT515_v6_00.tfa"), image(10, 6)); // another model's
    write(f.folder.file("Corvane_ZT515_v6_00.tfb"), image(10, 6));
    ASSERT_TRUE(f.openUnit());

    CorvaneUpdateComponent page(f.link);
    ASSERT_TRUE(page.getFirmwareFile().has_value());
    EXPECT_EQ(page.getFirmwareFile()->file.getFileName(), "Corvane_Halvo_v4_09.tfa");
    // No update flag was set here, so the page waits for a click once its button shows.
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getUpdateButton().isVisible(); }));
    writePageSnapshot(page, "firmware_update.png");
    page.getUpdateButton().triggerClick();

    // Between the two parts the page pauses with progress at exactly one half.
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getState() == CorvaneUpdateComponent::State::pause; }));
    EXPECT_EQ(page.getProgress(), 0.5);
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.getState() == CorvaneUpdateComponent::State::done; }, 10000));
    EXPECT_EQ(page.getUpdateLabel().getText(), "Firmware updated. Please restart your Corvane");

    const auto files = f.emulated->getReceivedFiles();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].type, firstFirmwareFile);
    EXPECT_TRUE(files[0].data == tfa);
    EXPECT_EQ(files[1].type, secondFirmwareFile);
    EXPECT_TRUE(files[1].data == tfb);
    EXPECT_EQ(f.emulated->getFirmwareVersion(), std::make_pair(4, 9));

    // [100] goes between the end of the first file and the header of the second.
    std::vector<int> sequence;
    // Keeps reports of class 0x6E and 0x70, plus class-4 reports whose next bytes are 100 and 0,
    // written as 100. The expected result is the first file's pair, the command, then the second
    // file's pair.
    for (const auto& r : f.emulated->getReceivedReports())
        if (r.bytes[0] == 0x6E || r.bytes[0] == 0x70 || (r.bytes[0] == 4 && r.bytes[1] == 100 && r.bytes[2] == 0))
            sequence.push_back(r.bytes[0] == 4 ? 100 : r.bytes[0]);
    EXPECT_EQ(sequence, (std::vector<int> { 0x6E, 0x70, 100, 0x6E, 0x70 }));
}

// Nothing goes to the unit: the page says why and offers the file again.
TEST(FirmwarePage, AFileThatCannotBeSentIsReportedAndNothingIsSent)
{
    // prepare runs before the unit opens. beforeClick, which may be empty, runs after the page has
    // chosen its file, so the file breaks only after the choice.
    struct Case
    {
        UnitModel model;
        const char* what;
        std::function<void(const TemporaryFolder&)> prepare;
        std::function<void(const TemporaryFolder&)> beforeClick;
        const char* message;
    };
    const Case cases[] = {
        { UnitModel::pelka, "truncated",
          [](const TemporaryFolder& folder) { write(folder.file("p.tfu"), tfuImage(DeviceType::pelka, { 2, 10 }, 10)); }, {},
          "The firmware file p.tfu is too short to be a firmware." },
        { UnitModel::drx, "gone",
          [](const TemporaryFolder& folder) { write(folder.file("d.tfu"), tfuImage(DeviceType::drx, { 3, 20 }, 500)); },
          [](const TemporaryFolder& folder) { folder.file("d.tfu").deleteFile(); },
          "The firmware file d.tfu is no longer there." },
        // The search passes over empty and oversized files; these became so after the choice.
        { UnitModel::halvo, "empty second part",
          [](const TemporaryFolder& folder) {
              write(folder.file("Corvane_Halvo_v4_09.tfa"), image(1000, 1));
              write(folder.file("Corvane_Halvo_v4_09.tfb"), image(100, 2));
          },
          [](const TemporaryFolder& folder) {
              // Deleting and recreating leaves an empty file under the same name.
              ASSERT_TRUE(folder.file("Corvane_Halvo_v4_09.tfb").deleteFile());
              ASSERT_TRUE(folder.file("Corvane_Halvo_v4_09.tfb").create());
          },
          "The firmware file Corvane_Halvo_v4_09.tfb is empty." },
        { UnitModel::zt515, "too large",
          [](const TemporaryFolder& folder) {
              write(folder.file("Corvane_ZT515_v4_00.tfa"), image(1000, 1));
              write(folder.file("Corvane_ZT515_v4_00.tfb"), image(100, 2));
          },
          [](const TemporaryFolder& folder) {
              // One byte over the page's own limit.
              write(folder.file("Corvane_ZT515_v4_00.tfa"), image((int) CorvaneUpdateComponent::maximumFileBytes + 1, 1));
          },
          "The firmware file Corvane_ZT515_v4_00.tfa is too large to be a firmware." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        UnitPageFixture f(c.model);
        c.prepare(f.folder);
        ASSERT_TRUE(f.openUnit());
        CorvaneUpdateComponent page(f.link);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page.getUpdateButton().isVisible(); }));
        // An empty std::function tests false, so the truncated case clicks with the file
        // untouched.
        if (c.beforeClick)
            c.beforeClick(f.folder);

        // Calls the handler directly rather than through triggerClick, so the error label can be
        // checked with no message loop in between.
        page.buttonClicked(&page.getUpdateButton());
        EXPECT_EQ(page.getErrorLabel().getText(), c.message);
        EXPECT_TRUE(page.getErrorLabel().isVisible());
        EXPECT_FALSE(page.getProgressBar().isVisible());
        // A manual timer tick must leave the page in ready, with no transfer pending on the link,
        // no 0x6E report and no file received.
        page.timerCallback();
        EXPECT_EQ(page.getState(), CorvaneUpdateComponent::State::ready);
        EXPECT_FALSE(f.link.isFileTransferPending());
        EXPECT_EQ(reportsOfClass(*f.emulated, 0x6E), 0);
        EXPECT_TRUE(f.emulated->getReceivedFiles().empty());
        if (c.model == UnitModel::halvo)
            writePageSnapshot(page, "firmware_update_error.png");
    }
}

TEST(FirmwarePage, OffersOnlyWhatTheUnitCanTake)
{
    // A single-channel unit that told no version gets no offer; a two-channel one in its loader
    // gets the file without the installed line and without the warnings.
    for (const auto model : editedModels())
    {
        const auto& family = UnitFamily::get(model);
        SCOPED_TRACE(family.displayName);
        // Gives names such as Corvane_Halvo_v4_09.tf, which become the pair once "a" or "b" is
        // appended.
        const juce::String twoParts = juce::String("Corvane_") + family.displayName + "_v4_09.tf";
        UnitPageFixture f(model);
        if (family.twoChannel)
        {
            write(f.folder.file(twoParts + "a"), image(100, 1));
            write(f.folder.file(twoParts + "b"), image(100, 2));
        }
        else
        {
            write(f.folder.file("p.tfu"), tfuImage(family.deviceKind, { 3, 20 }, 100));
        }
        ASSERT_TRUE(f.openUnit());
        // Set after openUnit, so it replaces what the unit reported, and before the page is built,
        // since the page reads it at construction.
        f.state.firmwareMajor = 255;
        f.state.firmwareMinor = 255;
        CorvaneUpdateComponent page(f.link);
        if (! family.twoChannel)
        {
            // A single-channel model gets no file and an empty label, even though a matching .tfu
            // lies in the folder.
            EXPECT_FALSE(page.getFirmwareFile().has_value());
            EXPECT_EQ(page.getUpdateLabel().getText(), "");
        }
        else
        {
            // A two-channel model is still offered the pair, but its label has no
            // installed-firmware line.
            EXPECT_EQ(page.getUpdateLabel().getText(), "Corvane Serial : 0A1B2C3D\nFirmware to be installed : 4.09");
            EXPECT_FALSE(page.areWarningsVisible());
        }
    }
}
} // namespace zavori::test
