#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <string_view>

namespace zavori
{
/** What a reader takes besides elements and attributes. */
struct XmlReadingRules
{
    /** Text and CDATA sections become text elements as the framework's parser gives them
        (text that is only white space is left out, CR LF reads as LF); otherwise text is
        checked and dropped. */
    bool keepText = true;
    /** A document type declaration before the root is skipped, internal subset and all:
        nothing it declares is used. Otherwise a document with one is refused. */
    bool skipDocumentType = true;
    /** Elements nested deeper than this refuse the document (the parser descends one call per
        level). */
    int maxDepth = 32;
    /** An element with more attributes than this refuses the document: no document of ours
        has more than a few dozen, but for the store's category lists (one attribute per
        cabinet), whose reader bounds the text by its size instead. Reading stays linear in the
        number of attributes; the framework's element looks an attribute up by index or name
        with a walk over those before it. */
    int maxAttributes = 256;
    /** An attribute whose name or value (references resolved) is longer than this, in UTF-8
        bytes, refuses the document. Unbounded unless the reader knows its document's texts are
        short (the store's lists). */
    size_t maxAttributeBytes = std::numeric_limits<size_t>::max();
    /** A document whose tree would take more than this is refused. The framework's elements
        take many times their text (48 bytes an empty element, 80 an attribute, 128 a text), so
        that 4 MB of tiny elements would take 50 to 90 MB; counted as the tree is built. */
    juce::int64 maxTreeBytes = std::numeric_limits<juce::int64>::max();
    /** A text (a run of text between markup, or a CDATA section) longer than this, in UTF-8
        bytes, is kept only up to it, ending on a whole character; the rest is checked and
        dropped, unmarked. For a reader that keeps no more of a text than a few bytes and must
        not hold a long one twice over while the tree is built (a cabinet's description). The
        cut may part a letter from its accents: the reader reads a few bytes past what it shows
        and cuts that again before a whole letter (TextCut::wholeClusters), where a cut that went
        back before the letter here could leave a longer text no longer than what is shown. */
    size_t maxTextBytes = std::numeric_limits<size_t>::max();
};

/** Parses an XML document from text with the program's own parser; nullptr for text that is
    not a document this parser takes. Every XML the program reads comes through here.

    It takes elements with attributes, the five predefined and the numeric character
    references, comments, CDATA sections, an XML declaration and processing instructions
    outside the root element. Like the framework's parser it allows a gap after '<', does not
    insist that a closing tag names the element it closes and ignores what follows the root
    element; of two attributes of one name it keeps the first.

    It refuses what the framework's parser would choke on or what no file of ours holds: a
    processing instruction inside an element (on which that parser never returns), elements
    nested more than 32 deep, an element with more than maxAttributes attributes, a tree larger
    than maxTreeBytes, an entity reference other than the predefined and numeric ones, an
    attribute longer than maxAttributeBytes, and a root element cut short. Nothing outside the
    text is ever read. Reading takes time in proportion to the text. */
std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text, const XmlReadingRules& rules = {});

/** Takes a document's elements one by one as the parser meets them, for a reader that needs no
    tree: no framework element is made, and an attribute is handed over as it is read, never
    kept. That matters for elements with many attributes (the store's category lists): the
    framework's element keeps each attribute name in the global string pool, which takes a new
    name by shifting every name it holds along, so reading hundreds of thousands of them into
    elements takes time in the square of their number; and a string a name and a string a value
    would take twenty times the reply's size. */
class XmlElementVisitor
{
public:
    virtual ~XmlElementVisitor() = default;
    /** An element's opening tag, at depth (0 for the root), in document order, before its
        attributes; false stops the reading. */
    virtual bool openElement(const juce::String& name, int depth) = 0;
    /** One attribute of the element opened last, in document order, the first of each name:
        its name and its value (references resolved), UTF-8, valid during the call only. False
        stops the reading. */
    virtual bool attribute(std::string_view name, std::string_view value) = 0;
    /** Asked before every element and every few thousand attributes; false stops the reading. */
    virtual bool keepReading() { return true; }
};

enum class XmlVisitOutcome
{
    read,    ///< the whole document, every element visited
    refused, ///< not a document parseXmlText takes (what came before the fault was visited)
    stopped  ///< the visitor stopped the reading
};

/** Reads text as parseXmlText does, taking and refusing the same documents, and hands each
    element to the visitor instead of building a tree. Text is checked and dropped. */
XmlVisitOutcome visitXmlText(const juce::String& text, const XmlReadingRules& rules, XmlElementVisitor& visitor);

/** The same for a file's content; nullptr for a missing file. */
std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file, const XmlReadingRules& rules = {});

/** Reads a character reference or predefined entity after its '&' into out and moves p past
    its ';'. False, with p where it was, for anything else (no entity is ever declared for our
    documents). Looks at most a dozen characters ahead, so a run of bare ampersands costs no
    scan of the rest of the text each. */
bool readXmlReference(juce::String::CharPointerType& p, juce::juce_wchar& out);
} // namespace zavori
