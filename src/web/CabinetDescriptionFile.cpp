#include "web/CabinetDescriptionFile.h"

#include "platform/PictureOnDemand.h"
#include "web/SafeFileName.h"
#include "web/UntrustedText.h"
#include "web/UntrustedXml.h"
#include "web/ValueText.h"


namespace zavori
{
namespace
{
std::unique_ptr<juce::XmlElement> inflateAndParse(juce::InputStream& compressed)
{
    // The inflated bytes go as soon as they are text: a description at its cap is held twice at
    // most, never three times.
    juce::String document;
    {
        juce::GZIPDecompressorInputStream inflater(compressed);
        juce::MemoryOutputStream text;
        juce::HeapBlock<char> buffer(32768);

        for (;;)
        {
            const int got = inflater.read(buffer.get(), 32768);
            if (got <= 0)
                break;
            if (text.getDataSize() + (size_t) got > (size_t) CabinetDescriptionFile::maxTextBytes)
                return {};
            text.write(buffer.get(), (size_t) got);
        }

        if (text.getDataSize() == 0)
            return {};
        document = textFromUntrustedBytes(text.getData(), text.getDataSize());
    }
    return parseUntrustedXml(document);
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
                                                                std::unique_ptr<juce::XmlElement>& root)
{
    root.reset();

    if (! file.existsAsFile())
        return ReadStatus::missing;

    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return ReadStatus::cannotOpen;

    if (in.getTotalLength() > maxFileBytes)
        return ReadStatus::notXml;

    root = inflateAndParse(in);
    return root != nullptr ? ReadStatus::ok : ReadStatus::notXml;
}

std::unique_ptr<juce::XmlElement> CabinetDescriptionFile::parse(const void* data, size_t size)
{
    if (data == nullptr || size == 0 || size > (size_t) maxFileBytes)
        return {};

    juce::MemoryInputStream in(data, size, false);
    return inflateAndParse(in);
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
        entry.description = text->getAllSubText();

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
