#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <vector>

namespace zavori
{
/** The working record of one import of a binary preset of an earlier edition (".preset",
    ".pvm", binary ".top"): the file's bytes laid out as the unit's preset records, and the 35
    values decoded from the first record. */
class LegacyPresetImage
{
public:
    static constexpr int recordSize = 1322;
    static constexpr int maxRecords = 100;
    static constexpr int imageSize = maxRecords * recordSize + 16;

    LegacyPresetImage() : image(static_cast<std::size_t>(imageSize), 0) {}

    /** The name field of the first record: one character per byte up to the first zero, at
        most 32 characters for layout versions 1 and below, else 256. */
    juce::String getName() const;

    /** Decoded value k limited to the single-channel preset limits; 0 for k above 34. */
    int getValue(unsigned k) const noexcept;

    juce::uint8 getByte(int index) const noexcept;
    void setByte(int index, int value) noexcept;
    /** The layout version: byte 1, signed. Versions 4 and above move every parameter byte two
        places on. */
    int getLayoutVersion() const noexcept { return static_cast<juce::int8>(getByte(1)); }

    std::array<int, 35> decoded {};

private:
    std::vector<juce::uint8> image;
};

/** What a reader made of a file's bytes. */
enum class LegacyReadResult
{
    read,
    /** Too short, of the wrong length for its format, or not readable at all: the user is told. */
    unreadable,
    /** A binary .top of a format no edition wrote: refused without a message. */
    unknownFormat
};

/** Chooses the reader by the file's extension, or by formatExtension when given (".preset",
    ".pvm", ".top", letter case counting), reads and decodes. False for any other extension and
    for a file the reader refuses; for an unreadable file the user is shown "Cannot read file: "
    and its path. */
bool importLegacyPreset(LegacyPresetImage& image, const juce::File& file, const juce::String& formatExtension = {});

bool readPresetFile(LegacyPresetImage& image, const juce::File& file);
bool readPvmFile(LegacyPresetImage& image, const juce::File& file);
bool readBinaryTopFile(LegacyPresetImage& image, const juce::File& file);

/** The readers over a file's bytes. fileLength is the whole file's length when only its start
    was read (formats 1 and 2 of binary .top files are recognised by their length). */
LegacyReadResult readPresetData(LegacyPresetImage& image, const void* data, std::size_t size);
LegacyReadResult readPvmData(LegacyPresetImage& image, const void* data, std::size_t size);
LegacyReadResult readBinaryTopData(LegacyPresetImage& image, const void* data, std::size_t size,
                                   juce::int64 fileLength = -1);

/** Fills the 35 decoded values from the first record of the image. */
void decodeLegacyParameters(LegacyPresetImage& image);
} // namespace zavori
