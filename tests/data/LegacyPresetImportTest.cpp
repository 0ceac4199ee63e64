/*
 * Tests importLegacyPreset on hand-built .preset, .pvm and binary .top files, comparing the 35
 * decoded parameters and the name with expected values. Helpers write little-endian ints and text
 * at fixed offsets, and ScopedWarnings records the message boxes the import raises. The expected
 * vectors show per-format offsets, limits and defaults. Later cases cover record counts beyond the
 * image and files refused with or without a box.
 */
#include <gtest/gtest.h>

#include "data/LegacyPresetImport.h"
#include "data/PresetWarnings.h"
#include "PresetTestSupport.h"

#include <vector>

using namespace zavori;

namespace
{
using Bytes = std::vector<juce::uint8>;

void putInt(Bytes& bytes, std::size_t offset, int value)
{
    // Little-endian: 0x01020304 goes in as 04 03 02 01, and a negative value is written as its
    // two's-complement bytes.
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<juce::uint8>((static_cast<unsigned>(value) >> (8 * i)) & 0xff);
}

void putText(Bytes& bytes, std::size_t offset, const char* text)
{
    // Copies the text without its terminating zero; the buffers here start zeroed, and that zero
    // ends the name.
    for (std::size_t i = 0; text[i] != 0; ++i)
        bytes[offset + i] = static_cast<juce::uint8>(text[i]);
}

/** Collects the message boxes the import asks for while it lives. */
struct ScopedWarnings
{
    // The handler captures this, so the destructor must clear it before the vector goes, or a
    // later warning would write into a dead object.
    ScopedWarnings() { setPresetWarningHandler([this](const PresetWarning& w) { warnings.push_back(w); }); }
    ~ScopedWarnings() { setPresetWarningHandler({}); }
    std::vector<PresetWarning> warnings;
};

LegacyPresetImage import(const juce::File& file, bool expectRead = true)
{
    LegacyPresetImage image;
    // The result is checked against expectRead, so an expected refusal passes while the image is
    // still returned for inspection.
    EXPECT_EQ(importLegacyPreset(image, file), expectRead) << file.getFileName();
    return image;
}

juce::File writeFile(const test::TemporaryFolder& folder, const char* name, const Bytes& bytes)
{
    const auto file = folder.file(name);
    file.replaceWithData(bytes.data(), bytes.size());
    return file;
}

std::vector<int> values(const LegacyPresetImage& image)
{
    std::vector<int> v;
    // Parameters 0 to 34: the first 25 come from the file, the last 10 from laterDefaults.
    for (unsigned k = 0; k < 35; ++k)
        v.push_back(image.getValue(k));
    return v;
}

/** Defaults of parameters 25 to 34, which no earlier edition stored. */
const std::vector<int> laterDefaults { 0, 0, 63, 0, 10, 22, 22, 20, 89, 0 };

std::vector<int> withLaterDefaults(std::vector<int> first25)
{
    // Appends the ten defaults, so expectations list only the 25 values a legacy file stores.
    first25.insert(first25.end(), laterDefaults.begin(), laterDefaults.end());
    return first25;
}
} // namespace

TEST(LegacyPresetImport, PresetFile)
{
    // The .preset layout stores each value as a 4-byte int; 146 bytes reach the EQ switch at
    // offset 142.
    Bytes bytes(146, 0);
    putText(bytes, 0, "OldPreset1");
    putInt(bytes, 18, 3);     // microphone
    putInt(bytes, 22, 40);
    putInt(bytes, 26, 50);
    putInt(bytes, 30, 1);
    putInt(bytes, 90, 100);   // output level above 95: 95
    putInt(bytes, 106, 3);    // EQ mode 1, gain 2
    putInt(bytes, 118, 10);
    putInt(bytes, 122, 11);
    putInt(bytes, 126, 12);
    putInt(bytes, 130, 45);   // above the gain limit
    putInt(bytes, 142, 1);    // EQ on
    test::TemporaryFolder folder;
    const auto image = import(writeFile(folder, "a.preset", bytes));
    EXPECT_EQ(image.getName(), "OldPreset1");
    // Microphone 3 lands at parameter 13, then 40 and 50, EQ on at 17, mode 1 and gain 2 at 18 and
    // 19, then 10, 11, 12, the gain 45 limited to 40, and the output level 100 stored as 95.
    EXPECT_EQ(values(image), withLaterDefaults({ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 40, 50, 1, 1, 1, 2, 10, 11, 12, 40, 95 }));

    // Mode split and level threshold.
    const struct { int eqInt; int level; int mode; int gain; int out; } cases[] = {
        { 0, 95, 0, 0, 0 }, { 1, 96, 1, 0, 95 }, { 0, 200, 0, 0, 0 }, { -3, 127, 0, 0, 95 },
    };
    for (const auto& c : cases)
    {
        putInt(bytes, 106, c.eqInt);
        putInt(bytes, 90, c.level);
        const auto i = import(writeFile(folder, "b.preset", bytes));
        EXPECT_EQ(i.getValue(18), c.mode) << c.eqInt;
        EXPECT_EQ(i.getValue(19), c.gain) << c.eqInt;
        EXPECT_EQ(i.getValue(24), c.out) << c.level;
    }
}

