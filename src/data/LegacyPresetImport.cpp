/*
 * Imports binary presets of earlier editions into a LegacyPresetImage and decodes the values of
 * its first record. importLegacyPreset picks a file reader by extension. Each file reader loads at
 * most a fixed number of bytes and hands them to a byte-level reader (.preset, .pvm, or binary
 * .top formats 1 to 3). That reader rebuilds the unit's record layout in the image, and on success
 * decodeLegacyParameters reads the 35 values from that layout. Image bytes a reader does not write
 * keep their earlier value, which is zero in a fresh image.
 */
#include "data/LegacyPresetImport.h"

#include "data/DeviceTables.h"
#include "data/PresetWarnings.h"
#include "data/SinglePresetParameterTable.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
/** Image byte of each parameter for layout versions 3 and below; -1 where none is stored. */
constexpr std::array<int, 25> legacyParameterOffsets {
    10, 11, 12, 13, 14, 15, 302, 272, -1, -1, -1, -1, -1, 273, 274, 275, 276, 282, 283, 284, 285, 286, 287, 288, 300
};

// The read limits cover the last int each field table reads: 142 + 4 = 146 for .preset, and 20 +
// 166 + 162 + 4 = 352 for the second .pvm record.
constexpr std::size_t presetFileLength = 146;
constexpr std::size_t pvmFileLength = 352;
// Shorter data is refused by the .preset and .pvm readers. Between this and the full length,
// missing fields read as zero.
constexpr std::size_t minimumPresetLength = 50;
// Binary .top formats 1 and 2 are accepted only at exactly these whole-file lengths.
constexpr juce::int64 format1Length = 145;
constexpr juce::int64 format2Length = 1617;
constexpr int format3HeaderLength = 12;

/** A file's bytes; reading past the end yields 0 bytes and 0 ints, as an unfinished record of
    an earlier edition reads. */
class ByteReader
{
public:
    // A null pointer is taken as zero length, so every read then returns 0.
    ByteReader(const void* d, std::size_t s) : data(static_cast<const juce::uint8*>(d)), size(d != nullptr ? s : 0) {}

    int byteAt(std::size_t offset) const noexcept { return offset < size ? data[offset] : 0; }

    int intAt(std::size_t offset) const noexcept
    {
        // Written as size - offset < 4 so the test cannot wrap. Example: size 50, offset 48 leaves
        // 2 bytes and returns 0. Otherwise the four bytes are read little-endian.
        if (offset > size || size - offset < 4)
            return 0;
        return static_cast<int>(juce::ByteOrder::littleEndianInt(data + offset));
    }

    std::size_t length() const noexcept { return size; }

private:
    const juce::uint8* data;
    std::size_t size;
};

int isZero(int value) noexcept
{
    // Inverted fields store the opposite sense: a stored 0 becomes 1, and any other value,
    // negative included, becomes 0.
    return value == 0 ? 1 : 0;
}

/** A stored byte b above 0 means EQ mode 1 with gain b - 1; otherwise mode b and gain 0. */
void splitEqMode(LegacyPresetImage& image, int base, int value)
{
    // The low byte is taken as signed. Examples: 3 gives mode 1 and gain 2, 0 gives mode 0 and
    // gain 0, and 0xFF (-1) gives mode byte 0xFF and gain 0.
    const int b = static_cast<juce::int8>(value & 0xff);
    if (b > 0)
    {
        image.setByte(base + 285, 1);
        image.setByte(base + 286, b - 1);
    }
    else
    {
        image.setByte(base + 285, b);
        image.setByte(base + 286, 0);
    }
}

void clearBytes(LegacyPresetImage& image, int first, int last)
{
    // Both ends are inclusive. setByte drops indices outside the image.
    for (int i = first; i <= last; ++i)
        image.setByte(i, 0);
}

void fixPowerAmpModel(LegacyPresetImage& image)
{
    // The byte is read as signed, so codes 128..255 reach powerAmpIndexForLegacyCode as negative
    // numbers.
    const int code = static_cast<juce::int8>(image.getByte(11));
    image.setByte(11, powerAmpIndexForLegacyCode(code));
}

/** Reads at most maxBytes of a file; false when it cannot be opened. */
bool readFileStart(const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes, juce::int64& fileLength)
{
    juce::FileInputStream in(file);
    // A missing file or one that cannot be opened gives false, leaving bytes and fileLength
    // untouched.
    if (! file.existsAsFile() || ! in.openedOk())
        return false;
    // The whole length is kept apart from the bytes read, because the .top reader judges formats 1
    // and 2 by the full file while only its start is loaded.
    fileLength = in.getTotalLength();
    in.readIntoMemoryBlock(bytes, (ssize_t) maxBytes);
    return true;
}

