/*
 * Reads and writes the two-instance .top presets of two-channel units through one table, dualKeys,
 * which pairs each element name with a parameter, a rule and the layouts that write it. Reading
 * fills the header through headerKeys. For each INSTANCE with ID 0 or 1 it then applies the
 * current-layout rows through readDualPresetParam, and only afterwards the firmware-3 low-cut
 * bypass, which rewrites EQ values already read. Writing walks the same table in order, filtered
 * by the layout that layoutFor picks from the unit's firmware major version, and turns each value
 * back into its file form. The free functions load into, query and send the single store that
 * dualPresetStore returns.
 */
#include "data/DualPreset.h"

#include "data/DeviceTables.h"
#include "data/DeviceType.h"
#include "data/ParameterTables.h"
#include "data/TopConversions.h"
#include "data/TopDocument.h"
#include "data/UnitFamily.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
// How a key's file value maps to and from its parameter: plain copies it, the others convert it,
// read a partner key or only write a fixed value, and some rows are read by a partner rule or by
// DualPreset::read rather than by their own case.
enum class Rule
{
    plain,
    cabinetName,
    simuMode,
    microphone,
    frontBack,
    eqBypass,
    eqMode,
    boostIn,
    inputVolume,
    levelOut,
    lowCutBypass,
    exciterLow,
    exciterHigh,
    exciterGain,
    exciterFreq,
    constant,
    emptyText
};

// Which layouts write a key: the current one, the one written for units of firmware 3 and
// below, or both.
enum LayoutKeys : unsigned char
{
    inCurrent = 1,
    inFirmware3 = 2,
    // Tested with a bitwise and: a row is written when it shares a bit with the layout, and read
    // only when it has the inCurrent bit.
    inBoth = inCurrent | inFirmware3
};

// One row of dualKeys: the element name, its rule, the index into an instance row (-1 when the key
// carries no parameter) and the layouts that write it.
struct DualKey
{
    const char* key;
    Rule rule;
    int parameter; // the constant's value for Rule::constant
    LayoutKeys layouts;
};


// Every instance key in writing order. The low-cut frequency stands in a different place in
// each layout, so it has a row for each.
namespace P = ZTParameter;

