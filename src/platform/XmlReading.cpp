#include "platform/XmlReading.h"

#include "platform/XmlCursor.h"
#include "platform/NumberText.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <unordered_map>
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

/** The framework's name of an attribute. Every name the framework makes is looked up in one
    pool of the process under one lock: threads that read many documents at once (the store's
    descriptions) waited on each other for every attribute. Each thread keeps the names it read
    last, so that the pool is asked once for each. */
juce::Identifier attributeIdentifier(const juce::String& name)
{
    // Bounded: a document of ever new names does not grow it for good.
    constexpr size_t kept = 256;
    thread_local std::unordered_map<juce::String, juce::Identifier> names;
    if (const auto found = names.find(name); found != names.end())
        return found->second;
    if (names.size() >= kept)
        names.clear();
    return names.emplace(name, juce::Identifier(name)).first->second;
}

/** The attributes of one element in document order, the first of each name kept. The
    framework's element appends an attribute by walking those it has (a walk per attribute), so
    an element with many gets them all at once from the framework's own reader, which appends
    in one step, fed a tag written here from values already checked. */
class Attributes
{
public:
    int size() const noexcept { return (int) list.size(); }
    const XmlAttributeList& items() const noexcept { return list; }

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
                element->setAttribute(attributeIdentifier(attributeName), value);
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

    XmlAttributeList list;
    std::unordered_set<std::string> names;
};

/** What the parser hands what it reads to: the framework's tree (TreeBuilder) or a visitor. */
class XmlSink
{
public:
    virtual ~XmlSink() = default;
    /** An element's opening tag; false ends the reading. */
    virtual bool open(const juce::String& name, const Attributes& attributes, int depth, bool empty) = 0;
    /** The end of the element opened last that was not empty. */
    virtual void close() = 0;
    virtual void text(const juce::String& text) = 0;
    /** Asked before every element and now and then within a long list of attributes. */
    virtual bool keepReading() { return true; }
};

/** Builds the framework's tree. The children of one element are given to it in document order
    once it is complete: the framework's element appends a child by walking its list of
    children, which would make reading a run of siblings quadratic; prepending is one step. */
class TreeBuilder final : public XmlSink
{
public:
    bool open(const juce::String& name, const Attributes& attributes, int, bool empty) override
    {
        auto element = attributes.makeElement(name);
        if (element == nullptr)
            return false;
        if (empty)
            add(std::move(element));
        else
            stack.push_back({ std::move(element), {} });
        return true;
    }

    void close() override
    {
        auto top = std::move(stack.back());
        stack.pop_back();
        for (auto child = top.children.rbegin(); child != top.children.rend(); ++child)
            top.element->prependChildElement(child->release());
        add(std::move(top.element));
    }

    void text(const juce::String& text) override
    {
        stack.back().children.emplace_back(juce::XmlElement::createTextElement(text));
    }

    std::unique_ptr<juce::XmlElement> root;

private:
    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::vector<std::unique_ptr<juce::XmlElement>> children;
    };

    void add(std::unique_ptr<juce::XmlElement> element)
    {
        if (stack.empty())
            root = std::move(element);
        else
            stack.back().children.push_back(std::move(element));
    }

    std::vector<Open> stack;
};

/** Hands each opening tag to a visitor; the text is checked and dropped. */
class VisitorSink final : public XmlSink
{
public:
    explicit VisitorSink(XmlElementVisitor& v) : visitor(v) {}

    bool open(const juce::String& name, const Attributes& attributes, int depth, bool) override
    {
        stopped = ! visitor.openElement(name, attributes.items(), depth);
        return ! stopped;
    }
    void close() override {}
    void text(const juce::String&) override {}
    bool keepReading() override
    {
        stopped = stopped || ! visitor.keepReading();
        return ! stopped;
    }

    bool stopped = false;

private:
    XmlElementVisitor& visitor;
};

class XmlParser : private XmlCursor
{
public:
    XmlParser(const juce::String& text, const XmlReadingRules& rulesToUse, XmlSink& sinkToUse)
        : XmlCursor(text.getCharPointer()), rules(rulesToUse), sink(sinkToUse)
    {
    }

    /** False when the text is refused or the sink ended the reading. */
    bool parseDocument()
    {
        if (*p == 0xfeff) // a byte order mark that survived decoding
            ++p;
        if (! skipProlog(rules.skipDocumentType))
            return false;
        if (*p != '<')
            return false;
        ++p;
        return parseElement(0); // what follows the root element is not read
    }

private:
    // How many attributes of one element are read between two questions to the sink.
    static constexpr int attributesBetweenChecks = 4096;

    const XmlReadingRules& rules;
    XmlSink& sink;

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
    bool parseElement(int depth)
    {
        if (depth >= rules.maxDepth || ! sink.keepReading())
            return false;
        skipWhitespace(); // the framework's parser allows a gap after '<'
        const auto name = readName();
        if (name.isEmpty())
            return false;
        Attributes attributes;
        bool empty = false;
        for (int read = 1;; ++read)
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
            if (read % attributesBetweenChecks == 0 && ! sink.keepReading())
                return false;
            const auto attributeName = readName();
            if (attributeName.isEmpty() || attributes.size() >= rules.maxAttributes)
                return false;
            skipWhitespace();
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace();
            juce::String value;
            if (! readQuoted(value))
                return false;
            attributes.add(attributeName, value);
        }

        if (! sink.open(name, attributes, depth, empty))
            return false;
        return empty || parseContent(depth);
    }

    /** One run of text between markup; comments inside it do not split it. */
    struct TextRun
    {
        TextBuffer text;
        bool meaningful = false; // holds more than white space

        void flushInto(XmlSink& sink)
        {
            if (meaningful)
                sink.text(text.toString());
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

    /** The content of the element opened last, up to and with its closing tag. */
    bool parseContent(int depth)
    {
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
                run.flushInto(sink);

            if (startsWith("</"))
            {
                sink.close();
                return skipPast(">");
            }
            if (startsWith("<![CDATA["))
            {
                p += 9;
                const auto length = p.indexOf(juce::CharPointer_ASCII("]]>"));
                if (length < 0)
                    return false;
                if (rules.keepText)
                    sink.text(juce::String(p, static_cast<size_t>(length)));
                p += length + 3;
                continue;
            }
            if (startsWith("<!") || startsWith("<?"))
                return false;

            ++p;
            if (! parseElement(depth + 1))
                return false;
        }
    }
};
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text, const XmlReadingRules& rules)
{
    TreeBuilder tree;
    if (! XmlParser(text, rules, tree).parseDocument())
        return nullptr;
    return std::move(tree.root);
}

XmlVisitOutcome visitXmlText(const juce::String& text, const XmlReadingRules& rules, XmlElementVisitor& visitor)
{
    auto elementsOnly = rules;
    elementsOnly.keepText = false;
    VisitorSink sink(visitor);
    if (XmlParser(text, elementsOnly, sink).parseDocument())
        return XmlVisitOutcome::read;
    return sink.stopped ? XmlVisitOutcome::stopped : XmlVisitOutcome::refused;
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
        const auto code = hex ? digits.getHexValue64() : NumberText::readInt64(digits).value_or(0);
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
