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

/** The single-channel parameters by name: each value is the parameter's number on the unit and
    its row of the value table, and the number field of its row below. */
namespace PelkaParameter
{
inline constexpr int pwAmpOnOff = 0, pwAmpModel = 1, pwAmpVolume = 2, pwAmpPresence = 3, pwAmpDepth = 4,
                     pwAmpCharacter = 5;
inline constexpr int simuOnOff = 6, simuMode = 7, cabinet = 8, wave0 = 9, wave1 = 10, wave2 = 11, wave3 = 12;
inline constexpr int microphone = 13, distance = 14, center = 15, frontBack = 16;
inline constexpr int eqOnOff = 17, eqMode = 18, eqGain1 = 19, eqGain2 = 20, eqGain3 = 21, eqGain4 = 22, eqGain5 = 23;
inline constexpr int outVolume = 24;
inline constexpr int reverbOnOff = 25, reverbRoom = 26, reverbDryWet = 27;
inline constexpr int arcadeGuitarBass = 28, arcadePowerAmp = 29, arcadeDistance = 30, arcadeTone = 31,
                     arcadeContour = 32, arcadeLevel = 33, arcadeMode = 34;
// Unit-wide.
inline constexpr int setupLevel = 35, setupMute = 36;
inline constexpr int setupPreset = 38;          // the preset the unit plays
inline constexpr int setupPresetSource = 39;    // the stored preset the edit buffer came from
inline constexpr int setupFlagModifPreset = 40; // the edit buffer differs from its source
inline constexpr int setupSpdifFreq = 45, setupMidiCC = 46, setupMidiPC = 47, setupMidiChannel = 48, setupSpdifMode = 49;
// Without a row in the table: a value the factory reset sets, and the D.R.X.'s footswitches.
inline constexpr int setupReserved = 37;
inline constexpr int setupSwitchA = 41, setupSwitchAHold = 42, setupSwitchB = 43, setupSwitchBHold = 44;
} // namespace PelkaParameter

/** The values of PelkaParameter::simuMode, the cabinet source: where the cabinet or user impulse
    the unit plays comes from. */
enum class PelkaCabinetSource : int
{
    unitCabinet = 0, // a cabinet the unit stores, its slot in PelkaParameter::cabinet
    unitImpulseBank0 = 1, // a user impulse of the unit's bank 0..3, its slot in wave0..wave3
    unitImpulseBank1 = 2,
    unitImpulseBank2 = 3,
    unitImpulseBank3 = 4,
    computerImpulse = 5, // a user impulse file of the computer, sent to the unit
    computerCabinet = 6, // a cabinet file of the computer, sent to the unit
    preview = 7 // a store cabinet on preview; store mode puts the unit there too
};

/** The cabinet source a single-channel unit's value of simuMode names. A value none of these
    names (one the unit has not reported yet) is kept, and is none of them. */
constexpr PelkaCabinetSource pelkaCabinetSourceFromValue(int value) noexcept
{
    return static_cast<PelkaCabinetSource>(value);
}

/** The value of simuMode that says the source, as the unit takes it. */
constexpr int cabinetSourceValue(PelkaCabinetSource source) noexcept { return static_cast<int>(source); }

/** The source of a user impulse in the unit's bank 0..3. */
constexpr PelkaCabinetSource pelkaUnitImpulseSource(int bank) noexcept
{
    return pelkaCabinetSourceFromValue(cabinetSourceValue(PelkaCabinetSource::unitImpulseBank0) + bank);
}

/** The bank 0..3 of a unit user impulse source; -1 for any other source. */
constexpr int pelkaUnitImpulseBank(PelkaCabinetSource source) noexcept
{
    return source >= PelkaCabinetSource::unitImpulseBank0 && source <= PelkaCabinetSource::unitImpulseBank3
               ? cabinetSourceValue(source) - cabinetSourceValue(PelkaCabinetSource::unitImpulseBank0)
               : -1;
}

/** A cabinet or user impulse the unit stores. */
constexpr bool isUnitSource(PelkaCabinetSource source) noexcept
{
    return source == PelkaCabinetSource::unitCabinet || pelkaUnitImpulseBank(source) >= 0;
}

/** A user impulse, the unit's or a file of the computer. */
constexpr bool isUserImpulseSource(PelkaCabinetSource source) noexcept
{
    return pelkaUnitImpulseBank(source) >= 0 || source == PelkaCabinetSource::computerImpulse;
}