// Order matters only for writing, where rows are emitted as listed. Reading goes by name, so the
// firmware-3 TOP_LOWCUT_FREQ row is never read and the inCurrent row with the same name reads both
// kinds of file.
constexpr DualKey dualKeys[] = {
    { "TOP_AMP_BYPASS", Rule::plain, P::pwAmpOnOff, inBoth },
    { "TOP_AMP_MODEL", Rule::plain, P::pwAmpModel, inBoth },
    { "TOP_AMP_GAIN", Rule::plain, P::pwAmpVolume, inBoth },
    { "TOP_AMP_PRESENCE", Rule::plain, P::pwAmpPresence, inBoth },
    { "TOP_AMP_DEPTH", Rule::plain, P::pwAmpDepth, inBoth },
    { "TOP_AMP_CHARACTER", Rule::plain, P::pwAmpCharacter, inBoth },
    { "TOP_NOM_MESURE", Rule::cabinetName, -1, inBoth },
    { "TOP_MODE_JEU", Rule::plain, P::arcadeMode, inCurrent },
    { "TOP_MODESIMU", Rule::simuMode, P::simuMode, inBoth },
    { "TOP_MIC", Rule::microphone, P::microphone, inBoth },
    { "TOP_DISTANCE", Rule::plain, P::distance, inBoth },
    { "TOP_CENTER", Rule::plain, P::center, inBoth },
    { "TOP_FRONTBACK", Rule::frontBack, P::frontBack, inBoth },
    { "TOP_QUAVEL", Rule::plain, P::quavel, inBoth },
    { "TOP_OVERLOAD", Rule::plain, P::overload, inBoth },
    { "TOP_DRYWET", Rule::plain, P::dryWet, inBoth },
    { "TOP_LOWCUT_BYPASS", Rule::lowCutBypass, P::eqGainLow, inFirmware3 },
    { "TOP_LOWCUT_FREQ", Rule::plain, P::eqFreqLow, inFirmware3 },
    { "TOP_REVERB", Rule::plain, P::reverbOnOff, inCurrent },
    { "TOP_REVERB_ROOM", Rule::plain, P::revRoom, inCurrent },
    { "TOP_REVERB_DRYWET", Rule::plain, P::revDryWet, inCurrent },
    { "TOP_REVERB_DELAY", Rule::plain, P::revDelay, inCurrent },
    { "TOP_REVERB_FEEDBACK", Rule::plain, P::revFeedback, inCurrent },
    { "TOP_REVERB_LOWPASS", Rule::plain, P::revLowPass, inCurrent },
    { "TOP_EQ_BYPASS", Rule::eqBypass, P::eqMode, inBoth },
    { "TOP_EQ_MODE", Rule::eqMode, P::eqMode, inBoth },
    { "TOP_EQ_LOW", Rule::plain, P::eqGainLow, inCurrent },
    { "TOP_EQ_F0", Rule::plain, P::eqGain1, inBoth },
    { "TOP_EQ_F1", Rule::plain, P::eqGain2, inBoth },
    { "TOP_EQ_F2", Rule::plain, P::eqGain3, inBoth },
    { "TOP_EQ_F3", Rule::plain, P::eqGain4, inBoth },
    { "TOP_EQ_F4", Rule::plain, P::eqGainHigh, inBoth },
    { "TOP_LOWCUT_FREQ", Rule::plain, P::eqFreqLow, inCurrent },
    { "TOP_EQ_FREQ_F0", Rule::plain, P::eqFreq1, inCurrent },
    { "TOP_EQ_FREQ_F1", Rule::plain, P::eqFreq2, inCurrent },
    { "TOP_EQ_FREQ_F2", Rule::plain, P::eqFreq3, inCurrent },
    { "TOP_EQ_FREQ_F3", Rule::plain, P::eqFreq4, inCurrent },
    { "TOP_EQ_FREQ_F4", Rule::plain, P::eqFreqHigh, inCurrent },
    { "TOP_EQ_TYPE_LOW", Rule::plain, P::eqTypeLow, inCurrent },
    { "TOP_EQ_WIDTH_F0", Rule::plain, P::eqWidth1, inCurrent },
    { "TOP_EQ_WIDTH_F1", Rule::plain, P::eqWidth2, inCurrent },
    { "TOP_EQ_WIDTH_F2", Rule::plain, P::eqWidth3, inCurrent },
    { "TOP_EQ_WIDTH_F3", Rule::plain, P::eqWidth4, inCurrent },
    { "TOP_EQ_TYPE_HIGH", Rule::plain, P::eqTypeHigh, inCurrent },
    { "TOP_EQ_BANDS_ON", Rule::plain, P::eqOnOff, inCurrent },
    { "TOP_EXCITER_BYPASS", Rule::plain, P::excOnOff, inBoth },
    { "TOP_EXCITER_LOW", Rule::exciterLow, P::excLow, inCurrent },
    { "TOP_EXCITER_HIGH", Rule::exciterHigh, P::excHigh, inCurrent },
    { "TOP_EXCITER_GAIN", Rule::exciterGain, P::excHigh, inFirmware3 },
    { "TOP_EXCITER_FREQ", Rule::exciterFreq, P::excLow, inFirmware3 },
    { "TOP_COMP_BYPASS", Rule::plain, P::compOnOff, inBoth },
    { "TOP_COMP_THRESHOLD", Rule::plain, P::compThreshold, inBoth },
    { "TOP_COMP_RATIO", Rule::plain, P::compRatio, inBoth },
    { "TOP_COMP_ATTACK", Rule::plain, P::compAttack, inBoth },
    { "TOP_COMP_RELEASE", Rule::plain, P::compRelease, inBoth },
    { "TOP_COMP_MAKEUP", Rule::plain, P::compMakeUp, inBoth },
    { "TOP_BOOST_IN", Rule::boostIn, P::inputVol, inBoth },
    { "TOP_GAIN_VOL", Rule::inputVolume, P::inputVol, inBoth },
    { "TOP_LEVEL_OUT_L", Rule::levelOut, P::outputVol, inBoth },
    { "TOP_LEVEL_OUT_R_BAL", Rule::plain, P::pan, inBoth },
    { "TOP_SIMU_BYPASS", Rule::plain, P::simuOnOff, inBoth },
    { "TOP_FX_BYPASS", Rule::plain, P::fxOnOff, inBoth },
    { "TOP_MUTE_CHANNEL", Rule::plain, P::mute, inBoth },
    { "TOP_ARCADE_GUITARBASS", Rule::plain, P::arcadeGuitarBass, inCurrent },
    { "TOP_ARCADE_POWERAMP", Rule::plain, P::arcadePowerAmp, inCurrent },
    { "TOP_ARCADE_DISTANCE", Rule::plain, P::arcadeDistance, inCurrent },
    { "TOP_ARCADE_TONE", Rule::plain, P::arcadeTone, inCurrent },
    { "TOP_ARCADE_CONTOUR", Rule::plain, P::arcadeContour, inCurrent },
    { "TOP_ARCADE_HARMONICS", Rule::plain, P::arcadeHarmonics, inCurrent },
    { "TOP_ARCADE_DESTROY", Rule::plain, P::arcadeDestroy, inCurrent },
    { "TOP_ARCADE_COMPRESSION", Rule::plain, P::arcadeCompression, inCurrent },
    { "TOP_ARCADE_LEVEL", Rule::plain, P::arcadeLevel, inCurrent },
    { "TOP_IMPULSE_PATH", Rule::emptyText, -1, inBoth },
    { "TOP_SOLO", Rule::constant, 0, inBoth },
    { "TOP_LINK", Rule::constant, 0, inBoth },
    { "TOP_ON", Rule::constant, 1, inBoth },
    { "TOP_SPATIAL_BYPASS", Rule::constant, 0, inBoth },
};

