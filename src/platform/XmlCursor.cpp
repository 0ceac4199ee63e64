/*
 * Moves a UTF-8 pointer over the prolog of an XML text: white space, comments, processing
 * instructions and, when asked, a document type. skipProlog stops at anything else;
 * skipDocumentType tracks quoted text and the bracketed subset, so that a '>' inside either does
 * not end the document type.
 */
#include "platform/XmlCursor.h"

#include <cstring>

namespace zavori
{
bool XmlCursor::startsWith(const char* prefix) const noexcept
{
    auto q = p;
    // A 0 in the text never equals a prefix character, so reading stops at the text's end.
    for (; *prefix != 0; ++prefix, ++q)
        if (*q != static_cast<juce::juce_wchar>(*prefix))
            return false;
    return true;
}

bool XmlCursor::skipPast(const char* terminator) noexcept
{
    const auto found = p.indexOf(juce::CharPointer_ASCII(terminator));
    if (found < 0)
        return false;
    // indexOf counts characters; the terminators are ASCII, so strlen gives the same count.
    p += found + static_cast<int>(std::strlen(terminator));
    return true;
}

bool XmlCursor::skipProlog(bool skipDocumentTypes)
{
    for (;;)
    {
        skipWhitespace();
        if (startsWith("<!--"))
        {
            p += 4;
            if (! skipPast("-->"))
                return false;
        }
        else if (startsWith("<?"))
        {
            p += 2;
            if (! skipPast("?>"))
                return false;
        }
        else if (skipDocumentTypes && startsWith("<!DOCTYPE"))
        {
            p += 9;
            if (! skipDocumentType())
                return false;
        }
        else
        {
            // A "<!" here is markup that is not accepted before the root, such as a document type
            // when skipping is off.
            return ! startsWith("<!");
        }
    }
}

bool XmlCursor::skipDocumentType() noexcept
{
    bool inSubset = false;
    for (;;)
    {
        const auto c = *p;
        if (c == 0)
            return false;
        if (c == '"' || c == '\'')
        {
            ++p;
            while (*p != 0 && *p != c)
                ++p;
            if (*p == 0)
                return false;
            ++p;
            continue;
        }
        if (inSubset && startsWith("<!--"))
        {
            p += 4;
            if (! skipPast("-->"))
                return false;
            continue;
        }
        ++p;
        // Only a '>' outside the subset ends it: in <!DOCTYPE a [<!ENTITY b "x>">]> the quoted and
        // bracketed '>' are passed over.
        if (c == '[')
            inSubset = true;
        else if (c == ']')
            inSubset = false;
        else if (c == '>' && ! inSubset)
            return true;
    }
}
} // namespace zavori
