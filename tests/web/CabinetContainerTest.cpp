/*
 * Tests for unpackCabinetContainer, which reads a zlib-compressed XML cabinet description, writes
 * its hex payload elements out as files beside it and rewrites the container without them. Each
 * test builds containers inside a fresh temporary folder and uses a log capture to check what was
 * written, renamed, refused or deleted. The tests also cover checksum stamping, cutting a long
 * description, description-only mode and broken or oversized input. They check the helpers
 * isReadableHexPayload, decodeHexPayload and checksumStampDate directly as well.
 */
#include "support/JucePrinters.h"
#include "support/ScopedLogCapture.h"
#include "support/TestSupport.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/CabinetFixtures.h"
#include "web/KeptDescription.h"

#include <juce_cryptography/juce_cryptography.h>

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
juce::String container(const juce::String& children)
{
    // Wraps the given child markup in a Cab root that has a UTF-8 declaration, three attributes
    // and a plain CabDsc child, so every container also carries description content that must
    // survive the unpacking.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" Studio=\"Quorle\" Hauteur=\"300\">"
           "<CabDsc>Closed back</CabDsc>" + children + "</Cab>";
}

juce::String payload(const char* element, const juce::MemoryBlock& data, const juce::String& extra = {})
{
    // Builds a self-closing payload element whose Data attribute holds the hex text of the bytes;
    // extra is inserted before Data, so it should start with a space, as in " ext=\"no\"".
    return "<" + juce::String(element) + extra + " Data=\"" + test::hexOf(data) + "\"/>";
}

std::unique_ptr<juce::XmlElement> readBack(const juce::File& file)
{
    std::unique_ptr<juce::XmlElement> root;
    // The read's result is ignored, so root is whatever the read leaves in it; callers assert it
    // is non-null before using it.
    CabinetDescriptionFile::read(file, root);
    return root;
}

juce::MemoryBlock bytes(std::initializer_list<int> values)
{
    juce::MemoryBlock data;
    // Each value becomes one byte, so the values passed here stay within 0 to 255.
    for (int v : values)
        data.append(&v, 1); // little-endian: the low byte first
    return data;
}
} // namespace

class CabinetContainerTest : public ::testing::Test
{
protected:
    // Resolves a bare file name inside this test's temporary folder, where containers and the
    // files unpacked from them sit side by side.
    juce::File file(const juce::String& name) const { return folder.file(name); }

    // A fresh folder per test keeps files written by one test from changing what another finds
    // already installed.
    test::TemporaryFolder folder;
    // Collects the log lines written while a test runs, so tests can require a specific error line
    // or none at all.
    test::ScopedLogCapture log;
};

