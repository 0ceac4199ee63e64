#pragma once

#include "BinaryData.h"
#include "support/SamePixels.h"

#include <juce_graphics/juce_graphics.h>
#include <gtest/gtest.h>

namespace zavori::test
{
/** The embedded picture of that resource name, decoded; a null image when there is none. */
inline juce::Image decodePicture(const char* name)
{
    int size = 0;
    const char* data = BinaryData::getNamedResource(name, size);
    return data == nullptr ? juce::Image() : juce::ImageFileFormat::loadFrom(data, size_t(size));
}

/** Whether the picture exists, decodes and measures width by frameHeight x frames (frames
    stacked one above the other). */
inline testing::AssertionResult pictureHasSize(const char* name, int width, int frameHeight, int frames = 1)
{
    const auto image = decodePicture(name);
    if (! image.isValid())
        return testing::AssertionFailure() << name << " is missing or does not decode";
    if (image.getWidth() != width || image.getHeight() != frameHeight * frames)
        return testing::AssertionFailure() << name << " is " << image.getWidth() << " x " << image.getHeight()
                                           << ", not " << width << " x " << frameHeight * frames;
    return testing::AssertionSuccess();
}
} // namespace zavori::test
