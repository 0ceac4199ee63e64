/*
 * Checks how FirmwareVersion prints, how a single-channel header is built and read back through
 * its masking, and how a two-channel file name yields a version for one model's prefix.
 */
#include "data/DeviceType.h"
#include "data/FirmwareFile.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(FirmwareFile, VersionTextHasTwoDecimals)
{
    // The minor shows as two digits, and whole hundreds carry into the major: 2.150 gives 2+1 and
    // 50, "3.50"; 255.255 gives 255+2 and 55, "257.55".
    const std::pair<FirmwareVersion, const char*> cases[] = {
        { { 2, 29 }, "2.29" }, { { 2, 5 }, "2.05" }, { { 3, 14 }, "3.14" },
        { { 2, 150 }, "3.50" },  // a minor of 100 or more carries
        { { 255, 255 }, "257.55" }, // a unit that reported no version
    };
    for (const auto& [version, text] : cases)
        EXPECT_EQ(version.toText(), text);
}

TEST(FirmwareFile, SingleChannelHeaderIsMasked)
{
    const auto bytes = SingleChannelFirmwareHeader::make(DeviceType::drx, { 2, 10 });
    // Byte 1 holds the type code and byte 4 the major, each XORed with 0xD3; for drx the type code
    // is 4.
    EXPECT_EQ(bytes[1], 4 ^ 0xD3);
    EXPECT_EQ(bytes[4], 2 ^ 0xD3);
    const auto header = SingleChannelFirmwareHeader::read(bytes.data(), bytes.size());
    EXPECT_EQ(header.deviceType, DeviceType::drx);
    EXPECT_EQ(header.version, (FirmwareVersion { 2, 10 }));

    // A file too short for its version names no version at all.
    const auto cut = SingleChannelFirmwareHeader::read(bytes.data(), 3);
    EXPECT_EQ(cut.deviceType, DeviceType::drx);
    EXPECT_EQ(cut.version, (FirmwareVersion { 0, 0 }));
    EXPECT_EQ(SingleChannelFirmwareHeader::read(nullptr, 0).deviceType, DeviceType::none);

    // A type byte no model has names no device type.
    auto unknown = bytes;
    unknown[1] = 9 ^ 0xD3;
    EXPECT_EQ(SingleChannelFirmwareHeader::read(unknown.data(), unknown.size()).deviceType, DeviceType::none);
}

TEST(FirmwareFile, TwoChannelVersionFromTheName)
{
    using namespace TwoChannelFirmwareName;
    // The minor's leading zero is dropped, "v3_1b" stops at the first non-digit to give 3.1, and
    // an empty major in "v_7" counts as 0.
    EXPECT_EQ(versionOf("Corvane_Halvo_v4_09", DeviceType::halvo), (FirmwareVersion { 4, 9 }));
    EXPECT_EQ(versionOf("Corvane_ZT515_v3_1b", DeviceType::zt515), (FirmwareVersion { 3, 1 }));
    EXPECT_EQ(versionOf("Corvane_ZT515_v_7", DeviceType::zt515), (FirmwareVersion { 0, 7 }));
    EXPECT_FALSE(versionOf("Corvane_Halvo_v4_09", DeviceType::zt515).has_value()) << "another model's prefix";
    EXPECT_FALSE(versionOf("Corvane_Halvo_v409", DeviceType::halvo).has_value()) << "no \"_\" after the prefix";
    // A device type whose prefix the name does not carry, such as pelka here, gives no version.
    EXPECT_FALSE(versionOf("Corvane_Halvo_v4_09", DeviceType::pelka).has_value());
}
} // namespace zavori
