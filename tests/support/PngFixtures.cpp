/*
 * Builds PNG files chunk by chunk: pngChunk writes a big-endian length, the type, the data and a
 * zlib CRC, and pngFile puts the signature before the chunks given, checking nothing.
 * hostilePictures derives its damaged, lying and oversized cases from one sound 5 x 4 RGBA file
 * and records what the decoder must make of each.
 */
#include "support/PngFixtures.h"

#include <zlib.h>

namespace zavori::test
{
namespace
{
void writeBigEndian(juce::MemoryOutputStream& out, juce::uint32 value)
{
    // The cast keeps the 32-bit pattern, so a value above 0x7fffffff still goes out as its four
    // bytes, most significant first.
    out.writeIntBigEndian((int) value);
}


juce::MemoryBlock firstBytes(const juce::MemoryBlock& data, size_t count)
{
    // A count past the end yields the whole block.
    return juce::MemoryBlock(data.getData(), juce::jmin(count, data.getSize()));
}

/** The bytes of a literal, embedded zeros included, without its terminating zero. */
template <size_t N>
juce::MemoryBlock text(const char (&s)[N])
{
    // N counts the terminating zero: "Comment\0hello" has N = 14 and gives 13 bytes, with its
    // embedded zero kept.
    return juce::MemoryBlock(s, N - 1);
}
} // namespace

juce::MemoryBlock pngChunk(const char* type, const juce::MemoryBlock& data, juce::int64 lengthField)
{
    juce::MemoryOutputStream out;
    // A negative lengthField uses the data's real size; any other value is written as it is while
    // the data stays whole, so the field can lie.
    writeBigEndian(out, (juce::uint32) (lengthField >= 0 ? lengthField : (juce::int64) data.getSize()));
    out.write(type, 4);
    out.write(data.getData(), data.getSize());
    // The CRC covers the type and the data but not the length, so a chunk with a lying length
    // still carries a correct CRC.
    auto crc = ::crc32(0, reinterpret_cast<const Bytef*>(type), 4);
    crc = ::crc32(crc, static_cast<const Bytef*>(data.getData()), (uInt) data.getSize());
    writeBigEndian(out, (juce::uint32) crc);
    return out.getMemoryBlock();
}

juce::MemoryBlock pngHeaderChunk(juce::uint32 width, juce::uint32 height, int bitDepth, int colourType, bool interlaced)
{
    juce::MemoryOutputStream data;
    writeBigEndian(data, width);
    writeBigEndian(data, height);
    data.writeByte((char) bitDepth);
    data.writeByte((char) colourType);
    data.writeByte(0); // deflate
    data.writeByte(0); // adaptive filtering
    data.writeByte(interlaced ? 1 : 0);
    return pngChunk("IHDR", data.getMemoryBlock());
}

juce::MemoryBlock pngDataChunk(int width, int height, int bytesPerPixel, juce::uint8 fill)
{
    // Each row is a filter-type byte followed by width * bytesPerPixel bytes: 5 pixels of 4 bytes
    // give 21.
    juce::MemoryBlock row((size_t) (1 + width * bytesPerPixel));
    row.fillWith(fill);
    row[0] = 0; // filter "none"

    juce::MemoryOutputStream deflated;
    {
        // The inner scope ends the compressor, finishing its stream, before deflated is read.
        juce::GZIPCompressorOutputStream zlib(deflated);
        for (int y = 0; y < height; ++y)
            zlib.write(row.getData(), row.getSize());
        zlib.flush();
    }
    return pngChunk("IDAT", deflated.getMemoryBlock());
}

juce::MemoryBlock pngEndChunk()
{
    return pngChunk("IEND", {});
}

juce::MemoryBlock pngFile(std::initializer_list<juce::MemoryBlock> chunks)
{
    static const juce::uint8 signature[] = { 0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a };
    juce::MemoryOutputStream out;
    out.write(signature, sizeof signature);
    for (const auto& c : chunks)
        out.write(c.getData(), c.getSize());
    return out.getMemoryBlock();
}

std::vector<HostilePicture> hostilePictures()
{
    const auto header = pngHeaderChunk(5, 4);
    const auto pixels = pngDataChunk(5, 4, 4, 0x80);
    const auto sound = pngFile({ header, pixels, pngEndChunk() });
    // The 8-byte signature plus the 25-byte header chunk (12 bytes of framing, 13 of data) makes
    // 33.
    const auto headerEnd = (size_t) 8 + header.getSize();
    const auto hugeLength = (juce::int64) 0x7fffffff;

    std::vector<HostilePicture> pictures;
    pictures.push_back({ "a sound picture", sound, true, 5, 4 });
    pictures.push_back({ "cut after its header", firstBytes(sound, headerEnd), false });
    // Past the IDAT chunk's length and type fields and halfway into its bytes, so the file ends
    // inside the image data.
    pictures.push_back({ "cut in its image data", firstBytes(sound, headerEnd + 8 + pixels.getSize() / 2), false });
    pictures.push_back({ "without its end chunk", pngFile({ header, pixels }), true, 5, 4 });
    pictures.push_back({ "a text chunk whose length says 2 GB",
                         pngFile({ header, pngChunk("tEXt", text("Comment\0hello"), hugeLength) }), false });
    pictures.push_back({ "a compressed text chunk whose length says 2 GB",
                         pngFile({ header, pngChunk("zTXt", text("Comment\0\0x"), hugeLength) }), false });
    pictures.push_back({ "an unknown chunk whose length says 2 GB",
                         pngFile({ header, pngChunk("prVt", text("private data"), hugeLength), pixels, pngEndChunk() }),
                         false });
    // The field claims 4 of the 12 data bytes, so a reader takes the next four as the CRC, which
    // does not match.
    pictures.push_back({ "an unknown chunk with a wrong length",
                         pngFile({ header, pngChunk("prVt", text("private data"), 4), pixels, pngEndChunk() }), false });
    pictures.push_back({ "text, profile and unknown chunks it does not read",
                         pngFile({ header, pngChunk("tEXt", text("Comment\0hello")),
                                   pngChunk("iCCP", text("profile\0\0\x78\x9c\x03\x00\x00\x00\x00\x01")),
                                   pngChunk("prVt", text("private data")), pixels, pngEndChunk() }),
                         true, 5, 4 });
    pictures.push_back({ "a header claiming 100000 x 100000 pixels",
                         pngFile({ pngHeaderChunk(100000, 100000), pixels, pngEndChunk() }), false });
    // 64 MB of pixels in 65 KB: within the side limit, over the pixel cap.
    pictures.push_back({ "a decompression bomb of 8192 x 8192 pixels",
                         pngFile({ pngHeaderChunk(8192, 8192, 8, 0), pngDataChunk(8192, 8192, 1, 0), pngEndChunk() }),
                         false });
    pictures.push_back({ "the largest picture taken, 2048 x 2048 pixels",
                         pngFile({ pngHeaderChunk(2048, 2048, 8, 0), pngDataChunk(2048, 2048, 1, 0), pngEndChunk() }),
                         true, 2048, 2048 });
    return pictures;
}
} // namespace zavori::test
