#pragma once

#include "data/DeviceType.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace zavori
{
/** The rows of the setup page. Each is a caption with one control: a value label (the unit's
    identity), a choice list, or the brightness slider. */
enum class SetupItem
{
    deviceId, temperature, serial, firmware,
    midiCc, midiPc, midiChannel, spdifFreq, spdifMode,
    switchA, switchAHold, switchB, switchBHold,
    input, autoGain, loadbox, inputGainMode, output, latency, sync, outputFreq, loadCompensation, fan,
    brightness,
    count
};

constexpr int setupItemCount = static_cast<int>(SetupItem::count);

enum class SetupControlKind { valueLabel, choice, slider };

/** One entry of a choice list: its text and the parameter value it writes. The list item's id
    is value + 1, so a value the list lacks selects nothing. */
struct SetupChoice
{
    const char* text;
    int value;
};

/** What a row is for a device type: its caption, its control, the parameter it edits there (-1:
    none, or the row is not on that type's page) and, for a choice, the list. */
struct SetupRowSpec
{
    const char* caption;
    SetupControlKind kind;
    int parameter;
    std::vector<SetupChoice> choices;
};

SetupRowSpec setupRow(SetupItem item, DeviceType deviceType);

/** Where a row sits in a layout: its column (0 left, 1 right) and row number; rows of the MIDI
    section of the two-channel layout sit a little lower. */
struct SetupPlacement
{
    SetupItem item;
    int column;
    int row;
    bool midiSection = false;
};

/** The section captions of the two-channel layout. */
enum class SetupSection { system, audio, midi, count };

/** The page layout of a device type: the rows it shows, in design coordinates at scale 1. An
    empty layout (no rows) for a type without a setup page. */
struct SetupLayout
{
    std::vector<SetupPlacement> rows;
    int captionX = 0, controlX = 0, columnOffset = 0, firstRowY = 0;
    bool sections = false;  // the two-channel page: captions and panels of System, Audio, MIDI
    int systemPanelRows = 0;
    juce::Point<int> quitButton;
    const char* background = nullptr;
    const char* panels = nullptr;  // laid over the background where the page shares it
};

const SetupLayout& setupLayout(DeviceType deviceType);

/** Design sizes shared by the layouts. */
namespace setupGeometry
{
constexpr int rowWidth = 300;
constexpr int rowHeight = 32;
constexpr int rowPitch = 50;
constexpr int midiSectionDrop = 10;
constexpr int panelX = 120;
constexpr int panelWidth = 590;
constexpr int audioPanelRows = 9;
constexpr int midiPanelRows = 4;
constexpr int midiCaptionRow = 7;
} // namespace setupGeometry
} // namespace zavori
