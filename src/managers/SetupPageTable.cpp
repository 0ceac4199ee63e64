/*
 * Describes, for each device type, every setup row and the page layout that places some of them.
 * setupRow picks a row's caption, control kind, choice list and parameter number: PelkaParameter
 * numbers on the single-channel types, ZTParameter numbers on the two-channel types, and -1 where
 * the row has nothing to edit on that type. setupLayout hands out one of four function-local
 * static layouts, or an empty one for any other type. The choice lists are file-level vectors
 * copied into each spec, so a caller may keep or change its spec freely.
 */
#include "managers/SetupPageTable.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"

namespace zavori
{
namespace
{
// A choice's value is what the parameter receives; the list item's id is value + 1, so "On" writes
// 1 and is item 2.
const std::vector<SetupChoice> offOn { { "Off", 0 }, { "On", 1 } };

// Channel n is written as n - 1; "All" writes 16 and is item 17.
const std::vector<SetupChoice> midiChannels {
    { "1", 0 }, { "2", 1 }, { "3", 2 }, { "4", 3 }, { "5", 4 }, { "6", 5 }, { "7", 6 }, { "8", 7 },
    { "9", 8 }, { "10", 9 }, { "11", 10 }, { "12", 11 }, { "13", 12 }, { "14", 13 }, { "15", 14 }, { "16", 15 },
    { "All", 16 },
};

// "Rev Bypass" (8) is listed before "Mute" (7), as the units show them.
const std::vector<SetupChoice> footswitchActions {
    { "None", 0 }, { "Preset -", 1 }, { "Preset +", 2 }, { "Bypass", 3 }, { "PA Bypass", 4 },
    { "Cab Bypass", 5 }, { "EQ Bypass", 6 }, { "Rev Bypass", 8 }, { "Mute", 7 },
};

// The same input text has another value on each type ("Amp" 0 on the ZT-515, 1 on the Halvo).
const std::vector<SetupChoice> ztInputs {
    { "Amp", 0 }, { "Amp+Line", 2 }, { "Line", 4 }, { "S/PDIF", 8 }, { "S/PDIF L", 9 }, { "S/PDIF R", 10 },
    { "AES/EBU", 11 }, { "AES/EBU L", 12 }, { "AES/EBU R", 13 },
};
// Keyed by value, not text: a reported 0 has no entry here (no item id 1), so the box shows
// nothing rather than "Amp".
const std::vector<SetupChoice> halvoInputs {
    { "Amp", 1 }, { "Line L + Amp", 3 }, { "Line", 5 }, { "Line L", 6 }, { "Line R", 7 }, { "S/PDIF", 8 },
    { "S/PDIF L", 9 }, { "S/PDIF R", 10 }, { "AES/EBU", 11 }, { "AES/EBU L", 12 }, { "AES/EBU R", 13 },
};

const std::vector<SetupChoice> ztGainLinks {
    { "Off", 0 }, { "Input", 1 }, { "Output", 2 }, { "In/Out", 3 }, { "Input Link", 4 }, { "Output Link", 5 },
    { "In/Out Link", 6 },
};
// Keeps the values of the matching entries in ztGainLinks, so a value reads as the same text on
// both types.
const std::vector<SetupChoice> halvoGainLinks { { "Off", 0 }, { "Output", 2 }, { "Output Link", 5 } };

// The list is taken by value and moved into the spec, so each row gets its own copy of the shared
// list.
SetupRowSpec choice(const char* caption, int parameter, std::vector<SetupChoice> choices)
{
    return { caption, SetupControlKind::choice, parameter, std::move(choices) };
}

// Identity rows are shown but edit nothing: no parameter and no list.
SetupRowSpec valueLabel(const char* caption)
{
    return { caption, SetupControlKind::valueLabel, -1, {} };
}

/** The row's parameter on the device types listed, else -1. */
int on(DeviceType type, std::initializer_list<DeviceType> types, int parameter)
{
    // A type not listed gets -1; for example on(DeviceType::drx, { DeviceType::pelka }, p) is -1.
    for (DeviceType t : types)
        if (t == type)
            return parameter;
    return -1;
}
} // namespace

// Every item gets a caption and a kind whatever the type; only the parameter, and for input,
// autoGain and fan the list, depend on it.
SetupRowSpec setupRow(SetupItem item, DeviceType type)
{
    namespace S = PelkaParameter;
    namespace D = ZTParameter;
    // When neither flag holds (DeviceType::none, for one), every parameter chosen below from these
    // flags is -1.
    const bool single = UnitFamily::isSingleChannel(type);
    const bool two = UnitFamily::isTwoChannel(type);
    switch (item)
    {
        case SetupItem::deviceId: return valueLabel("Device ID");
        case SetupItem::temperature: return valueLabel("Temperature");
        case SetupItem::serial: return valueLabel("Serial number");
        case SetupItem::firmware: return valueLabel("Firmware version");

        // Single-channel types take the PelkaParameter number, two-channel types the ZTParameter
        // one, any other -1.
        case SetupItem::midiCc: return choice("MIDI CC ", single ? S::setupMidiCC : two ? D::setupMidiCCOnOff : -1, offOn);
        case SetupItem::midiPc: return choice("MIDI PC ", single ? S::setupMidiPC : two ? D::setupMidiPCOnOff : -1, offOn);
        case SetupItem::midiChannel: return choice("MIDI Channel ", single ? S::setupMidiChannel : two ? D::setupMidiChannel : -1, midiChannels);
        // The S/PDIF rows edit a parameter only on DeviceType::pelka.
        case SetupItem::spdifFreq: return choice("SPDIF Freq ", on(type, { DeviceType::pelka }, S::setupSpdifFreq), { { "48kHz", 0 }, { "96kHz", 1 } });
        case SetupItem::spdifMode:
            return choice("Output ", on(type, { DeviceType::pelka }, S::setupSpdifMode),
                          { { "Dry/Dry", 0 }, { "Dry/Wet", 1 }, { "Wet/Dry", 2 }, { "Wet/Wet", 3 } });
        // The four footswitch rows edit a parameter only on DeviceType::drx, and all four share
        // one action list.
        case SetupItem::switchA: return choice("Switch A ", on(type, { DeviceType::drx }, S::setupSwitchA), footswitchActions);
        case SetupItem::switchAHold: return choice("Switch A Hold ", on(type, { DeviceType::drx }, S::setupSwitchAHold), footswitchActions);
        case SetupItem::switchB: return choice("Switch B ", on(type, { DeviceType::drx }, S::setupSwitchB), footswitchActions);
        case SetupItem::switchBHold: return choice("Switch B Hold ", on(type, { DeviceType::drx }, S::setupSwitchBHold), footswitchActions);

        // The list is chosen by type even where the parameter is -1; every type but
        // DeviceType::halvo gets the ztInputs list.
        case SetupItem::input: return choice("Input", two ? D::setupInput : -1, type == DeviceType::halvo ? halvoInputs : ztInputs);
        case SetupItem::autoGain:
            return choice("S.G.A.", two ? D::setupAutoGain : -1, type == DeviceType::halvo ? halvoGainLinks : ztGainLinks);
        // Loadbox has a parameter only on DeviceType::halvo, and input gain mode only on
        // DeviceType::zt515.
        case SetupItem::loadbox: return choice("Loadbox Mode", on(type, { DeviceType::halvo }, D::setupLoadbox), { { "Resistive", 0 }, { "Reactive", 1 } });
        case SetupItem::inputGainMode: return choice("Input Gain Mode", on(type, { DeviceType::zt515 }, D::setupGain), { { "Preset", 0 }, { "Global", 1 } });
        case SetupItem::output:
            return choice("Output", two ? D::setupOutput : -1,
                          { { "Stereo", 0 }, { "Dry/Dual Miking", 1 }, { "Dual Miking/Dry", 2 } });
        case SetupItem::latency: return choice("Latency Mode", two ? D::setupLatence : -1, { { "Normal", 0 }, { "Low", 1 } });
        case SetupItem::sync:
            return choice("Sync", two ? D::setupSync : -1,
                          { { "Internal", 0 }, { "AES/EBU", 1 }, { "S/PDIF", 2 }, { "Wordclock", 3 } });
        case SetupItem::outputFreq:
            return choice("Output Freq", two ? D::setupRate : -1,
                          { { "44.1 kHz", 0 }, { "48 kHz", 1 }, { "88.2 kHz", 2 }, { "96 kHz", 3 } });
        case SetupItem::loadCompensation: return choice("Load Compensation ", two ? D::setupFiltreInverseOnOff : -1, offOn);
        case SetupItem::fan:
            // "Auto" is a ZT-515 setting only.
            if (type == DeviceType::zt515)
                return choice("Fan Control", D::setupFan, { { "Off", 0 }, { "Auto", 1 }, { "On", 2 } });
            // "On" keeps the value 2 here as well, so a unit reporting 2 shows "On" on either
            // list, while a reported 1 selects nothing.
            return choice("Fan Control", two ? D::setupFan : -1, { { "Off", 0 }, { "On", 2 } });

        // A slider row carries no list.
        case SetupItem::brightness: return { "Brightness", SetupControlKind::slider, two ? D::setupBrightness : -1, {} };
        // count is not a row: it falls through to an empty value label with no parameter.
        case SetupItem::count: break;
    }
    return valueLabel("");
}

// The returned reference stays valid for the life of the program: each layout is a function-local
// static, built once on first use.
const SetupLayout& setupLayout(DeviceType type)
{
    using I = SetupItem;
    // The fields, in order: rows, captionX 160, controlX 450, columnOffset 0, firstRowY 168, no
    // sections, systemPanelRows 0, quit button at (800, 110), the background name, and no panel
    // image.
    static const SetupLayout pelka {
        { { I::serial, 0, 0 }, { I::firmware, 0, 1 }, { I::midiCc, 0, 2 }, { I::midiPc, 0, 3 }, { I::midiChannel, 0, 4 },
          { I::spdifFreq, 0, 5 }, { I::spdifMode, 0, 6 } },
        160, 450, 0, 168, false, 0, { 800, 110 }, "background_empty_grey2_png",
    };
    // Two rows more than the layout above and a first row 20 higher (148 against 168).
    static const SetupLayout drx {
        { { I::serial, 0, 0 }, { I::firmware, 0, 1 }, { I::midiCc, 0, 2 }, { I::midiPc, 0, 3 }, { I::midiChannel, 0, 4 },
          { I::switchA, 0, 5 }, { I::switchAHold, 0, 6 }, { I::switchB, 0, 7 }, { I::switchBHold, 0, 8 } },
        160, 450, 0, 148, false, 0, { 800, 110 }, "background_empty_grey2_png",
    };
    // The right-hand Audio column is the same on both two-channel units but for row 4.
    static const SetupLayout zt515 {
        { { I::deviceId, 0, 1 }, { I::serial, 0, 2 }, { I::firmware, 0, 3 }, { I::temperature, 0, 4 },
          { I::brightness, 0, 5 }, { I::fan, 0, 6 },
          { I::midiChannel, 0, 8, true }, { I::midiCc, 0, 9, true }, { I::midiPc, 0, 10, true },
          { I::input, 1, 1 }, { I::output, 1, 2 }, { I::autoGain, 1, 3 }, { I::inputGainMode, 1, 4 },
          { I::loadCompensation, 1, 5 }, { I::latency, 1, 6 }, { I::sync, 1, 7 }, { I::outputFreq, 1, 8 } },
        140, 400, 640, 128, true, 7, { 1390, 100 }, "background_empty_wide_png", "setup_wide_panel_png",
    };
    // One System row fewer than DeviceType::zt515 (no temperature), hence 6 panel rows against 7;
    // its MIDI rows are ordered CC, PC, channel.
    static const SetupLayout halvo {
        { { I::deviceId, 0, 1 }, { I::serial, 0, 2 }, { I::firmware, 0, 3 }, { I::brightness, 0, 4 }, { I::fan, 0, 5 },
          { I::midiCc, 0, 8, true }, { I::midiPc, 0, 9, true }, { I::midiChannel, 0, 10, true },
          { I::input, 1, 1 }, { I::output, 1, 2 }, { I::autoGain, 1, 3 }, { I::loadbox, 1, 4 },
          { I::loadCompensation, 1, 5 }, { I::latency, 1, 6 }, { I::sync, 1, 7 }, { I::outputFreq, 1, 8 } },
        140, 400, 640, 128, true, 6, { 1390, 100 }, "background_empty_wide_png", "setup_wide_panel_png",
    };
    // No rows and every field at its default.
    static const SetupLayout none {};

    // No default case, so a new DeviceType must be added here explicitly; the three listed types
    // share the empty layout.
    switch (type)
    {
        case DeviceType::zt515: return zt515;
        case DeviceType::pelka: return pelka;
        case DeviceType::drx: return drx;
        case DeviceType::halvo: return halvo;
        case DeviceType::none:
        case DeviceType::ky626:
        case DeviceType::tarvik: break;
    }
    return none;
}
} // namespace zavori
