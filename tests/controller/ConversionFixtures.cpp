/*
 * Builds synthetic cabinet images and WAV or AIFF files byte by byte, and checks the checksums
 * found in converted output. Cabinet data is written as signed 24-bit samples, least significant
 * byte first, through put24, and read back with value24. makeAudioFile writes every header field
 * and sample through one Bytes buffer whose byte order is fixed per container. The chunk sizes are
 * patched in at the end, and the optional truncation is applied last, so a truncated file still
 * declares its full length.
 */
#include "controller/ConversionFixtures.h"

#include <cmath>
#include <cstring>

namespace zavori::test
{
// Needs size + 4 readable bytes. Both sums wrap at 65536, and each is compared high byte first.
// Example: data {1, 2} gives a = 1, b = 1, then a = 3, b = 4, so the trailer must be 0, 3, 0, 4.
bool blockChecksumHolds(const std::uint8_t* data, std::size_t size)
{
    unsigned a = 0, b = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        a = (a + data[i]) % 65536;
        b = (b + a) % 65536;
    }
    const auto* c = data + size;
    return c[0] == a / 256 && c[1] == a % 256 && c[2] == b / 256 && c[3] == b % 256;
}

// Example: data {1, 2} gives sa = 1, sb = 1, then sa = 3, sb = 4, so a must be 3 and b must be 4.
bool imageChecksumHolds(const std::uint8_t* data, std::size_t size, std::uint8_t a, std::uint8_t b)
{
    unsigned sa = 0, sb = 0;
    for (std::size_t i = 0; i < size; ++i)
    {
        sa = (sa + data[i]) % 256;
        sb = (sb + sa) % 256;
    }
    return sa == a && sb == b;
}

// Reads data[count], so count + 1 bytes must be readable.
bool headerSumHolds(const std::uint8_t* data, std::size_t count)
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += data[i];
    return sum % 256 == data[count];
}

std::int32_t value24(const std::uint8_t* bytes)
{
    std::int32_t v = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
    // Bit 23 is the sign. Example: FF FF FF gives 0xFFFFFF, which is at least 0x800000, so the
    // result is 0xFFFFFF - 0x1000000 = -1.
    return v >= 0x800000 ? v - 0x1000000 : v;
}

// Keeps only the low 24 bits of the two's complement value, low byte first. For example, -1
// becomes FF FF FF.
void put24(std::vector<std::uint8_t>& out, std::int32_t value)
{
    out.push_back((std::uint8_t) (value & 0xff));
    out.push_back((std::uint8_t) ((value >> 8) & 0xff));
    out.push_back((std::uint8_t) ((value >> 16) & 0xff));
}

juce::MemoryBlock cabinetHeader(std::uint8_t format)
{
    juce::MemoryBlock header(216);
    auto* h = static_cast<std::uint8_t*>(header.getData());
    // The cast keeps the low byte of the pattern. For example, i = 40 gives 283, which is stored
    // as 27. Bytes 0 and 64 are overwritten afterwards.
    for (size_t i = 0; i < 216; ++i)
        h[i] = (std::uint8_t) (i * 7 + 3);
    h[0] = format;
    h[64] = 0x5a;
    return header;
}

std::shared_ptr<CabinetHeader> entryHeader(const juce::MemoryBlock& header)
{
    auto h = std::make_shared<CabinetHeader>();
    // Copies only as many bytes as the shorter of the two holds.
    std::memcpy(h->data(), header.getData(), std::min(h->size(), header.getSize()));
    return h;
}

std::vector<std::uint8_t> cabinetPayload()
{
    std::vector<std::uint8_t> payload;
    // There are 8 × 2 × 4 × 3 = 192 responses, each of 1992 × 3 + 4 = 5980 bytes, for a total of
    // 1,148,160 bytes.
    payload.reserve(1148160);
    for (int m = 0; m < 8; ++m)
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 4; ++k)
                for (int r = 0; r < 3; ++r)
                {
                    for (int i = 0; i < 1992; ++i)
                        put24(payload, ((m * 1000 + s * 100 + k * 10 + r) * 997 + i * 31) % 8000000 - 4000000);
                    payload.insert(payload.end(), { 0xde, 0xad, 0xbe, 0xef });
                }
    return payload;
}