// Kept in the order of the field pointers in DualPreset::read, which pairs the two by index; a key
// the document lacks leaves its field at 0.
constexpr const char* headerKeys[] = {
    "TOP_PRODUCT", "TOP_VERSION", "TOP_ROUTING", "TOP_NB_INST", "TOP_VER_SOFT_MAJ",
    "TOP_VER_SOFT_INT", "TOP_VER_SOFT_MIN", "TOP_VER_HARD_MAJ", "TOP_VER_HARD_MIN", "TOP_IS_ARCADE_PRESET"
};

using InstanceRow = std::array<int, DualPreset::numParameters>;

// A missing element and the value -1 both count as no value, so the reader falls back to
// getDualPresetDefault.
bool absentOrDefault(const std::optional<int>& value) noexcept
{
    return ! value || *value == -1;
}

/** Applies the rule of one key to a row; the cabinet name and the keys read together with
    another (the EQ mode, the booster, the exciter fallbacks) are handled by their partner. */
void readDualPresetParam(const TopElementIndex& instance, InstanceRow& row, const DualPreset& header,
                         const DualKey& key, DeviceType connectedDeviceType)
{
    const int n = key.parameter;
    const auto value = instance.readKey(key.key);
    auto setDefault = [&] { row[static_cast<std::size_t>(n)] = getDualPresetDefault(n, connectedDeviceType); };
    // Rows whose parameter is -1 point this at entry 0, and none of their rules writes through it.
    int& target = row[static_cast<std::size_t>(n >= 0 ? n : 0)];

    switch (key.rule)
    {
        case Rule::plain:
            if (absentOrDefault(value))
                setDefault();
            else
                target = *value;
            break;

        case Rule::simuMode:
            // The file counts a cabinet (0) and user impulses (1 to 4) as a single-channel preset
            // does; 5 is a channel linked to A, 6 one whose simulation is off.
            if (absentOrDefault(value))
                setDefault();
            else if (*value == 0)
                target = cabinetSourceValue(ZTCabinetSource::unitCabinet);
            else if (*value >= 1 && *value <= 4)
                target = cabinetSourceValue(ZTCabinetSource::unitImpulse);
            else if (*value == 5)
                target = cabinetSourceValue(ZTCabinetSource::linked);
            else if (*value == 6)
                target = cabinetSourceValue(ZTCabinetSource::off);
            // A file value outside 0 to 6 leaves the entry as it was.
            break;

        // Files written here carry TOP_VERSION 4, so reading them back goes through the pre-7
        // remap, the inverse of writtenMicrophone.
        case Rule::microphone:
            if (absentOrDefault(value))
                setDefault();
            else if (header.version < 7)
            {
                // A value the old numbering does not know counts as no value.
                if (const auto microphone = microphoneFromPre7FileValue(*value))
                    target = *microphone;
                else
                    setDefault();
            }
            else
                target = *value;
            break;

        // The writer always stores the inverse of the parameter; frontBackStoredAsIs decides from
        // the header's version, product and software numbers whether this file's value is taken as
        // is or inverted back.
        case Rule::frontBack:
            if (absentOrDefault(value))
                setDefault();
            else if (frontBackStoredAsIs(header.version, header.product, header.softwareMajor,
                                         header.softwareIntermediate, header.softwareMinor))
                target = *value;
            else
                target = *value == 0 ? 1 : 0;
            break;

        // The EQ mode is split over two keys. Bypass 0 gives 0; otherwise TOP_EQ_MODE 0, 1 or 2
        // gives 1, 2 or 3, a missing mode gives 0 and any other mode gives 4. For example bypass 1
        // with mode 2 reads as 3, which writtenEqMode writes back as the pair (1, 2).
        case Rule::eqBypass:
            if (absentOrDefault(value))
                setDefault();
            else if (*value == 0)
                target = 0;
            else
            {
                const auto mode = instance.readKey("TOP_EQ_MODE");
                if (! mode)
                    target = 0;
                else if (*mode >= 0 && *mode <= 2)
                    target = *mode + 1;
                else
                    target = 4;
            }
            break;

        // With a unit that has an input boost the parameter holds the boost, not the file's
        // volume. TOP_BOOST_IN wins when present; otherwise the volume less 95 is clamped to 0
        // through the boost maximum, so volume 100 with a maximum of 12 gives 5, and the writer
        // turns 5 back into 100.
        case Rule::inputVolume:
            if (absentOrDefault(value))
                setDefault();
            else if (const int boostMaximum = UnitFamily::inputBoostMaximumOf(connectedDeviceType); boostMaximum > 0)
            {
                if (const auto boost = instance.readKey("TOP_BOOST_IN"))
                    target = *boost;
                else
                    target = juce::jlimit(0, boostMaximum,
                                          (int) juce::jlimit<juce::int64>(-1000, 1000, (juce::int64) *value - 95));
            }
            else
                target = *value;
            break;

        // Files before version 5 hold the level itself; later ones hold a curve index, mapped by
        // levelFromCurveIndex and clamped to 0 through 127. Written files say version 4 and store
        // the raw level, so they come back through the first branch.
        case Rule::levelOut:
            if (absentOrDefault(value))
                setDefault();
            else if (header.version < 5)
                target = *value;
            else if (const auto level = levelFromCurveIndex(*value))
                target = juce::jlimit(0, 127, *level);
            else
                setDefault(); // an index beyond the curve counts as no value
            break;

        // Runs only from read's second pass, after every other key. An absent element leaves the
        // row alone. Otherwise the EQ mode ends as 1: a nonzero bypass first fills eqGain1 through
        // eqGainHigh with 20 when the EQ mode was 0, and a zero bypass clears the low-cut
        // frequency.
        case Rule::lowCutBypass:
            if (! value)
                break;
            if (*value != 0)
            {
                if (row[P::eqMode] == 0)
                    for (int p = P::eqGain1; p <= P::eqGainHigh; ++p)
                        row[static_cast<std::size_t>(p)] = 20;
            }
            else
            {
                row[P::eqFreqLow] = 0;
            }
            row[P::eqMode] = 1;
            break;

        // Only a missing element falls back to the firmware-3 key; unlike the plain rule, -1 is
        // stored as it stands.
        case Rule::exciterLow:
            // Firmware-3 files carry this parameter as the exciter frequency.
            if (value)
                target = *value;
            else if (const auto frequency = instance.readKey("TOP_EXCITER_FREQ"))
                target = *frequency;
            else
                setDefault();
            break;

        // The same fallback as exciterLow, from the firmware-3 gain key.
        case Rule::exciterHigh:
            if (value)
                target = *value;
            else if (const auto gain = instance.readKey("TOP_EXCITER_GAIN"))
                target = *gain;
            else
                setDefault();
            break;

        // Read by a partner rule or by DualPreset::read itself, or carrying nothing to read.
        case Rule::cabinetName:
        case Rule::eqMode:
        case Rule::boostIn:
        case Rule::exciterGain:
        case Rule::exciterFreq:
        case Rule::constant:
        case Rule::emptyText:
            break;
    }
}

