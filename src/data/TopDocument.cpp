/*
 * Reads .top text into a flat list of TopElement records in document order, without building a
 * tree. Each record holds pointers into the document's own copy of the text, and its end index
 * lets readers skip a whole subtree. TopDocumentScanner fills the list in one pass. Lookups match
 * child names ignoring case, either by a linear walk (findChild) or through a hashed
 * TopElementIndex (readHeaderKey), and attribute values are decoded only when asked for.
 * TopTextWriter builds output text with a stack of open elements, and writeTopDocument saves it.
 */
#include "data/TopDocument.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "platform/XmlCursor.h"
#include "platform/XmlReading.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace zavori
{
namespace
{
using Pointer = TopElement::Pointer;

// scanElement refuses depth 32, so the root (depth 0) and at most 31 levels below it are read.
constexpr int maxDepth = 32;

// Every byte below 0x80 means the name can be compared byte by byte. Otherwise the callers fall
// back to the framework's case folding.
bool isAscii(Pointer start, Pointer end) noexcept
{
    for (auto* b = start.getAddress(); b < end.getAddress(); ++b)
        if (static_cast<unsigned char>(*b) >= 0x80)
            return false;
    return true;
}

// A view of the text's bytes without a copy; it is valid only while the document's text lives.
std::string_view bytesOf(Pointer start, Pointer end) noexcept
{
    return { start.getAddress(), static_cast<size_t>(end.getAddress() - start.getAddress()) };
}

char asciiLower(char c) noexcept
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only ASCII letters are folded, and lengths must match first.
bool equalIgnoringCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    return true;
}
} // namespace

/** The walk over the text. Each step is the guarded reader's (parseXmlText), on the same
    character pointer and with the same character classes, so that both take and refuse the
    same texts; where that reader builds an element, this one records where it stands. */
class TopDocumentScanner : private XmlCursor
{
public:
    TopDocumentScanner(TopDocument& d, Pointer start) : XmlCursor(start), document(d) {}

    bool scanDocument()
    {
        if (*p == 0xfeff) // a byte order mark that survived decoding
            ++p;
        // After the prolog the root element must begin at once with '<'; anything else fails the
        // parse.
        if (! skipProlog(false) || *p != '<')
            return false;
        ++p;
        return scanElement(0); // what follows the root element is not read
    }

    /** Reads a character or entity reference after its '&' into out; false when it is none
        the reader takes. */
    static bool readReference(Pointer& p, juce::String* out)
    {
        juce::juce_wchar c = 0;
        if (! readXmlReference(p, c))
            return false;
        if (out != nullptr)
            *out += juce::String::charToString(c);
        return true;
    }

    /** Reads a quoted attribute value, its references resolved into out when it is given. */
    static bool readQuoted(Pointer& p, juce::String* out)
    {
        // Either quote character opens a value, and only the same one closes it, so the other may
        // appear inside. Text between references is appended in runs. A terminating 0 before the
        // closing quote fails, and on success p stands just past the quote.
        const auto quote = *p;
        if (quote != '"' && quote != '\'')
            return false;
        ++p;
        for (;;)
        {
            const auto start = p;
            while (*p != 0 && *p != quote && *p != '&')
                ++p;
            if (out != nullptr)
                out->appendCharPointer(start, p);
            if (*p == 0)
                return false;
            if (*p == quote)
            {
                ++p;
                return true;
            }
            // Steps over the '&' so that readReference starts at the reference's name.
            ++p;
            if (! readReference(p, out))
                return false;
        }
    }

private:
    TopDocument& document;

    // Exact and case-sensitive: "Value" or "id" are not recorded as value or ID attributes.
    static bool isNamed(Pointer start, Pointer end, const char* name) noexcept
    {
        const auto length = std::strlen(name);
        return static_cast<size_t>(end.getAddress() - start.getAddress()) == length
            && std::memcmp(start.getAddress(), name, length) == 0;
    }

