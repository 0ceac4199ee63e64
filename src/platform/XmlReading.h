#pragma once

#include <juce_core/juce_core.h>

#include <memory>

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
    nested more than 32 deep, an element with more than maxAttributes attributes, an entity reference
    other than the predefined and numeric ones, and a root element cut short. Nothing outside
    the text is ever read. Reading takes time in proportion to the text. */
std::unique_ptr<juce::XmlElement> parseXmlText(const juce::String& text, const XmlReadingRules& rules = {});

/** The same for a file's content; nullptr for a missing file. */
std::unique_ptr<juce::XmlElement> parseXmlFile(const juce::File& file, const XmlReadingRules& rules = {});

/** Reads a character reference or predefined entity after its '&' into out and moves p past
    its ';'. False, with p where it was, for anything else (no entity is ever declared for our
    documents). Looks at most a dozen characters ahead, so a run of bare ampersands costs no
    scan of the rest of the text each. */
bool readXmlReference(juce::String::CharPointerType& p, juce::juce_wchar& out);
} // namespace zavori
