#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace zavori::artgen
{
/** The frame being drawn. The graphics context is already moved to the frame's top left and
    clipped to it, so a painter draws in (0, 0, width, height) whatever the frame's place. */
struct Frame
{
    int width = 0;
    int height = 0;
    int index = 0;
    int count = 1;

    /** 0 at the first frame, 1 at the last. */
    float position() const noexcept { return count > 1 ? float(index) / float(count - 1) : 0.0f; }
    juce::Rectangle<float> area() const noexcept { return { 0.0f, 0.0f, float(width), float(height) }; }
};

using Painter = std::function<void(juce::Graphics&, const Frame&)>;

enum class Layout { single, stacked, sideBySide };
enum class Encoding { png, opaquePng, jpeg };

/** How one picture resource is made. The file name is the resource's name before the dot
    became an underscore: "btnyes_up.png" is embedded as btnyes_up_png. */
struct PictureRecipe
{
    juce::String fileName;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 1;
    Layout layout = Layout::single;
    Encoding encoding = Encoding::png;
    float jpegQuality = 0.6f;
    Painter paint;

    int width() const noexcept { return layout == Layout::sideBySide ? frameWidth * frames : frameWidth; }
    int height() const noexcept { return layout == Layout::stacked ? frameHeight * frames : frameHeight; }
};

using PictureList = std::vector<PictureRecipe>;

/** A picture with transparency. */
PictureRecipe picture(const juce::String& fileName, int width, int height, Painter paint);

/** A picture without an alpha channel (backgrounds). */
PictureRecipe opaquePicture(const juce::String& fileName, int width, int height, Painter paint);

/** A JPEG picture. */
PictureRecipe photo(const juce::String& fileName, int width, int height, float quality, Painter paint);

/** A film strip of equal frames, stacked or side by side. */
PictureRecipe filmStrip(const juce::String& fileName, int frameWidth, int frameHeight, int frames,
                        Layout layout, Painter paint);

/** The resource name of a file name: the dot before the extension becomes an underscore. */
juce::String resourceNameFor(const juce::String& fileName);

juce::Image render(const PictureRecipe& recipe);
juce::MemoryBlock encode(const PictureRecipe& recipe, const juce::Image& image);
} // namespace zavori::artgen
