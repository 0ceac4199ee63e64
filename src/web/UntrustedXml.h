#pragma once

#include "platform/XmlReading.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Parses XML that came from outside (a server reply, a downloaded or stored cabinet file).

    The framework's parser expands the entities of an inline DTD recursively, descends one call
    per nesting level, reads on past broken tags and never finishes a processing instruction
    followed by text inside an element: a hostile document could exhaust memory or the stack or
    hang the thread. So the document is walked first as that parser would walk it, and refused
    when it has a DTD, a processing instruction past its declaration, a malformed tag or
    reference, or elements nested deeper than untrustedXmlMaxDepth. None of the documents this
    program reads has any of these. Null when the text is not XML of that kind. */
std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text);

/** The same for a document whose elements may carry up to maxAttributes attributes each (the
    default allows a few hundred), each attribute's name and value at most maxAttributeBytes
    long; its caller bounds the text's size. Of each text only maxTextBytes are kept
    (XmlReadingRules::maxTextBytes). */
std::unique_ptr<juce::XmlElement> parseUntrustedXml(const juce::String& text, int maxAttributes,
                                                    size_t maxAttributeBytes = XmlReadingRules {}.maxAttributeBytes,
                                                    size_t maxTextBytes = XmlReadingRules {}.maxTextBytes);

/** The same document checks, with the elements handed to a visitor as they are read (see
    visitXmlText) instead of being built into a tree. */
XmlVisitOutcome visitUntrustedXml(const juce::String& text, int maxAttributes, size_t maxAttributeBytes,
                                  XmlElementVisitor& visitor);

constexpr int untrustedXmlMaxDepth = 128;

/** The most a document from outside may take as the framework's elements (see
    XmlReadingRules::maxTreeBytes). A reply of tiny elements within its 4 MB would take 50 to
    90 MB; an update list that fills the 4 MB with cabinets (27,000 of them) takes 21 MB, a
    cabinet container about its text. */
constexpr juce::int64 untrustedXmlMaxTreeBytes = 24 * 1024 * 1024;
} // namespace zavori