void warnUnreadable(const juce::File& file, bool modal)
{
    reportPresetWarning({ "Preset", "Cannot read file: " + file.getFullPathName(), modal });
}
} // namespace

juce::String LegacyPresetImage::getName() const
{
    const int maxLength = getLayoutVersion() <= 1 ? 32 : 256;
    juce::String name;
    for (int i = 0; i < maxLength; ++i)
    {
        const auto b = getByte(19 + i);
        if (b == 0)
            break;
        // Each byte becomes the character with that code, so bytes above 127 are taken as Latin-1
        // code points. A name with no zero byte runs the full 32 or 256 bytes.
        name += juce::String::charToString(static_cast<juce::juce_wchar>(b));
    }
    return name;
}

int LegacyPresetImage::getValue(unsigned k) const noexcept
{
    if (k >= decoded.size())
        return 0;
    return clampSinglePresetValue(static_cast<int>(k), decoded[k]);
}

juce::uint8 LegacyPresetImage::getByte(int index) const noexcept
{
    // Out-of-range indices read 0 and are never written, so offsets computed from record bases
    // cannot leave the vector.
    return index >= 0 && index < imageSize ? image[static_cast<std::size_t>(index)] : 0;
}

void LegacyPresetImage::setByte(int index, int value) noexcept
{
    if (index >= 0 && index < imageSize)
        image[static_cast<std::size_t>(index)] = static_cast<juce::uint8>(value & 0xff);
}

LegacyReadResult readPresetData(LegacyPresetImage& image, const void* data, std::size_t size)
{
    const ByteReader in(data, size);
    if (in.length() < minimumPresetLength)
        return LegacyReadResult::unreadable;

    image.setByte(0, 1);
    // Setting byte 1 to 4 makes the layout version 4, so decodeLegacyParameters reads every
    // parameter two bytes on and getName allows 256 characters.
    image.setByte(1, 4);
    image.setByte(3, 60);
    image.setByte(4, 60);
    image.setByte(5, 1);
    image.setByte(6, 0);
    clearBytes(image, 29, 274);
    clearBytes(image, 311, 1334);
    image.setByte(307, 0);
    image.setByte(308, 0);
    image.setByte(309, 0);
    image.setByte(310, 1);

    // The name is the file's first ten bytes. Byte 29 was cleared just before, so a full ten-byte
    // name still ends there for getName.
    for (int i = 0; i < 10; ++i)
        image.setByte(19 + i, in.byteAt(static_cast<std::size_t>(i)));

    struct Field { std::size_t offset; int imageByte; bool inverted; };
    static constexpr Field fields[] = {
        { 18, 275, false }, { 22, 276, false }, { 26, 277, false }, { 30, 278, false }, { 34, 279, true },
        { 38, 281, false }, { 42, 282, false }, { 50, 293, false }, { 54, 294, false }, { 58, 296, false },
        { 62, 297, false }, { 66, 298, false }, { 70, 299, false }, { 74, 300, false }, { 78, 301, false },
        { 82, 305, true }, { 86, 306, true }, { 90, 302, false }, { 94, 303, false }, { 98, 307, false },
        { 102, 280, false }, { 110, 292, true }, { 114, 295, true }, { 118, 287, false }, { 122, 288, false },
        { 126, 289, false }, { 130, 290, false }, { 134, 291, false }, { 138, 283, true }, { 142, 284, false },
    };
    for (const auto& f : fields)
    {
        // Each field is a 4-byte int stored as one byte (its low 8 bits), so an int of 300 becomes
        // 44. Inverted fields store isZero of the int instead.
        const int value = in.intAt(f.offset);
        image.setByte(f.imageByte, f.inverted ? isZero(value) : value);
    }
    splitEqMode(image, 0, in.intAt(106));
    return LegacyReadResult::read;
}

