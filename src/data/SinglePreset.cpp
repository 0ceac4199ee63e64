#include "data/SinglePreset.h"

#include "data/TopConversions.h"
#include "data/TopDocument.h"

#include <cmath>

namespace zavori
{
namespace
{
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

constexpr int microphoneParameter = 13;
constexpr int frontBackParameter = 16;
constexpr int levelParameter = 24;

/** The instance elements in the order they are written; -1 marks the cabinet name, the
    parameters 24 the level pair (curve index first, then dB). */
constexpr std::array<int, 31> writtenParameters {
    0, 1, 2, 3, 4, 5, -1, 7, 6, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
    25, 26, 27, 28, 29, 30, 31, 32, 33, 24, 24
};

/** Parameters whose keys carry their value as it is, in reading order. */
constexpr std::array<int, 27> plainParameters {
    0, 1, 2, 3, 4, 5, 7, 6, 13, 14, 15, 17, 18, 19, 20, 21, 22, 23, 25, 26, 27, 28, 29, 30, 31, 32, 33
};

juce::uint8 lowByte(int value) noexcept
{
    return static_cast<juce::uint8>(static_cast<unsigned>(value) & 0xffu);
}
} // namespace

void SinglePreset::initFromUnit(const PresetUnitInfo& unit, juce::uint8 arcadeFlag)
{
    header.fill(255);
    if (const auto product = productCodeForDeviceType(unit.deviceType))
        header[productByte] = lowByte(*product);
    header[versionByte] = 9;
    header[softwareMajorByte] = lowByte(unit.softwareMajor);
    header[softwareIntermediateByte] = lowByte(unit.softwareIntermediate);
    header[softwareMinorByte] = lowByte(unit.softwareMinor);
    header[firmwareMajorByte] = lowByte(unit.firmwareMajor);
    header[firmwareMinorByte] = lowByte(unit.firmwareMinor);
    header[arcadeByte] = arcadeFlag;
    header[instanceCountByte] = 1;
}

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
    const int stored = parameter == 34 ? header[arcadeByte] : values[parameter];
    return clampSinglePresetValue(static_cast<int>(parameter), stored);
}

void SinglePreset::setValue(unsigned parameter, int value) noexcept
{
    if (parameter < static_cast<unsigned>(parameterCount))
        values[parameter] = value;
}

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
    for (int i = 0; i < headerSize; ++i)
    {
        if (const auto value = document.readHeaderKey(headerKeys[static_cast<std::size_t>(i)]))
            header[static_cast<std::size_t>(i)] = lowByte(*value);
        else if (i == arcadeByte)
            header[arcadeByte] = 0;
    }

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
    int microphone = values[microphoneParameter];
    bool anyInstanceRead = false;

    for (const auto& instance : document.children(*instances))
    {
        if (document.readInstanceId(instance) > 0)
            break;
        anyInstanceRead = true;
        const TopElementIndex elements(document, instance);

        for (const int p : plainParameters)
        {
            const auto value = elements.readKey(singlePresetParameterTable[static_cast<std::size_t>(p)].key);
            if (! value)
                continue;
            if (p == microphoneParameter)
                microphone = *value;
            else
                values[static_cast<std::size_t>(p)] = *value;
        }

        if (const auto* name = elements.find("TOP_NOM_MESURE"))
            cabinetName = document.readText(*name);

        if (const auto frontBack = elements.readKey("TOP_FRONTBACK"))
            values[frontBackParameter] = frontBackAsIs ? *frontBack : (*frontBack == 0 ? 1 : 0);

        int& level = values[levelParameter];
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
        level = juce::jlimit(0, 127, level);
    }

    if (! anyInstanceRead)
        return;

    if (version <= 6)
    {
        // A value outside the old numbering counts as no microphone element.
        const auto remapped = microphoneFromPre7FileValue(microphone);
        values[microphoneParameter] = remapped ? *remapped : *microphoneFromPre7FileValue(getDefaultValue(microphoneParameter));
    }
    else
    {
        values[microphoneParameter] = microphone;
    }
}

juce::String SinglePreset::toText() const
{
    TopTextWriter out;
    out.open("TOP");
    for (int i = 0; i < headerSize; ++i)
        out.add(headerKeys[static_cast<std::size_t>(i)], header[static_cast<std::size_t>(i)]);

    out.open("INSTANCES");
    const int level = values[levelParameter];
    for (int id = 0; id < header[instanceCountByte]; ++id)
    {
        out.open("INSTANCE", "ID", id);
        bool levelIndexWritten = false;
        for (const int p : writtenParameters)
        {
            if (p < 0)
                out.add("TOP_NOM_MESURE", cabinetName);
            else if (p == frontBackParameter)
                out.add("TOP_FRONTBACK", values[frontBackParameter] == 0 ? 1 : 0);
            else if (p == levelParameter && ! levelIndexWritten)
            {
                out.add("TOP_LEVEL_OUT_L", curveIndexForLevel(level));
                levelIndexWritten = true;
            }
            else if (p == levelParameter)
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