// The inverse of the simuMode read rule: every user impulse is written as 1, and any source not
// listed is written as 0.
int writtenSimuMode(int parameter) noexcept
{
    switch (ztCabinetSourceFromValue(parameter))
    {
        case ZTCabinetSource::off: return 6;
        case ZTCabinetSource::unitCabinet: return 0;
        case ZTCabinetSource::unitImpulse: return 1;
        case ZTCabinetSource::linked: return 5;
        default: return 0;
    }
}

// The microphone in the pre-7 file numbering; a parameter outside the inverse table is replaced by
// the table's default before indexing.
int writtenMicrophone(int parameter) noexcept
{
    if (parameter < 0 || parameter >= static_cast<int>(micRemapPre7Inverse.size()))
        parameter = ztParameterTable[P::microphone].defaultDeviceValue;
    return micRemapPre7Inverse[static_cast<std::size_t>(parameter)];
}

/** What sets the two written layouts apart besides their keys. */
struct DualLayout
{
    LayoutKeys keys;
    // Whether EQ mode 4 has a file form; without it, mode 4 is written as the bypassed pair (0,
    // 0).
    bool fifthEqMode;
    // Whether the header carries TOP_IS_ARCADE_PRESET.
    bool arcadePresetFlag;
};

constexpr DualLayout currentLayout { inCurrent, true, true };
constexpr DualLayout firmware3Layout { inFirmware3, false, false };

