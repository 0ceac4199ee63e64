#pragma once

#include <juce_core/juce_core.h>
#include <juce_graphics/juce_graphics.h>

#include <list>
#include <unordered_map>

namespace zavori
{
class PictureOnDemandPixels;

/** The decoded pixels of pictures loaded on demand (loadPictureOnDemand), bounded in bytes: the
    picture read least recently goes first once a newly decoded one takes the total over the
    limit, and decodes again at its next read. A picture being drawn keeps its pixels until the
    drawing ends, whatever the cache lets go.

    Threads: any; one lock guards the list, and no decode runs under it. */
class PictureCache
{
public:
    /** The cache of the program's pictures from outside: the pictures a page shows at once
        (a list's cards, a cabinet's views) fit in it many times over. */
    static constexpr size_t defaultLimitBytes = 16 * 1024 * 1024;

    explicit PictureCache(size_t limitBytes = defaultLimitBytes) : limit(limitBytes) {}
    ~PictureCache();

    /** The one cache of the process (never destroyed: records holding pictures may outlive
        anything static). */
    static PictureCache& shared();

    void setLimitBytes(size_t bytes);
    /** Bytes of decoded pixels held, and how many pictures they are. */
    size_t getHeldBytes() const;
    int getHeldCount() const;
    /** How many decodes the cache has run (a picture let go and read again counts twice). */
    int getDecodeCount() const;

private:
    friend class PictureOnDemandPixels;
    struct Held
    {
        const PictureOnDemandPixels* owner;
        juce::Image pixels;
        size_t bytes;
    };

    juce::Image pixelsOf(const PictureOnDemandPixels& picture);
    void forget(const PictureOnDemandPixels& picture);
    void trim();

    mutable juce::CriticalSection lock;
    std::list<Held> held; // most recently read first
    std::unordered_map<const PictureOnDemandPixels*, std::list<Held>::iterator> index;
    size_t limit, heldBytes = 0;
    int decodes = 0;
};

/** A PNG file from outside as a picture whose pixels are decoded when they are first read (drawn,
    copied, looked at) and then held by cache. The file is read through once here, by the
    guarded decoder's check, so that it gives a picture exactly when decodePngFileSafely would
    (a null image, with its log line, when the file is missing, damaged or too large), and its
    size is known without pixels. A file that changed into something undecodable by the time its
    pixels are read shows as a clear picture of that size. */
juce::Image loadPictureOnDemand(const juce::File& file, PictureCache& cache = PictureCache::shared());

/** The same for PNG data that came in memory (a preview's pictures), which the picture keeps;
    source names it in the log line of a refusal. */
juce::Image loadPictureOnDemand(juce::MemoryBlock png, const juce::String& source,
                                PictureCache& cache = PictureCache::shared());

/** True for a picture made by loadPictureOnDemand (its copies included). */
bool isPictureOnDemand(const juce::Image& picture);
} // namespace zavori