juce::MemoryBlock cabinetFileBytes(const std::vector<std::uint8_t>& payload, std::uint32_t ownHeaderLength)
{
    juce::MemoryBlock file;
    juce::MemoryOutputStream out(file, false);
    // MemoryOutputStream writes this length as 32-bit little-endian, and it is followed by that
    // many 'h' bytes.
    out.writeInt((int) ownHeaderLength);
    for (std::uint32_t i = 0; i < ownHeaderLength; ++i)
        out.writeByte('h');
    out.write(payload.data(), payload.size());
    out.flush();
    return file;
}

juce::MemoryBlock cabinetFileBytes(const std::vector<std::uint8_t>& payload, const juce::MemoryBlock& ownHeader)
{
    juce::MemoryBlock file;
    juce::MemoryOutputStream out(file, false);
    out.writeInt((int) ownHeader.getSize());
    out.write(ownHeader.getData(), ownHeader.getSize());
    out.write(payload.data(), payload.size());
    out.flush();
    return file;
}

namespace
{
// Byte buffer for the audio writer. tag appends four characters, integer appends the low `size`
// bytes of v in the chosen order, and patch32 overwrites four bytes already written.
struct Bytes
{
    std::vector<std::uint8_t> data;
    bool bigEndian = false;

    void tag(const char* t) { data.insert(data.end(), t, t + 4); }
    void integer(std::uint64_t v, int size)
    {
        for (int i = 0; i < size; ++i)
        {
            const int shift = 8 * (bigEndian ? size - 1 - i : i);
            data.push_back((std::uint8_t) ((v >> shift) & 0xff));
        }
    }
    void patch32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data[at + (size_t) i] = (std::uint8_t) ((v >> (8 * (bigEndian ? 3 - i : i))) & 0xff);
    }
};

// AIFF keeps its sample rate as an 80-bit IEEE extended number.
void extended80(Bytes& b, double value)
{
    int exponent = 0;
    // The mantissa is half of the 1.x form, hence the -1 on the exponent below. ldexp by 64 puts
    // its top bit at bit 63, the explicit integer bit. Example: 48000 = 0.732421875 × 2^16 gives
    // exponent field 16398 and mantissa bits 0xBB80000000000000.
    const double mantissa = std::frexp(value, &exponent); // value = mantissa × 2^exponent, 0.5 <= m < 1
    const auto bits = (std::uint64_t) std::ldexp(mantissa, 64);
    b.integer((std::uint64_t) (16383 + exponent - 1), 2);
    b.integer(bits, 8);
}

void sampleBytes(Bytes& b, const AudioFileLayout& layout, double x)
{
    if (layout.floatingPoint)
    {
        const float f = (float) x;
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        b.integer(u, 4);
        return;
    }
    // Integer samples use full scale 2^(bits-1) - 1. For 16 bits that is 32767, and x = 0.5 gives
    // llround(16383.5) = 16384, stored as its low two bytes in two's complement.
    const double scale = std::ldexp(1.0, layout.bits - 1) - 1.0;
    const auto v = (std::int64_t) std::llround(x * scale);
    b.integer((std::uint64_t) v, layout.bits / 8);
}
} // namespace

// Reproduces what sampleBytes stores, read back with the same scale. For 16 bits, x = 0.5 comes
// back as 16384 / 32767, about 0.500015.
double quantised(const AudioFileLayout& layout, double x)
{
    if (layout.floatingPoint)
        return (double) (float) x;
    const double scale = std::ldexp(1.0, layout.bits - 1) - 1.0;
    return (double) std::llround(x * scale) / scale;
}

