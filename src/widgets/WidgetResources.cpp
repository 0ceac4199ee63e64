#include "widgets/WidgetResources.h"

#include "platform/LogWriter.h"
#include "resources/EmbeddedTypeface.h"
#include "resources/NamedResources.h"
#include "widgets/FilmStrip.h"
#include "widgets/MappedImageType.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <mutex>
#include <string>
#include <tuple>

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

DecodedPictures& decodedPictures()
{
    static DecodedPictures decoded;
    return decoded;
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
    auto picture = juce::ImageFileFormat::loadFrom(data, (size_t) size);
    if (! picture.isValid())
        return {};
    // A large picture in a mapping of its own: its memory leaves with it, whatever the heap's
    // state. Small ones stay in the heap, where a mapping's page rounding would cost more.
    if (isLarge(picture.getWidth(), picture.getHeight()))
        picture = MappedImageType::adopt(picture);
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
    // The design picture and the picture's other sizes go unless someone still draws them (a
    // window that changed size leaves its old ones).
    releaseUnusedResourcePicture(name);
    std::lock_guard<std::mutex> guard(decoded.lock);
    return decoded.drawn.emplace(key, picture).first->second;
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
    return picture;
}

void forgetLastResourceFrameStrip()
{
    juce::Image strip; // let go after the lock
    auto& last = lastStrip();
    std::lock_guard<std::mutex> guard(last.lock);
    strip = std::move(last.strip);
    last.name = nullptr;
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
    return (int) (decoded.pictures.size() + decoded.drawn.size());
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
