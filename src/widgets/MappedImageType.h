#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zavori
{
/** Pictures whose pixels live in a memory mapping of their own rather than in the heap. A page's
    pictures are most of what the program holds; in the heap, their memory could only go back to
    the system when nothing else sat above it (a heap that cannot grow in place keeps a freed top
    for good, and a trim reaches only what was free when it ran). A mapping goes back the moment
    the last holder lets the picture go. Draws, copies and converts as the framework's software
    pictures do (copies and conversions stay mapped). Any thread. */
class MappedImageType final : public juce::ImageType
{
public:
    juce::ImagePixelData::Ptr create(juce::Image::PixelFormat format, int width, int height, bool clearImage) const override;
    int getTypeID() const override;

    /** The same pixels in a mapped picture (the picture itself when it is already one or null). */
    static juce::Image adopt(const juce::Image& picture);
};
} // namespace zavori