/** The pair (bypass, mode) that carries parameter 20. */
std::pair<int, int> writtenEqMode(int parameter, const DualLayout& layout) noexcept
{
    // Modes 1 to 3 become bypass 1 with mode 0 to 2; for example 2 gives (1, 1).
    if (parameter >= 1 && parameter <= 3)
        return { 1, parameter - 1 };
    if (parameter == 4 && layout.fifthEqMode)
        return { 1, 3 };
    return { 0, 0 };
}

// Writes one INSTANCE's children in dualKeys order, skipping rows outside the layout and
// converting each value to its file form by the row's rule.
void addInstanceElements(TopTextWriter& instance, const std::array<int, 128>& row, const juce::String& cabinetName,
                         const DualLayout& layout, bool inputBoost)
{
    for (const auto& key : dualKeys)
    {
        if ((key.layouts & layout.keys) == 0)
            continue;
        // A row without a parameter gets 0 here; constant rows write key.parameter itself, not
        // this value.
        const int value = key.parameter >= 0 ? row[static_cast<std::size_t>(key.parameter)] : 0;
        switch (key.rule)
        {
            case Rule::cabinetName:
                // Cut to the field length, the same limit that send and saveDualPresetFile use.
                instance.add(key.key, cabinetName.substring(0, cabinetNameFieldLength));
                break;
            case Rule::simuMode:
                instance.add(key.key, writtenSimuMode(value));
                break;
            case Rule::microphone:
                instance.add(key.key, writtenMicrophone(value));
                break;
            case Rule::frontBack:
                // Always written inverted; frontBackStoredAsIs decides on reading whether to turn
                // it back.
                instance.add(key.key, value == 0 ? 1 : 0);
                break;
            case Rule::eqBypass:
                instance.add(key.key, writtenEqMode(value, layout).first);
                break;
            case Rule::eqMode:
                instance.add(key.key, writtenEqMode(value, layout).second);
                break;
            case Rule::boostIn:
                // Units without an input boost get no TOP_BOOST_IN element at all.
                if (inputBoost)
                    instance.add(key.key, value);
                break;
            case Rule::inputVolume:
                // With a boost, the volume key gets the boost plus 95, capped at 107; the reader
                // prefers TOP_BOOST_IN and otherwise subtracts 95 again.
                instance.add(key.key, inputBoost ? (int) std::min<juce::int64>((juce::int64) value + 95, 107) : value);
                break;
            case Rule::constant:
                instance.add(key.key, key.parameter);
                break;
            case Rule::emptyText:
                instance.add(key.key, juce::String());
                break;
            case Rule::plain:
            case Rule::levelOut:
            case Rule::lowCutBypass:
            case Rule::exciterLow:
            case Rule::exciterHigh:
            case Rule::exciterGain:
            case Rule::exciterFreq:
                instance.add(key.key, value);
                break;
        }
    }
}

