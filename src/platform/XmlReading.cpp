#include "platform/XmlReading.h"

#include "platform/XmlCursor.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace zavori
{
namespace
{

static_assert(std::is_same_v<juce::String::CharPointerType, juce::CharPointer_UTF8>, "the text is read as UTF-8");

/** Text gathered piece by piece. The framework's string grows by exactly what is added, so a
    text made of many small pieces (a run of references) would be copied over and over. */
class TextBuffer
{
public:
    void append(juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        bytes.append(start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()));
    }

    void append(juce::juce_wchar c)
    {
        char utf8[8] = {};
        juce::CharPointer_UTF8 out(utf8);
        out.write(c);
        bytes.append(utf8, static_cast<size_t>(out.getAddress() - utf8));
    }

    juce::String toString() const { return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())); }
    void clear() { bytes.clear(); }

private:
    std::string bytes;
};

/** The attributes of one element in document order, the first of each name kept. The
    framework's element appends an attribute by walking those it has (a walk per attribute), so
    an element with many gets them all at once from the framework's own reader, which appends
    in one step, fed a tag written here from values already checked. */
class Attributes
{
public:
    int size() const noexcept { return (int) list.size(); }

    void add(const juce::String& name, const juce::String& value)
    {
        // A few attributes are compared in turn; past that, their names go into a set.
        if (list.size() < fewAttributes)
        {
            for (const auto& attribute : list)
                if (attribute.first == name)
                    return;
        }
        else
        {
            if (names.empty())
                for (const auto& attribute : list)
                    names.insert(attribute.first.toStdString());
            if (! names.insert(name.toStdString()).second)
                return;
        }
        list.emplace_back(name, value);
    }

    std::unique_ptr<juce::XmlElement> makeElement(const juce::String& name) const
    {
        if (list.size() <= fewAttributes)
        {
            auto element = std::make_unique<juce::XmlElement>(name);
            for (const auto& [attributeName, value] : list)
                element->setAttribute(attributeName, value);
            return element;
        }

        juce::MemoryOutputStream tag;
        tag << "<" << name;
        for (const auto& [attributeName, value] : list)
        {
            tag << " " << attributeName << "=\"";
            writeEscaped(tag, value);
            tag << "\"";
        }
        tag << "/>";
        auto element = juce::parseXML(tag.toString());
        if (element == nullptr || element->getTagName() != name || element->getNumAttributes() != size())
            return nullptr;
        return element;
    }

private:
    static constexpr size_t fewAttributes = 32;

    static void writeEscaped(juce::MemoryOutputStream& out, const juce::String& value)
    {
        for (auto c : value)
        {
            switch (c)
            {
                case '&':  out << "&amp;"; break;
                case '<':  out << "&lt;"; break;
                case '>':  out << "&gt;"; break;
                case '"':  out << "&quot;"; break;
                default:
                    if (c < 0x20)
                        out << "&#" << (int) c << ";";
                    else
                        out << juce::String::charToString(c);
                    break;
            }
        }
    }

    std::vector<std::pair<juce::String, juce::String>> list;
    std::unordered_set<std::string> names;
};

class XmlParser : private XmlCursor
{
public:
    XmlParser(const juce::String& text, const XmlReadingRules& rulesToUse)
        : XmlCursor(text.getCharPointer()), rules(rulesToUse)
    {
    }

    std::unique_ptr<juce::XmlElement> parseDocument()
    {
        if (*p == 0xfeff) // a byte order mark that survived decoding
            ++p;
        if (! skipProlog(rules.skipDocumentType))
            return nullptr;
        if (*p != '<')
            return nullptr;
        ++p;
        return parseElement(0); // what follows the root element is not read
    }

private:
    const XmlReadingRules& rules;

    juce::String readName()
    {
        const auto start = p;
        while (isNameChar(*p))
            ++p;
        return juce::String(start, p);
    }

    bool readReference(juce::juce_wchar& out) { return readXmlReference(p, out); }

