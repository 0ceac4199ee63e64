#include "BinaryData.h"
#include "data/DeviceTables.h"
#include "data/DeviceType.h"
#include "data/DualPreset.h"
#include "data/FactoryCabinetMicrophones.h"
#include "data/UnitValueRanges.h"
#include "data/SinglePreset.h"

#include <juce_core/juce_core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace zavori
{
namespace
{
struct FactoryPreset
{
    juce::String name;
    int number = -1;
    juce::String numberText;
    juce::String title;
    juce::String text;
};

/** The presets of a family in the order of the resource name list, split as the factory
    preset scan splits their names. */
std::vector<FactoryPreset> family(const juce::String& prefix)
{
    std::vector<FactoryPreset> presets;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name(BinaryData::namedResourceList[i]);
        if (!name.startsWith(prefix + "_") || !name.endsWith("_top"))
            continue;
        FactoryPreset p;
        p.name = name;
        const auto rest = name.fromFirstOccurrenceOf("_", false, false);
        p.numberText = rest.upToFirstOccurrenceOf("_", false, false);
        p.number = p.numberText.containsOnly("0123456789") ? p.numberText.getIntValue() : -1;
        p.title = rest.fromFirstOccurrenceOf("_", false, false).upToLastOccurrenceOf("_", false, false).replaceCharacter('_', ' ');
        int size = 0;
        const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
        if (data != nullptr)
            p.text = juce::String::fromUTF8(data, size);
        presets.push_back(p);
    }
    return presets;
}

void expectNumberedInOrder(const std::vector<FactoryPreset>& presets, int first, int count, const char* family)
{
    ASSERT_EQ(int(presets.size()), count) << family;
    for (int i = 0; i < count; ++i)
    {
        EXPECT_EQ(presets[size_t(i)].number, first + i) << presets[size_t(i)].name;
        EXPECT_GE(presets[size_t(i)].numberText.length(), 2) << presets[size_t(i)].name;
        EXPECT_FALSE(presets[size_t(i)].title.isEmpty()) << presets[size_t(i)].name;
        // Units keep 13 characters of a preset name.
        EXPECT_LE(presets[size_t(i)].title.length(), 13) << presets[size_t(i)].name;
    }
}

void expectUnitFileText(const FactoryPreset& p)
{
    EXPECT_TRUE(p.text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << p.name;
    EXPECT_TRUE(p.text.endsWith("</TOP>\r\n")) << p.name;
    EXPECT_EQ(p.text.replace("\r\n", "").indexOfChar('\n'), -1) << p.name << ": a line end without CR";
}

template <size_t N>
bool isOneOf(const juce::String& name, const std::array<const char*, N>& names)
{
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

TEST(FactoryPresets, SingleChannelFamiliesHaveTheirCountsNumbersAndHeaders)
{
    const auto pelka = family("PELKA");
    const auto drx = family("DRX");
    expectNumberedInOrder(pelka, 1, 128, "PELKA");
    expectNumberedInOrder(drx, 1, 128, "DRX");

    struct Family { const std::vector<FactoryPreset>& presets; int product; int arcadeVersion; };
    for (const Family f : { Family { pelka, 4, 9 }, Family { drx, 5, 8 } })
        for (const auto& p : f.presets)
        {
            expectUnitFileText(p);
            SinglePreset preset;
            ASSERT_EQ(preset.loadFromText(p.text), SinglePreset::loaded) << p.name;
            const bool arcade = p.number <= 64;
            EXPECT_EQ(preset.getHeaderByte(0), f.product) << p.name;                     // TOP_PRODUCT
            EXPECT_EQ(preset.getHeaderByte(1), arcade ? f.arcadeVersion : 9) << p.name;  // TOP_VERSION
            for (int unused : { 2, 3, 4, 6 })                                            // routing, levels, link
                EXPECT_EQ(preset.getHeaderByte(unused), 255) << p.name << " header " << unused;
            EXPECT_EQ(preset.getHeaderByte(5), 1) << p.name;                             // TOP_NB_INST
            EXPECT_EQ(preset.getHeaderByte(12), arcade ? 1 : 0) << p.name;               // TOP_IS_ARCADE_PRESET
            EXPECT_EQ(preset.getValue(34), arcade ? 1 : 0) << p.name;
            EXPECT_TRUE(isOneOf(preset.getCabinetName(), pelkaCabinetNames)) << p.name << ": " << preset.getCabinetName();
            // Stored values within their ranges: reading them out clamps nothing (34 is the
            // arcade flag, not a stored value).
            for (unsigned n = 0; n < 34; ++n)
                EXPECT_EQ(preset.getValue(n), preset.getValues()[n]) << p.name << " parameter " << n << " out of range";
        }

    // The simulation presets are the arcade presets' sounds under the same titles; the D.R.X.
    // has the Pelka's.
    for (int i = 0; i < 64; ++i)
    {
        EXPECT_EQ(pelka[size_t(i)].title, pelka[size_t(i + 64)].title);
        SinglePreset arcade, simulation;
        arcade.loadFromText(pelka[size_t(i)].text);
        simulation.loadFromText(pelka[size_t(i + 64)].text);
        EXPECT_EQ(arcade.getCabinetName(), simulation.getCabinetName()) << pelka[size_t(i)].name;
        for (unsigned n = 0; n < 34; ++n)
            EXPECT_EQ(arcade.getValue(n), simulation.getValue(n)) << pelka[size_t(i)].name << " parameter " << n;
    }
    for (int i = 0; i < 128; ++i)
        EXPECT_EQ(pelka[size_t(i)].title, drx[size_t(i)].title);
}

TEST(FactoryPresets, HalvoFamilyHasItsCountsNumbersAndHeaders)
{
    const auto halvo = family("HALVO");
    expectNumberedInOrder(halvo, 0, 100, "HALVO");

    for (const auto& p : halvo)
    {
        expectUnitFileText(p);
        const bool current = p.number < 50;
        DualPreset preset;
        ASSERT_TRUE(preset.loadFromText(p.title, p.text, DeviceType::halvo)) << p.name;
        EXPECT_EQ(preset.product, current ? 7 : 1) << p.name;
        EXPECT_EQ(preset.version, 4) << p.name;
        EXPECT_EQ(preset.instanceCount, 2) << p.name;
        EXPECT_EQ(preset.arcadePreset, 0) << p.name;
        // The newer key set carries the reverb and the parametric bands, the older one the
        // low-cut switch in their place.
        EXPECT_EQ(p.text.contains("TOP_REVERB_ROOM"), current) << p.name;
        EXPECT_EQ(p.text.contains("TOP_EQ_BANDS_ON"), current) << p.name;
        EXPECT_EQ(p.text.contains("TOP_LOWCUT_BYPASS"), !current) << p.name;
        for (unsigned instance = 0; instance < 2; ++instance)
        {
            // Channel B linked to A plays A's cabinet; every other channel names one of the unit's.
            if (preset.getParam(instance, 7) == 3)
                continue;
            EXPECT_TRUE(isOneOf(preset.getCabinetName(instance), ztCabinetNames))
                << p.name << " instance " << instance << ": " << preset.getCabinetName(instance);
            EXPECT_LE(preset.getParam(instance, 2), 7) << p.name;
            EXPECT_LE(preset.getParam(instance, 10), 7) << p.name;
        }
        // Both layouts read back the Halvo's input boost within its range.
        EXPECT_LE(preset.getParam(0, 35), 20) << p.name;
    }
    // 50 to 99 are 00 to 49 in the older key set: what both sets carry reads back the same.
    for (int i = 0; i < 50; ++i)
    {
        EXPECT_EQ(halvo[size_t(i)].title, halvo[size_t(i + 50)].title);
        DualPreset current, older;
        current.loadFromText(halvo[size_t(i)].title, halvo[size_t(i)].text, DeviceType::halvo);
        older.loadFromText(halvo[size_t(i + 50)].title, halvo[size_t(i + 50)].text, DeviceType::halvo);
        for (unsigned instance = 0; instance < 2; ++instance)
        {
            EXPECT_EQ(current.getCabinetName(instance), older.getCabinetName(instance)) << halvo[size_t(i)].name;
            for (unsigned n : { 1u, 2u, 3u, 6u, 7u, 10u, 11u, 12u, 13u, 36u, 37u })
                EXPECT_EQ(current.getParam(instance, n), older.getParam(instance, n))
                    << halvo[size_t(i)].name << " instance " << instance << " parameter " << n;
        }
    }
}

// What a factory preset puts into a unit must be a value the unit keeps for that row, and its
// microphone one that the preset's cabinet was recorded with: a microphone past the cabinet's
// list leaves the editors' microphone menu with nothing to show.
TEST(FactoryPresets, EveryValueIsOneTheUnitKeepsAndEveryMicrophoneOneOfTheCabinets)
{
    const int microphones = int(factoryCabinetMicrophones.size());
    for (const char* prefix : { "PELKA", "DRX" })
        for (const auto& p : family(prefix))
        {
            SinglePreset preset;
            ASSERT_EQ(preset.loadFromText(p.text), SinglePreset::loaded) << p.name;
            for (unsigned n = 0; n < 35; ++n)
            {
                const int value = preset.getValues()[n];
                EXPECT_TRUE(value >= 0 && value <= singleChannelUnitMaximum(int(n))) << p.name << " parameter " << n << ": " << value;
            }
            EXPECT_LT(preset.getValues()[13], microphones) << p.name << ": microphone " << preset.getValues()[13];
        }
    for (const auto& p : family("HALVO"))
    {
        DualPreset preset;
        ASSERT_TRUE(preset.loadFromText(p.title, p.text, DeviceType::halvo)) << p.name;
        for (unsigned instance = 0; instance < 2; ++instance)
        {
            for (unsigned n = 0; n < 67; ++n)
            {
                const int value = preset.getParam(instance, n);
                EXPECT_TRUE(value >= 0 && value <= twoChannelUnitMaximum(int(n), instance == 1))
                    << p.name << " channel " << (instance == 0 ? "A" : "B") << " parameter " << n << ": " << value;
            }
            EXPECT_LT(preset.getParam(instance, 10), microphones)
                << p.name << " channel " << (instance == 0 ? "A" : "B") << ": microphone " << preset.getParam(instance, 10);
        }
    }
}

TEST(FactoryPresets, SoundsAreVaried)
{
    // A factory bank shows what the unit can do: many power amps, cabinets, rooms and voicings.
    std::set<int> models, rooms;
    std::set<juce::String> cabinets;
    int bass = 0;
    for (const auto& p : family("PELKA"))
    {
        SinglePreset preset;
        preset.loadFromText(p.text);
        models.insert(preset.getValue(1));
        if (preset.getValue(25) != 0)
            rooms.insert(preset.getValue(26));
        cabinets.insert(preset.getCabinetName());
        bass += preset.getValue(18);
    }
    EXPECT_EQ(models.size(), 8u);
    EXPECT_EQ(rooms.size(), 8u);
    EXPECT_GE(cabinets.size(), 20u);
    EXPECT_GT(bass, 0);

    std::set<juce::String> halvoCabinets;
    std::set<int> pans;
    for (const auto& p : family("HALVO"))
    {
        DualPreset preset;
        preset.loadFromText(p.title, p.text, DeviceType::halvo);
        halvoCabinets.insert(preset.getCabinetName(0));
        pans.insert(preset.getParam(0, 37));
    }
    EXPECT_GE(halvoCabinets.size(), 25u);
    EXPECT_GE(pans.size(), 3u);
}
} // namespace
} // namespace zavori
