#include "editors/SimulationPageTable.h"

#include "data/ParameterTables.h"
#include "resources/SimulationLayout.h"

namespace zavori
{
namespace
{
juce::Rectangle<int> rectOf(const layout::Box& b)
{
    return { b.x, b.y, b.w, b.h };
}

SimulationPageTable makePelkaPageTable()
{
    namespace L = layout::pelka;
    SimulationPageTable t;
    t.channelCount = 1;
    t.parameterCount = 50;
    t.presetSlotCount = 128;
    t.modifiedPresetId = 129;
    t.presetParameter = 38;
    t.presetSourceParameter = 39;
    t.presetModifiedParameter = 40;
    t.editBufferPreset = 128;
    t.unitChoiceSetsArcadeMode = true;
    t.className = "PelkaComponent";
    t.pollLastParameter = 38;
    t.pollSkipsUnreported = true;
    t.range = pelkaParameterRange;
    t.backgroundPicture = "background_Pelka_Simu_png";
    t.width = L::width;
    t.height = L::height;

    constexpr int narrow = 28, wide = 36;
    t.knobs = {
        { 2, "power amp volume", rectOf(L::powerAmpKnobs[0].bounds), narrow },
        { 3, "Power Amp Presence", rectOf(L::powerAmpKnobs[1].bounds), narrow },
        { 4, "Power Amp Depth", rectOf(L::powerAmpKnobs[2].bounds), narrow },
        { 14, "Distance Slider", rectOf(L::micPositionKnobs[0].bounds), narrow },
        { 15, "Center Slider", rectOf(L::micPositionKnobs[1].bounds), narrow },
        { 27, "Reverb Dry Wet Slider", rectOf(L::reverbKnob.bounds), narrow },
        { 19, "EQ Gain 1", rectOf(L::eqKnobs[0].bounds), narrow },
        { 20, "EQ Gain 2", rectOf(L::eqKnobs[1].bounds), narrow },
        { 21, "EQ Gain 3", rectOf(L::eqKnobs[2].bounds), narrow },
        { 22, "EQ Gain 4", rectOf(L::eqKnobs[3].bounds), narrow },
        { 23, "EQ Gain 5", rectOf(L::eqKnobs[4].bounds), narrow },
        { 24, "output volume", rectOf(L::levelKnob.bounds), wide },
        { 35, "setup output volume", rectOf(L::masterKnob.bounds), wide },
    };
    return t;
}
} // namespace

const KnobRow* SimulationPageTable::findKnob(int parameter) const
{
    for (const auto& row : knobs)
        if (row.parameter == parameter)
            return &row;
    return nullptr;
}

const SimulationPageTable& pelkaPageTable()
{
    static const SimulationPageTable table = makePelkaPageTable();
    return table;
}

ParameterRange pelkaParameterRange(int number)
{
    // Rows 0 to 36 are parameters 0 to 36; the setup rows that follow carry their own numbers.
    for (const auto& row : pelkaParameterTable)
        if (row.number == number && row.name[0] != 0)
            return { row.minimum, row.maximum, row.step, row.defaultValue, row.unit };
    return {};
}

ParameterRange ztParameterRange(int number)
{
    for (int r = 0; r < 67; ++r)
    {
        const auto& row = ztParameterTable[static_cast<size_t>(r)];
        if (row.number == number)
            return { row.minimum, row.maximum, row.step, row.defaultValue, row.unit };
    }
    return {};
}
} // namespace zavori
