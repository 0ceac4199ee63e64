#include "editors/SimulationPageTable.h"

#include "data/ParameterTables.h"
#include "editors/ZTDisplayTables.h"
#include "resources/SimulationLayout.h"
#include "usb/UnitProtocol.h"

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
    t.largeFontHeight = 23.0f;
    t.ampModelParameter = 1;
    t.distanceParameter = 14;
    t.centerParameter = 15;
    t.microphoneParameter = 13;
    t.roomParameter = 26;
    t.microphoneChoiceClosesCabinetDetails = true;
    t.meters = { { StatusIndex::inputLevel, StatusIndex::inputLevel },
                 { StatusIndex::outputLevel, StatusIndex::outputLevel },
                 { StatusIndex::inputClip, StatusIndex::inputClip },
                 { StatusIndex::outputClip, StatusIndex::outputClip } };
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
SimulationPageTable makeZtPageTable()
{
    namespace L = layout::zt;
    SimulationPageTable t;
    t.channelCount = 2;
    t.parameterCount = twoChannelStride;
    t.presetSlotCount = 100;
    t.modifiedPresetId = 0;
    t.presetParameter = ZTParameter::presetNumber;
    t.presetSourceParameter = -1;
    t.presetModifiedParameter = -1;
    t.editBufferPreset = 100;
    t.unitChoiceSetsArcadeMode = false;
    t.className = "ZTComponent";
    t.componentName = "ZT Component";
    t.largeFontHeight = 40.0f;
    t.ampModelParameter = 2;
    t.distanceParameter = 11;
    t.centerParameter = 12;
    t.microphoneParameter = 10;
    t.roomParameter = 40;
    t.meters = { { StatusIndex::inputLevelA, StatusIndex::inputLevelB },
                 { StatusIndex::outputLevelA, StatusIndex::outputLevelB },
                 { StatusIndex::inputClipA, StatusIndex::inputClipB },
                 { StatusIndex::outputClipA, StatusIndex::outputClipB } };
    t.pollLastParameter = 66;
    // A value the unit has not reported yet is applied as it reads.
    t.pollSkipsUnreported = false;
    t.range = ztParameterRange;
    // The Halvo's input volume is a gain of 0..20 dB, where the ZT-515 attenuates.
    t.deviceRanges = { { DeviceType::halvo, 35, { 0.0, 20.0, 1.0, 0.0, "dB" } } };
    t.backgroundPicture = "background_simu_png";
    t.width = L::width;
    t.height = L::height;

    constexpr int narrow = 28, wide = 36;
    auto eqKnob = [](int x, int row) { return rectOf(layout::knob(x, L::eqRowY[row])); };
    const double* percent = ztDisplay::percent().data();
    const double* frequency = ztDisplay::eqFrequency().data();
    const double* width = ztDisplay::eqWidth().data();
    const double* ratio = ztDisplay::ratio().data();
    const double* attack = ztDisplay::attack().data();
    const double* release = ztDisplay::release().data();

    t.knobs = {
        { 35, "input volume", rectOf(L::inputKnob.bounds), wide },
        { 3, "power amp volume", rectOf(L::powerAmpKnobs[0].bounds), narrow },
        { 4, "Power Amp Presence", rectOf(L::powerAmpKnobs[1].bounds), narrow },
        { 5, "Power Amp Depth", rectOf(L::powerAmpKnobs[2].bounds), narrow },
        { 11, "Distance Slider", rectOf(L::micPositionKnobs[0].bounds), narrow },
        { 12, "Center Slider", rectOf(L::micPositionKnobs[1].bounds), narrow },
        { 14, "Quavel Slider", rectOf(L::cabinetKnobs[0].bounds), narrow, percent },
        { 15, "Overload Slider", rectOf(L::cabinetKnobs[1].bounds), narrow, percent },
        { 16, "DryWet Slider", rectOf(L::cabinetKnobs[2].bounds), narrow, percent },
        { 18, "EQ Gain Low", eqKnob(L::eqKnobX, 0), narrow },
        // The expanded EQ's low frequency; the column's own copy shares the low gain's seat.
        { 19, "EQ Freq Low", eqKnob(L::eqFreqKnobX, 0), narrow, release },
        { 21, "EQ Gain 1", eqKnob(L::eqKnobX, 1), narrow },
        { 22, "EQ Gain 2", eqKnob(L::eqKnobX, 2), narrow },
        { 23, "EQ Gain 3", eqKnob(L::eqKnobX, 3), narrow },
        { 24, "EQ Gain 4", eqKnob(L::eqKnobX, 4), narrow },
        { 25, "EQ Gain High", eqKnob(L::eqKnobX, 5), narrow },
        { 45, "EQ Freq 1", eqKnob(L::eqFreqKnobX, 1), narrow, frequency },
        { 46, "EQ Freq 2", eqKnob(L::eqFreqKnobX, 2), narrow, frequency },
        { 47, "EQ Freq 3", eqKnob(L::eqFreqKnobX, 3), narrow, frequency },
        { 48, "EQ Freq 4", eqKnob(L::eqFreqKnobX, 4), narrow, frequency },
        { 49, "EQ Freq High", eqKnob(L::eqFreqKnobX, 5), narrow, ratio, 1 },
        { 51, "EQ Width 1", eqKnob(L::eqWidthKnobX, 1), narrow, width, 2 },
        { 52, "EQ Width 2", eqKnob(L::eqWidthKnobX, 2), narrow, width, 2 },
        { 53, "EQ Width 3", eqKnob(L::eqWidthKnobX, 3), narrow, width, 2 },
        { 54, "EQ Width 4", eqKnob(L::eqWidthKnobX, 4), narrow, width, 2 },
        // The unit numbers the exciter's gain 28 and its frequency 27.
        { 28, "Exciter Gain", rectOf(L::exciterKnobs[0].bounds), narrow },
        { 27, "Exciter Freq", rectOf(L::exciterKnobs[1].bounds), narrow },
        { 30, "Comp Threshold", rectOf(L::compKnobs[0].bounds), narrow },
        { 31, "Comp Ratio", rectOf(L::compKnobs[1].bounds), narrow, ratio, 1 },
        { 32, "Comp Attack", rectOf(L::compKnobs[2].bounds), narrow, attack, 1, 10 },
        { 33, "Comp Release", rectOf(L::compKnobs[3].bounds), narrow, release },
        { 34, "Comp MakeUp", rectOf(L::compKnobs[4].bounds), narrow },
        { 41, "Reverb Dry Wet", rectOf(L::reverbKnobs[0].bounds), narrow },
        { 42, "Reverb Delay", rectOf(L::reverbKnobs[1].bounds), narrow },
        { 43, "Reverb Feedback", rectOf(L::reverbKnobs[2].bounds), narrow },
        { 44, "Reverb Low Pass", rectOf(L::reverbKnobs[3].bounds), narrow },
        { 36, "output volume", rectOf(L::outputKnob.bounds), wide },
    };
    return t;
}
} // namespace

ParameterRange SimulationPageTable::rangeOf(int number, DeviceType deviceType) const
{
    for (const auto& d : deviceRanges)
        if (d.deviceType == deviceType && d.parameter == number)
            return d.range;
    return range != nullptr ? range(number) : ParameterRange {};
}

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

const SimulationPageTable& ztPageTable()
{
    static const SimulationPageTable table = makeZtPageTable();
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
    for (int r = 0; r < twoChannelStride; ++r)
    {
        const auto& row = ztParameterTable[static_cast<size_t>(r)];
        if (row.number == number)
            return { row.minimum, row.maximum, row.step, row.defaultValue, row.unit };
    }
    return {};
}
} // namespace zavori