/** Indexed by row. Rows 0 to 36 are parameters 0 to 36; rows 37 to 44 are the setup and
    preset-state parameters with their own numbers; rows 45 to 49 are empty. */
inline constexpr std::array<PelkaParameterDescription, pelkaParameterTableSize> pelkaParameterTable { {
    { PelkaParameter::pwAmpOnOff, "PwAmp OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 0
    { PelkaParameter::pwAmpModel, "PwAmp Model", 5.0, 1.0, 8.0, 1.0, "index" }, // 1
    { PelkaParameter::pwAmpVolume, "PwAmp Volume", 10.0, 0.0, 30.0, 1.0, "dB" }, // 2
    { PelkaParameter::pwAmpPresence, "PwAmp Presence", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 3
    { PelkaParameter::pwAmpDepth, "PwAmp Depth", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 4
    { PelkaParameter::pwAmpCharacter, "PwAmp Character", 1.0, 0.0, 1.0, 1.0, "bool" }, // 5
    { PelkaParameter::simuOnOff, "Simu OnOff", 1.0, 0.0, 1.0, 1.0, "bool" }, // 6
    { PelkaParameter::simuMode, "Simu Mode", 0.0, 1.0, 5.0, 1.0, "index" }, // 7
    { PelkaParameter::cabinet, "Cabinet", 1.0, 0.0, 1001.0, 0.001, "index" }, // 8
    { PelkaParameter::wave0, "Wave0", 1.0, 0.0, 127.0, 1.0, "index" }, // 9
    { PelkaParameter::wave1, "Wave1", 1.0, 0.0, 127.0, 1.0, "index" }, // 10
    { PelkaParameter::wave2, "Wave2", 1.0, 0.0, 127.0, 1.0, "index" }, // 11
    { PelkaParameter::wave3, "Wave3", 1.0, 0.0, 127.0, 1.0, "index" }, // 12
    { PelkaParameter::microphone, "Microphone", 6.0, 1.0, 8.0, 1.0, "index" }, // 13
    { PelkaParameter::distance, "Distance", 0.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 14
    { PelkaParameter::center, "Center", 0.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 15
    { PelkaParameter::frontBack, "FrontBack", 0.0, 0.0, 1.0, 1.0, "bool" }, // 16
    { PelkaParameter::eqOnOff, "EQ OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 17
    { PelkaParameter::eqMode, "EQ Mode", 0.0, 0.0, 1.0, 1.0, "bool" }, // 18
    { PelkaParameter::eqGain1, "EQ Gain1", 0.0, -20.0, 20.0, 1.0, "dB" }, // 19
    { PelkaParameter::eqGain2, "EQ Gain2", 0.0, -20.0, 20.0, 1.0, "dB" }, // 20
    { PelkaParameter::eqGain3, "EQ Gain3", 0.0, -20.0, 20.0, 1.0, "dB" }, // 21
    { PelkaParameter::eqGain4, "EQ Gain4", 0.0, -20.0, 20.0, 1.0, "dB" }, // 22
    { PelkaParameter::eqGain5, "EQ Gain5", 0.0, -20.0, 20.0, 1.0, "dB" }, // 23
    { PelkaParameter::outVolume, "OutVolume", 0.0, -95.0, 0.0, 1.0, "dB" }, // 24
    { PelkaParameter::reverbOnOff, "Reverb OnOff", 0.0, 0.0, 1.0, 1.0, "bool" }, // 25
    { PelkaParameter::reverbRoom, "Reverb Room", 0.0, 1.0, 8.0, 1.0, "index" }, // 26
    { PelkaParameter::reverbDryWet, "Reverb DryWet", 50.0, 0.0, 100.0, 1.0, "%", ValueScale::percent }, // 27
    { PelkaParameter::arcadeGuitarBass, "Arcade guitar bass", 0.0, 0.0, 1.0, 1.0, "bool" }, // 28
    { PelkaParameter::arcadePowerAmp, "Arcade Power Amp", 0.0, 0.0, 30.0, 1.0, "" }, // 29
    { PelkaParameter::arcadeDistance, "Arcade Distance", 22.0, 0.0, 44.0, 1.0, "" }, // 30
    { PelkaParameter::arcadeTone, "Arcade Tone", 22.0, 0.0, 44.0, 1.0, "" }, // 31
    { PelkaParameter::arcadeContour, "Arcade Contour", 20.0, 0.0, 40.0, 1.0, "" }, // 32
    { PelkaParameter::arcadeLevel, "Arcade Level", 0.0, -95.0, 0.0, 1.0, "dB" }, // 33
    { PelkaParameter::arcadeMode, "Arcade Mode", 0.0, 0.0, 1.0, 1.0, "" }, // 34
    { PelkaParameter::setupLevel, "SetupLevel", 0.0, -95.0, 12.0, 1.0, "dB" }, // 35
    { PelkaParameter::setupMute, "SetupMute", 1.0, 0.0, 1.0, 1.0, "bool" }, // 36
    { PelkaParameter::setupPreset, "SetupPreset", 0.0, 0.0, 99.0, 1.0, "index" }, // 37
    { PelkaParameter::setupPresetSource, "SetupPresetSource", 0.0, 0.0, 99.0, 1.0, "index" }, // 38
    { PelkaParameter::setupFlagModifPreset, "SetupFlagModifPreset", 0.0, 0.0, 1.0, 1.0, "bool" }, // 39
    { PelkaParameter::setupSpdifFreq, "SetupSpdifFreq", 0.0, 0.0, 1.0, 1.0, "dB" }, // 40
    { PelkaParameter::setupSpdifMode, "SetupSpdifMode", 0.0, 0.0, 1.0, 1.0, "index" }, // 41
    { PelkaParameter::setupMidiCC, "SetupMidiCC", 0.0, 0.0, 1.0, 1.0, "index" }, // 42
    { PelkaParameter::setupMidiPC, "SetupMidiPC", 0.0, 0.0, 1.0, 1.0, "index" }, // 43
    { PelkaParameter::setupMidiChannel, "SetupMidiChannel", 16.0, 0.0, 16.0, 1.0, "index" }, // 44
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 45
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 46
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 47
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 48
    { 0, "", 0.0, 0.0, 0.0, 0.0, "" }, // 49
} };

/** The two-channel parameters by name. A channel's parameter is its number on the unit (channel
    A's row of the value table; channel B's lies twoChannelValuesPerChannel higher) and the number
    field of its row below. The unit-wide parameters are rows of the value table, after channel
    B's values; their rows below number them within their block. */
namespace ZTParameter
{
inline constexpr int simuOnOff = 0;
inline constexpr int pwAmpOnOff = 1, pwAmpModel = 2, pwAmpVolume = 3, pwAmpPresence = 4, pwAmpDepth = 5,
                     pwAmpCharacter = 6;
inline constexpr int simuMode = 7, cabinet = 8, wave = 9;
inline constexpr int microphone = 10, distance = 11, center = 12, frontBack = 13;
inline constexpr int quavel = 14, overload = 15, dryWet = 16;
inline constexpr int fxOnOff = 17;
inline constexpr int eqGainLow = 18, eqFreqLow = 19, eqMode = 20, eqGain1 = 21, eqGain2 = 22, eqGain3 = 23,
                     eqGain4 = 24, eqGainHigh = 25;
inline constexpr int excOnOff = 26, excHigh = 27, excLow = 28;
inline constexpr int compOnOff = 29, compThreshold = 30, compRatio = 31, compAttack = 32, compRelease = 33,
                     compMakeUp = 34;
inline constexpr int inputVol = 35, outputVol = 36, pan = 37, mute = 38;
inline constexpr int reverbOnOff = 39, revRoom = 40, revDryWet = 41, revDelay = 42, revFeedback = 43, revLowPass = 44;
inline constexpr int eqFreq1 = 45, eqFreq2 = 46, eqFreq3 = 47, eqFreq4 = 48, eqFreqHigh = 49, eqTypeLow = 50;
inline constexpr int eqWidth1 = 51, eqWidth2 = 52, eqWidth3 = 53, eqWidth4 = 54, eqTypeHigh = 55;
inline constexpr int eqOnOff = 56; // the unit keeps the six bands' switches in its bits
inline constexpr int arcadeGuitarBass = 57, arcadePowerAmp = 58, arcadeDistance = 59, arcadeTone = 60,
                     arcadeContour = 61, arcadeHarmonics = 62, arcadeDestroy = 63, arcadeCompression = 64,
                     arcadeLevel = 65;
/** A Halvo plays in Arcade mode through channel A's "Arcade Mode"; channel B's links the two
    channels' arcade settings. */
inline constexpr int arcadeMode = 66;
inline constexpr int arcadeLink = arcadeMode; // of channel B

// Unit-wide rows.
inline constexpr int setupInput = 134, setupSync = 135, setupRate = 136, setupMidiChannel = 137,
                     setupMidiCCOnOff = 138, setupMidiPCOnOff = 139, setupBrightness = 140, setupFan = 141,
                     setupAutoGain = 142, setupFiltreInverseOnOff = 143, notAssigned = 144, setupLatence = 145,
                     setupGain = 146, setupLoadbox = 147;
inline constexpr int setupOutput = 148; // the setup page's "Output": the table has no row for it
inline constexpr int setupPreset = 149;          // the preset the unit plays
inline constexpr int setupPresetSource = 150;    // the stored preset the edit buffer came from
inline constexpr int setupFlagModifPreset = 151;
inline constexpr int setupCompare = 152;         // compare is on
} // namespace ZTParameter

/** The values of ZTParameter::simuMode, the cabinet source of one channel: where the cabinet or
    user impulse the channel plays comes from. */
enum class ZTCabinetSource : int
{
    off = 0, // the channel's cabinet simulation is off
    unitCabinet = 1, // a cabinet the unit stores, its slot in ZTParameter::cabinet
    unitImpulse = 2, // a user impulse of the unit's one bank, its slot in ZTParameter::wave
    linked = 3, // channel B plays as channel A
    computerCabinet = 4, // a cabinet file of the computer, sent to the unit
    computerImpulse = 5, // a user impulse file of the computer, sent to the unit
    preview = 6, // a store cabinet on preview
    store = 7 // what store mode sets on the current channel; the value table keeps it as preview
};

/** The cabinet source a two-channel unit's value of simuMode names. A value none of these names
    (one the unit has not reported yet) is kept, and is none of them. */
constexpr ZTCabinetSource ztCabinetSourceFromValue(int value) noexcept { return static_cast<ZTCabinetSource>(value); }

/** The value of simuMode that says the source, as the unit takes it. */
constexpr int cabinetSourceValue(ZTCabinetSource source) noexcept { return static_cast<int>(source); }

/** The channel plays nothing of its own: its simulation is off, or it follows channel A. */
constexpr bool isOffOrLinked(ZTCabinetSource source) noexcept
{
    return source == ZTCabinetSource::off || source == ZTCabinetSource::linked;
}

/** A cabinet source of either family, where code the twins share carries one (the tables of the
    shared flows, what the flows tell a page): made from one family's value, compared with it,
    read back as that family's, and sent as the unit's value. */
class CabinetSource
{
public:
    constexpr CabinetSource(PelkaCabinetSource source) noexcept : number(cabinetSourceValue(source)) {}
    constexpr CabinetSource(ZTCabinetSource source) noexcept : number(cabinetSourceValue(source)) {}

    constexpr int value() const noexcept { return number; }
    constexpr PelkaCabinetSource asPelka() const noexcept { return pelkaCabinetSourceFromValue(number); }
    constexpr ZTCabinetSource asZT() const noexcept { return ztCabinetSourceFromValue(number); }

    friend constexpr bool operator==(CabinetSource a, CabinetSource b) noexcept { return a.number == b.number; }
    friend constexpr bool operator!=(CabinetSource a, CabinetSource b) noexcept { return a.number != b.number; }

private:
    int number;
};

/** The number a unit-wide row's table entry gives it within its block. */
constexpr int setupNumber(int row) noexcept
{
    return row - ZTParameter::setupInput;
}
constexpr int presetStateNumber(int row) noexcept
{
    return row - ZTParameter::setupPreset;
}

/** Indexed by row. Rows 0 to 66 are the 67 parameters of one channel (channel B uses the same
    rows); the unit swaps the numbers of "Exc Low" and "Exc High" (rows 27 and 28). Rows 67 to 80
    are the setup parameters and rows 81 to 84 the preset-state parameters, each block numbered
    from 0. Row 85 is empty. */
inline constexpr std::array<ZTParameterDescription, ztParameterTableSize> ztParameterTable { {
    { ZTParameter::simuOnOff, "Simu OnOff", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 0
    { ZTParameter::pwAmpOnOff, "PwAmp OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 1
    { ZTParameter::pwAmpModel, "PwAmp Model", 4, 4.0, 1.0, 8.0, 0.0, 1.0, "index" }, // 2
    { ZTParameter::pwAmpVolume, "PwAmp Volume", 10, 10.0, 0.0, 30.0, 30.0, 1.0, "dB" }, // 3
    { ZTParameter::pwAmpPresence, "PwAmp Presence", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 4
    { ZTParameter::pwAmpDepth, "PwAmp Depth", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 5
    { ZTParameter::pwAmpCharacter, "PwAmp Character", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 6
    { ZTParameter::simuMode, "Simu Mode", 0, 0.0, 1.0, 6.0, 0.0, 1.0, "index" }, // 7
    { ZTParameter::cabinet, "Cabinet", 1, 1.0, 0.0, 1001.0, 1000.0, 0.001, "index" }, // 8
    { ZTParameter::wave, "Wave", 1, 1.0, 0.0, 127.0, 127.0, 1.0, "index" }, // 9
    { ZTParameter::microphone, "Microphone", 6, 6.0, 1.0, 8.0, 0.0, 1.0, "index" }, // 10
    { ZTParameter::distance, "Distance", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 11
    { ZTParameter::center, "Center", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 12
    { ZTParameter::frontBack, "FrontBack", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 13
    { ZTParameter::quavel, "Quavel", 0, 0.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 14
    { ZTParameter::overload, "Overload", 0, 15.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 15
    { ZTParameter::dryWet, "Dry/wet", 127, 127.0, 0.0, 127.0, 127.0, 1.0, "%" }, // 16
    { ZTParameter::fxOnOff, "FX OnOff", 1, 1.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 17
    { ZTParameter::eqGainLow, "EQ Gain Low", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 18
    { ZTParameter::eqFreqLow, "EQ FreqLow", 87, 87.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 19
    { ZTParameter::eqMode, "EQ Mode", 0, 0.0, 0.0, 4.0, 4.0, 1.0, "index" }, // 20
    { ZTParameter::eqGain1, "EQ Gain 1", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 21
    { ZTParameter::eqGain2, "EQ Gain 2", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 22
    { ZTParameter::eqGain3, "EQ Gain 3", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 23
    { ZTParameter::eqGain4, "EQ Gain 4", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 24
    { ZTParameter::eqGainHigh, "EQ Gain High", 20, 0.0, -20.0, 20.0, 40.0, 1.0, "dB" }, // 25
    { ZTParameter::excOnOff, "Exc OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 26
    { ZTParameter::excLow, "Exc Low", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 27
    { ZTParameter::excHigh, "Exc High", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 28
    { ZTParameter::compOnOff, "Comp OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 29
    { ZTParameter::compThreshold, "Comp Threshold", 43, -20.0, -63.0, 0.0, 63.0, 1.0, "dB" }, // 30
    { ZTParameter::compRatio, "Comp Ratio", 10, 10.0, 0.0, 127.0, 127.0, 1.0, ":1" }, // 31
    { ZTParameter::compAttack, "Comp Attack", 37, 37.0, 0.0, 127.0, 127.0, 1.0, "ms" }, // 32
    { ZTParameter::compRelease, "Comp Release", 73, 73.0, 0.0, 127.0, 127.0, 1.0, "ms" }, // 33
    { ZTParameter::compMakeUp, "Comp MakeUp", 3, 3.0, 0.0, 63.0, 63.0, 1.0, "dB" }, // 34
    { ZTParameter::inputVol, "Input Vol", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 35
    { ZTParameter::outputVol, "Output Vol", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 36
    { ZTParameter::pan, "Pan", 64, 0.0, -100.0, 100.0, 200.0, 2.0, "%", ValueScale::pan }, // 37
    { ZTParameter::mute, "Mute", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 38
    { ZTParameter::reverbOnOff, "Reverb OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 39
    { ZTParameter::revRoom, "Rev Room", 1, 1.0, 1.0, 9.0, 9.0, 1.0, "index" }, // 40
    { ZTParameter::revDryWet, "Rev Dry/wet", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 41
    { ZTParameter::revDelay, "Rev Delay", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 42
    { ZTParameter::revFeedback, "Rev Feedback", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 43
    { ZTParameter::revLowPass, "Rev LowPass", 64, 50.0, 0.0, 100.0, 100.0, 1.0, "%", ValueScale::percent }, // 44
    { ZTParameter::eqFreq1, "EQ Freq1", 10, 10.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 45
    { ZTParameter::eqFreq2, "EQ Freq2", 22, 22.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 46
    { ZTParameter::eqFreq3, "EQ Freq3", 49, 49.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 47
    { ZTParameter::eqFreq4, "EQ Freq4", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "Hz" }, // 48
    { ZTParameter::eqFreqHigh, "EQ FreqHigh", 127, 127.0, 0.0, 127.0, 127.0, 1.0, "kHz" }, // 49
    { ZTParameter::eqTypeLow, "EQ Type Low", 1, 1.0, 0.0, 2.0, 0.0, 1.0, "index" }, // 50
    { ZTParameter::eqWidth1, "EQ Width 1", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 51
    { ZTParameter::eqWidth2, "EQ Width 2", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 52
    { ZTParameter::eqWidth3, "EQ Width 3", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 53
    { ZTParameter::eqWidth4, "EQ Width 4", 50, 50.0, 0.0, 127.0, 127.0, 1.0, "" }, // 54
    { ZTParameter::eqTypeHigh, "EQ Type High", 1, 1.0, 0.0, 2.0, 0.0, 1.0, "index" }, // 55
    { ZTParameter::eqOnOff, "EQ OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 56
    { ZTParameter::arcadeGuitarBass, "Arcade guitar bass", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "bool" }, // 57
    { ZTParameter::arcadePowerAmp, "Arcade Power Amp", 0, 0.0, 0.0, 30.0, 30.0, 1.0, "" }, // 58
    { ZTParameter::arcadeDistance, "Arcade Distance", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 59
    { ZTParameter::arcadeTone, "Arcade Tone", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 60
    { ZTParameter::arcadeContour, "Arcade Contour", 15, 15.0, 0.0, 40.0, 40.0, 1.0, "" }, // 61
    { ZTParameter::arcadeHarmonics, "Arcade Harmonics", 22, 22.0, 0.0, 44.0, 44.0, 1.0, "" }, // 62
    { ZTParameter::arcadeDestroy, "Arcade Destroy", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 63
    { ZTParameter::arcadeCompression, "Arcade Compression", 17, 17.0, 0.0, 35.0, 35.0, 1.0, "" }, // 64
    { ZTParameter::arcadeLevel, "Arcade Level", 95, 0.0, -95.0, 12.0, 107.0, 1.0, "dB" }, // 65
    { ZTParameter::arcadeMode, "Arcade Mode", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "bool" }, // 66
    { setupNumber(ZTParameter::setupInput), "SetupInput", 0, 0.0, 0.0, 13.0, 13.0, 1.0, "index" }, // 67
    { setupNumber(ZTParameter::setupSync), "SetupSync", 0, 0.0, 0.0, 3.0, 3.0, 1.0, "dB" }, // 68
    { setupNumber(ZTParameter::setupRate), "SetupRate", 0, 0.0, 0.0, 3.0, 3.0, 1.0, "dB" }, // 69
    { setupNumber(ZTParameter::setupMidiChannel), "SetupMidiChannel", 0, 16.0, 0.0, 16.0, 16.0, 1.0, "index" }, // 70
    { setupNumber(ZTParameter::setupMidiCCOnOff), "SetupMidiCC OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 71
    { setupNumber(ZTParameter::setupMidiPCOnOff), "SetupMidiPC OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 72
    { setupNumber(ZTParameter::setupBrightness), "SetupBrightness", 0, 0.0, 0.0, 100.0, 100.0, 1.0, "%" }, // 73
    { setupNumber(ZTParameter::setupFan), "SetupFan", 0, 1.0, 0.0, 2.0, 2.0, 1.0, "index" }, // 74
    { setupNumber(ZTParameter::setupAutoGain), "SetupAutoGain", 0, 6.0, 0.0, 6.0, 6.0, 1.0, "index" }, // 75
    { setupNumber(ZTParameter::setupFiltreInverseOnOff), "SetupFiltreInverse OnOff", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 76
    { setupNumber(ZTParameter::notAssigned), "NA", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 77
    { setupNumber(ZTParameter::setupLatence), "SetupLatence", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "index" }, // 78
    { setupNumber(ZTParameter::setupGain), "SetupGain", 0, 0.0, 0.0, 1.0, 1.0, 1.0, "index" }, // 79
    { setupNumber(ZTParameter::setupLoadbox), "SetupLoadbox", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "index" }, // 80
    { presetStateNumber(ZTParameter::setupPreset), "SetupPreset", 0, 0.0, 0.0, 99.0, 99.0, 1.0, "index" }, // 81
    { presetStateNumber(ZTParameter::setupPresetSource), "SetupPresetSource", 0, 0.0, 0.0, 99.0, 99.0, 1.0, "index" }, // 82
    { presetStateNumber(ZTParameter::setupFlagModifPreset), "SetupFlagModifPreset", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 83
    { presetStateNumber(ZTParameter::setupCompare), "SetupCompare", 0, 0.0, 0.0, 1.0, 0.0, 1.0, "bool" }, // 84
    { 0, "", 0, 0.0, 0.0, 0.0, 0.0, 0.0, "" }, // 85
} };

} // namespace zavori
