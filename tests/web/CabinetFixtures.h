#pragma once

// Cabinet files as the store and the program write them, built in memory for the tests.

#include "web/CabinetListEntry.h"

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

namespace zavori::test
{
inline juce::MemoryBlock zlibOf(const juce::String& text)
{
    juce::MemoryBlock result;
    {
        juce::MemoryOutputStream out(result, false);
        juce::GZIPCompressorOutputStream zlib(out);
        zlib.writeText(text, false, false, nullptr);
        zlib.flush();
    }
    return result;
}

inline void writeZlibXml(const juce::File& file, const juce::String& xml)
{
    const auto data = zlibOf(xml);
    file.getParentDirectory().createDirectory();
    file.replaceWithData(data.getData(), data.getSize());
}

inline juce::String hexOf(const juce::MemoryBlock& data)
{
    return juce::String::toHexString(data.getData(), (int) data.getSize(), 0);
}

inline juce::MemoryBlock pngBytes(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    juce::MemoryBlock data;
    juce::MemoryOutputStream out(data, false);
    juce::PNGImageFormat().writeImageToStream(image, out);
    out.flush();
    return data;
}

/** A cabinet data file: its own header's length (little-endian), that header (whose first
    216 bytes are the cabinet header, with the speaker configuration, open flag and
    instrument at 60, 61, 62), then some impulse data. */
inline juce::MemoryBlock cabinetDataFile(int speakerConfig, int open, int instrument, int headerLength = 216)
{
    juce::MemoryOutputStream out;
    out.writeInt(headerLength);
    for (int i = 0; i < headerLength; ++i)
    {
        juce::uint8 b = (juce::uint8) (i & 0x3f);
        if (i == 0) b = 8;
        if (i == 60) b = (juce::uint8) speakerConfig;
        if (i == 61) b = (juce::uint8) open;
        if (i == 62) b = (juce::uint8) instrument;
        out.writeByte((char) b);
    }
    for (int i = 0; i < 3000; ++i)
        out.writeByte((char) (i * 13));
    return out.getMemoryBlock();
}

inline void writeBytes(const juce::File& file, const juce::MemoryBlock& data)
{
    file.getParentDirectory().createDirectory();
    if (data.isEmpty())
        file.deleteFile(), file.create(); // the framework deletes a file replaced with nothing
    else
        file.replaceWithData(data.getData(), data.getSize());
}

inline juce::MemoryBlock readBytes(const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData(data);
    return data;
}
} // namespace zavori::test
