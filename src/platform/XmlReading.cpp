#include "platform/XmlReading.h"

#include "platform/XmlCursor.h"
#include "platform/NumberText.h"
#include "platform/TextCut.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zavori
{
namespace
{

static_assert(std::is_same_v<juce::String::CharPointerType, juce::CharPointer_UTF8>, "the text is read as UTF-8");

/** Text gathered piece by piece, up to a limit (XmlReadingRules::maxTextBytes). The framework's
    string grows by exactly what is added, so a text made of many small pieces (a run of
    references) would be copied over and over. */
class TextBuffer
{
public:
    explicit TextBuffer(size_t limitBytes) noexcept : limit(limitBytes) {}

    void append(juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        add(start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()));
    }

    void append(juce::juce_wchar c)
    {
        char utf8[8] = {};
        juce::CharPointer_UTF8 out(utf8);
        out.write(c);
        add(utf8, static_cast<size_t>(out.getAddress() - utf8));
    }

    juce::String toString() const { return juce::String::fromUTF8(bytes.data(), static_cast<int>(bytes.size())); }
    void clear()
    {
        bytes.clear();
        full = false;
    }

private:
    void add(const char* utf8, size_t size)
    {
        if (full)
            return;
        const auto kept = TextCut::wholeCharacters(utf8, size, limit - bytes.size());
        full = kept < size;
        bytes.append(utf8, kept);
    }

    const size_t limit;
    std::string bytes;
    bool full = false;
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

/** The attributes of one element for the framework's tree, in document order. The framework's
    element appends an attribute by walking those it has (a walk per attribute), so an element
    with many gets them all at once from the framework's own reader, which appends in one step,
    fed a tag written here from values already checked. */
class Attributes
{
public:
    int size() const noexcept { return (int) list.size(); }
    void clear() { list.clear(); }

    void add(std::string_view name, std::string_view value)
    {
        list.emplace_back(fromUtf8(name), fromUtf8(value));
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

    static juce::String fromUtf8(std::string_view text)
    {
        return juce::String::fromUTF8(text.data(), static_cast<int>(text.size()));
    }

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
};

/** The names of one element's attributes, to keep the first of each. A few are compared in
    turn; past that, a table holds where each name starts in the text (4 bytes a name, the name
    itself stays in the text), so that an element of a few hundred thousand attributes costs a
    few megabytes, not a string each. */
class AttributeNames
{
public:
    explicit AttributeNames(const char* textStart) noexcept : text(textStart) {}

    int size() const noexcept { return count; }

    /** False when an attribute of that name came before. name lies in the text. */
    bool insert(std::string_view name)
    {
        if (count < fewNames)
        {
            for (int i = 0; i < count; ++i)
                if (few[i] == name)
                    return false;
            few[count++] = name;
            return true;
        }

        if (table.empty())
        {
            table.assign(initialSlots, 0);
            for (int i = 0; i < fewNames; ++i)
                place(few[i]);
        }
        else if ((size_t) (count + 1) * 2 > table.size())
        {
            grow();
        }

        const auto mask = table.size() - 1;
        for (auto slot = hashOf(name) & mask;; slot = (slot + 1) & mask)
        {
            if (table[slot] == 0)
            {
                table[slot] = offsetOf(name);
                ++count;
                return true;
            }
            if (nameAt(table[slot]) == name)
                return false;
        }
    }

private:
    static constexpr int fewNames = 32;
    static constexpr size_t initialSlots = 256;

    std::uint32_t offsetOf(std::string_view name) const noexcept
    {
        // Offsets count from 1: 0 marks a free slot.
        return static_cast<std::uint32_t>(name.data() - text) + 1;
    }

    std::string_view nameAt(std::uint32_t offset) const noexcept
    {
        juce::CharPointer_UTF8 start(text + offset - 1), end(start);
        while (XmlCursor::isNameChar(*end))
            ++end;
        return { start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()) };
    }

    std::uint64_t hashOf(std::string_view name) const noexcept
    {
        // FNV-1a from a seed of the process's own, so a server cannot pick names that all meet.
        std::uint64_t hash = seed;
        for (const char c : name)
            hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
        return hash ^ (hash >> 29);
    }

    void place(std::string_view name)
    {
        const auto mask = table.size() - 1;
        auto slot = hashOf(name) & mask;
        while (table[slot] != 0)
            slot = (slot + 1) & mask;
        table[slot] = offsetOf(name);
    }

    void grow()
    {
        std::vector<std::uint32_t> old(table.size() * 2, 0);
        old.swap(table);
        for (const auto offset : old)
            if (offset != 0)
                place(nameAt(offset));
    }

    static std::uint64_t processSeed()
    {
        static const std::uint64_t value = 0xcbf29ce484222325ull ^ static_cast<std::uint64_t>(juce::Random().nextInt64());
        return value;
    }

    const char* text;
    const std::uint64_t seed = processSeed();
    std::string_view few[fewNames];
    int count = 0;
    std::vector<std::uint32_t> table;
};

/** What the parser hands what it reads to: the framework's tree (TreeBuilder) or a visitor. */
class XmlSink
{
public:
    virtual ~XmlSink() = default;
    /** An element's name, before its attributes; false ends the reading. */
    virtual bool open(const juce::String& name, int depth) = 0;
    /** One attribute of the element opened last, the first of its name; false ends the reading. */
    virtual bool attribute(std::string_view name, std::string_view value) = 0;
    /** The end of the opening tag; false ends the reading. */
    virtual bool tagEnded(bool empty) = 0;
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
    explicit TreeBuilder(juce::int64 maxBytes) : budget(maxBytes) {}

    bool open(const juce::String& name, int) override
    {
        pendingName = name;
        pending.clear();
        return spend(elementBytes + (juce::int64) name.getNumBytesAsUTF8());
    }

    bool attribute(std::string_view name, std::string_view value) override
    {
        pending.add(name, value);
        return spend(attributeBytes + (juce::int64) (name.size() + value.size()));
    }

    bool tagEnded(bool empty) override
    {
        if (overBudget())
            return false;
        auto element = pending.makeElement(pendingName);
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
        // Refused at the next tag, or once the document has been read.
        spend(textElementBytes + (juce::int64) text.getNumBytesAsUTF8());
        if (! overBudget())
            stack.back().children.emplace_back(juce::XmlElement::createTextElement(text));
    }

    bool overBudget() const noexcept { return spent > budget; }

    std::unique_ptr<juce::XmlElement> root;

private:
    // What the framework's tree takes for each, as measured, besides the text it holds: an
    // element; an attribute's node and its value's string; a text element with its attribute.
    static constexpr juce::int64 elementBytes = 48, attributeBytes = 80, textElementBytes = 128;

    bool spend(juce::int64 bytes) noexcept
    {
        spent += bytes;
        return ! overBudget();
    }

    struct Open
    {
        std::unique_ptr<juce::XmlElement> element;
        std::deque<std::unique_ptr<juce::XmlElement>> children; // grows without moving: no second copy
    };

    void add(std::unique_ptr<juce::XmlElement> element)
    {
        if (stack.empty())
            root = std::move(element);
        else
            stack.back().children.push_back(std::move(element));
    }

    juce::String pendingName;
    Attributes pending;
    std::vector<Open> stack;
    const juce::int64 budget;
    juce::int64 spent = 0;
};

/** Hands each opening tag and attribute to a visitor; the text is checked and dropped. */
class VisitorSink final : public XmlSink
{
public:
    explicit VisitorSink(XmlElementVisitor& v) : visitor(v) {}

    bool open(const juce::String& name, int depth) override { return carryOn(visitor.openElement(name, depth)); }
    bool attribute(std::string_view name, std::string_view value) override { return carryOn(visitor.attribute(name, value)); }
    bool tagEnded(bool) override { return true; }
    void close() override {}
    void text(const juce::String&) override {}
    bool keepReading() override { return carryOn(visitor.keepReading()); }

    bool stopped = false;

private:
    bool carryOn(bool answer)
    {
        stopped = stopped || ! answer;
        return ! stopped;
    }

    XmlElementVisitor& visitor;
};

class XmlParser : private XmlCursor
{
public:
    XmlParser(const juce::String& text, const XmlReadingRules& rulesToUse, XmlSink& sinkToUse)
        : XmlCursor(text.getCharPointer()), rules(rulesToUse), sink(sinkToUse),
          textStart(text.getCharPointer().getAddress())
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
    const char* textStart;
    std::string decoded; // an attribute value whose references were resolved

    juce::String readName()
    {
        const auto start = p;
        while (isNameChar(*p))
            ++p;
        return juce::String(start, p);
    }

    bool readReference(juce::juce_wchar& out) { return readXmlReference(p, out); }

    static std::string_view bytesBetween(juce::CharPointer_UTF8 start, juce::CharPointer_UTF8 end)
    {
        return { start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()) };
    }

    /** A quoted value: as it stands in the text, or, when it holds references, resolved into
        `decoded`; valid until the next value is read. */
    bool readQuoted(std::string_view& value)
    {
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        const auto start = p;
        while (*p != 0 && *p != quote && *p != '&')
            ++p;
        if (*p == quote)
        {
            value = bytesBetween(start, p);
            ++p;
            return true;
        }

        decoded.assign(start.getAddress(), static_cast<size_t>(p.getAddress() - start.getAddress()));
        for (;;)
        {
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                ++p;
                value = decoded;
                return true;
            }
            if (*p == '&')
            {
                ++p;
                juce::juce_wchar c = 0;
                if (! readReference(c))
                    return false;
                char utf8[8] = {};
                juce::CharPointer_UTF8 out(utf8);
                out.write(c);
                decoded.append(utf8, static_cast<size_t>(out.getAddress() - utf8));
                continue;
            }
            const auto run = p;
            while (*p != 0 && *p != quote && *p != '&')
                ++p;
            decoded.append(run.getAddress(), static_cast<size_t>(p.getAddress() - run.getAddress()));
        }
    }

    /** Parses an element whose '<' has been read, with everything inside it. */
    bool parseElement(int depth)
    {
        if (depth >= rules.maxDepth || ! sink.keepReading())
            return false;
        skipWhitespace(); // the framework's parser allows a gap after '<'
        const auto name = readName();
        if (name.isEmpty() || ! sink.open(name, depth))
            return false;
        AttributeNames names(textStart);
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
            const auto nameStart = p;
            while (isNameChar(*p))
                ++p;
            const auto attributeName = bytesBetween(nameStart, p);
            if (attributeName.empty() || names.size() >= rules.maxAttributes)
                return false;
            skipWhitespace();
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace();
            std::string_view value;
            if (! readQuoted(value))
                return false;
            if (attributeName.size() > rules.maxAttributeBytes || value.size() > rules.maxAttributeBytes)
                return false;
            if (names.insert(attributeName) && ! sink.attribute(attributeName, value))
                return false;
        }

        if (! sink.tagEnded(empty))
            return false;
        return empty || parseContent(depth);
    }

    /** One run of text between markup; comments inside it do not split it. */
    struct TextRun
    {
        explicit TextRun(size_t maxBytes) : text(maxBytes) {}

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
        TextRun run(rules.maxTextBytes);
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
                {
                    const auto bytes = static_cast<size_t>((p + length).getAddress() - p.getAddress());
                    sink.text(juce::String::fromUTF8(p.getAddress(),
                                                     (int) TextCut::wholeCharacters(p.getAddress(), bytes, rules.maxTextBytes)));
                }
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
    TreeBuilder tree(rules.maxTreeBytes);
    if (! XmlParser(text, rules, tree).parseDocument() || tree.overBudget())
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