    /** An element whose '<' has been read, with everything inside it. */
    bool scanElement(int depth)
    {
        if (depth >= maxDepth)
            return false;
        skipWhitespace(); // the framework's parser allows a gap after '<'
        const auto nameStart = p;
        while (isNameChar(*p))
            ++p;
        if (p == nameStart)
            return false;

        // Only the index is kept, because scanning the children pushes more records and may
        // reallocate the vector. The attribute step below takes its reference afresh, before any
        // child is scanned.
        const auto index = document.elements.size();
        // end stays 0 until the children are scanned, and value and id stay null unless those
        // attributes appear.
        document.elements.push_back({ depth, 0, nameStart, p, Pointer(nullptr), Pointer(nullptr) });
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
            const auto attributeStart = p;
            while (isNameChar(*p))
                ++p;
            const auto attributeEnd = p;
            if (attributeStart == attributeEnd)
                return false;
            skipWhitespace();
            if (*p != '=')
                return false;
            ++p;
            skipWhitespace();
            // The opening quote's position is stored, so the value can be decoded later from the
            // text.
            const auto quote = p;
            if (! readQuoted(p, nullptr))
                return false;
            // Of two attributes of one name the first counts.
            auto& element = document.elements[index];
            if (element.value.getAddress() == nullptr && isNamed(attributeStart, attributeEnd, "value"))
                element.value = quote;
            else if (element.id.getAddress() == nullptr && isNamed(attributeStart, attributeEnd, "ID"))
                element.id = quote;
        }

        // end is set after all descendants are pushed. A root with two leaf children is record 0
        // with end 3, and its children are records 1 and 2 with ends 2 and 3.
        if (! empty && ! scanContent(depth))
            return false;
        document.elements[index].end = static_cast<int>(document.elements.size());
        return true;
    }

    /** Text is checked and dropped: its references must be ones the reader takes. */
    bool scanContent(int depth)
    {
        for (;;)
        {
            const auto c = *p;
            if (c == 0)
                return false; // cut short inside an element
            // References in text are only checked, never kept.
            if (c == '&')
            {
                ++p;
                if (! readReference(p, nullptr))
                    return false;
                continue;
            }
            if (c != '<')
            {
                while (*p != 0 && *p != '<' && *p != '&')
                    ++p;
                continue;
            }
            if (startsWith("<!--"))
            {
                p += 4;
                if (! skipPast("-->"))
                    return false;
                continue;
            }
            // A closing tag ends this element: the scan goes on after its '>' in the caller's
            // loop.
            if (startsWith("</"))
                return skipPast(">");
            if (startsWith("<![CDATA["))
            {
                p += 9;
                // indexOf counts from just past "<![CDATA[", so adding the length and 3 lands past
                // "]]>". An unterminated section fails.
                const auto length = p.indexOf(juce::CharPointer_ASCII("]]>"));
                if (length < 0)
                    return false;
                p += length + 3;
                continue;
            }
            // A document type, other declarations or a processing instruction inside an element
            // fail the parse.
            if (startsWith("<!") || startsWith("<?"))
                return false;

            // Steps over '<' so that scanElement starts at the child's name.
            ++p;
            if (! scanElement(depth + 1))
                return false;
        }
    }
};

std::unique_ptr<TopDocument> TopDocument::parse(const juce::String& text)
{
    if (text.isEmpty() || static_cast<juce::int64>(text.getNumBytesAsUTF8()) > maxPresetFileBytes)
        return nullptr;
    // The constructor is private. The scanner then walks the document's own copy of the text, so
    // the stored pointers live as long as the document.
    std::unique_ptr<TopDocument> document(new TopDocument(text));
    document->elements.reserve(128);
    TopDocumentScanner scanner(*document, document->text.getCharPointer());
    if (! scanner.scanDocument())
        return nullptr;
    return document;
}

std::unique_ptr<TopDocument> TopDocument::parseFile(const juce::File& file)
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
    // The read is capped at one byte over the limit, so text found longer than the limit is still
    // refused.
    in.readIntoMemoryBlock(data, (ssize_t) maxPresetFileBytes + 1);
    if ((juce::int64) data.getSize() > maxPresetFileBytes)
        return nullptr;
    return parse(juce::String::createStringFromData(data.getData(), (int) data.getSize()));
}

// A byte-exact, case-sensitive comparison, unlike the key lookups.
bool TopDocument::rootIs(const char* name) const
{
    const auto& r = root();
    return bytesOf(r.name, r.nameEnd) == std::string_view(name);
}

const TopElement* TopDocument::findChild(const TopElement& parent, const char* key) const
{
    const std::string_view wanted(key);
    const TopElement* found = nullptr;
    // Each step jumps to the sibling through end, skipping grandchildren, and the loop stops at
    // the first match. Names outside ASCII are compared through the framework's equalsIgnoreCase.
    for (int i = indexOf(parent) + 1; i < parent.end && found == nullptr; i = elements[(size_t) i].end)
    {
        const auto& child = elements[(size_t) i];
        const bool match = isAscii(child.name, child.nameEnd)
                               ? equalIgnoringCase(bytesOf(child.name, child.nameEnd), wanted)
                               : juce::String(child.name, child.nameEnd).equalsIgnoreCase(key);
        if (match)
            found = &child;
    }
    return found;
}

