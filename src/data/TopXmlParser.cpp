/*
 * Parses a document by recursive descent over one character pointer, `p`, which every helper reads
 * and moves forward. `parseDocument` skips a byte order mark and the prolog, then hands the root
 * element to `parseElement`. `parseElement` reads the tag and attributes, then `parseContent`
 * walks the content and calls back into `parseElement` for each child, passing the depth plus one.
 * Any failure at any level makes the whole result null, so a partial tree is never returned.
 */
#include "data/TopXmlParser.h"

#include <cstring>

namespace zavori
{
namespace
{
// `parseElement` refuses a depth of 32 or more, and the root is depth 0, so elements at depths 0
// to 31 are accepted.
constexpr int maxNestingDepth = 32;

class TopXmlParser
{
public:
    explicit TopXmlParser(const juce::String& text) : p(text.getCharPointer()) {}

    std::unique_ptr<juce::XmlElement> parseDocument()
    {
        if (*p == 0xfeff) // a byte order mark that survived decoding
            ++p;
        if (! skipMisc(true))
            return nullptr;
        if (*p != '<')
            return nullptr;
        ++p;
        // `parseElement` expects its `'<'` to have been consumed already, which is why `p` was
        // just advanced.
        return parseElement(0); // what follows the root element is not read
    }

private:
    juce::String::CharPointerType p;

    static bool isNameChar(juce::juce_wchar c) noexcept
    {
        // ASCII punctuation counts as part of a name only below 128; beyond that, only letters and
        // digits do.
        if (c < 128)
            return juce::CharacterFunctions::isLetterOrDigit(c) || c == '_' || c == '-' || c == ':' || c == '.';
        return juce::CharacterFunctions::isLetterOrDigit(c);
    }

    bool startsWith(const char* prefix) const noexcept
    {
        // Works on a copy so a failed match leaves `p` in place; at the end of the text the
        // terminating zero differs from every prefix character, so the loop never reads past it.
        auto q = p;
        for (; *prefix != 0; ++prefix, ++q)
            if (*q != static_cast<juce::juce_wchar>(*prefix))
                return false;
        return true;
    }

    /** Moves past the next occurrence of terminator; false when there is none. */
    bool skipPast(const char* terminator) noexcept
    {
        const auto found = p.indexOf(juce::CharPointer_ASCII(terminator));
        if (found < 0)
            return false;
        // For example, with `p` at "abc-->x", found is 3, so `p` moves 3 + 3 = 6 characters and
        // lands on 'x'.
        p += found + static_cast<int>(std::strlen(terminator));
        return true;
    }

    void skipWhitespace() noexcept { p = p.findEndOfWhitespace(); }

    /** White space, comments and processing instructions outside the root element. */
    bool skipMisc(bool prolog)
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
            else if (prolog && startsWith("<!"))
            {
                // Comments were matched before this branch, so only declarations other than
                // comments reach here.
                return false; // a document type or other declaration
            }
            else
            {
                return true;
            }
        }
    }

    juce::String readName()
    {
        const auto start = p;
        while (isNameChar(*p))
            ++p;
        // Empty when the next character cannot start a name; every caller treats that as failure.
        return juce::String(start, p);
    }

