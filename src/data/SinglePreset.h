#pragma once

#include "data/PresetUnitInfo.h"
#include "data/SinglePresetParameterTable.h"

#include <juce_core/juce_core.h>

#include <array>

namespace zavori
{
class TopDocument;

/** One preset of a single-channel unit (Pelka, D.R.X.) as a one-instance .top file holds it:
    thirteen header bytes, 35 parameter values and the cabinet name. A plain value object: it
    reads and writes files and knows nothing of the unit.

    Header bytes, in file order: 0 product code, 1 dialect version, 2 routing, 3 global level
    in, 4 global level out, 5 number of instances, 6 power-amp link, 7 to 9 editor version
    (major, intermediate, minor), 10 and 11 firmware version (major, minor), 12 arcade flag.
    The arcade flag stands for parameter 34; the stored value 34 is not used. */
class SinglePreset
{
public:
    static constexpr int headerSize = 13;
    static constexpr int parameterCount = singlePresetParameterCount;

    enum LoadResult
    {
        loaded = 0,
        notTopExtension = 1,
        notXmlDocument = 2
    };

    /** Every header byte and value 0, no cabinet name. */
    SinglePreset() = default;

    /** Fills the header for a file written now: product code of the unit's device type (255
        when it has none), version 9, the editor's and the unit's versions, one instance, the
        arcade flag; the unused bytes 255. Values and cabinet name stay. */
    void initFromUnit(const PresetUnitInfo& unit, juce::uint8 arcadeFlag);

    void setArcadeFlag(juce::uint8 flag) noexcept { header[12] = flag; }
    /** Header byte index (0 to 12); 0 for any other index. */
    juce::uint8 getHeaderByte(int index) const noexcept;
    /** Sets header byte index (0 to 12); other indexes are ignored. */
    void setHeaderByte(int index, juce::uint8 value) noexcept;

    static int getDefaultValue(int parameter) noexcept;

    /** Parameters 0 to 33 as stored, 34 as the arcade flag, limited to the parameter's range;
        0 for any other number. */
    int getValue(unsigned parameter) const noexcept;
    /** Stores the value unclamped for parameters 0 to 34; other numbers are ignored. */
    void setValue(unsigned parameter, int value) noexcept;
    const int* getValues() const noexcept { return values.data(); }

    juce::String getCabinetName() const { return cabinetName; }
    void setCabinetName(const juce::String& name) { cabinetName = name; }

    /** Reads a .top document. Files whose extension (or formatExtension, when given) is not
        exactly ".top" give notTopExtension, files that are not XML documents notXmlDocument;
        both leave the object as it was. */
    int loadFile(const juce::File& file, const juce::String& formatExtension = {});
    /** Reads a .top document held in memory; notXmlDocument leaves the object as it was. */
    int loadFromText(const juce::String& text);
    /** Reads a parsed document, whatever its root element's name. */
    void read(const TopDocument& document);

    /** The one-instance document's text, byte for byte as the unit family's files hold it: the
        header, then as many instances as header byte 5 says. */
    juce::String toText() const;
    /** Writes the document; false (and a log line) when the file could not be written, in
        which case an existing file is left as it was. */
    bool writeFile(const juce::File& file) const;

private:
    std::array<juce::uint8, headerSize> header {};
    std::array<int, parameterCount> values {};
    juce::String cabinetName;
};
} // namespace zavori
