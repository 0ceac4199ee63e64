#include "web/CabinetDescriptionFile.h"

#include "platform/PictureOnDemand.h"
#include "web/KeptDescription.h"
#include "web/SafeFileName.h"
#include "web/UntrustedText.h"
#include "web/UntrustedXml.h"
#include "web/ValueText.h"

#include <optional>

namespace zavori
{
namespace
{
constexpr int inflateBlockBytes = 32768;

/** Inflates the stream from where it stands, writing what it gives to text when given; the
    number of bytes it gives, or limit + 1 once it passes limit (the inflating stops there). A
    stream that is no zlib stream, or is cut, gives what came before the fault. */
juce::int64 inflate(juce::InputStream& compressed, juce::MemoryOutputStream* text, juce::int64 limit)
{
    juce::GZIPDecompressorInputStream inflater(compressed);
    juce::HeapBlock<char> buffer(inflateBlockBytes);
    juce::int64 total = 0;
    for (;;)
    {
        const int got = inflater.read(buffer.get(), inflateBlockBytes);
        if (got <= 0)
            return total;
        if (total + got > limit)
            return limit + 1;
        if (text != nullptr)
            text->write(buffer.get(), (size_t) got);
        total += got;
    }
}

/** The whole text of a zlib stream, read once the budget holds a share of its size (in share);
    nothing when the stream gives no text or more than a description may have. A text longer
    than the budget's first part is measured before it is held, then inflated again into a
    block of its exact size. */
std::optional<juce::MemoryBlock> inflateText(juce::InputStream& compressed, DescriptionTextBudget::Share& share)
{
    auto& budget = DescriptionTextBudget::shared();
    const auto start = compressed.getPosition();

    share = budget.take(DescriptionTextBudget::firstPartBytes);
    juce::MemoryBlock text;
    juce::int64 size = 0;
    {
        juce::MemoryOutputStream out(text, false);
        size = inflate(compressed, &out, DescriptionTextBudget::firstPartBytes);
    }
    if (size <= DescriptionTextBudget::firstPartBytes)
    {
        share.shrinkTo(size);
        if (size == 0)
            return std::nullopt;
        return text;
    }

    text.reset();
    share.release();
    if (! compressed.setPosition(start))
        return std::nullopt;
    size = inflate(compressed, nullptr, CabinetDescriptionFile::maxTextBytes);
    if (size > CabinetDescriptionFile::maxTextBytes || ! compressed.setPosition(start))
        return std::nullopt;

    share = budget.take(size);
    {
        juce::MemoryOutputStream out(text, false);
        out.preallocate((size_t) size);
        if (inflate(compressed, &out, size) != size)
            return std::nullopt;
    }
    return text;
}

/** The document of a text, which goes as soon as it is a string: a description at its cap is
    held twice at most, never three times. The document's only text is the cabinet's
    description, of which no more is read than the program keeps, and a few bytes over that
    (a text is cut on a whole character), so that a longer one still reads as longer. */
std::unique_ptr<juce::XmlElement> parseText(juce::MemoryBlock text)
{
    constexpr size_t descriptionBytesRead = KeptDescription::maxBytes + 4;
    const auto document = textFromUntrustedBytes(text.getData(), text.getSize());
    text.reset();
    return parseUntrustedXml(document, XmlReadingRules {}.maxAttributes, XmlReadingRules {}.maxAttributeBytes,
                             descriptionBytesRead);
}

juce::StringArray namesOfChildren(const juce::XmlElement* list)
{
    juce::StringArray names;
    if (list != nullptr)
        for (auto* child : list->getChildIterator())
            if (! child->isTextElement())
                names.add(child->getStringAttribute("name"));
    return names;
}
} // namespace

CabinetDescriptionFile::ReadStatus CabinetDescriptionFile::read(const juce::File& file,
                                                                std::unique_ptr<juce::XmlElement>& root,
                                                                DescriptionTextBudget::Share* share)
{
    root.reset();
    DescriptionTextBudget::Share ownShare;
    auto& held = share != nullptr ? *share : ownShare;

    if (! file.existsAsFile())
        return ReadStatus::missing;

    std::optional<juce::MemoryBlock> text;
    {
        juce::FileInputStream in(file);
        if (in.failedToOpen())
            return ReadStatus::cannotOpen;

        if (in.getTotalLength() > maxFileBytes)
            return ReadStatus::notXml;

        text = inflateText(in, held);
    }
    if (text.has_value())
        root = parseText(std::move(*text));
    return root != nullptr ? ReadStatus::ok : ReadStatus::notXml;
}

std::unique_ptr<juce::XmlElement> CabinetDescriptionFile::parse(const void* data, size_t size,
                                                                DescriptionTextBudget::Share* share)
{
    if (data == nullptr || size == 0 || size > (size_t) maxFileBytes)
        return {};

    DescriptionTextBudget::Share ownShare;
    juce::MemoryInputStream in(data, size, false);
    auto text = inflateText(in, share != nullptr ? *share : ownShare);
    return text.has_value() ? parseText(std::move(*text)) : nullptr;
}

std::unique_ptr<juce::XmlElement> CabinetDescriptionFile::parse(juce::MemoryBlock&& bytes, DescriptionTextBudget::Share* share)
{
    if (bytes.isEmpty() || bytes.getSize() > (size_t) maxFileBytes)
    {
        bytes.reset();
        return {};
    }

    DescriptionTextBudget::Share ownShare;
    std::optional<juce::MemoryBlock> text;
    {
        juce::MemoryInputStream in(bytes, false);
        text = inflateText(in, share != nullptr ? *share : ownShare);
    }
    bytes.reset();
    return text.has_value() ? parseText(std::move(*text)) : nullptr;
}

juce::MemoryBlock CabinetDescriptionFile::compress(const juce::XmlElement& root)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;