    /** Reads a character reference or predefined entity after its '&' into out. */
    bool readReference(juce::String& out)
    {
        // The longest reference is a dozen characters; looking no further keeps a run of bare
        // ampersands from costing a scan of the rest of the text each.
        int semicolon = 0;
        // Counts the characters before the ';'. For "&amp;", `p` is at 'a' and the count is 3,
        // with `p[3]` being ';'. An empty name, no ';' within 12 characters, or the end of the
        // text all fail.
        for (auto q = p; semicolon <= 12 && *q != 0 && *q != ';'; ++q)
            ++semicolon;
        if (semicolon == 0 || semicolon > 12 || p[semicolon] != ';')
            return false;
        const juce::String name(p, static_cast<size_t>(semicolon));
        p += semicolon + 1;

        // The comparison ignores case, so "&AMP;" is accepted as well.
        if (name.equalsIgnoreCase("amp")) out += '&';
        else if (name.equalsIgnoreCase("lt")) out += '<';
        else if (name.equalsIgnoreCase("gt")) out += '>';
        else if (name.equalsIgnoreCase("quot")) out += '"';
        else if (name.equalsIgnoreCase("apos")) out += '\'';
        else if (name[0] == '#')
        {
            const bool hex = name[1] == 'x' || name[1] == 'X';
            const auto digits = name.substring(hex ? 2 : 1);
            if (digits.isEmpty() || ! digits.containsOnly(hex ? "0123456789abcdefABCDEF" : "0123456789"))
                return false;
            // For example, "#x41" is hex with digits "41", giving 65, which appends 'A'. At most
            // 11 digits pass the length limit, so the value cannot overflow 64 bits.
            const auto code = hex ? digits.getHexValue64() : digits.getLargeIntValue();
            if (code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
                return false;
            out += juce::String::charToString(static_cast<juce::juce_wchar>(code));
        }
        else
        {
            return false; // no entity is declared in a preset
        }
        return true;
    }

    bool readQuoted(juce::String& value)
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        for (;;)
        {
            const auto start = p;
            while (*p != 0 && *p != quote && *p != '&')
                ++p;
            // Appends each plain run between references, so the value grows one piece at a time.
            value.appendCharPointer(start, p);
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                ++p;
                return true;
            }
            // Steps over the '&', because `readReference` expects `p` to be just after it.
            ++p;
            if (! readReference(value))
                return false;
        }
    }

    /** Parses an element whose '<' has been read, with everything inside it. */
    std::unique_ptr<juce::XmlElement> parseElement(int depth)
    {
        if (depth >= maxNestingDepth)
            return nullptr;
        skipWhitespace(); // the framework's parser allows a gap after '<'
        const auto name = readName();
        if (name.isEmpty())
            return nullptr;
        auto element = std::make_unique<juce::XmlElement>(name);

        for (;;)
        {
            skipWhitespace();
            if (startsWith("/>"))
            {
                p += 2;
                return element;
            }
            if (*p == '>')
            {
                ++p;
                break;
            }
            const auto attributeName = readName();
            if (attributeName.isEmpty())
                return nullptr;
            skipWhitespace();
            if (*p != '=')
                return nullptr;
            ++p;
            skipWhitespace();
            juce::String value;
            if (! readQuoted(value))
                return nullptr;
            if (! element->hasAttribute(attributeName))
                element->setAttribute(attributeName, value);
        }

        if (! parseContent(*element, depth))
            return nullptr;
        return element;
    }

    bool parseContent(juce::XmlElement& element, int depth)
    {
        for (;;)
        {
            // Text is read only to be validated: plain characters are skipped one at a time and
            // references are decoded into a string that is thrown away.
            const auto c = *p;
            if (c == 0)
                return false; // cut short inside an element
            if (c == '&')
            {
                ++p;
                juce::String ignored;
                if (! readReference(ignored))
                    return false;
                continue;
            }
            if (c != '<')
            {
                ++p;
                continue;
            }

            if (startsWith("</"))
            {
                // The closing tag's name is not compared with the element's; everything up to and
                // including the next '>' is consumed.
                if (! skipPast(">"))
                    return false;
                return true;
            }
            if (startsWith("<!--"))
            {
                p += 4;
                if (! skipPast("-->"))
                    return false;
                continue;
            }
            if (startsWith("<![CDATA["))
            {
                p += 9;
                if (! skipPast("]]>"))
                    return false;
                continue;
            }
            // These are checked after the comment and CDATA cases, so only processing instructions
            // and other declarations are refused here.
            if (startsWith("<!") || startsWith("<?"))
                return false;

            // Consumes the '<' that `parseElement` expects to be gone. If a child fails, this
            // element and every enclosing one fail too.
            ++p;
            auto child = parseElement(depth + 1);
            if (child == nullptr)
                return false;
            // Ownership of the child passes to the parent element.
            element.addChildElement(child.release());
        }
    }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseTopXml(const juce::String& text)
{
    // Each call builds a fresh parser, so no state carries over between documents.
    return TopXmlParser(text).parseDocument();
}
} // namespace zavori