LegacyReadResult readPvmData(LegacyPresetImage& image, const void* data, std::size_t size)
{
    const ByteReader in(data, size);
    if (in.length() < minimumPresetLength)
        return LegacyReadResult::unreadable;

    // Unlike .preset, bytes 0 and 2 come from the low bytes of the file's ints at 0 and 12.
    image.setByte(0, in.intAt(0));
    image.setByte(1, 4);
    image.setByte(2, in.intAt(12));
    image.setByte(3, 60);
    image.setByte(4, 60);
    image.setByte(5, 2);
    image.setByte(6, 0);

    struct Field { std::size_t offset; int imageByte; bool inverted; };
    static constexpr Field fields[] = {
        { 18, 275, false }, { 22, 276, false }, { 26, 277, false }, { 30, 278, false }, { 34, 279, true },
        { 38, 280, false }, { 42, 281, false }, { 46, 282, false }, { 54, 287, false }, { 58, 288, false },
        { 62, 289, false }, { 66, 290, false }, { 70, 291, false }, { 74, 292, true }, { 78, 293, false },
        { 82, 294, false }, { 86, 295, true }, { 90, 296, false }, { 94, 297, false }, { 98, 298, false },
        { 102, 299, false }, { 106, 300, false }, { 110, 302, false }, { 114, 303, false }, { 118, 304, false },
        { 122, 305, true }, { 126, 306, true }, { 130, 307, false }, { 134, 13, true }, { 138, 14, false },
        { 142, 15, false }, { 146, 16, false }, { 150, 17, false }, { 154, 18, false }, { 158, 283, true },
        { 162, 284, false },
    };

    for (int r = 0; r < 2; ++r)
    {
        // Record r starts at file byte 20 + 166r and lands recordSize apart in the image. Record 1
        // reads from file byte 186 and writes from image byte 1322.
        const std::size_t start = 20 + 166 * static_cast<std::size_t>(r);
        const int base = LegacyPresetImage::recordSize * r;
        for (int i = 0; i < 10; ++i)
            image.setByte(base + 19 + i, in.byteAt(start + static_cast<std::size_t>(i)));
        clearBytes(image, base + 29, base + 274);
        image.setByte(base + 307, 0);
        image.setByte(base + 308, 0);
        image.setByte(base + 309, 0);
        image.setByte(base + 310, 1);
        clearBytes(image, base + 311, base + 1334);

        for (const auto& f : fields)
        {
            const int value = in.intAt(start + f.offset);
            image.setByte(base + f.imageByte, f.inverted ? isZero(value) : value);
        }
        // The EQ int sits at offset 50 within each .pvm record, not 106 as in .preset.
        splitEqMode(image, base, in.intAt(start + 50));
    }
    return LegacyReadResult::read;
}

LegacyReadResult readBinaryTopData(LegacyPresetImage& image, const void* data, std::size_t size, juce::int64 fileLength)
{
    const ByteReader in(data, size);
    // A negative fileLength, the default, means the data is the whole file, so its size stands in.
    if (fileLength < 0)
        fileLength = static_cast<juce::int64>(in.length());

    image.setByte(0, in.byteAt(0));
    image.setByte(1, in.byteAt(1));
    // File byte 1 selects the format and is also copied to image byte 1, the layout version.
    // Format 2 keeps 2 there, format 3 overwrites it from file byte 3, and format 1 overwrites it
    // below.
    const int format = in.byteAt(1);

    if (format == 3)
    {
        for (int i = 0; i < 10; ++i)
            image.setByte(i, in.byteAt(static_cast<std::size_t>(2 + i)));

        // The record count is read as signed and capped at 100. Zero or a negative count gives end
        // <= 0, so nothing past the header is copied. Example: 3 records copy image bytes 10..3965
        // from file bytes 12..3967.
        int records = static_cast<juce::int8>(image.getByte(3));
        if (records > LegacyPresetImage::maxRecords)
        {
            // The image holds 100 records; only the first is ever decoded.
            programLog.logPrintf("Preset file holds %i records, reading the first %i", records, LegacyPresetImage::maxRecords);
            records = LegacyPresetImage::maxRecords;
        }
        const int end = records * LegacyPresetImage::recordSize;
        for (int imageByte = 10; imageByte < end; ++imageByte)
            image.setByte(imageByte, in.byteAt(static_cast<std::size_t>(imageByte + 2)));
        return LegacyReadResult::read;
    }

    if (format == 2)
    {
        // The check is on the whole file's length, not on the bytes read.
        if (fileLength != format2Length)
            return LegacyReadResult::unreadable;
        image.setByte(0, in.byteAt(2));
        // File bytes 3..1607 go to image bytes 10..1614. Image bytes 2..9 keep their earlier
        // values.
        for (std::size_t f = 3; f <= 1607; ++f)
            image.setByte(static_cast<int>(f) + 7, in.byteAt(f));
        fixPowerAmpModel(image);
        return LegacyReadResult::read;
    }

    if (format == 1)
    {
        if (fileLength != format1Length)
            return LegacyReadResult::unreadable;
        image.setByte(0, in.byteAt(2));
        for (std::size_t f = 3; f <= 8; ++f)
            image.setByte(static_cast<int>(f) + 7, in.byteAt(f));
        for (std::size_t f = 9; f <= 40; ++f)
            image.setByte(static_cast<int>(f) + 7, in.byteAt(f));
        // Parameter bytes move up 231 places, so file bytes 41..144 land at image bytes 272..375.
        for (std::size_t f = 41; f <= 144; ++f)
            image.setByte(static_cast<int>(f) + 231, in.byteAt(f));
        // Must follow the copy: image bytes 299 and 300 hold file bytes 68 and 69, which become
        // the layout version and byte 2.
        image.setByte(1, image.getByte(299));
        image.setByte(2, image.getByte(300));
        fixPowerAmpModel(image);
        return LegacyReadResult::read;
    }

    return LegacyReadResult::unknownFormat;
}