// Builds the whole document: the header, then one INSTANCE per row with IDs 0 and 1. TOP_VERSION
// is 4 in either layout, which decides the reading rules when the file comes back, and TOP_ROUTING
// is not written, so it reads back as 0.
juce::String createDocument(const DualPresetSource& source, const DualPresetWriteSettings& settings, const DualLayout& layout)
{
    const auto& unit = settings.unit;
    TopTextWriter out;
    out.open("TOP");
    // Only two-channel types get a product code; for any other type the header has no TOP_PRODUCT.
    if (UnitFamily::isTwoChannel(unit.deviceType))
        out.add("TOP_PRODUCT", *productCodeForDeviceType(unit.deviceType));
    out.add("TOP_VERSION", 4);
    out.add("TOP_NB_INST", 2);
    out.add("TOP_VER_SOFT_MAJ", unit.softwareMajor);
    out.add("TOP_VER_SOFT_INT", unit.softwareIntermediate);
    out.add("TOP_VER_SOFT_MIN", unit.softwareMinor);
    out.add("TOP_VER_HARD_MAJ", unit.firmwareMajor);
    out.add("TOP_VER_HARD_MIN", unit.firmwareMinor);
    if (layout.arcadePresetFlag)
        out.add("TOP_IS_ARCADE_PRESET", settings.arcadePreset ? 1 : 0);

    out.open("INSTANCES");
    // The written unit's device type, not that of a connected unit, decides whether the boost form
    // is used.
    const bool inputBoost = UnitFamily::inputBoostMaximumOf(unit.deviceType) > 0;
    for (int i = 0; i < DualPreset::numInstances; ++i)
    {
        out.open("INSTANCE", "ID", i);
        addInstanceElements(out, source.values[static_cast<std::size_t>(i)], source.cabinetNames[static_cast<std::size_t>(i)],
                            layout, inputBoost);
        out.close();
    }
    return out.finish();
}

const DualLayout& layoutFor(const DualPresetWriteSettings& settings) noexcept
{
    // Firmware major 3 or below gets the firmware-3 layout; major 4 gets the current one.
    return settings.unit.firmwareMajor <= 3 ? firmware3Layout : currentLayout;
}
} // namespace

bool DualPreset::loadFile(const juce::File& file, DeviceType connectedDeviceType)
{
    if (! file.existsAsFile())
        return false;
    const auto document = TopDocument::parseFile(file);
    if (document == nullptr || ! document->rootIs("TOP"))
        return false;
    // The name is set only after the document parsed, from the file name without its extension.
    presetName = file.getFileNameWithoutExtension();
    read(*document, connectedDeviceType);
    return true;
}