// The index is built on the first call and reused by later ones, which is why it is mutable.
std::optional<int> TopDocument::readHeaderKey(const char* key) const
{
    // findChild's comparison: the framework's equalsIgnoreCase folds to upper case.
    if (rootIndex == nullptr)
        rootIndex = std::make_unique<TopElementIndex>(*this, root(), TopElementIndex::Fold::upper);
    return rootIndex->readKey(key);
}

// The result of readQuoted is not checked, because the scanner already accepted this value.
juce::String TopDocument::attributeText(Pointer quote) const
{
    juce::String value;
    auto q = quote;
    TopDocumentScanner::readQuoted(q, &value);
    return value;
}

int TopDocument::readIntegerAt(Pointer quote) const
{
    if (quote.getAddress() == nullptr)
        return 0;
    // Most values hold digits only and are read where they stand; one with a reference is read
    // as its text says.
    const auto mark = *quote;
    // The scan ends at the closing quote, which the scanner has already found. Digits only, as in
    // "42", are parsed in place, because the quote stops parseTopInteger. A value such as "&#52;2"
    // is first decoded to "42".
    auto q = quote + 1;
    while (*q != mark && *q != '&')
        ++q;
    if (*q == mark)
        return parseTopInteger(quote + 1);
    return parseTopInteger(attributeText(quote));
}

int TopDocument::readInteger(const TopElement& element) const
{
    return readIntegerAt(element.value);
}

juce::String TopDocument::readText(const TopElement& element) const
{
    return element.value.getAddress() != nullptr ? attributeText(element.value) : juce::String();
}

double TopDocument::readDouble(const TopElement& element) const
{
    return NumberText::readDouble(readText(element), 0.0);
}

int TopDocument::readInstanceId(const TopElement& element) const
{
    return readIntegerAt(element.id);
}

//==================================================================================================
namespace
{
// Lowers ASCII letters before mixing, so names that differ only in ASCII case hash alike and probe
// the same chain.
std::uint32_t hashIgnoringCase(std::string_view name) noexcept
{
    std::uint32_t h = 2166136261u;
    for (const char c : name)
        h = (h ^ static_cast<unsigned char>(asciiLower(c))) * 16777619u;
    return h;
}
} // namespace

TopElementIndex::TopElementIndex(const TopDocument& d, const TopElement& parent, Fold fold) : document(d)
{
    entries.reserve(96);
    for (const auto& child : document.children(parent))
    {
        // ASCII names are viewed in the text itself. Other names are folded by the framework and
        // kept only when the folded form is ASCII, since keys are ASCII.
        if (isAscii(child.name, child.nameEnd))
        {
            entries.push_back({ bytesOf(child.name, child.nameEnd), &child });
            continue;
        }
        const juce::String name(child.name, child.nameEnd);
        const auto same = fold == Fold::lower ? name.toLowerCase() : name.toUpperCase();
        if (isAscii(same.getCharPointer(), same.getCharPointer().findTerminatingNull()))
        {
            // Each folded string sits in its own allocation, so the string_view in entries stays
            // valid as the vector grows.
            folded.push_back(std::make_unique<std::string>(same.toStdString()));
            entries.push_back({ *folded.back(), &child });
        }
    }

    // A power of two, at least 64 and at least twice the entry count, keeps the table at most half
    // full. The mask then works, and every probe meets an empty slot. For example, 40 entries give
    // 128 slots.
    size_t size = 64;
    while (size < 2 * entries.size())
        size *= 2;
    slots.assign(size, -1);
    for (int e = 0; e < (int) entries.size(); ++e)
    {
        const auto name = entries[(size_t) e].name;
        // Linear probing. A name equal to one already placed, ignoring case, is not inserted, so
        // the first in document order wins.
        for (auto i = hashIgnoringCase(name) & (size - 1);; i = (i + 1) & (size - 1))
        {
            const int taken = slots[i];
            if (taken < 0)
            {
                slots[i] = e;
                break;
            }
            if (equalIgnoringCase(entries[(size_t) taken].name, name))
                break; // the first of a name counts
        }
    }
}

