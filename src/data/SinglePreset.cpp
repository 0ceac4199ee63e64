/*
 * Holds a single-channel preset as a 13-byte header plus one value per parameter, and converts it
 * to and from .top text. Reading takes the header keys, resets every value to its table default,
 * then overlays instance elements, translating front/back, output level and microphone according
 * to the file's version. Writing emits the header and then one identical instance for each count
 * in the header's instance byte.
 */
#include "data/SinglePreset.h"

#include "data/ParameterTables.h"
#include "data/TopConversions.h"
#include "data/TopDocument.h"

#include <cmath>

namespace zavori
{
namespace
{
// Indexed like the header: key i is read into and written from header[i], so this order must match
// HeaderByte.
constexpr std::array<const char*, SinglePreset::headerSize> headerKeys {
    "TOP_PRODUCT", "TOP_VERSION", "TOP_ROUTING", "TOP_GLOBAL_LEVEL_IN", "TOP_GLOBAL_LEVEL_OUT",
    "TOP_NB_INST", "TOP_LINK_PAMP", "TOP_VER_SOFT_MAJ", "TOP_VER_SOFT_INT", "TOP_VER_SOFT_MIN",
    "TOP_VER_HARD_MAJ", "TOP_VER_HARD_MIN", "TOP_IS_ARCADE_PRESET"
};

enum HeaderByte
{
    productByte = 0,
    versionByte = 1,
    instanceCountByte = 5,
    softwareMajorByte = 7,
    softwareIntermediateByte = 8,
    softwareMinorByte = 9,
    firmwareMajorByte = 10,
    firmwareMinorByte = 11,
    arcadeByte = 12
};

namespace P = PelkaParameter;

/** The instance elements in the order they are written; -1 marks the cabinet name, the
    output volume twice the level pair (curve index first, then dB). */
constexpr std::array<int, 31> writtenParameters {
    P::pwAmpOnOff, P::pwAmpModel, P::pwAmpVolume, P::pwAmpPresence, P::pwAmpDepth, P::pwAmpCharacter, -1,
    P::simuMode, P::simuOnOff, P::microphone, P::distance, P::center, P::frontBack, P::eqOnOff, P::eqMode,
    P::eqGain1, P::eqGain2, P::eqGain3, P::eqGain4, P::eqGain5, P::reverbOnOff, P::reverbRoom,
    P::reverbDryWet, P::arcadeGuitarBass, P::arcadePowerAmp, P::arcadeDistance, P::arcadeTone,
    P::arcadeContour, P::arcadeLevel, P::outVolume, P::outVolume
};

/** Parameters whose keys carry their value as it is, in reading order. */
constexpr std::array<int, 27> plainParameters {
    P::pwAmpOnOff, P::pwAmpModel, P::pwAmpVolume, P::pwAmpPresence, P::pwAmpDepth, P::pwAmpCharacter,
    P::simuMode, P::simuOnOff, P::microphone, P::distance, P::center, P::eqOnOff, P::eqMode, P::eqGain1,
    P::eqGain2, P::eqGain3, P::eqGain4, P::eqGain5, P::reverbOnOff, P::reverbRoom, P::reverbDryWet,
    P::arcadeGuitarBass, P::arcadePowerAmp, P::arcadeDistance, P::arcadeTone, P::arcadeContour,
    P::arcadeLevel
};

// Keeps the low eight bits, so values wrap instead of saturating: 256 becomes 0 and -1 becomes
// 255.
juce::uint8 lowByte(int value) noexcept
{
    return static_cast<juce::uint8>(static_cast<unsigned>(value) & 0xffu);
}
} // namespace

void SinglePreset::initFromUnit(const PresetUnitInfo& unit, juce::uint8 arcadeFlag)
{
    // Bytes not set below, such as routing and global levels, stay 255, and so does the product
    // byte when the device type has no product code.
    header.fill(255);
    if (const auto product = productCodeForDeviceType(unit.deviceType))
        header[productByte] = lowByte(*product);
    // On reading, 9 selects the dB level key (version 8 and up) and the current microphone
    // numbering (7 and up).
    header[versionByte] = 9;
    header[softwareMajorByte] = lowByte(unit.softwareMajor);
    header[softwareIntermediateByte] = lowByte(unit.softwareIntermediate);
    header[softwareMinorByte] = lowByte(unit.softwareMinor);
    header[firmwareMajorByte] = lowByte(unit.firmwareMajor);
    header[firmwareMinorByte] = lowByte(unit.firmwareMinor);
    header[arcadeByte] = arcadeFlag;
    header[instanceCountByte] = 1;
}

// Out-of-range indices read as 0 and are ignored by setHeaderByte.
juce::uint8 SinglePreset::getHeaderByte(int index) const noexcept
{
    return index >= 0 && index < headerSize ? header[static_cast<std::size_t>(index)] : 0;
}

void SinglePreset::setHeaderByte(int index, juce::uint8 value) noexcept
{
    if (index >= 0 && index < headerSize)
        header[static_cast<std::size_t>(index)] = value;
}

int SinglePreset::getDefaultValue(int parameter) noexcept
{
    if (parameter < 0 || parameter >= parameterCount)
        return 0;
    return singlePresetParameterTable[static_cast<std::size_t>(parameter)].defaultValue;
}

int SinglePreset::getValue(unsigned parameter) const noexcept
{
    if (parameter >= static_cast<unsigned>(parameterCount))
        return 0;
    // Arcade mode lives in the header's arcade byte, so setValue on it does not change what
    // getValue returns; every result is clamped to the parameter's range.
    const int stored = parameter == P::arcadeMode ? header[arcadeByte] : values[parameter];
    return clampSinglePresetValue(static_cast<int>(parameter), stored);
}

void SinglePreset::setValue(unsigned parameter, int value) noexcept
{
    if (parameter < static_cast<unsigned>(parameterCount))
        values[parameter] = value;
}

// Returns notTopExtension, notXmlDocument or loaded; a non-empty formatExtension is checked in
// place of the file's own extension.
int SinglePreset::loadFile(const juce::File& file, const juce::String& formatExtension)
{
    // The extension is compared exactly: ".TOP" is not a .top document.
    if ((formatExtension.isEmpty() ? file.getFileExtension() : formatExtension) != ".top")
        return notTopExtension;
    const auto document = TopDocument::parseFile(file);
    if (document == nullptr)
        return notXmlDocument;
    read(*document);
    return loaded;
}

int SinglePreset::loadFromText(const juce::String& text)
{
    const auto document = TopDocument::parse(text);
    if (document == nullptr)
        return notXmlDocument;
    read(*document);
    return loaded;
}

void SinglePreset::read(const TopDocument& document)
{
    // A missing header key leaves that byte as it was, except the arcade flag, which falls back to
    // 0.
    for (int i = 0; i < headerSize; ++i)
    {
        if (const auto value = document.readHeaderKey(headerKeys[static_cast<std::size_t>(i)]))
            header[static_cast<std::size_t>(i)] = lowByte(*value);
        else if (i == arcadeByte)
            header[arcadeByte] = 0;
    }

    // Values return to defaults first, so nothing from a previous preset survives; the cabinet
    // name is replaced only when the file has one.
    for (int p = 0; p < parameterCount; ++p)
        values[static_cast<std::size_t>(p)] = getDefaultValue(p);

    const auto* instances = document.findChild(document.root(), "INSTANCES");
    if (instances == nullptr)
        return;

    const int version = header[versionByte];
    const bool frontBackAsIs = frontBackStoredAsIs(version, header[productByte], header[softwareMajorByte],
                                                   header[softwareIntermediateByte], header[softwareMinorByte]);

    // The microphone of an old file is renumbered once, from the value the last instance
    // carried (or the default), however many instances are read.
    int microphone = values[P::microphone];
    bool anyInstanceRead = false;

    for (const auto& instance : document.children(*instances))
    {
        // Reading stops at the first instance whose ID is above 0; an earlier instance's values
        // can be overwritten by a later one.
        if (document.readInstanceId(instance) > 0)
            break;
        anyInstanceRead = true;
        const TopElementIndex elements(document, instance);

        for (const int p : plainParameters)
        {
            const auto value = elements.readKey(singlePresetParameterTable[static_cast<std::size_t>(p)].key);
            if (! value)
                continue;
            if (p == P::microphone)
                microphone = *value;
            else
                values[static_cast<std::size_t>(p)] = *value;
        }

        if (const auto* name = elements.find("TOP_NOM_MESURE"))
            cabinetName = document.readText(*name);

        // Unless stored as-is for this version and unit, the flag is inverted: 0 becomes 1 and any
        // other value 0, the form toText writes.
        if (const auto frontBack = elements.readKey("TOP_FRONTBACK"))
            values[P::frontBack] = frontBackAsIs ? *frontBack : (*frontBack == 0 ? 1 : 0);

        int& level = values[P::outVolume];
        // From version 8 the level is read in dB plus 95: -12.5 dB rounds half to even to -12,
        // giving 83; a non-finite dB leaves the level unchanged.
        if (version >= 8)
        {
            if (const auto* levelDb = elements.find("TOP_LEVEL_OUT_L_DB"))
            {
                const double db = document.readDouble(*levelDb);
                if (std::isfinite(db))
                    level = roundHalfToEven(juce::jlimit(-1000.0, 1000.0, db)) + 95;
            }
        }
        else if (const auto index = elements.readKey("TOP_LEVEL_OUT_L"))
        {
            // Versions 5 to 7 store a curve index, used only if levelFromCurveIndex converts it;
            // older files hold the level itself.
            if (version >= 5)
            {
                if (const auto fromCurve = levelFromCurveIndex(*index))
                    level = *fromCurve;
            }
            else
            {
                level = *index;
            }
        }
        // Runs for every instance read, so a default or directly stored level also ends within 0
        // to 127.
        level = juce::jlimit(0, 127, level);
    }

    // With no instance read, the microphone keeps its default, unremapped.
    if (! anyInstanceRead)
        return;

    if (version <= 6)
    {
        // A value outside the old numbering counts as no microphone element.
        const auto remapped = microphoneFromPre7FileValue(microphone);
        values[P::microphone] = remapped ? *remapped : *microphoneFromPre7FileValue(getDefaultValue(P::microphone));
    }
    else
    {
        values[P::microphone] = microphone;
    }
}

juce::String SinglePreset::toText() const
{
    TopTextWriter out;
    out.open("TOP");
    for (int i = 0; i < headerSize; ++i)
        out.add(headerKeys[static_cast<std::size_t>(i)], header[static_cast<std::size_t>(i)]);

    out.open("INSTANCES");
    const int level = values[P::outVolume];
    // Every instance gets the same values under IDs 0, 1 and onward; a count of 0 writes no
    // instance.
    for (int id = 0; id < header[instanceCountByte]; ++id)
    {
        out.open("INSTANCE", "ID", id);
        bool levelIndexWritten = false;
        for (const int p : writtenParameters)
        {
            // The cabinet name goes where writtenParameters holds -1; the output volume goes out
            // first as a curve index, then in dB as level minus 95, so 83 is written as -12.
            if (p < 0)
                out.add("TOP_NOM_MESURE", cabinetName);
            else if (p == P::frontBack)
                out.add("TOP_FRONTBACK", values[P::frontBack] == 0 ? 1 : 0);
            else if (p == P::outVolume && ! levelIndexWritten)
            {
                out.add("TOP_LEVEL_OUT_L", curveIndexForLevel(level));
                levelIndexWritten = true;
            }
            else if (p == P::outVolume)
                out.add("TOP_LEVEL_OUT_L_DB", juce::String((juce::int64) level - 95));
            else
                out.add(singlePresetParameterTable[static_cast<std::size_t>(p)].key, values[static_cast<std::size_t>(p)]);
        }
        out.close();
    }
    return out.finish();
}

bool SinglePreset::writeFile(const juce::File& file) const
{
    return writeTopDocument(toText(), file);
}
} // namespace zavori