bool DualPreset::loadFromText(const juce::String& name, const juce::String& text, DeviceType connectedDeviceType)
{
    // Unlike loadFile, any root element is accepted.
    const auto document = TopDocument::parse(text);
    if (document == nullptr)
        return false;
    presetName = name;
    read(*document, connectedDeviceType);
    return true;
}

void DualPreset::read(const TopDocument& document, DeviceType connectedDeviceType)
{
    // Indexed in step with headerKeys.
    int* const headerFields[] = { &product, &version, &routing, &instanceCount, &softwareMajor,
                                  &softwareIntermediate, &softwareMinor, &firmwareMajor, &firmwareMinor, &arcadePreset };
    for (std::size_t i = 0; i < std::size(headerKeys); ++i)
        *headerFields[i] = document.readHeaderKey(headerKeys[i]).value_or(0);

    // Without INSTANCES the header is still replaced, but every row and cabinet name keeps its old
    // value and the one-instance copy below is skipped.
    const auto* instances = document.findChild(document.root(), "INSTANCES");
    if (instances == nullptr)
        return;

    for (const auto& instance : document.children(*instances))
    {
        // Only rows 0 and 1 exist; a negative or larger ID is no instance of this store.
        const int id = document.readInstanceId(instance);
        if (id < 0 || id >= numInstances)
            continue;

        auto& row = values[static_cast<std::size_t>(id)];
        const TopElementIndex elements(document, instance);
        // The current layout's keys name every parameter; the firmware-3 exciter keys are read
        // as their fall-backs.
        for (const auto& key : dualKeys)
        {
            // Firmware-3-only rows are skipped; a firmware-3 file shares most key names with the
            // current layout, so the same rows read it.
            if ((key.layouts & inCurrent) == 0)
                continue;
            // A cabinet name is replaced only when its element exists.
            if (key.rule == Rule::cabinetName)
            {
                if (const auto* name = elements.find(key.key))
                    cabinetNames[static_cast<std::size_t>(id)] = document.readText(*name);
                continue;
            }
            readDualPresetParam(elements, row, *this, key, connectedDeviceType);
        }
        // The firmware-3 low-cut bypass folds into the EQ and low-cut values, so it comes once
        // they are all read.
        for (const auto& key : dualKeys)
            if (key.rule == Rule::lowCutBypass)
                readDualPresetParam(elements, row, *this, key, connectedDeviceType);
    }

    // A one-instance file also fills instance 1 from instance 0, both values and cabinet name.
    if (instanceCount == 1)
    {
        values[1] = values[0];
        cabinetNames[1] = cabinetNames[0];
    }
}

int DualPreset::getParam(unsigned instance, unsigned n) const noexcept
{
    // The arguments are unsigned, so a negative index arrives as a large one and also gives 0.
    if (instance >= static_cast<unsigned>(numInstances) || n >= static_cast<unsigned>(numParameters))
        return 0;
    return values[instance][n];
}

juce::String DualPreset::getCabinetName(unsigned instance) const
{
    return instance < static_cast<unsigned>(numInstances) ? cabinetNames[instance] : juce::String();
}

void DualPreset::send(int slot, PresetSender& sender) const
{
    sender.sendName(slot, presetName, UnitFamily::presetNumbersOf(true).nameLength);

    std::array<juce::uint8, 60> arguments {};
    auto fillCabinetName = [&](int instance) {
        // The buffer holds the slot's low byte, the instance, then each name character as its low
        // byte, zero-padded up to cabinetNameFieldLength; characters past that length are dropped.
        arguments[0] = static_cast<juce::uint8>(slot & 0xff);
        arguments[1] = static_cast<juce::uint8>(instance);
        const auto& name = cabinetNames[static_cast<std::size_t>(instance)];
        for (int i = 0; i < cabinetNameFieldLength; ++i)
            arguments[static_cast<std::size_t>(2 + i)] = i < name.length() ? static_cast<juce::uint8>(name[i] & 0xff) : 0;
    };

    // Both messages use the cabinet-name mailbox, where a newer message replaces an unsent
    // one: the second waits until the writer has sent the first.
    fillCabinetName(0);
    sender.sendCabinetName(static_cast<int>(arguments.size()), arguments.data());
    sender.pause(5);
    fillCabinetName(1);
    sender.pause(5);
    sender.sendCabinetName(static_cast<int>(arguments.size()), arguments.data());
    sender.pause(5);

    // The value blocks go last, after both names.
    sender.sendParameterBlocks(slot, values[0].data(), values[1].data());
}

