#include "web/UntrustedXml.h"

#include <cstring>

namespace zavori
{
namespace
{
// Walks the markup without parsing it: comments, CDATA, processing instructions and quoted
// attribute values are stepped over, every other "<" opens or closes an element.
bool hasSafeShape(const char* text)
{
    int depth = 0;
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
        if (*p != '<')
        {
            ++p;
            continue;
        }

        if (std::strncmp(p, "<!--", 4) == 0)
        {
            if (! skipPast("-->"))
                return true; // unterminated: the parser refuses it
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

        // An opening tag: step over its attributes, whose quoted values may hold ">".
        ++p;
        char quote = 0;
        for (; *p != 0; ++p)
        {
            if (quote != 0)
            {
                if (*p == quote)
                    quote = 0;
            }
            else if (*p == '"' || *p == '\'')
            {
                quote = *p;
            }
            else if (*p == '>')
            {
                break;
            }
        }

        if (*p == 0)
            return true;

        if (p[-1] != '/' && ++depth > untrustedXmlMaxDepth)
            return false;
        ++p;
    }
    return true;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text)
{
    if (text.isEmpty() || ! hasSafeShape(text.toRawUTF8()))
        return {};

    return juce::parseXML(text);
}
} // namespace zavori
