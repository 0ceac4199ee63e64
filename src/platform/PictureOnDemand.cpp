/*
 * Makes images whose pixels are decoded from a PNG file or from PNG bytes only when something
 * reads them, and keeps the decoded pixels in a PictureCache bounded in bytes. Every read of a
 * PictureOnDemandPixels goes through PictureCache::pixelsOf, which returns the held pixels or
 * decodes them outside the lock. Destroying the pixel data calls forget, so the cache drops its
 * entry. Both loadPictureOnDemand functions check the PNG first, so the picture's size is known
 * before any pixels exist.
 */
#include "platform/PictureOnDemand.h"

#include "platform/SafePngDecoder.h"

namespace zavori
{
class PictureOnDemandPixels final : public juce::ImagePixelData
{
public:
    PictureOnDemandPixels(const juce::File& source, juce::Point<int> size, PictureCache& owner)
        : juce::ImagePixelData(juce::Image::ARGB, size.x, size.y), file(source), cache(owner)
    {
    }

    PictureOnDemandPixels(juce::MemoryBlock png, const juce::String& source, juce::Point<int> size, PictureCache& owner)
        : juce::ImagePixelData(juce::Image::ARGB, size.x, size.y), bytes(std::move(png)), sourceName(source), cache(owner)
    {
    }

    // The cache keys its entries by this object's address, so the entry must go before that
    // address can be reused by another picture.
    ~PictureOnDemandPixels() override { cache.forget(*this); }

    /** The decoded pixels, from the cache or decoded now. */
    juce::Image decode() const
    {
        // Bytes in memory take precedence; an empty block means the picture came from a file,
        // which is read and decoded again at every cache miss.
        auto pixels = bytes.isEmpty() ? decodePngFileSafely(file) : decodePngSafely(bytes.getData(), bytes.getSize(), sourceName);
        // A failed decode, or one whose size differs from the size checked at loading (the file
        // changed since), gives a clear image of the loaded size, so the picture's width and
        // height never change under its users.
        if (! pixels.isValid() || pixels.getWidth() != width || pixels.getHeight() != height)
            pixels = juce::Image(juce::Image::ARGB, width, height, true);
        return pixels;
    }

    std::unique_ptr<juce::LowLevelGraphicsContext> createLowLevelContext() override
    {
        // Nothing draws into a picture from outside; what would is kept only while it is held.
        return cache.pixelsOf(*this).getPixelData()->createLowLevelContext();
    }

    void initialiseBitmapData(juce::Image::BitmapData& bitmap, int x, int y, juce::Image::BitmapData::ReadWriteMode mode) override
    {
        // Held in a local Image, so the pixels stay alive even if the cache evicts this entry
        // before the Keeper takes them.
        auto pixels = cache.pixelsOf(*this);
        pixels.getPixelData()->initialiseBitmapData(bitmap, x, y, mode);
        // The bitmap keeps the pixels it points into for as long as it lives.
        bitmap.dataReleaser = std::make_unique<Keeper>(pixels);
    }

    // The clone is a plain software copy of the decoded pixels, not tied to the cache and never
    // decoded again.
    juce::ImagePixelData::Ptr clone() override { return cache.pixelsOf(*this).createCopy().getPixelData(); }

    std::unique_ptr<juce::ImageType> createType() const override { return std::make_unique<juce::SoftwareImageType>(); }

private:
    // Holding an Image reference keeps its pixel data alive until the BitmapData releases this
    // keeper.
    struct Keeper final : juce::Image::BitmapData::BitmapDataReleaser
    {
        explicit Keeper(juce::Image p) : pixels(std::move(p)) {}
        juce::Image pixels;
    };