    juce::MemoryBlock result;
    {
        juce::MemoryOutputStream out(result, false);
        out.preallocate(256);
        juce::GZIPCompressorOutputStream zlib(out);
        root.writeTo(zlib, format);
        zlib.flush();
    }
    return result;
}

int CabinetDescriptionFile::versionOf(const juce::XmlElement& root)
{
    return ValueText::integerAttribute(root, "Version");
}

void CabinetDescriptionFile::apply(const juce::XmlElement& root, const juce::File& folder,
                                   const juce::String& name, CabinetListEntry& entry)
{
    auto picture = [&](const char* suffix, juce::Image& target) {
        const auto file = childFileNamed(folder, name + suffix);
        if (file.existsAsFile())
            target = loadPictureOnDemand(file);
    };

    picture("F", entry.frontImage);
    picture("T", entry.topImage);
    picture("B", entry.backImage);
    if (versionOf(root) >= 2)
        picture("C", entry.cardImage);
    applyFacts(root, entry);
}

void CabinetDescriptionFile::applyFacts(const juce::XmlElement& root, CabinetListEntry& entry)
{
    entry.date = ValueText::date(root.getStringAttribute("Date"));
    entry.hauteur = ValueText::integerAttribute(root, "Hauteur");
    entry.hauteurCm = ValueText::integerAttribute(root, "HauteurCm");
    entry.offsetY = ValueText::integerAttribute(root, "OffsetY");
    entry.crdMicY = ValueText::integerAttribute(root, "CrdMicY");
    entry.crdMicX = ValueText::integerAttribute(root, "CrdMicX");
    entry.crdMicYBack = ValueText::integerAttribute(root, "CrdMicY_b");
    entry.crdMicXBack = ValueText::integerAttribute(root, "CrdMicX_b");
    if (entry.crdMicYBack == 0)
        entry.crdMicYBack = entry.crdMicY;
    if (entry.crdMicXBack == 0)
        entry.crdMicXBack = entry.crdMicX;

    if (auto* text = root.getChildByName("CabDsc"))
        entry.description = KeptDescription::of(*text);

    if (versionOf(root) < 2)
        return;

    entry.infDate = ValueText::date(root.getStringAttribute("InfDate", "0000-00-00"));
    entry.onSale = ValueText::integerAttribute(root, "OnSale", 1) != 0;
    entry.madeBy = root.getStringAttribute("Studio");
    // Reading a description again must not list its microphones and categories twice.
    entry.mics = namesOfChildren(root.getChildByName("mics"));
    entry.categories = namesOfChildren(root.getChildByName("catgs"));
    entry.size = CabinetListEntry::speakerConfigFromCode(ValueText::integerAttribute(root, "Size"));
    entry.instrument = CabinetListEntry::instrumentFromCode(ValueText::integerAttribute(root, "Instrument"));
    entry.open = ValueText::integerAttribute(root, "Open") != 0;
}
} // namespace zavori