TEST(LegacyPresetImport, PvmFile)
{
    // A 20-byte header, then two records of 166 bytes: 20 + 2 × 166 = 352.
    Bytes bytes(352, 0);
    putInt(bytes, 0, 1);
    putInt(bytes, 12, 7);
    for (std::size_t r = 0; r < 2; ++r)
    {
        const std::size_t start = 20 + 166 * r;
        putText(bytes, start, r == 0 ? "PvmRecord0" : "PvmRecord1");
        putInt(bytes, start + 18, 2 + static_cast<int>(r)); // microphone
        putInt(bytes, start + 22, 33);
        putInt(bytes, start + 50, 2);                        // EQ mode 1, gain 1
        putInt(bytes, start + 54, 5);
        putInt(bytes, start + 110, 120);                     // output level
        putInt(bytes, start + 118, 1);                       // simulation on
        putInt(bytes, start + 134, 0);                       // stored inverted: power amp model 1
        putInt(bytes, start + 138, 25);
        putInt(bytes, start + 142, 100);
        // 200 fills only the low byte, which as a signed byte is negative, so parameter 4 takes
        // its default 64.
        putInt(bytes, start + 146, 200);                     // negative byte: the default
        putInt(bytes, start + 150, 1);
        putInt(bytes, start + 162, 1);
    }
    test::TemporaryFolder folder;
    const auto image = import(writeFile(folder, "two.pvm", bytes));
    EXPECT_EQ(image.getName(), "PvmRecord0");
    // Only record 0 is decoded. It gives power amp model 1 from the stored 0, then 25 and 100, the
    // default 64, microphone 2, 33, EQ mode 1 and gain 1, 5, and output level 120 stored as 95.
    EXPECT_EQ(values(image), withLaterDefaults({ 0, 1, 25, 100, 64, 1, 1, 0, 0, 0, 0, 0, 0, 2, 33, 0, 0, 1, 1, 1, 5, 0, 0, 0, 95 }));
    // Record 1 sits 1322 bytes on in the image, its name starting at record byte 19.
    EXPECT_EQ(image.getByte(1322 + 19), 'P'); // record 1 is read, not decoded
}

TEST(LegacyPresetImport, BinaryTopFormats)
{
    test::TemporaryFolder folder;

    // Format 1: 145 bytes, layout version in file byte 68.
    Bytes f1(145, 0);
    // Byte 1 names the format; the 145-byte length must match exactly, as the 144-byte case
    // further down shows.
    f1[1] = 1;
    f1[3] = 1;                 // amp on
    f1[4] = 2;                 // legacy amp code 2: model 3
    f1[5] = 20;
    putText(f1, 12, "Format One");
    f1[42] = 4;                // microphone
    f1[45] = 1;
    f1[51] = 1;                // EQ on
    f1[69] = 127;              // output level
    f1[71] = 1;                // simulation on
    f1[68] = 1;
    auto image = import(writeFile(folder, "one.top", f1));
    EXPECT_EQ(image.getName(), "Format One");
    // Parameter 1 is model 3 from amp code 2, 13 is microphone 4, and 24 is the level 127 limited
    // to 95.
    EXPECT_EQ(values(image), withLaterDefaults({ 1, 3, 20, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 4, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 95 }));

    // Layout version 4 moves every parameter two bytes on.
    f1[68] = 4;
    // With layout 4, byte 7 feeds parameter 2 and byte 6, still zero, feeds parameter 1, so amp
    // byte 4 no longer counts.
    f1[7] = 9;                 // now parameter 2
    image = import(writeFile(folder, "one.top", f1));
    EXPECT_EQ(image.getValue(1), 0);
    EXPECT_EQ(image.getValue(2), 9);

    // Format 2: 1617 bytes, file byte f at image byte f + 7.
    Bytes f2(1617, 0);
    f2[1] = 2;
    f2[4] = 9;                 // unknown amp code stays, then limited to 7
    putText(f2, 12, "A name longer than thirty-two characters, kept");
    f2[293] = 110;             // output level
    image = import(writeFile(folder, "two.top", f2));
    // The raw amp code 9 is kept at image byte 11 (4 + 7) while parameter 1 is limited to 7; the
    // level 110 at file byte 293 ends as 95.
    EXPECT_EQ(image.getValue(1), 7);
    EXPECT_EQ(image.getByte(11), 9);
    EXPECT_EQ(image.getValue(24), 95);
    EXPECT_EQ(image.getName(), "A name longer than thirty-two characters, kept");

    // Format 3: a header of 10 bytes, then whole records.
    Bytes f3(12 + 1322, 0);
    // Format 3 maps file byte f to image byte f − 2: byte 14 becomes image byte 12, parameter 0 in
    // layout 4, and the name at 21 lands at image byte 19.
    f3[1] = 3;
    f3[3] = 4;                 // layout version
    f3[5] = 1;                 // one record
    f3[14] = 1;                // image byte 12: parameter 0 in layout 4
    putText(f3, 21, "Third");
    image = import(writeFile(folder, "three.top", f3));
    EXPECT_EQ(image.getValue(0), 1);
    EXPECT_EQ(image.getName(), "Third");

    // A record count of 0 supplies the header only.
    f3[5] = 0;
    image = import(writeFile(folder, "three.top", f3));
    EXPECT_EQ(image.getValue(0), 0);
    EXPECT_EQ(image.getName(), "");
}