const TopElement* TopElementIndex::find(const char* key) const
{
    const std::string_view wanted(key);
    const auto mask = slots.size() - 1;
    for (auto i = hashIgnoringCase(wanted) & mask;; i = (i + 1) & mask)
    {
        const int e = slots[i];
        // An empty slot ends the chain: no child has this name.
        if (e < 0)
            return nullptr;
        if (equalIgnoringCase(entries[(size_t) e].name, wanted))
            return entries[(size_t) e].element;
    }
}

std::optional<int> TopElementIndex::readKey(const char* key) const
{
    if (const auto* element = find(key))
        return document.readInteger(*element);
    return std::nullopt;
}

//==================================================================================================
int parseTopInteger(juce::String::CharPointerType p) noexcept
{
    // Once the magnitude reaches 2^31 it stops growing, but digits are still consumed. magnitude *
    // 10 + 9 stays far inside long long. "-99999999999" gives INT_MIN, "12ab" gives 12, and "+"
    // gives 0.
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

//==================================================================================================
namespace
{
/** The characters the framework's XML writer leaves as they are in attribute values. */
bool isLegalXmlCharacter(juce::juce_wchar c) noexcept
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // Other ASCII punctuation and all characters at or above 128 fall through to escaping.
    return c < 128 && c != 0 && std::strchr(" .,;:-()_+=?!$#@[]/|*%~{}'\\", static_cast<int>(c)) != nullptr;
}

// Characters outside the legal set are written as named or decimal references: '&' becomes "&amp;"
// and 'é' becomes "&#233;". The apostrophe stays raw, which works inside the double quotes used
// here.
void appendEscaped(std::string& out, const juce::String& value)
{
    for (auto t = value.getCharPointer(); ! t.isEmpty();)
    {
        const auto c = t.getAndAdvance();
        if (isLegalXmlCharacter(c))
            out += static_cast<char>(c);
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '<')
            out += "&lt;";
        else
            out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
}

constexpr const char* newLine = "\r\n";
} // namespace

// Every document starts with the UTF-8 declaration and an empty line, before any element.
TopTextWriter::TopTextWriter()
{
    out.reserve(4096);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n";
}

// A start tag stays open so that attributes can follow. The first child writes the parent's '>'.
// Indent is two spaces per open ancestor.
void TopTextWriter::startElement(const char* name)
{
    if (! stack.empty())
    {
        auto& parent = stack.back();
        if (! parent.hasChildren)
        {
            out += '>';
            parent.hasChildren = true;
        }
        out += newLine;
        out.append(2 * stack.size(), ' ');
    }
    out += '<';
    out += name;
    stack.push_back({ name, false });
}

// Must come right after startElement or open, before any child closes the start tag.
void TopTextWriter::attribute(const char* name, int value)
{
    out += ' ';
    out += name;
    out += "=\"";
    out += std::to_string(value);
    out += '"';
}

void TopTextWriter::attribute(const char* name, const juce::String& value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

void TopTextWriter::open(const char* name)
{
    startElement(name);
}

void TopTextWriter::open(const char* name, const char* attributeName, int value)
{
    startElement(name);
    attribute(attributeName, value);
}

void TopTextWriter::add(const char* name, int value)
{
    startElement(name);
    attribute("value", value);
    close();
}

void TopTextWriter::add(const char* name, const juce::String& value)
{
    startElement(name);
    attribute("value", value);
    close();
}

void TopTextWriter::close()
{
    jassert(! stack.empty());
    if (stack.empty())
        return;
    // Copied before pop_back, which destroys the stack entry.
    const auto element = stack.back();
    stack.pop_back();
    // An element without children closes as "/>". Otherwise its end tag goes on its own line at
    // the parent's indent.
    if (! element.hasChildren)
    {
        out += "/>";
        return;
    }
    out += newLine;
    out.append(2 * stack.size(), ' ');
    out += "</";
    out += element.name;
    out += '>';
}

// Closes every open element and adds a final CR LF. The bytes are then read as UTF-8.
juce::String TopTextWriter::finish()
{
    while (! stack.empty())
        close();
    out += newLine;
    return juce::String::fromUTF8(out.data(), static_cast<int>(out.size()));
}

//==================================================================================================
bool writeTopDocument(const juce::String& text, const juce::File& file)
{
    // On failure a line is logged with the full path, and false is returned.
    if (writeFileAtomically(file, text).failed())
    {
        programLog.logPrintf("Cannot write preset file %s", file.getFullPathName());
        return false;
    }
    return true;
}
} // namespace zavori