    bool readQuoted(juce::String& value)
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        TextBuffer text;
        for (;;)
        {
            const auto start = p;
            while (*p != 0 && *p != quote && *p != '&')
                ++p;
            text.append(start, p);
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                ++p;
                value = text.toString();
                return true;
            }
            ++p;
            juce::juce_wchar c = 0;
            if (! readReference(c))
                return false;
            text.append(c);
        }
    }

    /** Parses an element whose '<' has been read, with everything inside it. */
    std::unique_ptr<juce::XmlElement> parseElement(int depth)
    {
        if (depth >= rules.maxDepth)
            return nullptr;
        skipWhitespace(); // the framework's parser allows a gap after '<'
        const auto name = readName();
        if (name.isEmpty())
            return nullptr;
        Attributes attributes;
        bool empty = false;
        for (;;)
        {
            skipWhitespace();
            if (startsWith("/>"))
            {
                p += 2;
                empty = true;
                break;
            }
            if (*p == '>')
            {
                ++p;
                break;
            }
            const auto attributeName = readName();
            if (attributeName.isEmpty() || attributes.size() >= rules.maxAttributes)
                return nullptr;
            skipWhitespace();
            if (*p != '=')
                return nullptr;
            ++p;
            skipWhitespace();
            juce::String value;
            if (! readQuoted(value))
                return nullptr;
            attributes.add(attributeName, value);
        }

        auto element = attributes.makeElement(name);
        if (element == nullptr || empty)
            return element;
        if (! parseContent(*element, depth))
            return nullptr;
        return element;
    }

    /** The children of one element in document order, given to it once it is complete. The
        framework's element appends a child by walking its list of children, which would make
        reading a run of siblings quadratic; prepending is one step. */
    class Children
    {
    public:
        void add(juce::XmlElement* child) { list.emplace_back(child); }

        void giveTo(juce::XmlElement& element)
        {
            for (auto child = list.rbegin(); child != list.rend(); ++child)
                element.prependChildElement(child->release());
            list.clear();
        }

    private:
        std::vector<std::unique_ptr<juce::XmlElement>> list;
    };

    /** One run of text between markup; comments inside it do not split it. */
    struct TextRun
    {
        TextBuffer text;
        bool meaningful = false; // holds more than white space

        void flushInto(Children& children)
        {
            if (meaningful)
                children.add(juce::XmlElement::createTextElement(text.toString()));
            text.clear();
            meaningful = false;
        }
    };

    /** Reads characters up to the next '<', '&' or the end, with CR LF and a lone CR as LF. */
    void readCharacters(TextRun& run)
    {
        for (;;)
        {
            const auto start = p;
            while (*p != 0 && *p != '<' && *p != '&' && *p != '\r')
            {
                run.meaningful = run.meaningful || ! juce::CharacterFunctions::isWhitespace(*p);
                ++p;
            }
            if (rules.keepText)
                run.text.append(start, p);
            if (*p != '\r')
                return;
            ++p;
            if (*p == '\n')
                ++p;
            if (rules.keepText)
                run.text.append('\n');
        }
    }

    bool parseContent(juce::XmlElement& element, int depth)
    {
        Children children;
        TextRun run;
        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return false; // cut short inside an element
            if (c == '&')
            {
                ++p;
                juce::juce_wchar reference = 0;
                if (! readReference(reference))
                    return false;
                run.meaningful = run.meaningful || ! juce::CharacterFunctions::isWhitespace(reference);
                if (rules.keepText)
                    run.text.append(reference);
                continue;
            }
            if (c != '<')
            {
                readCharacters(run);
                continue;
            }

            if (startsWith("<!--"))
            {
                p += 4;
                if (! skipPast("-->"))
                    return false;
                continue;
            }
            if (rules.keepText)
                run.flushInto(children);

            if (startsWith("</"))
            {
                children.giveTo(element);
                return skipPast(">");
            }
            if (startsWith("<![CDATA["))
            {
                p += 9;
                const auto length = p.indexOf(juce::CharPointer_ASCII("]]>"));
                if (length < 0)
                    return false;
                if (rules.keepText)
                    children.add(juce::XmlElement::createTextElement(juce::String(p, static_cast<size_t>(length))));
                p += length + 3;
                continue;
            }
            if (startsWith("<!") || startsWith("<?"))
                return false;

            ++p;
            auto child = parseElement(depth + 1);
            if (child == nullptr)
                return false;
            children.add(child.release());
        }
    }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text, const XmlReadingRules& rules)
{
    return XmlParser(text, rules).parseDocument();
}

std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file, const XmlReadingRules& rules)
{
    if (! file.existsAsFile())
        return nullptr;
    return parseXmlText(file.loadFileAsString(), rules);
}

bool readXmlReference(juce::String::CharPointerType& p, juce::juce_wchar& out)
{
    int semicolon = 0;
    for (auto q = p; semicolon <= 12 && *q != 0 && *q != ';'; ++q)
        ++semicolon;
    if (semicolon == 0 || semicolon > 12 || p[semicolon] != ';')
        return false;
    const juce::String name(p, static_cast<size_t>(semicolon));

    if (name.equalsIgnoreCase("amp")) out = '&';
    else if (name.equalsIgnoreCase("lt")) out = '<';
    else if (name.equalsIgnoreCase("gt")) out = '>';
    else if (name.equalsIgnoreCase("quot")) out = '"';
    else if (name.equalsIgnoreCase("apos")) out = '\'';
    else if (name[0] == '#')
    {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const auto digits = name.substring(hex ? 2 : 1);
        if (digits.isEmpty() || ! digits.containsOnly(hex ? "0123456789abcdefABCDEF" : "0123456789"))
            return false;
        const auto code = hex ? digits.getHexValue64() : digits.getLargeIntValue();
        if (code <= 0 || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        out = static_cast<juce::juce_wchar>(code);
    }
    else
    {
        return false;
    }
    p += semicolon + 1;
    return true;
}
} // namespace zavori
