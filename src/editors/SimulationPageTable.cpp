/*
 * Builds the two page tables that tell the shared simulation-page code how the single-channel and
 * two-channel families differ, and answers range and knob lookups on them. Each table is made
 * once, by its make function on the first call to pelkaPageTable or ztPageTable, and is returned
 * by reference after that. A knob's display range comes from rangeOf, which checks the table's
 * per-device overrides before the family's range function. Those range functions find a parameter
 * in the family's parameter table by its number, not its row. findKnob finds a parameter's knob
 * row in the table's knob list.
 */
#include "editors/SimulationPageTable.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "editors/ZTDisplayTables.h"
#include "resources/SimulationLayout.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
namespace
{
juce::Rectangle<int> rectOf(const layout::Box& b)
{
    // Copies a layout box field by field into a JUCE rectangle, keeping design coordinates.
    return { b.x, b.y, b.w, b.h };
}

SimulationPageTable makePelkaPageTable()
{
    namespace L = layout::pelka;
    SimulationPageTable t;
    // One channel makes channel() return 0, so the poll and the controls read channel 0.
    t.channelCount = 1;
    t.parameterCount = 50;
    t.presetSlotCount = UnitFamily::presetNumbersOf(false).count;
    // The modified copy of a preset is item 129 of the preset menu; this family also names the
    // parameters for its source and its modified flag.
    t.modifiedPresetId = 129;
    t.presetParameter = PelkaParameter::setupPreset;
    t.presetSourceParameter = PelkaParameter::setupPresetSource;
    t.presetModifiedParameter = PelkaParameter::setupFlagModifPreset;
    t.editBufferPreset = UnitFamily::presetNumbersOf(false).editBuffer;
    t.unitChoiceSetsArcadeMode = true;
    t.className = "PelkaComponent";
    t.largeFontHeight = 23.0f;
    t.ampModelParameter = PelkaParameter::pwAmpModel;
    t.distanceParameter = PelkaParameter::distance;
    t.centerParameter = PelkaParameter::center;
    t.microphoneParameter = PelkaParameter::microphone;
    t.roomParameter = PelkaParameter::reverbRoom;
    t.microphoneChoiceClosesCabinetDetails = true;
    // The single-channel unit has one value per meter, so left and right read the same status
    // index.
    t.meters = { { StatusIndex::inputLevel, StatusIndex::inputLevel },
                 { StatusIndex::outputLevel, StatusIndex::outputLevel },
                 { StatusIndex::inputClip, StatusIndex::inputClip },
                 { StatusIndex::outputClip, StatusIndex::outputClip } };
    t.pollLastParameter = PelkaParameter::setupPreset;
    t.pollSkipsUnreported = true;
    t.range = pelkaParameterRange;
    t.backgroundPicture = "background_Pelka_Simu_png";
    t.width = L::width;
    t.height = L::height;

    // These are the value-box widths; only the two output-level knobs use the wide one here.
    constexpr int narrow = 28, wide = 36;
    // No row sets a display table, so each value box shows the parameter's own value.
    t.knobs = {
        { PelkaParameter::pwAmpVolume, "power amp volume", rectOf(L::powerAmpKnobs[0].bounds), narrow },
        { PelkaParameter::pwAmpPresence, "Power Amp Presence", rectOf(L::powerAmpKnobs[1].bounds), narrow },
        { PelkaParameter::pwAmpDepth, "Power Amp Depth", rectOf(L::powerAmpKnobs[2].bounds), narrow },
        { PelkaParameter::distance, "Distance Slider", rectOf(L::micPositionKnobs[0].bounds), narrow },
        { PelkaParameter::center, "Center Slider", rectOf(L::micPositionKnobs[1].bounds), narrow },
        { PelkaParameter::reverbDryWet, "Reverb Dry Wet Slider", rectOf(L::reverbKnob.bounds), narrow },
        { PelkaParameter::eqGain1, "EQ Gain 1", rectOf(L::eqKnobs[0].bounds), narrow },
        { PelkaParameter::eqGain2, "EQ Gain 2", rectOf(L::eqKnobs[1].bounds), narrow },
        { PelkaParameter::eqGain3, "EQ Gain 3", rectOf(L::eqKnobs[2].bounds), narrow },
        { PelkaParameter::eqGain4, "EQ Gain 4", rectOf(L::eqKnobs[3].bounds), narrow },
        { PelkaParameter::eqGain5, "EQ Gain 5", rectOf(L::eqKnobs[4].bounds), narrow },
        { PelkaParameter::outVolume, "output volume", rectOf(L::levelKnob.bounds), wide },
        { PelkaParameter::setupLevel, "setup output volume", rectOf(L::masterKnob.bounds), wide },
    };
    return t;
}
SimulationPageTable makeZtPageTable()
{
    namespace L = layout::zt;
    SimulationPageTable t;
    t.channelCount = 2;
    // Two channels make channel() return -1, the channel the page shows.
    t.parameterCount = twoChannelStride;
    t.presetSlotCount = UnitFamily::presetNumbersOf(true).count;
    // The 0 here and the -1 for the two preset parameters below mark that this family has no
    // modified preset copy.
    t.modifiedPresetId = 0;
    t.presetParameter = ZTParameter::setupPreset;
    t.presetSourceParameter = -1;
    t.presetModifiedParameter = -1;
    t.editBufferPreset = UnitFamily::presetNumbersOf(true).editBuffer;
    t.unitChoiceSetsArcadeMode = false;
    t.className = "ZTComponent";
    t.componentName = "ZT Component";
    t.largeFontHeight = 40.0f;
    t.ampModelParameter = ZTParameter::pwAmpModel;
    t.distanceParameter = ZTParameter::distance;
    t.centerParameter = ZTParameter::center;
    t.microphoneParameter = ZTParameter::microphone;
    t.roomParameter = ZTParameter::revRoom;
    t.meters = { { StatusIndex::inputLevelA, StatusIndex::inputLevelB },
                 { StatusIndex::outputLevelA, StatusIndex::outputLevelB },
                 { StatusIndex::inputClipA, StatusIndex::inputClipB },
                 { StatusIndex::outputClipA, StatusIndex::outputClipB } };
    t.pollLastParameter = ZTParameter::arcadeMode;
    // A value the unit has not reported yet is applied as it reads.
    t.pollSkipsUnreported = false;
    t.range = ztParameterRange;
    // A unit whose input volume is a gain (the Halvo's 0..20 dB), where the others attenuate.
    for (const auto& family : unitFamilies)
        if (family.twoChannel && family.inputBoostMaximum > 0)
            t.deviceRanges.push_back({ family.deviceKind, ZTParameter::inputVol,
                                       { 0.0, static_cast<double>(family.inputBoostMaximum), 1.0, 0.0, "dB" } });
    t.backgroundPicture = "background_simu_png";
    t.width = L::width;
    t.height = L::height;

    constexpr int narrow = 28, wide = 36;
    // A knob in EQ column x takes its y from eqRowY at row. Row 0 is the low band, rows 1 to 4 are
    // the four middle bands and row 5 is the high band.
    auto eqKnob = [](int x, int row) { return rectOf(layout::knob(x, L::eqRowY[row])); };
    // KnobRow stores only these pointers, so each display table must stay alive as long as the
    // page table that points at it.
    const double* percent = ztDisplay::percent().data();
    const double* frequency = ztDisplay::eqFrequency().data();
    const double* width = ztDisplay::eqWidth().data();
    const double* ratio = ztDisplay::ratio().data();
    const double* attack = ztDisplay::attack().data();
    const double* release = ztDisplay::release().data();

    // Optional fields follow the value-box width in KnobRow order: display table, decimals, then
    // the decimals limit. So Comp Attack uses the attack table with 1 decimal and a limit of 10.
    t.knobs = {
        { ZTParameter::inputVol, "input volume", rectOf(L::inputKnob.bounds), wide },
        { ZTParameter::pwAmpVolume, "power amp volume", rectOf(L::powerAmpKnobs[0].bounds), narrow },
        { ZTParameter::pwAmpPresence, "Power Amp Presence", rectOf(L::powerAmpKnobs[1].bounds), narrow },
        { ZTParameter::pwAmpDepth, "Power Amp Depth", rectOf(L::powerAmpKnobs[2].bounds), narrow },
        { ZTParameter::distance, "Distance Slider", rectOf(L::micPositionKnobs[0].bounds), narrow },
        { ZTParameter::center, "Center Slider", rectOf(L::micPositionKnobs[1].bounds), narrow },
        { ZTParameter::quavel, "Quavel Slider", rectOf(L::cabinetKnobs[0].bounds), narrow, percent },
        { ZTParameter::overload, "Overload Slider", rectOf(L::cabinetKnobs[1].bounds), narrow, percent },
        { ZTParameter::dryWet, "DryWet Slider", rectOf(L::cabinetKnobs[2].bounds), narrow, percent },
        { ZTParameter::eqGainLow, "EQ Gain Low", eqKnob(L::eqKnobX, 0), narrow },
        // The expanded EQ's low frequency; the column's own copy shares the low gain's seat.
        { ZTParameter::eqFreqLow, "EQ Freq Low", eqKnob(L::eqFreqKnobX, 0), narrow, release },
        { ZTParameter::eqGain1, "EQ Gain 1", eqKnob(L::eqKnobX, 1), narrow },
        { ZTParameter::eqGain2, "EQ Gain 2", eqKnob(L::eqKnobX, 2), narrow },
        { ZTParameter::eqGain3, "EQ Gain 3", eqKnob(L::eqKnobX, 3), narrow },
        { ZTParameter::eqGain4, "EQ Gain 4", eqKnob(L::eqKnobX, 4), narrow },
        { ZTParameter::eqGainHigh, "EQ Gain High", eqKnob(L::eqKnobX, 5), narrow },
        { ZTParameter::eqFreq1, "EQ Freq 1", eqKnob(L::eqFreqKnobX, 1), narrow, frequency },
        { ZTParameter::eqFreq2, "EQ Freq 2", eqKnob(L::eqFreqKnobX, 2), narrow, frequency },
        { ZTParameter::eqFreq3, "EQ Freq 3", eqKnob(L::eqFreqKnobX, 3), narrow, frequency },
        { ZTParameter::eqFreq4, "EQ Freq 4", eqKnob(L::eqFreqKnobX, 4), narrow, frequency },
        { ZTParameter::eqFreqHigh, "EQ Freq High", eqKnob(L::eqFreqKnobX, 5), narrow, ratio, 1 },
        { ZTParameter::eqWidth1, "EQ Width 1", eqKnob(L::eqWidthKnobX, 1), narrow, width, 2 },
        { ZTParameter::eqWidth2, "EQ Width 2", eqKnob(L::eqWidthKnobX, 2), narrow, width, 2 },
        { ZTParameter::eqWidth3, "EQ Width 3", eqKnob(L::eqWidthKnobX, 3), narrow, width, 2 },
        { ZTParameter::eqWidth4, "EQ Width 4", eqKnob(L::eqWidthKnobX, 4), narrow, width, 2 },
        // The unit numbers the exciter's gain 28 and its frequency 27.
        { ZTParameter::excLow, "Exciter Gain", rectOf(L::exciterKnobs[0].bounds), narrow },
        { ZTParameter::excHigh, "Exciter Freq", rectOf(L::exciterKnobs[1].bounds), narrow },
        { ZTParameter::compThreshold, "Comp Threshold", rectOf(L::compKnobs[0].bounds), narrow },
        { ZTParameter::compRatio, "Comp Ratio", rectOf(L::compKnobs[1].bounds), narrow, ratio, 1 },
        { ZTParameter::compAttack, "Comp Attack", rectOf(L::compKnobs[2].bounds), narrow, attack, 1, 10 },
        { ZTParameter::compRelease, "Comp Release", rectOf(L::compKnobs[3].bounds), narrow, release },
        { ZTParameter::compMakeUp, "Comp MakeUp", rectOf(L::compKnobs[4].bounds), narrow },
        { ZTParameter::revDryWet, "Reverb Dry Wet", rectOf(L::reverbKnobs[0].bounds), narrow },
        { ZTParameter::revDelay, "Reverb Delay", rectOf(L::reverbKnobs[1].bounds), narrow },
        { ZTParameter::revFeedback, "Reverb Feedback", rectOf(L::reverbKnobs[2].bounds), narrow },
        { ZTParameter::revLowPass, "Reverb Low Pass", rectOf(L::reverbKnobs[3].bounds), narrow },
        { ZTParameter::outputVol, "output volume", rectOf(L::outputKnob.bounds), wide },
    };
    return t;
}
} // namespace

