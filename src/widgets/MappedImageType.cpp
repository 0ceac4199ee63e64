/*
 * Gives pictures pixel storage in an anonymous private memory mapping instead of the heap.
 * MappedImageType::create hands out a MappedPixelData, which maps one zeroed block per picture and
 * unmaps it in its destructor, once the last reference to the pixel data is gone. Drawing goes
 * through the framework's software renderer over that block, and bitmap access points straight
 * into it using the row and pixel strides. Clones, conversions and adopt all produce more mapped
 * pictures, because createType returns this same type.
 */
#include "widgets/MappedImageType.h"

#include <sys/mman.h>

#include <cstring>
#include <new>

namespace zavori
{
namespace
{
class MappedPixelData final : public juce::ImagePixelData
{
public:
    MappedPixelData(juce::Image::PixelFormat format, int w, int h)
        : juce::ImagePixelData(format, w, h),
          pixelStride(format == juce::Image::RGB ? 3 : (format == juce::Image::ARGB ? 4 : 1)),
          lineStride((pixelStride * juce::jmax(1, w) + 3) & ~3),
          bytes((size_t) lineStride * (size_t) juce::jmax(1, h))
    {
        // Fresh anonymous pages read as zeros: every picture starts clear.
        void* mapped = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        // A failed mapping throws bad_alloc just as a failed heap allocation would, so a
        // constructed object never holds an unmapped pointer.
        if (mapped == MAP_FAILED)
            throw std::bad_alloc();
        pixels = static_cast<juce::uint8*>(mapped);
    }

    ~MappedPixelData() override { ::munmap(pixels, bytes); }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        // Listeners are told that the pixels may change before a drawing context over them is
        // handed out.
        sendDataChangeMessage();
        return std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(juce::Image(*this));
    }

    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // Byte offset of pixel (x, y). For example, an ARGB picture 10 wide has a lineStride of
        // 40, so (2, 3) gives 8 + 120 = 128.
        const auto offset = (size_t) x * (size_t) pixelStride + (size_t) y * (size_t) lineStride;
        bitmap.data = pixels + offset;
        // The size counts the bytes from that pixel to the end of the mapping.
        bitmap.size = bytes - offset;
        bitmap.pixelFormat = pixelFormat;
        bitmap.lineStride = lineStride;
        bitmap.pixelStride = pixelStride;
        // Only writable access reports a change; read-only access leaves listeners alone.
        if (mode != juce::Image::BitmapData::readOnly)
            sendDataChangeMessage();
    }

    juce::ImagePixelData::Ptr clone() override
    {
        auto* copy = new MappedPixelData(pixelFormat, width, height);
        std::memcpy(copy->pixels, pixels, bytes);
        // The raw object goes straight into the reference-counted Ptr, which owns it from then on.
        return *copy;
    }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<MappedImageType>(); }

private:
    const int pixelStride, lineStride;
    const size_t bytes;
    juce::uint8* pixels = nullptr;
};
} // namespace

juce::ImagePixelData::Ptr MappedImageType::create(juce::Image::PixelFormat format, int width, int height, bool) const
{
    return *new MappedPixelData(format, width, height);
}

int MappedImageType::getTypeID() const
{
    return 0x5a4d4150; // distinct from the framework's own types (1 native, 2 software, 3 OpenGL)
}

juce::Image MappedImageType::adopt(const juce::Image& picture)
{
    return MappedImageType().convert(picture);
}
} // namespace zavori
