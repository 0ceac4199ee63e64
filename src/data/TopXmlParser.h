#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Parses the XML of a .top document into an element tree: elements with attributes, the
    five predefined and the numeric character references, comments, CDATA sections, an XML
    declaration and processing instructions outside the root element. Text content is checked
    and dropped: the readers look only at elements and attributes. Like the framework's own
    parser it does not insist that a closing tag names the element it closes, ignores what
    follows the root element and keeps the first of two attributes of one name.

    It refuses what no preset holds, which the framework's parser would choke on: a document
    type declaration (its entities could pull in other files or expand without end),
    processing instructions inside an element (on which that parser never returns) and
    elements nested more than 32 deep. Nothing results for text that is not such a document. */
std::unique_ptr<juce::XmlElement> parseTopXml(const juce::String& text);
} // namespace zavori