    const juce::File file;
    // A picture that came in memory keeps its PNG data instead of a file.
    const juce::MemoryBlock bytes;
    const juce::String sourceName;
    PictureCache& cache;
};

PictureCache::~PictureCache()
{
    jassert(index.empty()); // pictures of this cache still exist
}

PictureCache& PictureCache::shared()
{
    // Allocated and never deleted, so pictures destroyed during exit can still call forget on it.
    static auto* cache = new PictureCache();
    return *cache;
}

void PictureCache::setLimitBytes(size_t bytes)
{
    const juce::ScopedLock sl(lock);
    limit = bytes;
    trim();
}

size_t PictureCache::getHeldBytes() const
{
    const juce::ScopedLock sl(lock);
    return heldBytes;
}

int PictureCache::getHeldCount() const
{
    const juce::ScopedLock sl(lock);
    return (int) held.size();
}

int PictureCache::getDecodeCount() const
{
    const juce::ScopedLock sl(lock);
    return decodes;
}

juce::Image PictureCache::pixelsOf(const PictureOnDemandPixels& picture)
{
    {
        const juce::ScopedLock sl(lock);
        if (const auto found = index.find(&picture); found != index.end())
        {
            // Moves the hit to the front, marking it as read most recently; splice keeps the
            // iterator stored in the index valid.
            held.splice(held.begin(), held, found->second);
            return found->second->pixels;
        }
    }

    // Decoded with the lock released, so other pictures can be read meanwhile; two threads may
    // then decode the same picture at once.
    auto pixels = picture.decode();
    // Four bytes per ARGB pixel: a 1000 by 1000 picture counts 4,000,000 bytes.
    const auto bytes = (size_t) pixels.getWidth() * (size_t) pixels.getHeight() * 4;

    const juce::ScopedLock sl(lock);
    ++decodes;
    // The later decode is still counted, but its pixels are dropped, and both callers get the
    // pixels stored first.
    if (const auto found = index.find(&picture); found != index.end()) // another thread was first
        return found->second->pixels;
    held.push_front({ &picture, pixels, bytes });
    index[&picture] = held.begin();
    heldBytes += bytes;
    // Trim may drop entries behind the new front; the returned Image still keeps its own pixels.
    trim();
    return pixels;
}

void PictureCache::forget(const PictureOnDemandPixels& picture)
{
    // Declared before the lock so it is destroyed after the lock is released, which lets go of the
    // pixels outside the lock.
    juce::Image pixels; // let go after the lock
    const juce::ScopedLock sl(lock);
    if (const auto found = index.find(&picture); found != index.end())
    {
        pixels = found->second->pixels;
        heldBytes -= found->second->bytes;
        held.erase(found->second);
        index.erase(found);
    }
}

void PictureCache::trim()
{
    // The picture read last stays, even alone over the limit: it is being drawn.
    while (heldBytes > limit && held.size() > 1)
    {
        // Drops from the back, the entry read least recently. With the 16 MiB default and
        // 4,000,000 bytes each, a fifth picture brings 20,000,000 bytes, and the oldest goes,
        // leaving 16,000,000.
        heldBytes -= held.back().bytes;
        index.erase(held.back().owner);
        held.pop_back();
    }
}

juce::Image loadPictureOnDemand(const juce::File& file, PictureCache& cache)
{
    const auto source = file.getFullPathName();
    juce::MemoryBlock bytes;
    // Data that is too large or cannot be read goes to the file decoder so that it refuses with
    // its own log line, and its answer is returned.
    if (file.getSize() > SafePngDecoder::maxFileBytes)
        return decodePngFileSafely(file); // refused, with its log line
    if (! file.loadFileAsData(bytes))
        return decodePngFileSafely(file);
    // The bytes are read only for this check; the picture keeps the file, not the bytes, and reads
    // the file again when decoding.
    const auto size = checkPngSafely(bytes.getData(), bytes.getSize(), source);
    if (! size)
        return {};
    // The size comes from the check; no pixels are decoded here.
    return juce::Image(*new PictureOnDemandPixels(file, *size, cache));
}

juce::Image loadPictureOnDemand(juce::MemoryBlock png, const juce::String& source, PictureCache& cache)
{
    const auto size = checkPngSafely(png.getData(), png.getSize(), source);
    if (! size)
        return {};
    return juce::Image(*new PictureOnDemandPixels(std::move(png), source, *size, cache));
}

bool isPictureOnDemand(const juce::Image& picture)
{
    // Copies of an Image share its pixel data, so they pass this check too.
    return dynamic_cast<PictureOnDemandPixels*>(picture.getPixelData()) != nullptr;
}
} // namespace zavori