TEST_F(CabinetContainerTest, PayloadsBecomeFilesAndThePlainDescriptionStays)
{
    const auto data = test::cabinetDataFile(5, 0, 1);
    const auto front = test::pngBytes(4, 3, juce::Colours::red);
    const auto card = test::pngBytes(2, 2, juce::Colours::blue);
    auto cab = file("Box.qlcab");
    // The container is Box.qlcab, so the Qvx payload should land in Box.qvx, Image in BoxF and
    // Image_c in BoxC; the mics element is not a payload and must stay in the description.
    test::writeZlibXml(cab, container(payload("Qvx", data) + payload("Image", front) + payload("Image_c", card)
                                      + "<mics><m name=\"SM57\"/></mics>"));

    bool verified = false;
    ASSERT_TRUE(unpackCabinetContainer(cab, false, &verified, {}));
    EXPECT_FALSE(verified) << "no checksum expected: left alone";
    // In the full mode the container keeps its name; only the description-only mode renames it.
    EXPECT_EQ(cab, file("Box.qlcab"));

    EXPECT_EQ(test::readBytes(file("Box.qvx")), data);
    EXPECT_EQ(test::readBytes(file("BoxF")), front);
    EXPECT_EQ(test::readBytes(file("BoxC")), card);
    // No Image_t payload was given, so no top picture may be written.
    EXPECT_FALSE(file("BoxT").exists());

    auto root = readBack(cab);
    ASSERT_NE(root, nullptr);
    for (auto* gone : { "Qvx", "Image", "Image_c" })
        EXPECT_EQ(root->getChildByName(gone), nullptr) << gone;
    EXPECT_EQ(root->getStringAttribute("Studio"), "Quorle");
    EXPECT_EQ(root->getChildByName("CabDsc")->getAllSubText(), "Closed back");
    EXPECT_NE(root->getChildByName("mics"), nullptr);

    // The rewrite is what the program writes: a declaration naming UTF-8, in a zlib stream.
    const auto raw = test::readBytes(cab);
    ASSERT_GT(raw.getSize(), 2u);
    // 0x78 is the first byte of a zlib stream header, which tells a zlib rewrite apart from plain
    // XML.
    EXPECT_EQ((unsigned char) raw[0], 0x78);
    juce::MemoryInputStream in(raw, false);
    juce::GZIPDecompressorInputStream inflated(in);
    EXPECT_TRUE(inflated.readEntireStreamAsString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // Unpacked once, there is nothing left to do.
    const auto before = test::readBytes(cab);
    // A second run finds no payloads left, so it returns true without touching the file or logging
    // anything.
    EXPECT_TRUE(unpackCabinetContainer(cab, false, &verified, {}));
    EXPECT_EQ(test::readBytes(cab), before);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().joinIntoString("\n").toStdString();
}

TEST_F(CabinetContainerTest, DataFileRules)
{
    const auto data = test::cabinetDataFile(1, 1, 0);
    struct Case
    {
        const char* name;
        juce::String qvx;         // the "Qvx" element
        bool dataFileBefore;      // a data file is already there
        bool result;
        bool qvxRemoved;
        bool containerKept;
        juce::MemoryBlock dataAfter; // empty: no data file afterwards
        const char* logLine;
    };
    const auto old = bytes({ 1, 2, 3 });
    // The ext values true, " yes" and 1 all mark the data file as external: an existing Box.qvx is
    // kept, even when a Data attribute is present, and the Qvx element is removed. An external
    // file that is missing makes the call fail, removes the container and logs Err 234 with its
    // path. With ext no or false the embedded data replaces any old file.
    const Case cases[] = {
        { "ext true, file there",  "<Qvx ext=\"true\"/>",  true,  true,  true,  true,  old,  "" },
        { "ext yes, file there",   "<Qvx ext=\" yes\" Data=\"0102\"/>", true, true, true, true, old, "" },
        { "ext 1, file missing",   "<Qvx ext=\"1\"/>",     false, false, false, false, {}, "Err 234" },
        { "ext no: data inside",   payload("Qvx", data, " ext=\"no\""), true, true, true, true, data, "" },
        { "ext false: data inside", payload("Qvx", data, " ext=\"false\""), false, true, true, true, data, "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // Each case starts from a known state, either no data file or the three old bytes.
        file("Box.qvx").deleteRecursively();
        if (c.dataFileBefore)
            test::writeBytes(file("Box.qvx"), old);

        auto cab = file("Box.qlcab");
        test::writeZlibXml(cab, container(c.qvx));

        EXPECT_EQ(unpackCabinetContainer(cab, false, nullptr, {}), c.result);
        EXPECT_EQ(cab.existsAsFile(), c.containerKept);
        if (c.containerKept)
        {
            auto root = readBack(cab);
            ASSERT_NE(root, nullptr);
            EXPECT_EQ(root->getChildByName("Qvx") == nullptr, c.qvxRemoved);
        }
        EXPECT_EQ(test::readBytes(file("Box.qvx")), c.dataAfter);
        // An empty expected block stands for no data file at all, so existence is checked
        // separately from the content.
        EXPECT_EQ(file("Box.qvx").existsAsFile(), ! c.dataAfter.isEmpty());
        // An empty logLine means the case requires no particular log line.
        if (*c.logLine != 0)
        {
            EXPECT_TRUE(log.contains(juce::String(c.logLine) + " " + folder.file("Box.qlcab").getFullPathName()));
        }
    }
}

// A payload that holds no bytes is a broken container (a cut or forged download), never an
// order to delete what is installed: nothing is written and the container stays for a later try.
TEST_F(CabinetContainerTest, UnreadablePayloadRefusesTheContainerAndKeepsTheInstalledFiles)
{
    const auto good = payload("Image_b", test::pngBytes(2, 2, juce::Colours::blue));
    struct Case
    {
        const char* name;
        juce::String children;
        bool descriptionOnly;
        bool refused;
    };
    // A payload that exists but decodes to nothing usable refuses the whole container. For
    // example, "cafe is not bad" starts with hex letters but its i, s, n, o and t are not hex
    // digits, and " 0 " holds only one digit. The last two cases show that payloads the mode does
    // not write out are never checked: the data file in description-only mode, and a data file
    // marked external.
    const Case cases[] = {
        { "empty data file",        "<Qvx Data=\"\"/>" + good,                 false, true },
        { "data file without Data", "<Qvx ext=\"no\"/>" + good,                 false, true },
        { "data file not hex",      "<Qvx Data=\"zz\"/>" + good,               false, true },
        { "data file of words",     "<Qvx Data=\"cafe is not bad\"/>" + good,  false, true },
        { "one digit only",         "<Qvx Data=\" 0 \"/>" + good,              false, true },
        { "empty front picture",    good + "<Image Data=\"\"/>",               false, true },
        { "card picture not hex",   good + "<Image_c Data=\"PNG\"/>",          false, true },
        { "top picture, no Data",   "<Image_t/>" + good,                       true,  true },
        // Only what the mode writes out counts.
        { "data file skipped",      "<Qvx Data=\"\"/>" + good,                 true,  false },
        { "external data file",     "<Qvx ext=\"1\" Data=\"\"/>" + good,       false, false },
    };

    const auto old = bytes({ 1, 2, 3 });
    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        // Every file that could be written is seeded with the same old bytes, so any write is
        // visible afterwards.
        for (auto* installed : { "Box.qvx", "BoxF", "BoxT", "BoxB", "BoxC" })
            test::writeBytes(file(installed), old);
        // A description-only run that succeeds stores its result as Box.qlcab, so this name is
        // cleared before each case starts.
        file("Box.qlcab").deleteFile();
        // The description-only cases use the .infocab name, matching the mode that renames the
        // file to .qlcab.
        auto cab = file(c.descriptionOnly ? "Box.infocab" : "Box.qlcab");
        test::writeZlibXml(cab, container(c.children));
        const auto before = test::readBytes(cab);
        const auto path = cab.getFullPathName();

        EXPECT_EQ(unpackCabinetContainer(cab, c.descriptionOnly, nullptr, {}), ! c.refused);
        EXPECT_EQ(test::readBytes(file("Box.qvx")), old);
        for (auto* picture : { "BoxF", "BoxT", "BoxC" })
            EXPECT_EQ(test::readBytes(file(picture)), old) << picture;

        if (c.refused)
        {
            EXPECT_EQ(cab.getFullPathName(), path);
            EXPECT_EQ(test::readBytes(cab), before);
            // Image_b is a well-formed payload; it is left unwritten because refusal comes before
            // any file is written out.
            EXPECT_EQ(test::readBytes(file("BoxB")), old) << "nothing is written out of a refused container";
            ASSERT_EQ(log.lines().size(), 1) << log.lines().joinIntoString("\n");
            // A refusal logs exactly one line: Err 232, the container path, a colon, and then
            // further text that is not checked.
            EXPECT_TRUE(log.lines()[0].startsWith("Err 232 " + path + ": ")) << log.lines()[0];
        }
        else
        {
            // When the container is accepted, the good Image_b payload replaces BoxB's old bytes.
            EXPECT_NE(test::readBytes(file("BoxB")), old);
            EXPECT_TRUE(log.lines().isEmpty()) << log.lines().joinIntoString("\n");
        }
        // Removes this case's container under whatever name it ended with, so the next case starts
        // without it.
        cab.deleteFile();
    }

    // Blanks, newlines and dashes between digit pairs are accepted. A lone digit, or any character
    // that is not a hex digit, makes the payload unreadable.
    EXPECT_TRUE(isReadableHexPayload("89 50\n4E-47"));
    EXPECT_FALSE(isReadableHexPayload("8"));
    EXPECT_FALSE(isReadableHexPayload("8950g"));
}

TEST_F(CabinetContainerTest, ChecksumStampsTheContainerOnlyWhenItMatches)
{
    const auto data = test::cabinetDataFile(2, 0, 0);
    // The expected checksum is the lowercase MD5 hex of the embedded data file, 32 characters
    // long.
    const auto md5 = juce::MD5(data).toHexString();
    ASSERT_EQ(md5.length(), 32);

    struct Case { const char* name; juce::String expected; bool verifiedAfter; bool stamped; };
    // The comparison is case-sensitive, so the uppercase form of the correct MD5 neither verifies
    // nor stamps. "0" stands for no checksum and leaves verified as the caller set it.
    const Case cases[] = {
        { "matches",    md5,               true,  true },
        { "upper case", md5.toUpperCase(), false, false },
        { "differs",    juce::MD5(juce::MemoryBlock(4)).toHexString(), false, false },
        { "none: 0",    "0",               false, false }, // verified stays as the caller set it
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto cab = file("Box.qlcab");
        test::writeZlibXml(cab, container(payload("Qvx", data)));

        bool verified = false;
        // The stamp's date is the day of the unpacking, which may end while it runs.
        const auto dayBefore = checksumStampDate(juce::Time::getCurrentTime());
        ASSERT_TRUE(unpackCabinetContainer(cab, false, &verified, c.expected));
        const auto dayAfter = checksumStampDate(juce::Time::getCurrentTime());
        EXPECT_EQ(verified, c.verifiedAfter);

        auto root = readBack(cab);
        ASSERT_NE(root, nullptr);
        auto* stamp = root->getChildByName("Qvxmd5");
        EXPECT_EQ(stamp != nullptr, c.stamped);
        if (stamp != nullptr)
        {
            const auto stamped = stamp->getStringAttribute("time");
            EXPECT_TRUE(stamped == dayBefore || stamped == dayAfter) << stamped;
            // The Qvxmd5 stamp is appended as the container's last child element.
            EXPECT_EQ(root->getChildElement(root->getNumChildElements() - 1), stamp);

            // A stamped container is taken as verified without reading the data file again.
            file("Box.qvx").replaceWithText("changed");
            verified = false;
            EXPECT_TRUE(unpackCabinetContainer(cab, false, &verified, c.expected));
            EXPECT_TRUE(verified);
        }
    }

    // JUCE's Time constructor takes a zero-based month, so 11 is December. The stamp format is the
    // day, the short month name and the year.
    EXPECT_EQ(checksumStampDate(juce::Time(2026, 11, 9, 15, 0)), "9 Dec 2026");
}

TEST_F(CabinetContainerTest, DescriptionOnlyModeStoresTheDescriptionUnderItsOwnName)
{
    const auto picture = test::pngBytes(3, 3, juce::Colours::green);

    // One picture: the information file becomes the description beside it.
    auto info = file("Big Box 2.infocab");
    test::writeZlibXml(info, container(payload("Image_t", picture) + payload("Qvx", bytes({ 9 }))));
    // In description-only mode the Qvx payload is not written, so no data is hashed and no stamp
    // is added, even though a checksum was given.
    ASSERT_TRUE(unpackCabinetContainer(info, true, nullptr, "0123456789abcdef0123456789abcdef"));
    // The File passed in is updated to the renamed description, .infocab becoming .qlcab under the
    // same base name.
    EXPECT_EQ(info, file("Big Box 2.qlcab"));
    EXPECT_FALSE(file("Big Box 2.infocab").exists());
    EXPECT_EQ(test::readBytes(file("Big Box 2T")), picture);
    EXPECT_FALSE(file("Big Box 2.qvx").exists()) << "no data file in this mode";
    auto root = readBack(info);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildByName("Image_t"), nullptr);
    EXPECT_NE(root->getChildByName("Qvx"), nullptr);
    EXPECT_EQ(root->getChildByName("Qvxmd5"), nullptr);

    // No payload: nothing is written, the file keeps its name and content.
    auto plain = file("Plain.infocab");
    test::writeZlibXml(plain, container({}));
    const auto before = test::readBytes(plain);
    // With nothing to write, even description-only mode keeps the .infocab name and its bytes.
    EXPECT_TRUE(unpackCabinetContainer(plain, true, nullptr, {}));
    EXPECT_EQ(plain, file("Plain.infocab"));
    EXPECT_EQ(test::readBytes(plain), before);
}

