#pragma once

#include <array>

namespace zavori
{
/** How the pages' value of a parameter relates to the unit's: the same number, a percentage
    of the unit's 0..127 (read and written through the controller's conversion tables), or the
    pan, read as twice that percentage (0..200) and written as a percentage. The unit column
    ("%") says how a value is shown and is not this: a two-channel "Quavel", "Overload" and
    "Dry/wet" show their 0..127 as they are. */
enum class ValueScale { asIs, percent, pan };

/** One parameter of a single-channel unit (Pelka, D.R.X.): its number on the unit and how the
    pages show it. Values are display values; "bool" and "index" units mark switches and menus. */
struct PelkaParameterDescription
{
    int number;
    const char* name;
    double defaultValue;
    double minimum;
    double maximum;
    double step;
    const char* unit;
    ValueScale scale = ValueScale::asIs;
};

/** One parameter of a two-channel unit (ZT-515, Halvo). `defaultDeviceValue` is the default as
    the unit stores it (what a preset file falls back to); the other numbers are display values.
    `span` is carried for completeness: nothing reads it. */
struct ZTParameterDescription
{
    int number;
    const char* name;
    int defaultDeviceValue;
    double defaultValue;
    double minimum;
    double maximum;
    double span;
    double step;
    const char* unit;
    ValueScale scale = ValueScale::asIs;
};

static constexpr int pelkaParameterTableSize = 50;
static constexpr int ztParameterTableSize = 86;

/** Indexed by row. Rows 0 to 36 are parameters 0 to 36; rows 37 to 44 are the setup and
    preset-state parameters with their own numbers; rows 45 to 49 are empty. */
inline constexpr std::array<PelkaParameterDescription, pelkaParameterTableSize> pelkaParameterTable { {
    { 0, "PwAmp OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 0
    { 1, "PwAmp Model", 5.0, 1.0, 8.0, 1.0, "index" }, // 1
    { 2, "PwAmp Volume", 10.0, 0.0, 30.0, 1.0, "dB" }, // 2
    { 3, "PwAmp Presence", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 3
    { 4, "PwAmp Depth", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 4
    { 5, "PwAmp Character", 1.0, 0.0, 1.0, 1.0, "bool" }, // 5
    { 6, "Simu OnOff", 1.0, 0.0, 1.0, 1.0, "bool" }, // 6
    { 7, "Simu Mode", 0.0, 1.0, 5.0, 1.0, "index" }, // 7
    { 8, "Cabinet", 1.0, 0.0, 1001.0, 0.001, "index" }, // 8
    { 9, "Wave0", 1.0, 0.0, 127.0, 1.0, "index" }, // 9
    { 10, "Wave1", 1.0, 0.0, 127.0, 1.0, "index" }, // 10
    { 11, "Wave2", 1.0, 0.0, 127.0, 1.0, "index" }, // 11
    { 12, "Wave3", 1.0, 0.0, 127.0, 1.0, "index" }, // 12
    { 13, "Microphone", 6.0, 1.0, 8.0, 1.0, "index" }, // 13
    { 14, "Distance", 0.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 14
    { 15, "Center", 0.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 15
    { 16, "FrontBack", 0.0, 0.0, 1.0, 1.0, "bool" }, // 16
    { 17, "EQ OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 17
    { 18, "EQ Mode", 0.0, 0.0, 1.0, 1.0, "bool" }, // 18
    { 19, "EQ Gain1", 0.0, -20.0, 20.0, 1.0, "dB" }, // 19
    { 20, "EQ Gain2", 0.0, -20.0, 20.0, 1.0, "dB" }, // 20
    { 21, "EQ Gain3", 0.0, -20.0, 20.0, 1.0, "dB" }, // 21
    { 22, "EQ Gain4", 0.0, -20.0, 20.0, 1.0, "dB" }, // 22
    { 23, "EQ Gain5", 0.0, -20.0, 20.0, 1.0, "dB" }, // 23
    { 24, "OutVolume", 0.0, -95.0, 0.0, 1.0, "dB" }, // 24
    { 25, "Reverb OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 25
    { 26, "Reverb Room", 0.0, 1.0, 8.0, 1.0, "index" }, // 26
    { 27, "Reverb DryWet", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 27
    { 28, "Arcade guitar bass", 0.0, 0.0, 1.0, 1.0, "bool" }, // 28
    { 29, "Arcade Power Amp", 0.0, 0.0, 30.0, 1.0, "" }, // 29
    { 30, "Arcade Distance", 22.0, 0.0, 44.0, 1.0, "" }, // 30
    { 31, "Arcade Tone", 22.0, 0.0, 44.0, 1.0, "" }, // 31
    { 32, "Arcade Contour", 20.0, 0.0, 40.0, 1.0, "" }, // 32
    { 33, "Arcade Level", 0.0, -95.0, 0.0, 1.0, "dB" }, // 33
    { 34, "Arcade Mode", 0.0, 0.0, 1.0, 1.0, "" }, // 34
    { 35, "SetupLevel", 0.0, -95.0, 12.0, 1.0, "dB" }, // 35
    { 36, "SetupMute", 1.0, 0.0, 1.0, 1.0, "bool" }, // 36
    { 38, "SetupPreset", 0.0, 0.0, 99.0, 1.0, "index" }, // 37
    { 39, "SetupPresetSource", 0.0, 0.0, 99.0, 1.0, "index" }, // 38
    { 40, "SetupFlagModifPreset", 0.0, 0.0, 1.0, 1.0, "bool" }, // 39
    { 45, "SetupSpdifFreq", 0.0, 0.0, 1.0, 1.0, "dB" }, // 40
    { 49, "SetupSpdifMode", 0.0, 0.0, 1.0, 1.0, "index" }, // 41
    { 46, "SetupMidiCC", 0.0, 0.0, 1.0, 1.0, "index" }, // 42
    { 47, "SetupMidiPC", 0.0, 0.0, 1.0, 1.0, "index" }, // 43
    { 48, "SetupMidiChannel", 16.0, 0.0, 16.0, 1.0, "index" }, // 44
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 45
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 46
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 47
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 48
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 49
} };

/** Indexed by row. Rows 0 to 66 are the 67 parameters of one channel (channel B uses the same
    rows); the unit swaps the numbers of "Exc Low" and "Exc High" (rows 27 and 28). Rows 67 to 80
    are the setup parameters and rows 81 to 84 the preset-state parameters, each block numbered
    from 0. Row 85 is empty. */
inline constexpr std::array<ZTParameterDescription, ztParameterTableSize> ztParameterTable { {
    { 0, "Simu OnOff", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 0
    { 1, "PwAmp OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 1
    { 2, "PwAmp Model", 4, 4.0, 1.0, 8.0, 0.0, 1.0, "index" }, // 2
    { 3, "PwAmp Volume", 10, 10.0, 0.0, 30.0, 30.0, 1.0, "dB" }, // 3
    { 4, "PwAmp Presence", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 4
    { 5, "PwAmp Depth", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 5
    { 6, "PwAmp Character", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 6
    { 7, "Simu Mode", 0, 0.0, 1.0, 6.0, 0.0, 1.0, "index" }, // 7
    { 8, "Cabinet", 1, 1.0, 0.0, 1001.0, 1000.0, 0.001, "index" }, // 8
    { 9, "Wave", 1, 1.0, 0.0, 127.0, 127.0, 1.0, "index" }, // 9
    { 10, "Microphone", 6, 6.0, 1.0, 8.0, 0.0, 1.0, "index" }, // 10
    { 11, "Distance", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 11
    { 12, "Center", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 12
    { 13, "FrontBack", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 13
    { 14, "Quavel", 0, 0.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 14
    { 15, "Overload", 0, 15.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 15
    { 16, "Dry/wet", 127, 127.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 16
    { 17, "FX OnOff", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 17
    { 18, "EQ Gain Low", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 18
    { 19, "EQ FreqLow", 87, 87.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 19
    { 20, "EQ Mode", 0, 0.0, 0.0, 4.0, 4.0, 1.0, "index" }, // 20
    { 21, "EQ Gain 1", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 21
    { 22, "EQ Gain 2", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 22
    { 23, "EQ Gain 3", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 23
    { 24, "EQ Gain 4", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 24
    { 25, "EQ Gain High", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 25
    { 26, "Exc OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 26
    { 28, "Exc Low", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 27
    { 27, "Exc High", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 28
    { 29, "Comp OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 29
    { 30, "Comp Threshold", 43, -20.0, -63.0, 0.0, 63.0, 1.0, "dB" }, // 30
    { 31, "Comp Ratio", 10, 10.0, 0.0, 127.0, 127.0, 1.0, ":1" }, // 31
    { 32, "Comp Attack", 37, 37.0, 0.0, 127.0, 127.0, 1.0, "ms" }, // 32
    { 33, "Comp Release", 73, 73.0, 0.0, 127.0, 127.0, 1.0, "ms" }, // 33
    { 34, "Comp MakeUp", 3, 3.0, 0.0, 63.0, 63.0, 1.0, "dB" }, // 34
    { 35, "Input Vol", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 35
    { 36, "Output Vol", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 36
    { 37, "Pan", 64, 0.0, -100.0, 100.0, 200.0, 2.0, "%", ValueScale::pan }, // 37
    { 38, "Mute", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 38
    { 39, "Reverb OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 39
    { 40, "Rev Room", 1, 1.0, 1.0, 9.0, 9.0, 1.0, "index" }, // 40
    { 41, "Rev Dry/wet", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 41
    { 42, "Rev Delay", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 42
    { 43, "Rev Feedback", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 43
    { 44, "Rev LowPass", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 44
    { 45, "EQ Freq1", 10, 10.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 45
    { 46, "EQ Freq2", 22, 22.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 46
    { 47, "EQ Freq3", 49, 49.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 47
    { 48, "EQ Freq4", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 48
    { 49, "EQ FreqHigh", 127, 127.0, 0.0, 127.0, 127.0, 1.0, "kHz" }, // 49
    { 50, "EQ Type Low", 1, 1.0, 0.0, 2.0, 0.0, 1.0, "index" }, // 50
    { 51, "EQ Width 1", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 51
    { 52, "EQ Width 2", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 52
    { 53, "EQ Width 3", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 53
    { 54, "EQ Width 4", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 54
    { 55, "EQ Type High", 1, 1.0, 0.0, 2.0, 0.0, 1.0, "index" }, // 55
    { 56, "EQ OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 56
    { 57, "Arcade guitar bass", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "bool" }, // 57
    { 58, "Arcade Power Amp", 0, 0.0, 0.0, 30.0, 30.0, 1.0, "" }, // 58
    { 59, "Arcade Distance", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 59
    { 60, "Arcade Tone", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 60
    { 61, "Arcade Contour", 15, 15.0, 0.0, 40.0, 40.0, 1.0, "" }, // 61
    { 62, "Arcade Harmonics", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 62
    { 63, "Arcade Destroy", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 63
    { 64, "Arcade Compression", 17, 17.0, 0.0, 35.0, 35.0, 1.0, "" }, // 64
    { 65, "Arcade Level", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 65
    { 66, "Arcade Mode", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "bool" }, // 66
    { 0, "SetupInput", 0, 0.0, 0.0, 13.0, 13.0, 1.0, "index" }, // 67
    { 1, "SetupSync", 0, 0.0, 0.0, 3.0, 3.0, 1.0, "dB" }, // 68
    { 2, "SetupRate", 0, 0.0, 0.0, 3.0, 3.0, 1.0, "dB" }, // 69
    { 3, "SetupMidiChannel", 0, 16.0, 0.0, 16.0, 16.0, 1.0, "index" }, // 70
    { 4, "SetupMidiCC OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 71
    { 5, "SetupMidiPC OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 72
    { 6, "SetupBrightness", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%" }, // 73
    { 7, "SetupFan", 0, 1.0, 0.0, 2.0, 2.0, 1.0, "index" }, // 74
    { 8, "SetupAutoGain", 0, 6.0, 0.0, 6.0, 6.0, 1.0, "index" }, // 75
    { 9, "SetupFiltreInverse OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 76
    { 10, "NA", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 77
    { 11, "SetupLatence", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "index" }, // 78
    { 12, "SetupGain", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "index" }, // 79
    { 13, "SetupLoadbox", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "index" }, // 80
    { 0, "SetupPreset", 0, 0.0, 0.0, 99.0, 99.0, 1.0, "index" }, // 81
    { 1, "SetupPresetSource", 0, 0.0, 0.0, 99.0, 99.0, 1.0, "index" }, // 82
    { 2, "SetupFlagModifPreset", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 83
    { 3, "SetupCompare", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 84
    { 0, "", 0, 0.0, 0.0, 0.0, 0.0, 0.0, "" }, // 85
} };

/** Two-channel parameters that the pages address by number (channel A's numbers; channel B's
    lie twoChannelValuesPerChannel higher). */
namespace ZTParameter
{
inline constexpr int simuMode = 7;      // "Simu Mode"
inline constexpr int cabinet = 8;       // "Cabinet"
inline constexpr int microphone = 10;   // "Microphone"
inline constexpr int compMakeUp = 34;   // "Comp MakeUp"
inline constexpr int inputVolume = 35;  // "Input Vol": the arcade rack's input boost
inline constexpr int outputVolume = 36; // "Output Vol"
inline constexpr int pan = 37;          // "Pan"
inline constexpr int mute = 38;         // "Mute"
inline constexpr int room = 40;         // "Rev Room"
inline constexpr int arcadePowerAmp = 58;    // "Arcade Power Amp"
inline constexpr int arcadeDistance = 59;    // "Arcade Distance"
inline constexpr int arcadeTone = 60;        // "Arcade Tone"
inline constexpr int arcadeContour = 61;     // "Arcade Contour"
inline constexpr int arcadeHarmonics = 62;   // "Arcade Harmonics"
inline constexpr int arcadeDestroy = 63;     // "Arcade Destroy"
inline constexpr int arcadeCompression = 64; // "Arcade Compression"
inline constexpr int arcadeLevel = 65;  // "Arcade Level": the arcade page's output volume
inline constexpr int arcadeMode = 66;   // "Arcade Mode"

// Unit-wide rows: one for the unit, after channel B's values.
inline constexpr int setupInput = 134;   // "Input": the first unit-wide row
inline constexpr int presetNumber = 149; // "SetupPreset": the preset the unit plays
inline constexpr int presetSource = 150; // "SetupPresetSource": the preset the played one came from
inline constexpr int compare = 152;      // "SetupCompare": compare is on
} // namespace ZTParameter
} // namespace zavori
