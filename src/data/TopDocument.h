#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace zavori
{
/** Preset documents are a few kilobytes; a file this large is not one. */
static constexpr juce::int64 maxPresetFileBytes = 1024 * 1024;

/** One element of a .top document where its text holds it: its name, and the quoted text of
    its first "value" and "ID" attributes (names compared exactly), as pointers into the
    document's text. */
struct TopElement
{
    using Pointer = juce::String::CharPointerType;

    int depth = 0;           // 0 the root, 1 its children, and so on
    int end = 0;             // index of the first element after this one's children
    Pointer name { nullptr }, nameEnd { nullptr };
    Pointer value { nullptr }; // at the opening quote; null without the attribute
    Pointer id { nullptr };
};

class TopDocument;

/** The children of one element by name, letter case ignored, the first of each name counting:
    many keys of one element are found without a search through its children for each. Keys
    are ASCII; a name with letters outside ASCII matches a key when the framework's folding
    (to lower or to upper case, as the caller's comparison did) turns it into one. */
class TopElementIndex
{
public:
    enum class Fold { lower, upper };

    TopElementIndex(const TopDocument& document, const TopElement& parent, Fold fold = Fold::lower);

    const TopElement* find(const char* key) const;
    /** The integer value of the child named key, or nothing when there is no such child. */
    std::optional<int> readKey(const char* key) const;

private:
    struct Entry
    {
        std::string_view name; // ASCII, compared ignoring case: in the text, or its folded form
        const TopElement* element;
    };

    const TopDocument& document;
    std::vector<Entry> entries;                       // in document order, one per name
    std::vector<int> slots;                           // open addressing over entries, -1 empty
    std::vector<std::unique_ptr<std::string>> folded; // names folded into ASCII
};

/** A .top document read straight from its text, without building elements: the readers look
    up the fixed keys of their dialect in it.

    It takes and refuses exactly what the program's guarded XML reader (parseXmlText) takes and
    refuses with text dropped and a document type refused: elements with attributes, the
    predefined and numeric character references, comments, CDATA sections, an XML declaration
    and processing instructions before the root; not a processing instruction inside an
    element, elements more than 32 deep, another entity reference, a document type or a root
    element cut short. What follows the root element is not read. Keys are matched ignoring
    letter case as the framework's string functions do. */
class TopDocument
{
public:
    /** Nothing for text that is not such a document or is longer than maxPresetFileBytes. */
    static std::unique_ptr<TopDocument> parse(const juce::String& text);
    /** Reads and parses a .top file; nothing when it cannot be read, is too large or does not
        parse. */
    static std::unique_ptr<TopDocument> parseFile(const juce::File& file);

    const TopElement& root() const noexcept { return elements.front(); }
    /** The root element's name is exactly this. */
    bool rootIs(const char* name) const;

    /** The element children of an element, in document order: for (auto& child : children(e)). */
    class Children
    {
    public:
        struct Iterator
        {
            const TopDocument* document;
            int index;
            const TopElement& operator*() const { return document->elements[(size_t) index]; }
            Iterator& operator++()
            {
                index = document->elements[(size_t) index].end;
                return *this;
            }
            bool operator!=(const Iterator& other) const { return index != other.index; }
        };

        Iterator begin() const { return { document, first }; }
        Iterator end() const { return { document, last }; }

    private:
        friend class TopDocument;
        Children(const TopDocument* d, int f, int l) : document(d), first(f), last(l) {}
        const TopDocument* document;
        int first, last;
    };

    Children children(const TopElement& parent) const { return { this, indexOf(parent) + 1, parent.end }; }

    /** The first child of parent whose name equals key, letter case ignored; null when none. */
    const TopElement* findChild(const TopElement& parent, const char* key) const;
    /** The integer value of the root's child named key, or nothing when there is no such child. */
    std::optional<int> readHeaderKey(const char* key) const;

    /** The integer in an element's "value" attribute; 0 without it. */
    int readInteger(const TopElement& element) const;
    /** The text of an element's "value" attribute; empty without it. */
    juce::String readText(const TopElement& element) const;
    /** The "value" attribute read as a double (NumberText); 0 without it, or when it holds no
        number that fits. */
    double readDouble(const TopElement& element) const;
    /** The integer in an element's "ID" attribute; 0 without it. */
    int readInstanceId(const TopElement& element) const;

private:
    friend class TopDocumentScanner;
    explicit TopDocument(const juce::String& t) : text(t) {}
    int indexOf(const TopElement& element) const noexcept { return (int) (&element - elements.data()); }
    juce::String attributeText(TopElement::Pointer quote) const;
    int readIntegerAt(TopElement::Pointer quote) const;

    juce::String text; // the elements point into it
    std::vector<TopElement> elements;
    mutable std::unique_ptr<TopElementIndex> rootIndex; // the header keys, made on first use

    JUCE_DECLARE_NON_COPYABLE(TopDocument)
};

/** Reads a .top integer: leading white space and one sign are accepted, reading stops at the
    first character that is not a digit, text without a leading digit reads 0. Values beyond
    the int range saturate. */
int parseTopInteger(juce::String::CharPointerType text) noexcept;
int parseTopInteger(const juce::String& text) noexcept;

/** Writes a .top document's text as the unit family's files hold it: the UTF-8 declaration, an
    empty line, two spaces of indent per level, CR LF line ends, each element with at most one
    attribute, escaped as the framework's XML writer escapes it. */
class TopTextWriter
{
public:
    TopTextWriter();

    /** Opens an element that will have children (or none: it then closes as an empty one). */
    void open(const char* name);
    void open(const char* name, const char* attribute, int value);
    /** An element without children carrying the value as its one attribute. */
    void add(const char* name, int value);
    void add(const char* name, const juce::String& value);
    void close();

    /** Closes what is open and gives the document. */
    juce::String finish();

private:
    void startElement(const char* name);
    void attribute(const char* name, int value);
    void attribute(const char* name, const juce::String& value);

    struct Open
    {
        const char* name;
        bool hasChildren;
    };

    std::string out;
    std::vector<Open> stack;
};

/** Writes the document text through writeFileAtomically (a fixed temporary file beside the
    target, renamed over it; the user's umask), so that a failed write leaves the old file as it
    was. Logs and answers false when the file could not be written. */
bool writeTopDocument(const juce::String& text, const juce::File& file);
} // namespace zavori