void decodeLegacyParameters(LegacyPresetImage& image)
{
    // Example: with a shift of 2, parameter 1 reads byte 13 instead of 11.
    const int shift = image.getLayoutVersion() >= 4 ? 2 : 0;
    for (int k = 0; k < static_cast<int>(image.decoded.size()); ++k)
    {
        auto& value = image.decoded[static_cast<std::size_t>(k)];
        const int defaultValue = singlePresetParameterTable[static_cast<std::size_t>(k)].defaultValue;
        // The -1 offsets of the table sit only at k 8..12. Those rows are settled before the table
        // is read, so no -1 is ever used as an offset.
        if (k >= 8 && k <= 12)
        {
            value = 0;
            continue;
        }
        if (k >= 25)
        {
            value = defaultValue;
            continue;
        }
        const int b = static_cast<juce::int8>(image.getByte(legacyParameterOffsets[static_cast<std::size_t>(k)] + shift));
        // The byte is read as signed. Parameter 24 becomes 95 only above 95, else 0. Other rows
        // keep 0..127 and take the default for a stored 128..255, for example 0xF0 read as -16.
        if (k == 24)
            value = b > 95 ? 95 : 0;
        else
            value = b >= 0 ? b : defaultValue;
    }
}

bool readPresetFile(LegacyPresetImage& image, const juce::File& file)
{
    juce::MemoryBlock bytes;
    juce::int64 length = 0;
    // An open failure and a too-short file give the same non-modal warning.
    if (! readFileStart(file, presetFileLength, bytes, length)
        || readPresetData(image, bytes.getData(), bytes.getSize()) != LegacyReadResult::read)
    {
        warnUnreadable(file, false);
        return false;
    }
    return true;
}

bool readPvmFile(LegacyPresetImage& image, const juce::File& file)
{
    juce::MemoryBlock bytes;
    juce::int64 length = 0;
    if (! readFileStart(file, pvmFileLength, bytes, length)
        || readPvmData(image, bytes.getData(), bytes.getSize()) != LegacyReadResult::read)
    {
        warnUnreadable(file, false);
        return false;
    }
    return true;
}

bool readBinaryTopFile(LegacyPresetImage& image, const juce::File& file)
{
    juce::MemoryBlock bytes;
    juce::int64 length = 0;
    // Enough for a 12-byte header plus a full image. Format 3 needs imageSize + 2 of it at most.
    const std::size_t maxBytes = format3HeaderLength + static_cast<std::size_t>(LegacyPresetImage::imageSize);
    if (! readFileStart(file, maxBytes, bytes, length))
    {
        // Warnings for .top files are modal, unlike those of the .preset and .pvm readers.
        warnUnreadable(file, true);
        return false;
    }
    switch (readBinaryTopData(image, bytes.getData(), bytes.getSize(), length))
    {
        case LegacyReadResult::read: return true;
        case LegacyReadResult::unreadable: warnUnreadable(file, true); return false;
        case LegacyReadResult::unknownFormat: return false;
    }
    return false;
}

bool importLegacyPreset(LegacyPresetImage& image, const juce::File& file, const juce::String& formatExtension)
{
    // A given formatExtension overrides the file's own, so a file can be read in a chosen format
    // whatever its name.
    const auto extension = formatExtension.isEmpty() ? file.getFileExtension() : formatExtension;
    bool read = false;
    if (extension == ".preset")
        read = readPresetFile(image, file);
    else if (extension == ".pvm")
        read = readPvmFile(image, file);
    else if (extension == ".top")
        read = readBinaryTopFile(image, file);

    // Decoding runs only after a successful read, so a refused file leaves decoded as it was.
    if (read)
        decodeLegacyParameters(image);
    return read;
}
} // namespace zavori
