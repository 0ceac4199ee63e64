#include "app/FirmwareFileSearch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
void writeTfu(const juce::File& file, int deviceType, int major, int minor)
{
    const std::uint8_t mask = 0x9B;
    const std::uint8_t header[] = { 0x11, static_cast<std::uint8_t>(deviceType ^ mask), 0x22, 0x33,
                                    static_cast<std::uint8_t>(major ^ mask), static_cast<std::uint8_t>(minor ^ mask), 0x44 };
    ASSERT_TRUE(file.replaceWithData(header, sizeof(header)));
}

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
    touch(folder.file("Corvane_ZT515_v5_00.tfa"));
    touch(folder.file("Corvane_ZT515_v5_00.tfb")); // another model's pair
    touch(folder.file("Corvane_Halvo_v399.tfa"));  // no version in the name
    touch(folder.file("Corvane_Halvo_v399.tfb"));

    const auto halvo = findNewestFirmwareFile(folder.folder(), 6);
    ASSERT_TRUE(halvo.has_value());
    EXPECT_EQ(halvo->major, 3);
    EXPECT_EQ(halvo->minor, 99);

    const auto zt = findNewestFirmwareFile(folder.folder(), 1);
    ASSERT_TRUE(zt.has_value());
    EXPECT_EQ(zt->major, 5);
    EXPECT_EQ(zt->minor, 0);

    folder.file("Corvane_ZT515_v5_00.tfb").deleteFile();
    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), 1).has_value());
}

TEST(FirmwareFileSearch, SingleChannelFilesByTheirMaskedHeader)
{
    test::TemporaryFolder folder;
    writeTfu(folder.file("a.tfu"), 3, 3, 12);
    writeTfu(folder.file("b.tfu"), 3, 3, 14);
    writeTfu(folder.file("c.tfu"), 4, 9, 0);  // a D.R.X. file
    ASSERT_TRUE(folder.file("short.tfu").replaceWithText("abc")); // cannot be read: skipped
    ASSERT_TRUE(folder.file("sub.tfu").createDirectory());

    const auto pelka = findNewestFirmwareFile(folder.folder(), 3);
    ASSERT_TRUE(pelka.has_value());
    EXPECT_EQ(pelka->major, 3);
    EXPECT_EQ(pelka->minor, 14);

    const auto drx = findNewestFirmwareFile(folder.folder(), 4);
    ASSERT_TRUE(drx.has_value());
    EXPECT_EQ(drx->major, 9);

    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), 2).has_value());
    EXPECT_FALSE(findNewestFirmwareFile(folder.file("missing"), 3).has_value());
}
} // namespace zavori
