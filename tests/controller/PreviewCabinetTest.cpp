/*
 * Tests that decodePreviewCabinet turns a zlib-compressed XML container into a CabinetListEntry,
 * and that the converter can rebuild an image from that entry. The Cab root's attributes fill the
 * entry's fields, and its CabDsc text fills the description. Hex-encoded Qvx, Image and Image_b
 * children carry the data file and the pictures. CabinetConverter::loadCabinetEntryDataFromMemory
 * then joins the entry's header to the payload that follows the data file's own header. Each
 * malformed input makes the decoder return false and leaves the entry untouched.
 */
#include "controller/CabinetConverter.h"
#include "controller/PreviewCabinet.h"
#include "platform/PictureOnDemand.h"
#include "support/ScopedLogCapture.h"
#include "web/CabinetFixtures.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
// Builds a self-closing element whose Data attribute holds the bytes as hex, the form in which the
// decoder reads each embedded file.
juce::String hexPayload(const char* element, const juce::MemoryBlock& data)
{
    return "<" + juce::String(element) + " Data=\"" + test::hexOf(data) + "\"/>";
}

// Wraps the children in a Cab root with fixed attributes and a CabDsc text, then compresses the
// whole document. The first test's field checks expect exactly these values: Size 5, Open 1,
// Instrument 1, Hauteur 300 and CrdMicX 40.
juce::MemoryBlock previewOf(const juce::String& children)
{
    return test::zlibOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cab Version=\"2\" Size=\"5\" Open=\"1\" Instrument=\"1\""
                        " Hauteur=\"300\" CrdMicX=\"40\"><CabDsc>Closed back</CabDsc>"
                        + children + "</Cab>");
}
} // namespace

TEST(PreviewCabinet, ADownloadedContainerBecomesTheEntryTheConvertersRead)
{
    // The last argument sets the length of the data file's own header. The payload therefore
    // starts 4 + 240 bytes into the file, which the final check relies on.
    const auto data = test::cabinetDataFile(5, 1, 1, 240);
    // Image fills the front picture and Image_b the back one. No element is given for the top
    // picture, so it must stay null.
    const auto bytes = previewOf(hexPayload("Qvx", data) + hexPayload("Image", test::pngBytes(4, 3, juce::Colours::red))
                                 + hexPayload("Image_b", test::pngBytes(2, 2, juce::Colours::blue)));

    CabinetListEntry entry;
    ASSERT_TRUE(decodePreviewCabinet(bytes, "Big Cab", entry));
    EXPECT_EQ(entry.name, "Big Cab");
    EXPECT_TRUE(entry.online);
    EXPECT_EQ(entry.data, data);
    // The entry's header is the 216 bytes that follow the data file's first 4 bytes.
    EXPECT_EQ(std::memcmp(entry.header->data(), static_cast<const char*>(data.getData()) + 4, 216), 0);
    EXPECT_EQ(entry.size, 5);
    EXPECT_TRUE(entry.open);
    EXPECT_EQ(entry.instrument, 1);
    EXPECT_EQ(entry.description, "Closed back");
    EXPECT_EQ(entry.hauteur, 300);
    // The CrdMicX attribute lands in crdMicXBack.
    EXPECT_EQ(entry.crdMicXBack, 40);
    EXPECT_EQ(entry.frontImage.getWidth(), 4);
    EXPECT_EQ(entry.backImage.getWidth(), 2);
    EXPECT_TRUE(entry.topImage.isNull());
    // Decoded when shown, as every picture from outside; what they show is what was sent.
    EXPECT_TRUE(isPictureOnDemand(entry.frontImage));
    // Pixel (3, 2) is the last pixel of the 4×3 picture, so reading it forces the whole picture to
    // decode.
    EXPECT_EQ(entry.frontImage.getPixelAt(3, 2), juce::Colours::red);

    // The header comes from the entry, the payload from after the data file's own header.
    juce::MemoryBlock image;
    ASSERT_TRUE(CabinetConverter::loadCabinetEntryDataFromMemory(entry, image));
    // The size is the 216-byte header plus the 3000-byte payload that follows the data file's
    // 240-byte own header.
    ASSERT_EQ(image.getSize(), 216 + 3000u);
    EXPECT_EQ(std::memcmp(image.getData(), entry.header->data(), 216), 0);
    EXPECT_EQ(std::memcmp(static_cast<const char*>(image.getData()) + 216, static_cast<const char*>(data.getData()) + 4 + 240, 3000), 0);
}

TEST(PreviewCabinet, BytesThatAreNoCabinetChangeNothing)
{
    test::ScopedLogCapture log;
    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Each case fails at a different stage: decompression, no Qvx element, a Qvx element without
    // Data, an own header too short to hold a cabinet header, and an own header that runs past the
    // end of the file.
    const Case cases[] = {
        { "not zlib", juce::MemoryBlock("plain text", 10) },
        { "no data file", previewOf(hexPayload("Image", test::pngBytes(4, 3, juce::Colours::red))) },
        { "data file elsewhere", previewOf("<Qvx ext=\"true\"/>") },
        { "own header shorter than a cabinet header", previewOf(hexPayload("Qvx", test::cabinetDataFile(5, 1, 1, 100))) },
        { "own header longer than the file", [] {
              auto data = test::cabinetDataFile(5, 1, 1, 216);
              // Raising this byte of the length field makes the stated own-header length larger
              // than the whole file.
              static_cast<juce::uint8*>(data.getData())[1] = 0x7f; // 32,728 bytes claimed
              return previewOf(hexPayload("Qvx", data));
          }() },
    };
    for (const auto& c : cases)
    {
        CabinetListEntry entry;
        // A preset name acts as a marker: if it is still there afterwards, the failed decode wrote
        // nothing into the entry.
        entry.name = "kept";
        EXPECT_FALSE(decodePreviewCabinet(c.bytes, "Big Cab", entry)) << c.what;
        EXPECT_EQ(entry.name, "kept") << c.what;
    }
}
} // namespace zavori