// A description of one unbroken word of 16 MB is read again by every store run and listing: the
// description file written back holds what the program keeps of it, with its pictures or without.
TEST_F(CabinetContainerTest, ALongDescriptionIsStoredCut)
{
    // A single run of o's just under 16 MiB, wrapped in a b element between "L" and "ng".
    // getAllSubText joins it into one word, so the cut cannot fall on a space.
    const auto word = juce::String::repeatedString("o", 16 * 1024 * 1024 - 4096);
    const auto document = [&](const juce::String& children) {
        return "<Cab Version=\"2\" InfDate=\"2016-01-01\"><CabDsc>L<b>" + word + "</b>ng</CabDsc>" + children + "</Cab>";
    };
    const auto picture = test::pngBytes(3, 3, juce::Colours::green);
    struct Case
    {
        const char* name;
        bool descriptionOnly;
        juce::String children;
    };
    const Case cases[] = {
        { "Info.infocab", true, payload("Image_c", picture) },
        { "Bare.infocab", true, {} },
        { "Bought.qlcab", false, payload("Image", picture) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto unpacked = file(c.name);
        test::writeZlibXml(unpacked, document(c.children));
        ASSERT_TRUE(unpackCabinetContainer(unpacked, c.descriptionOnly, nullptr, {}));
        // The rewritten file stays under 4096 bytes because the description is cut to
        // KeptDescription::maxBytes before it is stored.
        EXPECT_LT(unpacked.getSize(), 4096);
        const auto root = readBack(unpacked);
        ASSERT_NE(root, nullptr);
        const auto text = root->getChildByName("CabDsc")->getAllSubText();
        EXPECT_EQ((int) text.getNumBytesAsUTF8(), KeptDescription::maxBytes);
        // The cut keeps the start: "L" followed by the o's.
        EXPECT_TRUE(text.startsWith("Looo"));
        EXPECT_EQ(root->getStringAttribute("InfDate"), "2016-01-01");
    }
    // The pictures are still written out in both modes. Info.infocab's Image_c goes to InfoC and
    // Bought.qlcab's Image goes to BoughtF.
    EXPECT_EQ(test::readBytes(file("InfoC")), picture);
    EXPECT_EQ(test::readBytes(file("BoughtF")), picture);
}

TEST_F(CabinetContainerTest, HexPayloadText)
{
    struct Case { const char* text; juce::MemoryBlock bytes; };
    // Digits are read in either case, so "00ff7F" gives 00, ff and 7f. Separators are skipped and
    // a trailing unpaired digit is dropped, so "a B\n1-2\r\n3" gives ab and 12. Text with no hex
    // digits gives an empty block.
    const Case cases[] = {
        { "00ff7F",          bytes({ 0x00, 0xff, 0x7f }) },
        { "a B\n1-2\r\n3",   bytes({ 0xab, 0x12 }) },      // blanks and signs skipped, odd digit dropped
        { "",                {} },
        { "zz",              {} },
    };
    for (auto& c : cases)
        EXPECT_EQ(decodeHexPayload(c.text), c.bytes) << c.text;
}

TEST_F(CabinetContainerTest, BrokenContainersAreRefusedAndDeleted)
{
    const auto good = test::zlibOf(container(payload("Image", test::pngBytes(2, 2, juce::Colours::red))));
    // Keeps only the first half of a valid zlib stream.
    juce::MemoryBlock truncated(good.getData(), good.getSize() / 2);
    juce::MemoryBlock corrupt(good);
    // XORs every seventh byte from offset 10 onwards, damaging the compressed data while leaving
    // the stream header intact.
    for (size_t i = 10; i < corrupt.getSize(); i += 7)
        corrupt[i] = (char) (corrupt[i] ^ 0x5a);

    struct Case { const char* name; juce::MemoryBlock data; };
    const Case cases[] = {
        { "not zlib",    bytes({ '<', 'C', 'a', 'b', '/', '>' }) },
        { "zlib, no XML", test::zlibOf("just text") },
        { "truncated",   truncated },
        { "corrupt",     corrupt },
        { "empty",       {} },
        { "with a DTD",  test::zlibOf("<!DOCTYPE c [<!ENTITY a \"x\">]><c>&a;</c>") },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        log.clear();
        auto cab = file("Box.qlcab");
        test::writeBytes(cab, c.data);
        bool verified = true;
        // Each broken case makes the call return false, logs Err 233 with the path and deletes the
        // container without writing any picture.
        EXPECT_FALSE(unpackCabinetContainer(cab, false, &verified, "0"));
        EXPECT_TRUE(log.contains("Err 233 " + cab.getFullPathName()));
        EXPECT_FALSE(cab.exists());
        EXPECT_FALSE(file("BoxF").exists());
    }

    auto missing = file("Gone.qlcab");
    EXPECT_FALSE(unpackCabinetContainer(missing, false, nullptr, {}));
    // A container that does not exist logs Err 230 instead; there is nothing to delete.
    EXPECT_TRUE(log.contains("Err 230 " + missing.getFullPathName()));
}

TEST_F(CabinetContainerTest, OversizedContainerIsRefusedWithoutReadingItAll)
{
    // Valid XML that decompresses to more than the limit from a small file.
    juce::MemoryBlock data;
    {
        juce::MemoryOutputStream out(data, false);
        juce::GZIPCompressorOutputStream zlib(out);
        zlib.writeText("<Cab Version=\"2\"><CabDsc>", false, false, nullptr);
        const juce::String filler = juce::String::repeatedString("a", 1 << 20);
        // Filler is written in 1 MiB chunks while the running total is still at or below
        // maxTextBytes, so the loop only ends once the inflated text has passed the limit.
        // Repeated letters compress to well under 1 MiB.
        for (juce::int64 written = 0; written <= CabinetDescriptionFile::maxTextBytes; written += filler.length())
            zlib.writeText(filler, false, false, nullptr);
        zlib.writeText("</CabDsc></Cab>", false, false, nullptr);
        zlib.flush();
    }
    ASSERT_LT(data.getSize(), (size_t) 1 << 20);

    auto cab = file("Huge.qlcab");
    test::writeBytes(cab, data);
    // The refusal is logged with the same Err 233 as a broken container.
    EXPECT_FALSE(unpackCabinetContainer(cab, false, nullptr, {}));
    EXPECT_TRUE(log.contains("Err 233 " + cab.getFullPathName()));
}

TEST_F(CabinetContainerTest, WhatCannotBeWrittenStaysInTheContainer)
{
    const auto data = test::cabinetDataFile(1, 0, 0);
    const auto front = test::pngBytes(2, 2, juce::Colours::red);
    const auto back = test::pngBytes(2, 2, juce::Colours::blue);

    // Folders in the way of the data file and the front picture.
    file("Box.qvx").createDirectory();
    file("BoxF").createDirectory();
    auto cab = file("Box.qlcab");
    test::writeZlibXml(cab, container(payload("Qvx", data) + payload("Image", front) + payload("Image_b", back)));

    EXPECT_TRUE(unpackCabinetContainer(cab, false, nullptr, {}));
    EXPECT_TRUE(log.contains("Err 235 " + cab.getFullPathName()));
    EXPECT_TRUE(log.contains("Err 236  " + cab.getFullPathName()));
    EXPECT_EQ(test::readBytes(file("BoxB")), back);

    auto root = readBack(cab);
    ASSERT_NE(root, nullptr);
    // Payloads that could not be written stay in the rewritten container, while the one that was
    // written, Image_b, is removed.
    EXPECT_NE(root->getChildByName("Qvx"), nullptr);
    EXPECT_NE(root->getChildByName("Image"), nullptr);
    EXPECT_EQ(root->getChildByName("Image_b"), nullptr);

    // A rewrite that cannot be stored leaves the container as it was.
    auto info = file("Box.infocab");
    test::writeZlibXml(info, container(payload("Image_t", front)));
    cab.deleteFile();
    // A folder named Box.qlcab blocks the rename that description-only mode needs, so the call
    // fails, logs Err 240 with the .infocab path, and leaves the .infocab with its name and bytes
    // unchanged.
    file("Box.qlcab").createDirectory();
    const auto before = test::readBytes(info);
    EXPECT_FALSE(unpackCabinetContainer(info, true, nullptr, {}));
    EXPECT_TRUE(log.contains("Err 240  " + file("Box.infocab").getFullPathName()));
    EXPECT_EQ(info, file("Box.infocab"));
    EXPECT_EQ(test::readBytes(info), before);
}
} // namespace zavori