TEST(LegacyPresetImport, Format3WithMoreRecordsThanTheImageHoldsReadsTheFirstHundred)
{
    // 127 records, all filled with 0xEE, against an image that holds the first hundred.
    Bytes f3(12 + 127 * 1322, 0xEE);
    f3[1] = 3;
    f3[3] = 4;
    f3[5] = 127;
    f3[14] = 1;
    test::TemporaryFolder folder;
    test::PresetLogCapture log;
    const auto image = import(writeFile(folder, "many.top", f3));
    EXPECT_EQ(image.getValue(0), 1);
    // The last byte filled from records is imageSize − 17, so the final 16 bytes of the image stay
    // zero, and the log notes the full count of 127.
    EXPECT_EQ(image.getByte(LegacyPresetImage::imageSize - 17), 0xEE);
    EXPECT_EQ(image.getByte(LegacyPresetImage::imageSize - 16), 0);
    EXPECT_TRUE(log.contains("holds 127 records"));
}

TEST(LegacyPresetImport, RefusedFilesAndTheirMessages)
{
    test::TemporaryFolder folder;
    // 49 bytes is too short for a .preset or .pvm. The 60-byte file has microphone 5 at offset 18,
    // which is read even though the rest is missing.
    Bytes short49(49, 1);
    Bytes short60(60, 0);
    putInt(short60, 18, 5);
    Bytes f1wrong(144, 0);
    f1wrong[1] = 1;
    Bytes f2wrong(1618, 0);
    f2wrong[1] = 2;
    Bytes unknown(200, 0);
    unknown[1] = 7;

    ScopedWarnings boxes;
    // Short .preset and .pvm files raise one non-modal box, wrong .top lengths raise one modal
    // box, and an unknown format, an empty file, an upper-case .PRESET or a .txt are refused with
    // no box.
    const struct { const char* name; const Bytes* bytes; bool read; int boxes; bool modal; } cases[] = {
        { "short.preset", &short49, false, 1, false },
        { "short.pvm", &short49, false, 1, false },
        { "sixty.preset", &short60, true, 0, false }, // read as far as it goes
        { "f1.top", &f1wrong, false, 1, true },
        { "f2.top", &f2wrong, false, 1, true },
        { "f7.top", &unknown, false, 0, false },
        { "empty.top", nullptr, false, 0, false },
        { "caps.PRESET", &short60, false, 0, false },
        { "other.txt", &short60, false, 0, false },
    };
    for (const auto& c : cases)
    {
        boxes.warnings.clear();
        auto file = folder.file(c.name);
        if (c.bytes != nullptr)
            file = writeFile(folder, c.name, *c.bytes);
        else
            file.create(); // an empty file
        const auto image = import(file, c.read);
        ASSERT_EQ(static_cast<int>(boxes.warnings.size()), c.boxes) << c.name;
        if (c.boxes > 0)
        {
            EXPECT_EQ(boxes.warnings[0].title, "Preset");
            // Every box has the title "Preset" and names the file's full path.
            EXPECT_EQ(boxes.warnings[0].text, "Cannot read file: " + file.getFullPathName());
            EXPECT_EQ(boxes.warnings[0].modal, c.modal) << c.name;
        }
        if (c.read)
        {
            EXPECT_EQ(image.getValue(13), 5);
        }
    }

    boxes.warnings.clear();
    LegacyPresetImage image;
    // Calling the .top reader directly on a missing file still raises one box.
    EXPECT_FALSE(readBinaryTopFile(image, folder.file("missing.top")));
    EXPECT_EQ(boxes.warnings.size(), 1u);
}
