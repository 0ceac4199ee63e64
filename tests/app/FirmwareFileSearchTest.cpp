/*
 * Checks the firmware search against a temporary folder. Two-channel pairs (.tfa with a .tfb
 * companion) are matched by model prefix and by the version in the name. Single-channel .tfu files
 * are matched by the device type and version in their header. Each test checks which file a device
 * type gets, with and without a minimum version.
 */
#include "app/FirmwareFileSearch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
// Writes a header for the given type and version, followed by eight payload bytes. A failing
// ASSERT returns only from this helper, not from the test.
void writeTfu(const juce::File& file, int deviceType, int major, int minor)
{
    const auto header = SingleChannelFirmwareHeader::make(deviceType, { major, minor });
    juce::MemoryBlock bytes(header.data(), header.size());
    bytes.append("firmware", 8);
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
}

// Two-channel files hold no header here, so they are found by name alone.
void touch(const juce::File& file)
{
    ASSERT_TRUE(file.replaceWithText("firmware"));
}
} // namespace

TEST(FirmwareFileSearch, TwoChannelFilesNeedTheirCompanionAndTheModelPrefix)
{
    test::TemporaryFolder folder;
    touch(folder.file("Corvane_Halvo_v3_99.tfa"));
    touch(folder.file("Corvane_Halvo_v3_99.tfb"));
    touch(folder.file("Corvane_Halvo_v4_02.tfa")); // no companion: ignored
    touch(folder.file("Corvane_ZT515_v5_00.TFA"));
    touch(folder.file("Corvane_ZT515_v5_00.Tfb")); // another model's pair, in capitals
    touch(folder.file("Corvane_Halvo_v399.tfa"));  // no version in the name
    touch(folder.file("Corvane_Halvo_v399.tfb"));

    const auto halvo = findNewestFirmware(folder.folder(), 6);
    ASSERT_TRUE(halvo.has_value());
    EXPECT_EQ(halvo->version, (FirmwareVersion { 3, 99 }));
    EXPECT_EQ(halvo->companion, folder.file("Corvane_Halvo_v3_99.tfb"));
    // A 4.00 minimum rules out 3.99, and 4.02 lacks its companion, so nothing is left.
    EXPECT_FALSE(findNewestFirmware(folder.folder(), 6, { 4, 0 }).has_value());

    const auto zt = findNewestFirmware(folder.folder(), 1);
    ASSERT_TRUE(zt.has_value());
    EXPECT_EQ(zt->version, (FirmwareVersion { 5, 0 }));
    EXPECT_EQ(zt->companion, folder.file("Corvane_ZT515_v5_00.Tfb"));

    // Once its companion is gone, the ZT515 pair no longer counts.
    folder.file("Corvane_ZT515_v5_00.Tfb").deleteFile();
    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), 1).has_value());
}

TEST(FirmwareFileSearch, SingleChannelFilesByTheirMaskedHeader)
{
    test::TemporaryFolder folder;
    writeTfu(folder.file("a.tfu"), 3, 3, 12);
    writeTfu(folder.file("b.TFU"), 3, 3, 14);
    writeTfu(folder.file("c.tfu"), 4, 9, 0);  // a D.R.X. file
    ASSERT_TRUE(folder.file("short.tfu").replaceWithText("abc")); // no header: skipped
    ASSERT_TRUE(folder.file("sub.tfu").createDirectory());

    const auto pelka = findNewestFirmware(folder.folder(), 3);
    ASSERT_TRUE(pelka.has_value());
    EXPECT_EQ(pelka->file, folder.file("b.TFU"));
    EXPECT_EQ(pelka->version, (FirmwareVersion { 3, 14 }));

    const auto drx = findNewestFirmwareFile(folder.folder(), 4);
    ASSERT_TRUE(drx.has_value());
    EXPECT_EQ(drx->major, 9);

    // An unknown device type and a missing folder both give an empty result.
    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), 2).has_value());
    EXPECT_FALSE(findNewestFirmwareFile(folder.file("missing"), 3).has_value());
}

TEST(FirmwareFileSearch, EqualVersionsGoByNameAndTheMinimumHolds)
{
    test::TemporaryFolder folder;
    writeTfu(folder.file("m.tfu"), 3, 2, 7);
    writeTfu(folder.file("z.tfu"), 3, 2, 7);
    writeTfu(folder.file("a.tfu"), 3, 2, 7);
    writeTfu(folder.file("old.tfu"), 3, 2, 6);

    // Three files tie at 2.07 and the last name wins: z, then m once z is deleted.
    EXPECT_EQ(findNewestFirmware(folder.folder(), 3, { 2, 7 })->file, folder.file("z.tfu"));
    folder.file("z.tfu").deleteFile();
    EXPECT_EQ(findNewestFirmware(folder.folder(), 3, { 2, 7 })->file, folder.file("m.tfu"));
    for (const char* name : { "m.tfu", "a.tfu" })
        folder.file(name).deleteFile();
    EXPECT_FALSE(findNewestFirmware(folder.folder(), 3, { 2, 7 }).has_value()) << "2.06 is below 2.07";
    EXPECT_TRUE(findNewestFirmware(folder.folder(), 3).has_value());
}
} // namespace zavori
