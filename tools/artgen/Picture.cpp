/*
 * Makes picture recipes and turns them into bytes. picture fills the common fields, and the other
 * factories start from it and change the encoding, JPEG quality, or frame count and layout. render
 * paints every frame into one image at its stacked or side-by-side place. encode then writes that
 * image as PNG or JPEG according to the same recipe.
 */
#include "Picture.h"

namespace zavori::artgen
{
PictureRecipe picture(const juce::String& fileName, int width, int height, Painter paint)
{
    PictureRecipe r;
    r.fileName = fileName;
    r.frameWidth = width;
    r.frameHeight = height;
    r.paint = std::move(paint);
    return r;
}

PictureRecipe opaquePicture(const juce::String& fileName, int width, int height, Painter paint)
{
    auto r = picture(fileName, width, height, std::move(paint));
    r.encoding = Encoding::opaquePng;
    return r;
}

PictureRecipe photo(const juce::String& fileName, int width, int height, float quality, Painter paint)
{
    auto r = picture(fileName, width, height, std::move(paint));
    r.encoding = Encoding::jpeg;
    r.jpegQuality = quality;
    return r;
}

PictureRecipe filmStrip(const juce::String& fileName, int frameWidth, int frameHeight, int frames,
                        Layout layout, Painter paint)
{
    auto r = picture(fileName, frameWidth, frameHeight, std::move(paint));
    r.frames = frames;
    r.layout = layout;
    return r;
}

juce::String resourceNameFor(const juce::String& fileName)
{
    const int dot = fileName.lastIndexOfChar('.');
    // Only the last dot changes: "led_red_on.png" becomes "led_red_on_png", and a name without a
    // dot is returned as it is.
    return dot < 0 ? fileName : fileName.substring(0, dot) + "_" + fileName.substring(dot + 1);
}

juce::Image render(const PictureRecipe& recipe)
{
    // Opaque PNGs and JPEGs get an RGB image with no alpha. The image starts cleared.
    const bool opaque = recipe.encoding != Encoding::png;
    juce::Image image(opaque ? juce::Image::RGB : juce::Image::ARGB, recipe.width(), recipe.height(), true,
                      juce::SoftwareImageType());

    for (int i = 0; i < recipe.frames; ++i)
    {
        // Single layout puts every frame at (0, 0), so the frames draw over each other.
        const juce::Point<int> origin = recipe.layout == Layout::stacked      ? juce::Point<int>(0, i * recipe.frameHeight)
                                        : recipe.layout == Layout::sideBySide ? juce::Point<int>(i * recipe.frameWidth, 0)
                                                                              : juce::Point<int>();
        // A new Graphics for each frame, so the clip and origin of the previous frame do not carry
        // over.
        juce::Graphics g(image);
        g.reduceClipRegion(origin.x, origin.y, recipe.frameWidth, recipe.frameHeight);
        g.setOrigin(origin);
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        // The index and count go into Frame so that position() can run from 0 to 1 across the
        // strip.
        recipe.paint(g, Frame { recipe.frameWidth, recipe.frameHeight, i, recipe.frames });
    }

    return image;
}

juce::MemoryBlock encode(const PictureRecipe& recipe, const juce::Image& image)
{
    juce::MemoryOutputStream out;

    if (recipe.encoding == Encoding::jpeg)
    {
        juce::JPEGImageFormat jpeg;
        jpeg.setQuality(recipe.jpegQuality);
        jpeg.writeImageToStream(image, out);
    }
    else
    {
        // Both PNG kinds take this path; an opaque PNG has no alpha only because render made an
        // RGB image.
        juce::PNGImageFormat().writeImageToStream(image, out);
    }

    return out.getMemoryBlock();
}
} // namespace zavori::artgen
