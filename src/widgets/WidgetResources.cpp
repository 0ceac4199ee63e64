#include "widgets/WidgetResources.h"

#include "platform/LogWriter.h"
#include "resources/EmbeddedTypeface.h"
#include "resources/NamedResources.h"
#include "widgets/MappedImageType.h"

#include <map>
#include <set>
#include <mutex>
#include <string>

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
};

// 1 MB of pixels and more (ARGB).
constexpr juce::int64 largePicturePixels = 256 * 1024;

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
    if ((juce::int64) picture.getWidth() * picture.getHeight() >= largePicturePixels)
        picture = MappedImageType::adopt(picture);
    std::lock_guard<std::mutex> guard(decoded.lock);
    return decoded.pictures.emplace(data, picture).first->second;
}

void releaseUnusedResourceImages()
{
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    for (auto i = decoded.pictures.begin(); i != decoded.pictures.end();)
        i = i->second.getReferenceCount() <= 1 ? decoded.pictures.erase(i) : std::next(i);
}

int decodedResourceImageCount()
{
    auto& decoded = decodedPictures();
    std::lock_guard<std::mutex> guard(decoded.lock);
    return (int) decoded.pictures.size();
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