ParameterRange SimulationPageTable::rangeOf(int number, DeviceType deviceType) const
{
    // A device override wins over the family range, and the first matching entry is used.
    for (const auto& d : deviceRanges)
        if (d.deviceType == deviceType && d.parameter == number)
            return d.range;
    // With no range function the result is the default ParameterRange: 0 to 0, step 1, default 0,
    // no unit.
    return range != nullptr ? range(number) : ParameterRange {};
}

const KnobRow* SimulationPageTable::findKnob(int parameter) const
{
    // The scan is linear, and the first row for the parameter wins. The pointer returned points
    // into knobs, so it stays valid while the table lives.
    for (const auto& row : knobs)
        if (row.parameter == parameter)
            return &row;
    return nullptr;
}

const SimulationPageTable& pelkaPageTable()
{
    // As a function-local static, the table is built on the first call, initialised once even with
    // concurrent callers, and kept until exit.
    static const SimulationPageTable table = makePelkaPageTable();
    return table;
}

const SimulationPageTable& ztPageTable()
{
    static const SimulationPageTable table = makeZtPageTable();
    return table;
}

// A row whose name is empty never matches. When no row matches, the default range is returned.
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
    // Only the first twoChannelStride rows are searched, and by number rather than index, since
    // rows 27 and 28 are swapped. Asking for 27 therefore returns row 28's range. An unknown
    // number gives the default range.
    for (int r = 0; r < twoChannelStride; ++r)
    {
        const auto& row = ztParameterTable[static_cast<size_t>(r)];
        if (row.number == number)
            return { row.minimum, row.maximum, row.step, row.defaultValue, row.unit };
    }
    return {};
}
} // namespace zavori
