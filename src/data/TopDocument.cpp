#include "data/TopDocument.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "platform/XmlReading.h"

#include <limits>

namespace zavori
{
namespace
{
const juce::Identifier valueAttribute("value");
const juce::Identifier idAttribute("ID");

// The readers look only at elements and attributes, and no preset carries a document type.
constexpr XmlReadingRules presetRules { false, false };
} // namespace

std::unique_ptr<juce::XmlElement> parseTopDocument(const juce::String& text)
{
    if (text.isEmpty() || (juce::int64) text.getNumBytesAsUTF8() > maxPresetFileBytes)
        return nullptr;
    return parseXmlText(text, presetRules);
}

std::unique_ptr<juce::XmlElement> parseTopFile(const juce::File& file)
{
    if (! file.existsAsFile())
        return nullptr;
    if (file.getSize() > maxPresetFileBytes)
    {
        programLog.logPrintf("Preset file %s is too large to be a preset", file.getFileName());
        return nullptr;
    }

    juce::FileInputStream in(file);
    if (! in.openedOk())
        return nullptr;
    juce::MemoryBlock data;
    in.readIntoMemoryBlock(data, (ssize_t) maxPresetFileBytes + 1);
    if ((juce::int64) data.getSize() > maxPresetFileBytes)
        return nullptr;
    return parseTopDocument(juce::String::createStringFromData(data.getData(), (int) data.getSize()));
}

const juce::XmlElement* findTopElement(const juce::XmlElement& parent, const char* key)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(key))
            return child;
    return nullptr;
}

int parseTopInteger(juce::String::CharPointerType p) noexcept
{
    p = p.findEndOfWhitespace();
    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    long long magnitude = 0;
    constexpr long long limit = (long long) std::numeric_limits<int>::max() + 1;
    for (;;)
    {
        const auto c = *p;
        if (c < '0' || c > '9')
            break;
        if (magnitude < limit)
            magnitude = magnitude * 10 + (c - '0');
        ++p;
    }
    if (negative)
        return (int) -std::min(magnitude, limit);
    return (int) std::min(magnitude, limit - 1);
}

int parseTopInteger(const juce::String& text) noexcept
{
    return parseTopInteger(text.getCharPointer());
}

int readTopElementValue(const juce::XmlElement& element)
{
    if (! element.hasAttribute(valueAttribute.toString()))
        return 0;
    return parseTopInteger(element.getStringAttribute(valueAttribute));
}

std::optional<int> readTopKey(const juce::XmlElement& parent, const char* key)
{
    if (const auto* element = findTopElement(parent, key))
        return readTopElementValue(*element);
    return std::nullopt;
}

int readTopInstanceId(const juce::XmlElement& element)
{
    if (! element.hasAttribute(idAttribute.toString()))
        return 0;
    return parseTopInteger(element.getStringAttribute(idAttribute));
}

namespace
{
std::string lowerCaseName(const juce::String& name)
{
    return name.toLowerCase().toStdString();
}
} // namespace

TopElementIndex::TopElementIndex(const juce::XmlElement& parent)
{
    for (auto* child : parent.getChildIterator())
        children.emplace(lowerCaseName(child->getTagName()), child); // keeps the first of a name
}

const juce::XmlElement* TopElementIndex::find(const char* key) const
{
    const auto found = children.find(lowerCaseName(key));
    return found != children.end() ? found->second : nullptr;
}

std::optional<int> TopElementIndex::readKey(const char* key) const
{
    if (const auto* element = find(key))
        return readTopElementValue(*element);
    return std::nullopt;
}

void addTopElement(juce::XmlElement& parent, const char* key, int value)
{
    parent.createNewChildElement(key)->setAttribute(valueAttribute, value);
}

void addTopElement(juce::XmlElement& parent, const char* key, const juce::String& value)
{
    parent.createNewChildElement(key)->setAttribute(valueAttribute, value);
}

namespace
{
juce::XmlElement::TextFormat topTextFormat()
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";
    return format;
}
} // namespace

juce::String topDocumentToText(const juce::XmlElement& root)
{
    return root.toString(topTextFormat());
}

bool writeTopDocument(const juce::XmlElement& root, const juce::File& file)
{
    if (writeFileAtomically(file, topDocumentToText(root)).failed())
    {
        programLog.logPrintf("Cannot write preset file %s", file.getFullPathName());
        return false;
    }
    return true;
}
} // namespace zavori
