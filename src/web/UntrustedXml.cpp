#include "web/UntrustedXml.h"

#include <cstring>

namespace zavori
{
namespace
{
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The ASCII characters the framework's parser takes into names.
bool isNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == ':' || c == '.';
}

// A character or entity reference ("&amp;", "&#60;", "&#x3c;"); the framework looks for the ";"
// wherever it is, so anything else could make it read markup as text.
bool skipReference(const char*& p)
{
    const char* q = p + 1;
    const char* start = q;

    if (*q == '#')
    {
        ++q;
        const bool hex = *q == 'x' || *q == 'X';
        if (hex)
            ++q;
        start = q;
        while ((*q >= '0' && *q <= '9') || (hex && ((*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F'))))
            ++q;
    }
    else
    {
        while ((*q >= 'a' && *q <= 'z') || (*q >= 'A' && *q <= 'Z') || (*q >= '0' && *q <= '9'))
            ++q;
    }

    if (q == start || q - start > 32 || *q != ';')
        return false;

    p = q + 1;
    return true;
}

enum class Tag { open, empty, unterminated, refused };

// An opening tag from just after its "<", read as the framework reads it: a name, attributes
// name="value" (either quote), then ">" or "/>". Anything else in a tag is refused.
Tag readOpeningTag(const char*& p)
{
    while (isSpace(*p))
        ++p;
    if (! isNameChar(*p))
        return Tag::refused;
    while (isNameChar(*p))
        ++p;

    for (;;)
    {
        while (isSpace(*p))
            ++p;

        if (p[0] == '/' && p[1] == '>')
        {
            p += 2;
            return Tag::empty;
        }
        if (*p == '>')
        {
            ++p;
            return Tag::open;
        }
        if (*p == 0)
            return Tag::unterminated;
        if (! isNameChar(*p))
            return Tag::refused;

        while (isNameChar(*p))
            ++p;
        while (isSpace(*p))
            ++p;
        if (*p++ != '=')
            return Tag::refused;
        while (isSpace(*p))
            ++p;

        const char quote = *p++;
        if (quote != '"' && quote != '\'')
            return Tag::refused;

        while (*p != quote)
        {
            if (*p == 0)
                return Tag::unterminated;
            if (*p == '&')
            {
                if (! skipReference(p))
                    return Tag::refused;
            }
            else
            {
                ++p;
            }
        }
        ++p;
    }
}

// Walks the document as the framework's parser would and measures how deep its elements nest.
// Wherever this walk could part from the parser's, the document is refused.
bool hasSafeShape(const char* text)
{
    int depth = 0;
    bool insideDocument = false;
    const char* p = text;

    auto skipPast = [&p](const char* terminator) {
        const char* end = std::strstr(p, terminator);
        if (end == nullptr)
            return false;
        p = end + std::strlen(terminator);
        return true;
    };

    while (*p != 0)
    {
        if (*p == '&')
        {
            if (! skipReference(p))
                return false;
            continue;
        }

        if (*p != '<')
        {
            ++p;
            continue;
        }

        // Unterminated comments, sections and tags end the parser's reading, and this walk.
        if (std::strncmp(p, "<!--", 4) == 0)
        {
            if (! skipPast("-->"))
                return true;
            continue;
        }
        if (std::strncmp(p, "<![CDATA[", 9) == 0)
        {
            if (! skipPast("]]>"))
                return true;
            continue;
        }
        if (p[1] == '!')
            return false; // DOCTYPE and other declarations
        if (p[1] == '?')
        {
            // The parser can loop for ever on a processing instruction inside the document.
            if (insideDocument)
                return false;
            if (! skipPast("?>"))
                return true;
            continue;
        }
        if (p[1] == '/')
        {
            --depth;
            if (! skipPast(">"))
                return true;
            continue;
        }

        ++p;
        insideDocument = true;
        switch (readOpeningTag(p))
        {
            case Tag::open:
                if (++depth > untrustedXmlMaxDepth)
                    return false;
                break;
            case Tag::empty:
                break;
            case Tag::unterminated:
                return true;
            case Tag::refused:
                return false;
        }
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text)
{
    return parseUntrustedXml(text, XmlReadingRules {}.maxAttributes);
}

namespace
{
// The shape check refuses what no reply of ours contains; the program's own parser then reads
// the document (a document type is refused rather than skipped).
XmlReadingRules untrustedRules(int maxAttributes, size_t maxAttributeBytes, size_t maxTextBytes = XmlReadingRules {}.maxTextBytes)
{
    XmlReadingRules rules;
    rules.skipDocumentType = false;
    rules.maxDepth = untrustedXmlMaxDepth;
    rules.maxAttributes = maxAttributes;
    rules.maxAttributeBytes = maxAttributeBytes;
    rules.maxTreeBytes = untrustedXmlMaxTreeBytes;
    rules.maxTextBytes = maxTextBytes;
    return rules;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text, int maxAttributes, size_t maxAttributeBytes,
                                                    size_t maxTextBytes)
{
    if (text.isEmpty() || ! hasSafeShape(text.toRawUTF8()))
        return {};
    return parseXmlText(text, untrustedRules(maxAttributes, maxAttributeBytes, maxTextBytes));
}

XmlVisitOutcome visitUntrustedXml(const juce::String& text, int maxAttributes, size_t maxAttributeBytes,
                                  XmlElementVisitor& visitor)
{
    if (text.isEmpty() || ! hasSafeShape(text.toRawUTF8()))
        return XmlVisitOutcome::refused;
    return visitXmlText(text, untrustedRules(maxAttributes, maxAttributeBytes), visitor);
}
} // namespace zavori
