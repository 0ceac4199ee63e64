#include "widgets/WidgetResources.h"

#include "platform/LogWriter.h"
#include "platform/PngMemoryRead.h"
#include "resources/EmbeddedTypeface.h"
#include "resources/NamedResources.h"
#include "widgets/FilmStrip.h"
#include "widgets/MappedImageType.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace zavori
{
const void* findResourceData(const char* name, int& size)
{
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    const char* data = BinaryData::getNamedResource(name, size);
    if (data == nullptr || size <= 0)
    {
        size = 0;
        return nullptr;
    }
    return data;
}

namespace
{
// Decoded pictures by the address of their embedded bytes. Not the framework's image cache: that
// keeps an unused picture for seconds on a timer of its own; here a picture goes when the page
// that used it goes.
struct DecodedPictures
{
    std::mutex lock;
    std::map<const void*, juce::Image> pictures;
    // Pictures redrawn at the size they are shown at: by picture, frames, direction, frame size
    // and placement.
    std::map<std::tuple<const void*, int, bool, int, int, int>, juce::Image> drawn;
    // Pictures cut to what is not clear of them, and where the cut lies in the picture.
    std::map<const void*, std::pair<juce::Image, juce::Point<int>>> trimmed;
};

// 1 MB of pixels and more (ARGB).
constexpr juce::int64 largePicturePixels = 256 * 1024;

bool isLarge(int width, int height)
{
    return (juce::int64) width * height >= largePicturePixels;
}

/** The size a JPEG names in its frame header, found without decoding the picture. */
juce::Point<int> jpegSize(const juce::uint8* data, int size)
{
    int i = 2;
    while (i + 9 < size && data[i] == 0xff)
    {
        const int marker = data[i + 1];
        const int length = (data[i + 2] << 8) | data[i + 3];
        // Start of frame (baseline, extended, progressive, lossless ...), not DHT, JPG or DAC.
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
            return { (data[i + 7] << 8) | data[i + 8], (data[i + 5] << 8) | data[i + 6] };
        i += 2 + length;
    }
    return {};
}

std::atomic<juce::int64> picturesDecodedSoFar { 0 };

DecodedPictures& decodedPictures()
{
    static DecodedPictures decoded;
    return decoded;
}

/** A read of one embedded picture: libpng's state, the header's facts and the picture being
    filled. */
struct EmbeddedPng : PngMemoryRead
{
    using PngMemoryRead::PngMemoryRead;

    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colourType = 0, interlace = 0;
    bool hasAlpha = false;
    std::vector<png_byte> row;
    juce::Image picture;
    std::optional<juce::Image::BitmapData> pixels;
};

/** The header read and the framework's PNG reader's conversions set: 8 bits a channel, RGB with
    an alpha filler. False for what that reader would read otherwise (an interlaced picture). */
bool readEmbeddedHeader(EmbeddedPng& d)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    png_read_info(d.png, d.info);
    png_get_IHDR(d.png, d.info, &d.width, &d.height, &d.bitDepth, &d.colourType, &d.interlace, nullptr, nullptr);
    if (d.interlace != PNG_INTERLACE_NONE || d.width == 0 || d.height == 0)
        return false;
    if (d.bitDepth == 16)
        png_set_strip_16(d.png);
    if (d.colourType == PNG_COLOR_TYPE_PALETTE || d.bitDepth < 8)
        png_set_expand(d.png);
    if (d.colourType == PNG_COLOR_TYPE_GRAY || d.colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(d.png);
    png_bytep transparentAlpha = nullptr;
    png_color_16p transparentColour = nullptr;
    int transparentCount = 0;
    png_get_tRNS(d.png, d.info, &transparentAlpha, &transparentCount, &transparentColour);
    d.hasAlpha = (d.colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_expand(d.png);
    png_set_add_alpha(d.png, 0xff, PNG_FILLER_AFTER);
    png_read_update_info(d.png, d.info);
    return png_get_rowbytes(d.png, d.info) == (size_t) d.width * 4;
}

/** Every row read into the picture, converted as the framework's reader converts it. */
bool readEmbeddedRows(EmbeddedPng& d)
{
    if (setjmp(png_jmpbuf(d.png)))
        return false;
    for (png_uint_32 y = 0; y < d.height; ++y)
    {
        png_read_row(d.png, d.row.data(), nullptr);
        const auto* src = d.row.data();
        auto* dest = d.pixels->getLinePointer((int) y);
        for (png_uint_32 x = 0; x < d.width; ++x, src += 4, dest += d.pixels->pixelStride)
        {
            if (d.hasAlpha)
            {
                reinterpret_cast<juce::PixelARGB*>(dest)->setARGB(src[3], src[0], src[1], src[2]);
                reinterpret_cast<juce::PixelARGB*>(dest)->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*>(dest)->setARGB(0, src[0], src[1], src[2]);
            }
        }
    }
    return true;
}

/** A large embedded PNG read a row at a time straight into a mapped picture, with the pixels
    the framework's reader gives: that reader holds the whole picture twice while it reads (its
    rows, then the picture), and the mapped copy made after it a third time, which in the largest
    window was the program's highest point. Null when it is no PNG this reads (the framework's
    reader is asked then). */
juce::Image decodeLargeEmbeddedPng(const void* data, int size)
{
    static const juce::uint8 pngStart[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (size < 24 || std::memcmp(data, pngStart, sizeof pngStart) != 0)
        return {};
    const auto* header = static_cast<const juce::uint8*>(data);
    if (! isLarge((int) juce::ByteOrder::bigEndianInt(header + 16), (int) juce::ByteOrder::bigEndianInt(header + 20)))
        return {};
    EmbeddedPng d(data, (size_t) size);
    if (! d.open() || ! readEmbeddedHeader(d))
        return {};
    d.row.resize((size_t) d.width * 4);
    d.picture = juce::Image(d.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, (int) d.width, (int) d.height, false,
                            MappedImageType());
    d.pixels.emplace(d.picture, juce::Image::BitmapData::writeOnly);
    const bool read = readEmbeddedRows(d);
    d.pixels.reset();
    return read ? d.picture : juce::Image();
}
} // namespace

juce::Image loadResourceImage(const char* name)
{
    int size = 0;
    const void* data = findResourceData(name, size);
    if (data == nullptr)
        return {};
    auto& decoded = decodedPictures();
    {
        std::lock_guard<std::mutex> guard(decoded.lock);
        if (auto found = decoded.pictures.find(data); found != decoded.pictures.end())
            return found->second;
    }
    // Decoded outside the lock: a large picture takes a while, and two threads that decode the
    // same one at once both keep the first stored.
    // A large picture in a mapping of its own: its memory leaves with it, whatever the heap's
    // state. Small ones stay in the heap, where a mapping's page rounding would cost more.
    auto picture = decodeLargeEmbeddedPng(data, size);
    if (! picture.isValid())
        picture = juce::ImageFileFormat::loadFrom(data, (size_t) size);
    if (! picture.isValid())
        return {};
    if (isLarge(picture.getWidth(), picture.getHeight()))
        picture = MappedImageType::adopt(picture);
    ++picturesDecodedSoFar;
    std::lock_guard<std::mutex> guard(decoded.lock);
    return decoded.pictures.emplace(data, picture).first->second;
}

juce::Point<int> resourcePictureSize(const char* name)
{
    int size = 0;
    const auto* data = static_cast<const juce::uint8*>(findResourceData(name, size));
    if (data == nullptr)
        return {};
    static const juce::uint8 pngStart[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };
    if (size >= 24 && std::memcmp(data, pngStart, sizeof pngStart) == 0)
        return { (int) juce::ByteOrder::bigEndianInt(data + 16), (int) juce::ByteOrder::bigEndianInt(data + 20) };
    if (size >= 4 && data[0] == 0xff && data[1] == 0xd8)
        if (const auto jpeg = jpegSize(data, size); jpeg.x > 0 && jpeg.y > 0)
            return jpeg;
    const auto picture = loadResourceImage(name);
    return { picture.getWidth(), picture.getHeight() };
}

juce::Image loadResourcePictureAtSize(const char* name, int frames, bool vertical, juce::Point<int> frameSize,
                                      juce::RectanglePlacement placement)
{
    int size = 0;
    const void* data = findResourceData(name, size);
    if (data == nullptr || frames < 1 || frameSize.x <= 0 || frameSize.y <= 0)
        return {};
    auto& decoded = decodedPictures();
    const auto key = std::make_tuple(data, frames, vertical, frameSize.x, frameSize.y, placement.getFlags());
    juce::Image shared;
    {
        std::lock_guard<std::mutex> guard(decoded.lock);
        if (auto found = decoded.drawn.find(key); found != decoded.drawn.end())
            shared = found->second;
    }
    if (shared.isValid())
    {
        // Whoever made it could not let the design go while others still drew it: the last one
        // to come over does.
        releaseUnusedResourcePicture(name);
        return shared;
    }

    juce::Image picture;
    {
        const auto design = loadResourceImage(name);
        const auto layout = FilmStripLayout::of(design, frames, ! vertical);
        if (layout.numFrames <= 0 || layout.frameWidth <= 0 || layout.frameHeight <= 0)
            return {};
        const int w = vertical ? frameSize.x : frameSize.x * frames;
        const int h = vertical ? frameSize.y * frames : frameSize.y;
        // Transparent around what the placement leaves and at the frames' cut edges, whatever the
        // design's format, so that those pixels blend on the page as the design's would.
        const auto format = design.getFormat() == juce::Image::SingleChannel ? juce::Image::SingleChannel : juce::Image::ARGB;
        picture = isLarge(w, h) ? juce::Image(format, w, h, true, MappedImageType()) : juce::Image(format, w, h, true);
        juce::Graphics g(picture);
        for (int k = 0; k < frames; ++k)
        {
            const auto source = FilmStrip::frameBounds(k, frames, layout.frameWidth, layout.frameHeight, vertical);
            const auto cell = FilmStrip::frameBounds(k, frames, frameSize.x, frameSize.y, vertical);
            g.drawImage(design.getClippedImage(source), cell.toFloat(), placement);
        }
    }
    ++picturesDecodedSoFar;
    // The design picture and the picture's other sizes go unless someone still draws them (a
    // window that changed size leaves its old ones).
    releaseUnusedResourcePicture(name);
    std::lock_guard<std::mutex> guard(decoded.lock);
    return decoded.drawn.emplace(key, picture).first->second;
}

namespace
{
/** The smallest rectangle that holds every pixel of the picture that is not wholly clear. */
juce::Rectangle<int> visibleBounds(const juce::Image& picture)
{
    if (! picture.hasAlphaChannel())
        return picture.getBounds();
    const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
    const int alphaOffset = picture.getFormat() == juce::Image::ARGB ? juce::PixelARGB::indexA : 0;
    int left = picture.getWidth(), right = -1, top = picture.getHeight(), bottom = -1;
    for (int y = 0; y < picture.getHeight(); ++y)
    {
        const auto* line = pixels.getLinePointer(y);
        for (int x = 0; x < picture.getWidth(); ++x)
            if (line[x * pixels.pixelStride + alphaOffset] != 0)
            {
                left = juce::jmin(left, x);
                right = juce::jmax(right, x);
                top = juce::jmin(top, y);
                bottom = y;
            }
    }
    if (right < 0)
        return {};
    return { left, top, right - left + 1, bottom - top + 1 };
}
} // namespace

juce::Image loadResourcePictureTrimmed(const char* name, juce::Point<int>& offset)
{
    offset = {};
    int size = 0;
    const void* data = findResourceData(name, size);
    if (data == nullptr)
        return {};
    auto& decoded = decodedPictures();
    {
        std::lock_guard<std::mutex> guard(decoded.lock);
        if (auto found = decoded.trimmed.find(data); found != decoded.trimmed.end())
        {
            offset = found->second.second;
            return found->second.first;
        }
    }
    juce::Image picture;
    juce::Point<int> cut;
    {
        const auto design = loadResourceImage(name);
        const auto bounds = visibleBounds(design);
        // Not worth a copy of its own unless it saves a quarter of the picture.
        if (bounds.isEmpty() || (juce::int64) bounds.getWidth() * bounds.getHeight() * 4 > (juce::int64) design.getWidth() * design.getHeight() * 3)
            return design;
        picture = design.getClippedImage(bounds).createCopy();
        cut = bounds.getPosition();
    }
    // The whole picture goes unless someone still draws it.
    releaseUnusedResourcePicture(name);
    std::lock_guard<std::mutex> guard(decoded.lock);
    const auto& kept = decoded.trimmed.emplace(data, std::make_pair(picture, cut)).first->second;
    offset = kept.second;
    return kept.first;
}

namespace
{
/** The large strip that loadResourceFrame read last, kept decoded for the next frame. */
struct LastStrip
{
    std::mutex lock;
    const char* name = nullptr;
    juce::Image strip;
};

LastStrip& lastStrip()
{
    static LastStrip last;
    return last;
}

/** Lets the kept strip go once no frame has been asked for a while: a knob being turned asks
    for frame after frame, while a page at rest (its first paint done, or a value the unit sent)
    needs no strip held. Started again by every frame read on the message thread; stops itself,
    so an idle page keeps no timer. Deleted with the framework. Message thread. */
class LastStripRelease final : public juce::Timer, public juce::DeletedAtShutdown
{
public:
    ~LastStripRelease() override { clearSingletonInstance(); }

    void timerCallback() override
    {
        stopTimer();
        forgetLastResourceFrameStrip();
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(LastStripRelease)
};

JUCE_IMPLEMENT_SINGLETON(LastStripRelease)
} // namespace

juce::Image loadResourceFrame(const char* name, int frames, bool vertical, int frame)
{
    const auto strip = loadResourceImage(name);
    const auto layout = FilmStripLayout::of(strip, juce::jmax(1, frames), ! vertical);
    if (layout.numFrames <= 0)
        return {};
    const auto source = FilmStrip::frameBounds(frame, layout.numFrames, layout.frameWidth, layout.frameHeight, vertical);
    auto picture = strip.getClippedImage(source).createCopy();

    const char* previous = nullptr;
    {
        auto& last = lastStrip();
        std::lock_guard<std::mutex> guard(last.lock);
        if (last.name != name)
            previous = last.name;
        last.name = name;
        last.strip = strip;
    }
    if (previous != nullptr)
        releaseUnusedResourcePicture(previous);
    if (juce::MessageManager::existsAndIsCurrentThread())
        LastStripRelease::getInstance()->startTimer(lastResourceFrameStripKeptMs);
    return picture;
}

void forgetLastResourceFrameStrip()
{
    const char* name = nullptr;
    {
        juce::Image strip; // let go after the lock
        auto& last = lastStrip();
        std::lock_guard<std::mutex> guard(last.lock);
        strip = std::move(last.strip);
        name = std::exchange(last.name, nullptr);
    }
    if (name != nullptr)
        releaseUnusedResourcePicture(name);
}
void releaseUnusedResourceImages()
{
    forgetLastResourceFrameStrip();
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    for (auto i = decoded.pictures.begin(); i != decoded.pictures.end();)
        i = i->second.getReferenceCount() <= 1 ? decoded.pictures.erase(i) : std::next(i);
    for (auto i = decoded.drawn.begin(); i != decoded.drawn.end();)
        i = i->second.getReferenceCount() <= 1 ? decoded.drawn.erase(i) : std::next(i);
    for (auto i = decoded.trimmed.begin(); i != decoded.trimmed.end();)
        i = i->second.first.getReferenceCount() <= 1 ? decoded.trimmed.erase(i) : std::next(i);
}

std::vector<juce::Image> decodedResourcePictures()
{
    forgetLastResourceFrameStrip();
    std::vector<juce::Image> decodedNow;
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    for (const auto& entry : decoded.pictures)
        decodedNow.push_back(entry.second);
    for (const auto& entry : decoded.drawn)
        decodedNow.push_back(entry.second);
    for (const auto& entry : decoded.trimmed)
        decodedNow.push_back(entry.second.first);
    return decodedNow;
}

void releaseUnusedResourcePicture(const char* name)
{
    int size = 0;
    const void* data = findResourceData(name, size);
    if (data == nullptr)
        return;
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    if (auto found = decoded.pictures.find(data); found != decoded.pictures.end() && found->second.getReferenceCount() <= 1)
        decoded.pictures.erase(found);
    for (auto i = decoded.drawn.begin(); i != decoded.drawn.end();)
        i = std::get<0>(i->first) == data && i->second.getReferenceCount() <= 1 ? decoded.drawn.erase(i) : std::next(i);
    if (auto found = decoded.trimmed.find(data); found != decoded.trimmed.end() && found->second.first.getReferenceCount() <= 1)
        decoded.trimmed.erase(found);
}

juce::StringArray describeHeldResourcePictures()
{
    std::map<const void*, const char*> names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        int size = 0;
        names[findResourceData(BinaryData::namedResourceList[i], size)] = BinaryData::namedResourceList[i];
    }
    std::vector<std::pair<double, juce::String>> lines;
    auto describe = [&](const void* data, const juce::Image& picture) {
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        const double mb = (double) pixels.lineStride * picture.getHeight() / (1024.0 * 1024.0);
        if (mb >= 0.5)
            lines.emplace_back(mb, juce::String(names[data]) + " " + juce::String(picture.getWidth()) + "x"
                                       + juce::String(picture.getHeight()) + " " + juce::String(mb, 2) + " MB, held by "
                                       + juce::String(picture.getReferenceCount() - 1));
    };
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    for (const auto& [data, picture] : decoded.pictures)
        describe(data, picture);
    for (const auto& [key, picture] : decoded.drawn)
        describe(std::get<0>(key), picture);
    for (const auto& [data, picture] : decoded.trimmed)
        describe(data, picture.first);
    std::sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    juce::StringArray result;
    for (const auto& line : lines)
        result.add(line.second);
    return result;
}

int decodedResourceImageCount()
{
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    return (int) (decoded.pictures.size() + decoded.drawn.size() + decoded.trimmed.size());
}

juce::int64 resourcePicturesDecodedSoFar()
{
    return picturesDecodedSoFar.load();
}

bool isResourcePictureDecoded(const char* name)
{
    int size = 0;
    const void* data = findResourceData(name, size);
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    return data != nullptr && decoded.pictures.count(data) > 0;
}

juce::Image loadResourceImageOrStandIn(const char* name, int width, int height, const juce::String& text)
{
    auto picture = loadResourceImage(name);
    if (picture.isValid() || width <= 0 || height <= 0)
        return picture;

    static std::set<std::string> reported;
    if (reported.insert(name != nullptr ? name : "").second)
        programLog.logPrintf("Missing picture %s, drawing a stand-in", name);

    juce::Image standIn(juce::Image::ARGB, width, height, true);
    juce::Graphics g(standIn);
    const auto area = standIn.getBounds().toFloat().reduced(0.5f);
    g.setColour(juce::Colour(0xffd9d9de));
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(juce::Colour(0xff6a6a72));
    g.drawRoundedRectangle(area, 3.0f, 1.0f);
    if (text.isNotEmpty())
    {
        g.setColour(juce::Colours::black);
        g.setFont(juce::Font((float) height * 0.6f));
        g.drawFittedText(text, standIn.getBounds().reduced(2), juce::Justification::centred, 1, 0.5f);
    }
    return standIn;
}

juce::Typeface::Ptr loadResourceTypeface(const char* name)
{
    static std::mutex lock;
    static std::map<std::string, juce::Typeface::Ptr> typefaces;

    const std::string key = name != nullptr ? name : "";
    std::lock_guard<std::mutex> guard(lock);
    auto found = typefaces.find(key);
    if (found != typefaces.end())
        return found->second;

    juce::Typeface::Ptr typeface;
    int size = 0;
    if (const void* data = findResourceData(name, size))
    {
        auto read = loadEmbeddedTypeface(static_cast<const char*>(data), size);
        // A stream that is not a serialised typeface reads as one with no name and no glyphs.
        if (read != nullptr && read->getName().isNotEmpty())
            typeface = read;
    }
    typefaces.emplace(key, typeface);
    return typeface;
}

juce::Font makeResourceFont(const char* name, float height)
{
    if (auto typeface = loadResourceTypeface(name))
        return juce::Font(typeface).withHeight(height);
    return juce::Font(height);
}

juce::Image imageWithAlphaScaled(const juce::Image& picture, float factor)
{
    if (! picture.isValid())
        return {};
    auto copy = picture.createCopy().convertedToFormat(juce::Image::ARGB);
    copy.multiplyAllAlphas(factor);
    return copy;
}
} // namespace zavori