DualPreset& dualPresetStore()
{
    // Created on first use and kept for the rest of the program.
    static DualPreset store;
    return store;
}

bool loadDualPresetFile(const juce::File& file, PresetUnitAccess& unit)
{
    // The connected unit's device type picks the input-volume rule and defaults.
    if (! dualPresetStore().loadFile(file, unit.getUnitInfo().deviceType))
    {
        programLog.logPrintf("Error reading preset file %s", file.getFileName());
        return false;
    }
    // Reached only when the store was loaded.
    unit.presetFileLoaded(file);
    return true;
}

bool loadDualPresetFromText(const juce::String& name, const juce::String& text, DeviceType connectedDeviceType)
{
    return dualPresetStore().loadFromText(name, text, connectedDeviceType);
}

int getDualPresetParam(unsigned instance, unsigned n)
{
    return dualPresetStore().getParam(instance, n);
}

juce::String getDualPresetCabinetName(unsigned instance)
{
    return dualPresetStore().getCabinetName(instance);
}

void sendLoadedDualPreset(int slot, PresetSender& sender)
{
    dualPresetStore().send(slot, sender);
}

bool saveDualPresetFile(const juce::File& file, bool fromUnit, const PresetUnitAccess& unit)
{
    // Entries from numParameters to 127 of each row stay 0.
    DualPresetSource source;
    for (int i = 0; i < DualPreset::numInstances; ++i)
    {
        auto& row = source.values[static_cast<std::size_t>(i)];
        for (int n = 0; n < DualPreset::numParameters; ++n)
            row[static_cast<std::size_t>(n)] = fromUnit ? unit.getChannelDumpValue(i, n) : unit.getParameterValue(n, i);

        juce::String name;
        // Without a dump, a user-impulse source takes its name from the user-impulse entry chosen
        // by the wave parameter; any other source uses the unit cabinet entry chosen by the
        // cabinet parameter.
        if (fromUnit)
            name = unit.getPresetDumpCabinetName(i);
        else if (ztCabinetSourceFromValue(row[P::simuMode]) == ZTCabinetSource::unitImpulse)
            name = nameFromEntryBytes([&](int offset) { return unit.getUserImpulseByte(0, row[P::wave], offset); });
        else
            name = nameFromEntryBytes([&](int offset) { return unit.getUnitCabinetEntryByte(row[P::cabinet], offset); });
        source.cabinetNames[static_cast<std::size_t>(i)] = name.substring(0, cabinetNameFieldLength);
    }
    // The unit's info and arcade mode form the settings, so this unit's firmware version and
    // device type choose the layout and the product code.
    return writeDualPresetXml(file, source, { unit.getUnitInfo(), unit.getArcadeMode() });
}

juce::String createDualPresetText(const DualPresetSource& source, const DualPresetWriteSettings& settings)
{
    return createDocument(source, settings, layoutFor(settings));
}

bool writeDualPresetXml(const juce::File& file, const DualPresetSource& source, const DualPresetWriteSettings& settings)
{
    return writeTopDocument(createDualPresetText(source, settings), file);
}

int getDualPresetDefault(int n, DeviceType connectedDeviceType)
{
    // Checked before the range test. The default is 0 with a boost and 95 without, and 95 is also
    // the file volume the writer gives a boost of 0.
    if (n == P::inputVol)
        return UnitFamily::inputBoostMaximumOf(connectedDeviceType) > 0 ? 0 : 95;
    // Any other n outside the row gives 0.
    if (n < 0 || n >= DualPreset::numParameters)
        return 0;
    return ztParameterTable[static_cast<std::size_t>(n)].defaultDeviceValue;
}
} // namespace zavori
