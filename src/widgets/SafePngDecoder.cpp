/*
 * Decodes PNG bytes with libpng's simplified read interface into a premultiplied ARGB image. It
 * rejects anything the library fails on, and any image with a side of zero or over maxSide.
 * ScopedPngImage zeroes the control structure and frees it on every return path. The file variant
 * refuses oversized files before loading them whole, then hands the bytes to the memory decoder.
 */
#include "widgets/SafePngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace zavori
{
namespace
{
// At this limit an RGBA buffer takes 8192 * 8192 * 4 bytes, 256 MB.
constexpr png_uint_32 maxSide = 8192;
constexpr juce::int64 maxFileBytes = 64 * 1024 * 1024;

struct ScopedPngImage
{
    png_image image;
    ScopedPngImage()
    {
        std::memset(&image, 0, sizeof image);
        // The simplified interface needs the structure zeroed, with only its version set, before a
        // read begins.
        image.version = PNG_IMAGE_VERSION;
    }
    ~ScopedPngImage() { png_image_free(&image); }
};
} // namespace

juce::Image decodePngSafely(const void* data, size_t size)
{
    if (data == nullptr || size == 0)
        return {};

    // libpng's simplified interface keeps its own error recovery: a failure is a 0 result.
    ScopedPngImage png;
    if (png_image_begin_read_from_memory(&png.image, data, size) == 0)
        return {};
    if (png.image.width == 0 || png.image.height == 0 || png.image.width > maxSide || png.image.height > maxSide)
        return {};

    png.image.format = PNG_FORMAT_RGBA;
    // With 8-bit RGBA and no row padding, this is width * height * 4 bytes.
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png.image));
    if (png_image_finish_read(&png.image, nullptr, pixels.data(), 0, nullptr) == 0)
        return {};

    const int width = (int) png.image.width, height = (int) png.image.height;
    juce::Image image(juce::Image::ARGB, width, height, false);
    juce::Image::BitmapData out(image, juce::Image::BitmapData::writeOnly);
    const png_byte* src = pixels.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, src += 4)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(out.getPixelPointer(x, y));
            // libpng delivers R, G, B, A; setARGB takes alpha first.
            pixel->setARGB(src[3], src[0], src[1], src[2]);
            // Image pixels hold premultiplied colour, so each one is premultiplied after it is
            // written.
            pixel->premultiply();
        }
    return image;
}

juce::Image decodePngFileSafely(const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (file.getSize() > maxFileBytes || ! file.loadFileAsData(bytes))
        return {};
    return decodePngSafely(bytes.getData(), bytes.getSize());
}
} // namespace zavori
