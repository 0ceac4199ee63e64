#pragma once

#include "data/DeviceType.h"
#include "data/ParameterTables.h"
#include "data/UnitFamily.h"

#include <juce_graphics/juce_graphics.h>

#include <array>
#include <vector>

namespace zavori
{
/** How a knob shows one parameter: display range, step, the value an Alt-click restores and
    the unit suffix. The value table holds value - minimum. */
struct ParameterRange
{
    double minimum = 0.0;
    double maximum = 0.0;
    double step = 1.0;
    double defaultValue = 0.0;
    juce::String unit;
};

/** One knob of a page: its parameter, component name, design bounds (68 x 104, or 86 x 116 for
    the large ones, the value box below) and the width of its value box. */
struct KnobRow
{
    int parameter;
    const char* componentName;
    juce::Rectangle<int> bounds;
    int valueBoxWidth;
    /** What the value box shows instead of the value: a table of 128 display values (owned by
        the page's source file), decimals from which value on, "OFF" at 0 or a pan position. */
    const double* displayTable = nullptr;
    int decimals = 0;
    int decimalsLimit = 0;
    int displayMode = 0;
};

/** What differs between the single-channel and the two-channel simulation pages, for the parts
    they share: the knobs and their parameters, the parameter poll, the preset menu. One table
    per page family (pelkaPageTable, ztPageTable). */
struct SimulationPageTable
{
    /** 1 or 2; a two-channel page reads the shown channel (-1). */
    int channelCount = 1;
    /** Entries of the page's parameter-control array. */
    int parameterCount = 50;

    // Parameter poll.
    /** Parameters 0..pollLastParameter are polled, in that order. */
    int pollLastParameter = PelkaParameter::setupPreset;
    /** A parameter the unit has not reported since it was opened (EditorUnit::isParameterGiven)
        is left alone, its knob's value-box hold included. */
    bool pollSkipsUnreported = true;
    /** The channel the poll and the controls read: 0, or -1 for the channel the page shows. */
    int channel() const noexcept { return channelCount == 2 ? -1 : 0; }

    // Preset menu.
    /** Unit preset slots listed (item ids 1..presetSlotCount). */
    int presetSlotCount = UnitFamily::presetNumbersOf(false).count;
    /** Item id of the unit's modified copy of a preset; 0 when the family has none. */
    int modifiedPresetId = 0;
    /** The parameter that holds the unit's current preset, and the two that say which preset
        the modified copy comes from and whether there is one (-1: none). */
    int presetParameter = PelkaParameter::setupPreset;
    int presetSourceParameter = -1;
    int presetModifiedParameter = -1;
    /** The unit's edit buffer, which names no stored preset. */
    int editBufferPreset = UnitFamily::presetNumbersOf(false).editBuffer;
    /** Choosing a unit preset also takes its arcade flag as the arcade mode. */
    bool unitChoiceSetsArcadeMode = false;
    /** The page's class, for its log lines, and its component's name. */
    const char* className = "";
    const char* componentName = "";
    /** The height of the page's large font (the wait label's) until the page is first laid
        out. */
    float largeFontHeight = 23.0f;

    /** The parameters of the power-amp model, the microphone of the channel's cabinet and the
        reverb's room. */
    int ampModelParameter = PelkaParameter::pwAmpModel;
    /** The microphone's distance and its place from the centre, in percent. */
    int distanceParameter = PelkaParameter::distance;
    int centerParameter = PelkaParameter::center;
    int microphoneParameter = PelkaParameter::microphone;
    int roomParameter = PelkaParameter::reverbRoom;
    /** A microphone chosen in the menu closes the cabinet details. */
    bool microphoneChoiceClosesCabinetDetails = false;

    /** The status values the level meters show, left and right, and those that light their clip
        LEDs. */
    struct MeterStatus
    {
        std::array<int, 2> inputLevel { 0, 0 };
        std::array<int, 2> outputLevel { 1, 1 };
        std::array<int, 2> inputClip { 2, 2 };
        std::array<int, 2> outputClip { 3, 3 };
    };
    MeterStatus meters;

    /** The knob of each parameter the page shows with one. */
    std::vector<KnobRow> knobs;
    /** The display range of a parameter number. */
    ParameterRange (*range)(int number) = nullptr;

    /** A unit type of the family whose range of one parameter differs from the family's. */
    struct DeviceRange
    {
        DeviceType deviceType;
        int parameter;
        ParameterRange range;
    };
    std::vector<DeviceRange> deviceRanges;
    /** The display range of a parameter on a unit of that device type. */
    ParameterRange rangeOf(int number, DeviceType deviceType) const;

    // Background and page size at scale 1.0.
    const char* backgroundPicture = "";
    int width = 0;
    int height = 0;

    /** The knob row of a parameter; null when the page has no knob for it. */
    const KnobRow* findKnob(int parameter) const;
};

/** The single-channel page (Pelka, D.R.X.). */
const SimulationPageTable& pelkaPageTable();
/** The two-channel page (ZT-515, Halvo). */
const SimulationPageTable& ztPageTable();

/** Display range of a single-channel parameter (its row of the parameter table). */
ParameterRange pelkaParameterRange(int number);
/** Display range of a two-channel parameter (rows 27 and 28 hold parameters 28 and 27). */
ParameterRange ztParameterRange(int number);
} // namespace zavori
