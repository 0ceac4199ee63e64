/*
 * Checks that buildFactoryPresetList keeps, for each device type, only the embedded resources of
 * that type's family. It turns each name into a preset number and a spaced name, takes the
 * resource's text as content, and logs and skips names with no number or no text.
 */
#include "controller/FactoryPresetList.h"
#include "support/ScopedLogCapture.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
// The text callback returns an empty string for any name containing EMPTY, and otherwise the name
// wrapped in TOP tags, so each preset's content shows which resource it came from.
EmbeddedResources resourcesNamed(const juce::StringArray& names)
{
    EmbeddedResources resources;
    resources.names = [names] { return names; };
    resources.text = [](const juce::String& name) { return name.contains("EMPTY") ? juce::String() : "<TOP>" + name + "</TOP>"; };
    return resources;
}

juce::StringArray describe(const std::vector<FactoryPreset>& presets)
{
    juce::StringArray rows;
    for (const auto& p : presets)
        rows.add(juce::String(p.number) + " " + p.name + " | " + p.content);
    return rows;
}
} // namespace

TEST(FactoryPresetList, EachFamilyReadsItsOwnNumbersAndNames)
{
    const auto resources = resourcesNamed({ "PELKA_01_CLEAN_BALLADE_top", "btnyes_up_png", "PELKA_100_METAL_3_top",
                                            "DRX_02_FAT_top", "HALVO_00_X_Y_top", "HALVO_07_Z_top", "PELKA_xx_BAD_top",
                                            "PELKA_03_EMPTY_top" });
    test::ScopedLogCapture log;

    // Pelka names count from 1: 01 gives 0 and 100 gives 99. The png, the unnumbered entry and the
    // empty entry are left out.
    EXPECT_EQ(describe(buildFactoryPresetList(DeviceType::pelka, resources)),
              (juce::StringArray { "0 CLEAN BALLADE | <TOP>PELKA_01_CLEAN_BALLADE_top</TOP>",
                                   "99 METAL 3 | <TOP>PELKA_100_METAL_3_top</TOP>" }));
    EXPECT_EQ(describe(buildFactoryPresetList(DeviceType::drx, resources)), juce::StringArray { "1 FAT | <TOP>DRX_02_FAT_top</TOP>" });
    // Halvo numbers are kept as written, so 00 gives 0 and 07 gives 7, while DRX_02 above gives 1.
    EXPECT_EQ(describe(buildFactoryPresetList(DeviceType::halvo, resources)),
              (juce::StringArray { "0 X Y | <TOP>HALVO_00_X_Y_top</TOP>", "7 Z | <TOP>HALVO_07_Z_top</TOP>" }));
    for (DeviceType type : { DeviceType::none, DeviceType::zt515, DeviceType::ky626, DeviceType::tarvik })
        EXPECT_TRUE(buildFactoryPresetList(type, resources).empty()) << deviceTypeNumber(type);
    EXPECT_EQ(log.count("Factory preset PELKA_xx_BAD_top: no number"), 1);
    EXPECT_EQ(log.count("Factory preset PELKA_03_EMPTY_top: no content"), 1);

    // With no callbacks set, the list comes out empty rather than failing.
    EXPECT_TRUE(buildFactoryPresetList(DeviceType::pelka, {}).empty()); // no resources handed in yet
}
} // namespace zavori