juce::MemoryBlock makeAudioFile(const AudioFileLayout& layout, const std::vector<std::vector<double>>& channels)
{
    // Frame count comes from the first channel, so every one of layout.channels vectors must hold
    // at least that many samples.
    const std::size_t frames = channels.empty() ? 0 : channels[0].size();
    const int bytesPerSample = layout.bits / 8;
    Bytes b;
    b.bigEndian = layout.container == AudioFileLayout::Container::aiff;

    if (layout.container == AudioFileLayout::Container::wav)
    {
        b.tag("RIFF");
        // Placeholder for the RIFF size, which patch32 fills in at the end with the total length
        // minus the 8-byte chunk header.
        b.integer(0, 4);
        b.tag("WAVE");
        if (layout.extraChunks)
        {
            b.tag("JUNK");
            b.integer(3, 4);
            b.integer(0x010203, 3);
            b.integer(0, 1); // pad byte of the odd-length chunk
        }
        b.tag("fmt ");
        b.integer(16, 4);
        // Format tag 1 is integer PCM and 3 is IEEE float. Byte rate and block align follow from
        // the channel count and bytes per sample.
        b.integer(layout.floatingPoint ? 3 : 1, 2);
        b.integer((std::uint64_t) layout.channels, 2);
        b.integer((std::uint64_t) layout.sampleRate, 4);
        b.integer((std::uint64_t) (layout.sampleRate * layout.channels * bytesPerSample), 4);
        b.integer((std::uint64_t) (layout.channels * bytesPerSample), 2);
        b.integer((std::uint64_t) layout.bits, 2);
        if (layout.extraChunks)
        {
            b.tag("LIST");
            // The size 8 covers the "INFO" and "abcd" tags.
            b.integer(8, 4);
            b.tag("INFO");
            b.tag("abcd");
        }
        b.tag("data");
        b.integer(frames * (std::size_t) (layout.channels * bytesPerSample), 4);
        for (std::size_t i = 0; i < frames; ++i)
            for (int c = 0; c < layout.channels; ++c)
                sampleBytes(b, layout, channels[(size_t) c][i]);
        if (layout.extraChunks)
        {
            b.tag("cue ");
            b.integer(4, 4);
            b.integer(0, 4);
        }
        b.patch32(4, (std::uint32_t) (b.data.size() - 8));
    }
    else
    {
        b.tag("FORM");
        b.integer(0, 4);
        b.tag("AIFF");
        if (layout.extraChunks)
        {
            b.tag("NAME");
            b.integer(3, 4);
            b.tag("abc"); // three bytes of text, then the literal's zero as the pad byte
        }
        b.tag("COMM");
        // 18 bytes: channels (2), frame count (4), bits (2) and the 80-bit rate (10).
        b.integer(18, 4);
        b.integer((std::uint64_t) layout.channels, 2);
        b.integer(frames, 4);
        b.integer((std::uint64_t) layout.bits, 2);
        extended80(b, layout.sampleRate);
        b.tag("SSND");
        // The SSND size counts the offset and block-size fields, both zero, in front of the
        // samples.
        b.integer(8 + frames * (std::size_t) (layout.channels * bytesPerSample), 4);
        b.integer(0, 4);
        b.integer(0, 4);
        for (std::size_t i = 0; i < frames; ++i)
            for (int c = 0; c < layout.channels; ++c)
                sampleBytes(b, layout, channels[(size_t) c][i]);
        b.patch32(4, (std::uint32_t) (b.data.size() - 8));
    }

    // Truncating more than the file holds gives an empty block instead of wrapping. The size
    // fields keep describing the full file.
    const auto size = b.data.size() - std::min(b.data.size(), (std::size_t) layout.truncateBytes);
    return juce::MemoryBlock(b.data.data(), size);
}
} // namespace zavori::test
