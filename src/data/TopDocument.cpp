#include "data/TopDocument.h"

#include "platform/LogWriter.h"

#include <cstdio>
#include <limits>

namespace zavori
{
namespace
{
const juce::Identifier valueAttribute("value");
const juce::Identifier idAttribute("ID");

constexpr int maxNestingDepth = 32;

bool startsWithIgnoringCase(juce::String::CharPointerType p, const char* prefix) noexcept
{
    for (; *prefix != 0; ++prefix, ++p)
        if (juce::CharacterFunctions::toLowerCase(*p) != juce::CharacterFunctions::toLowerCase((juce::juce_wchar) *prefix))
            return false;
    return true;
}

bool startsWith(juce::String::CharPointerType p, const char* prefix) noexcept
{
    for (; *prefix != 0; ++prefix, ++p)
        if (*p != (juce::juce_wchar) *prefix)
            return false;
    return true;
}

/** Skips from p to just past terminator; false when the terminator never comes. */
bool skipPast(juce::String::CharPointerType& p, const char* terminator) noexcept
{
    const auto found = juce::CharacterFunctions::find(p, juce::CharPointer_ASCII(terminator));
    if (found.isEmpty())
        return false;
    p = found + (int) std::strlen(terminator);
    return true;
}

/** The XML parser recurses once per nesting level, expands entities declared in a document
    type and loops on processing instructions inside elements, so all three are checked before
    the text reaches it. The depth count errs on the deep side: every '<' that does not start a
    closing tag, a comment, a CDATA section or a processing instruction counts as an opening. */
bool hasAcceptableStructure(const juce::String& text)
{
    auto p = text.getCharPointer();
    int depth = 0;
    bool atDocumentStart = true;
    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        if (*p == '/')
        {
            atDocumentStart = false;
            depth = std::max(0, depth - 1);
            continue;
        }
        if (startsWith(p, "!--"))
        {
            atDocumentStart = false;
            if (! skipPast(p, "-->"))
                return true; // unterminated: the parser rejects it
            continue;
        }
        if (startsWith(p, "![CDATA["))
        {
            if (! skipPast(p, "]]>"))
                return true;
            continue;
        }
        if (startsWithIgnoringCase(p, "!DOCTYPE") || startsWithIgnoringCase(p, "!ENTITY"))
            return false;
        if (*p == '?')
        {
            // The parser loops for ever on a processing instruction inside an element; a
            // preset has none besides its XML declaration.
            if (! atDocumentStart)
                return false;
            atDocumentStart = false;
            if (! skipPast(p, "?>"))
                return true;
            continue;
        }
        atDocumentStart = false;

        // An opening tag: walk to its end, over quoted attribute values.
        juce::juce_wchar quote = 0;
        juce::juce_wchar previous = 0;
        bool selfClosing = false;
        while (! p.isEmpty())
        {
            const auto t = p.getAndAdvance();
            if (quote != 0)
            {
                if (t == quote)
                    quote = 0;
            }
            else if (t == '"' || t == '\'')
            {
                quote = t;
            }
            else if (t == '>')
            {
                selfClosing = previous == '/';
                break;
            }
            previous = t;
        }
        if (! selfClosing && ++depth > maxNestingDepth)
            return false;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseTopDocument(const juce::String& text)
{
    if (text.isEmpty() || (juce::int64) text.getNumBytesAsUTF8() > maxPresetFileBytes)
        return nullptr;
    if (! hasAcceptableStructure(text))
        return nullptr;

    // The parser accepts a root start tag cut off before its '>' as a whole, empty document; a
    // document cut short anywhere else it refuses itself.
    if (! text.trimEnd().endsWithChar('>'))
        return nullptr;

    // Parsed from text, never from a file: the parser then has no source to resolve other
    // files against.
    juce::XmlDocument document(text);
    return document.getDocumentElement();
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
    juce::TemporaryFile temporary(file, juce::TemporaryFile::useHiddenFile);
    bool written = false;
    {
        juce::FileOutputStream out(temporary.getFile());
        if (out.openedOk())
        {
            root.writeTo(out, topTextFormat());
            out.flush();
            written = out.getStatus().wasOk();
        }
    }

    // rename() replaces the target in one step; the old file stays whole until then.
    if (written)
        written = std::rename(temporary.getFile().getFullPathName().toRawUTF8(),
                              file.getFullPathName().toRawUTF8()) == 0;

    if (! written)
    {
        programLog.logPrintf("Cannot write preset file %s", file.getFullPathName());
        return false;
    }
    file.setReadOnly(false);
    return true;
}
} // namespace zavori
